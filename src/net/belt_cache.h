#pragma once

#include "net/layer.h"
#include "net/mine.h"
#include "net/planet.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <memory>

class EmpireState;

// The client's copy of the whole belt: the board, every planet and mine row as the server sent
// it with their versions, the records built from them, the cell index, the window the map
// watches and the one last drawn, and the cache file "belt.dat" that keeps the copy between
// runs.
//
// Cutting a layer costs what the window holds, not what the belt holds: bodies are bucketed by
// column, and only the window's columns (plus the player's own and targeted bodies) are
// visited.
class BeltCache {
public:
    static constexpr int FORMAT = 4;
    static constexpr int FIRST_WINDOW_CELLS = 60;
    static constexpr const char* FILE_NAME = "belt.dat";

    // What lies in one cell: a planet, a mine, or neither.
    struct Body {
        std::shared_ptr<Planet> planet;
        std::shared_ptr<Mine> mine;
        bool empty() const { return !planet && !mine; }
    };

    int board_version = 0;
    int planets_version = 0;
    int mines_version = 0; // 0 makes the next walk fetch every mine row
    boost::json::object board;
    boost::json::array rocks;
    boost::json::array mine_rows;

    static QString path();

    boost::json::object have() const;
    // Rebuilds the records from the rows; mines that stay keep their live amounts.
    void build();
    // The same, without carrying any live amount.
    void build_public();
    // Writes "belt.dat", replacing the whole file; false (with a warning) when it could not.
    bool save() const;
    // The bytes of "belt.dat" holding this stored value: a header with the format, the value's
    // length and its crc32, then the value.
    static QByteArray file_bytes(const boost::json::value& stored);
    // Takes "belt.dat"; false, changing nothing, when there is none or it does not read back as
    // a copy of this format.
    bool read();

    // Takes the map's window; true when the layer must be cut again.
    bool watch(int cx, int w);
    int watched_centre() const { return _watched_centre; }
    int watched_width() const { return _watched_width; }
    int drawn_centre() const { return _drawn_centre; }
    int drawn_width() const { return _drawn_width; }
    std::shared_ptr<Layer> layer_of(const EmpireState& empire);

    QVector<std::shared_ptr<Planet>> planets() const;
    std::shared_ptr<Planet> rock(int id) const;
    std::shared_ptr<Mine> mine(int id) const;
    const QHash<int, std::shared_ptr<Mine>>& mines() const { return _mines; }
    Body object_at(int cx, int cy) const;
    // The mine named by the stock row's "id" takes its amount; `fallback` stands for a missing
    // "at".
    void take_stock(const boost::json::object& row, double fallback);
    // The planet and its row in `rocks` take the name, so the cache file keeps it; true when the
    // planet is held.
    bool rename(int planet_id, const QString& name);
    bool forget_mine(int id);

    // One number for a cell, for sets and indexes of cells.
    static quint64 cell_key(int cx, int cy) { return (quint64(quint32(cx)) << 32) | quint32(cy); }
    // d brought to the nearest step around a belt of s columns, in integers.
    static qint64 column_step(qint64 d, qint64 s);

private:
    // Row positions of the bodies of each column, ascending.
    using Columns = QHash<qint64, QVector<int>>;

    void _build(bool carry);
    void _index_columns();
    bool _draws_all() const;
    qint64 _column_key(qint64 column) const;
    qint64 _mine_column(const Mine& mine) const;
    void _log_ignored(const QString& why) const;

    QVector<std::shared_ptr<Planet>> _planet_rows; // row order
    QHash<int, int> _planet_at; // id to row position
    QVector<std::shared_ptr<Mine>> _mine_rows; // row order; a removed mine leaves null
    QHash<int, std::shared_ptr<Mine>> _mines;
    mutable QHash<quint64, Body> _cells; // built on first use after each change

    Columns _planet_columns;
    Columns _mine_columns;
    bool _columns_built = false;
    int _columns_sectors_x = 0;
    double _columns_sector_size = 0.0;

    int _watched_centre = 0;
    int _watched_width = FIRST_WINDOW_CELLS;
    int _drawn_centre = 0;
    int _drawn_width = 0;
};
