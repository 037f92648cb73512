#pragma once

#include "net/belt_records.h"
#include "net/net_answer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>

class BeltCache;

// One walk of the belt in `world.sync` pages. It gathers fresh planet and mine rows, the scan,
// holder and report lists of its last page and the versions of its first page, and tells how it
// ended; it changes nothing held but a board that a page brings, which is taken at once so later
// pages report its version. The rows stay in the pages' own memory, unread and uncopied, for a
// worker to build the copy from.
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

    BeltRecords::Rows rocks;
    BeltRecords::Rows mines;
    int planets_version = 0;
    int mines_version = 0;
    boost::json::value scans;
    boost::json::value tenants;
    boost::json::value seen;
    NetAnswer failure;
    int pages = 0;

    QCoro::Task<End> run(Ask ask, BeltCache& belt);

    // The named section of a page when it is an object, else an empty one.
    static const boost::json::object& section(const boost::json::object& page, const char* name);
    // The cursor to send after a page: "next" when it moves past the cursor just sent. A finished
    // section stays finished, whatever later pages say, so a server cannot make the walk loop.
    static qint64 carry_on(const boost::json::object& section, qint64 was);
};
