#pragma once

#include "net/belt_records.h"
#include "net/net_answer.h"
#include "net/serial_worker.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <atomic>
#include <condition_variable>
#include <mutex>

class BeltCache;

// One walk of the belt in `world.sync` pages. It gathers fresh planet and mine rows, the scan,
// holder and report lists of its last page and the versions of its first page, and tells how it
// ended; it changes nothing held but a board that a page brings, which is taken at once so later
// pages report its version.
//
// Each page's rows become records as the page comes, and the page is let go once they are: a
// whole belt's pages are many times the size of its records. A small page is read at once while
// nothing waits on the workers; from the first large one on, the pages are read in order on the
// `workers` given, and the records are finished once the last is read (see finish()).
class WorldWalk {
public:
    using Ask = std::function<QCoro::Task<NetAnswer>(QString method, boost::json::object params)>;

    static constexpr int PAGES_MAX = 64;
    static constexpr qint64 FINISHED = -1;

    enum class End {
        COMPLETE, // both sections finished
        MOVED, // a section's version changed under the walk
        FAILED, // a request failed; `failure` holds its answer
        GIVEN_UP, // a page was not an object, or the page limit was passed
    };

    // The records the pages' rows became, guarded by `lock` while workers fill them; `pending`
    // counts the pages queued and not yet read, and `read_all` tells when it reaches 0.
    struct Fresh {
        std::mutex lock;
        std::condition_variable read_all;
        std::atomic<int> pending { 0 };
        std::shared_ptr<BeltRecords> records = std::make_shared<BeltRecords>();
    };
    // Pages of at most this many rows are read at once: about a millisecond.
    static constexpr std::size_t INLINE_ROWS = 4096;

    SerialWorker* workers = nullptr; // none reads every page at once
    std::size_t planet_rows = 0; // entries of the planet lists taken, rows or not
    std::size_t mine_rows = 0;
    int planets_version = 0;
    int mines_version = 0;
    boost::json::value scans;
    boost::json::value tenants;
    boost::json::value seen;
    NetAnswer failure;
    int pages = 0;

    QCoro::Task<End> run(Ask ask, BeltCache& belt);
    // Whether pages were read on the workers, so that finishing belongs on a worker too.
    bool on_workers() const { return _queued; }
    // The build from the walk's records over `held`, for any worker (or at once when nothing
    // was queued): it waits until every queued page is read. A kind that brought no rows keeps
    // held's.
    std::function<std::shared_ptr<BeltRecords>()> finish(std::shared_ptr<const BeltRecords> held, BeltRecords::Grid grid) const;

    // The named section of a page when it is an object, else an empty one.
    static const boost::json::object& section(const boost::json::object& page, const char* name);
    // The cursor to send after a page: "next" when it moves past the cursor just sent. A finished
    // section stays finished, whatever later pages say, so a server cannot make the walk loop.
    static qint64 carry_on(const boost::json::object& section, qint64 was);

private:
    void _take_rows(const boost::json::array* planets, const boost::json::array* mines, std::shared_ptr<const boost::json::value> page);

    std::shared_ptr<Fresh> _fresh = std::make_shared<Fresh>();
    bool _queued = false;
};
