#pragma once

#include "net/belt_file.h"
#include "net/belt_records.h"
#include "net/layer.h"
#include "net/mine.h"
#include "net/planet.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <vector>

class EmpireState;

// The client's copy of the whole belt: the board with its versions, the planet and mine records
// of one build (BeltRecords) with their column and cell indexes, the window the map watches and
// the one last drawn, and the cache file "belt.dat" that keeps the copy between runs.
//
// The rows themselves are not kept: a build turns them into compact records, and the file is
// written from the records. A build can run on a worker (build_records) and be adopted here in
// one swap; adopting carries the live amounts of the mines that stay.
//
// Cutting a layer costs what the window holds, not what the belt holds: bodies are indexed by
// column, and only the window's columns (plus the player's own and targeted bodies) are
// visited.
class BeltCache {
public:
    static constexpr int FORMAT = BeltFile::FORMAT;
    static constexpr int FIRST_WINDOW_CELLS = 60;
    static constexpr const char* FILE_NAME = "belt.dat";

    // What lies in one cell: a planet, a mine, or neither.
    struct Body {
        std::shared_ptr<Planet> planet;
        std::shared_ptr<Mine> mine;
        bool empty() const { return !planet && !mine; }
    };

    // The mines of the copy by id, to be read (and their live amounts written) only.
    class Mines {
    public:
        explicit Mines(const BeltCache& belt)
            : _belt(belt)
        {
        }
        int size() const { return _belt._mine_count(); }
        std::shared_ptr<Mine> value(int id) const { return _belt.mine(id); }
        bool contains(int id) const { return bool(_belt.mine(id)); }

    private:
        const BeltCache& _belt;
    };

    int board_version = 0;
    int planets_version = 0;
    int mines_version = 0; // 0 makes the next walk fetch every mine row
    // Rows waiting for build(): a list with rows replaces that kind of body, an empty one keeps
    // what is held. build() takes them.
    boost::json::array rocks;
    boost::json::array mine_rows;

    static QString path();

    // The board's known fields (BeltFile::known_board); a board taken replaces the whole one.
    const boost::json::object& board() const { return *_board; }
    void set_board(const boost::json::object& board);

    boost::json::object have() const;
    // Rebuilds the records from the waiting rows; mines that stay keep their live amounts.
    void build();
    // The same, without carrying any live amount or scan.
    void build_public();
    // Writes "belt.dat", replacing the whole file; false (with a warning) when it could not.
    bool save() const;
    // Takes "belt.dat"; false, changing nothing, when there is none or it does not read back as
    // a copy of this format.
    bool read();
    // The bytes of "belt.dat" holding this stored value: a header with the format, the value's
    // length and its crc32, then the value.
    static QByteArray file_bytes(const boost::json::value& stored) { return BeltFile::bytes_of(stored); }

    // A build from rows, for a worker: null rows keep that kind of body of `held` as it is.
    static std::shared_ptr<BeltRecords> build_records(const BeltRecords::Rows* planets, const BeltRecords::Rows* mines,
        std::shared_ptr<const BeltRecords> held, BeltRecords::Grid grid);
    // Ends a build whose rows were added already: a kind that brought no rows keeps that kind
    // of `held` as it is.
    static std::shared_ptr<BeltRecords> finish_records(std::shared_ptr<BeltRecords> built, bool planets, bool mines,
        std::shared_ptr<const BeltRecords> held, BeltRecords::Grid grid);
    // Takes a build in one swap; with `carry` the mines that stay keep their live amounts.
    void adopt(std::shared_ptr<BeltRecords> built, bool carry = true);
    // Takes what a read of the file gave.
    void take_file(BeltFile::Copy copy);
    std::shared_ptr<const BeltRecords> records() const { return _records; }
    // What the file is to hold now, for a worker to write.
    BeltFile::Copy snapshot() const;
    static void log_ignored(const QString& why);
    static void log_unwritten(int code);

    // Takes the map's window; true when the layer must be cut again.
    bool watch(int cx, int w);
    int watched_centre() const { return _watched_centre; }
    int watched_width() const { return _watched_width; }
    int drawn_centre() const { return _drawn_centre; }
    int drawn_width() const { return _drawn_width; }
    std::shared_ptr<Layer> layer_of(const EmpireState& empire);

    QVector<std::shared_ptr<Planet>> planets() const;
    int planet_count() const { return _records->planets->size(); }
    std::shared_ptr<Planet> rock(int id) const;
    std::shared_ptr<Mine> mine(int id) const;
    Mines mines() const { return Mines(*this); }
    // Every mine that stands, in row order.
    template <class F>
    void each_mine(F&& take) const
    {
        const RecordTable<Mine>& table = *_records->mines;
        for (int position = 0; position < table.size(); ++position) {
            if (!_gone_at(position))
                take(table.at(position));
        }
    }
    Body object_at(int cx, int cy) const;
    // The mine named by the stock row's "id" takes its amount; `fallback` stands for a missing
    // "at".
    void take_stock(const boost::json::object& row, double fallback);
    // The planet takes the name, and so does the cache file; true when the planet is held.
    bool rename(int planet_id, const QString& name);
    bool forget_mine(int id);

    // Carrying the live amounts into a large build before it is adopted, a slice at a time
    // between frames, so that adoption itself only carries what changed meanwhile. A build made
    // from the held one (`build_records`) can be carried this way; false when it is small or
    // not from the held build, and then the whole carry is done at adoption.
    bool begin_carry(const std::shared_ptr<BeltRecords>& built);
    // Carries the next slice; true once every held mine was carried or the carry was dropped.
    bool carry_some(int rows);
    void drop_carry() { _pending.reset(); }
    // A reading written to a held mine through its handle, so that a carry under way takes it
    // again at adoption. Readings written by the cache itself are noted already.
    void note_reading(int mine_id);
    static constexpr int CARRY_SLICE_ROWS = 16384;

    // One number for a cell, for sets and indexes of cells.
    static quint64 cell_key(int cx, int cy) { return (quint64(quint32(cx)) << 32) | quint32(cy); }
    // d brought to the nearest step around a belt of s columns, in integers.
    static qint64 column_step(qint64 d, qint64 s);

private:
    void _build(bool carry);
    bool _draws_all() const;
    bool _gone_at(int position) const { return !_gone.empty() && _gone[std::size_t(position)]; }
    int _mine_count() const { return _records->mines->size() - _gone_count; }
    static BeltRecords::Rows _rows_of(const boost::json::array& rows);
    // One held mine's reading into its place in the build being carried into.
    void _carry_one(int position, const std::vector<int>& matched, const RecordTable<Mine>& fresh,
        const std::shared_ptr<BeltRecords>& held) const;
    // Lets go of a build that was replaced.
    static void _retire(std::shared_ptr<BeltRecords> build);
    static constexpr int RETIRE_INLINE_ROWS = 4096;

    std::shared_ptr<BeltRecords> _records = std::make_shared<BeltRecords>();
    // Shared with the copies that saves write, so a save costs no copy of it.
    std::shared_ptr<const boost::json::object> _board = std::make_shared<const boost::json::object>();
    std::vector<bool> _gone; // by mine row position: removed by a push
    int _gone_count = 0;
    QHash<int, QString> _renamed; // planet names given since the planets were built

    struct PendingCarry {
        std::shared_ptr<BeltRecords> into;
        std::shared_ptr<const RecordTable<Mine>> from; // the held mines it carries from
        int next = 0; // the next held position to carry
        std::vector<int> noted; // mines whose reading changed since the carry began, by id
    };
    std::optional<PendingCarry> _pending;

    int _watched_centre = 0;
    int _watched_width = FIRST_WINDOW_CELLS;
    int _drawn_centre = 0;
    int _drawn_width = 0;
};
