#pragma once

#include "net/cell_index.h"
#include "net/column_index.h"
#include "net/mine.h"
#include "net/planet.h"
#include "net/record_table.h"

#include <QString>
#include <boost/json/fwd.hpp>
#include <memory>
#include <vector>

// One build of the belt copy: the planet and mine records, the planets' names as their rows
// gave them (for the cache file), the column index the layer is cut from and the cell index.
// It is made whole on a worker from rows that nobody changes meanwhile, and handed to the main
// thread in one swap. After that only the records' changing fields (a planet's name, a mine's
// scan and live amount) and the column index after a board change are written, on the main
// thread; a worker that writes the cache file reads only what never changes.
class BeltRecords {
public:
    // What the column index depends on.
    struct Grid {
        int sectors_x = 0;
        double sector_size = 1.0;
        bool operator==(const Grid& other) const = default;
        static Grid of(const boost::json::object& board);
    };

    // Lists of rows to build from, read only; `keep` holds the memory they live in.
    struct Rows {
        std::vector<const boost::json::array*> lists;
        std::vector<std::shared_ptr<const void>> keep;
        std::size_t count() const;
    };

    std::shared_ptr<RecordTable<Planet>> planets = std::make_shared<RecordTable<Planet>>();
    std::shared_ptr<std::vector<QString>> names = std::make_shared<std::vector<QString>>();
    std::shared_ptr<RecordTable<Mine>> mines = std::make_shared<RecordTable<Mine>>();
    // Where each mine of the build it replaces lies in this one (-1: gone), matched on the
    // worker by id, so that the live amounts are carried over at adoption without a search.
    std::shared_ptr<const RecordTable<Mine>> carried_from;
    std::vector<int> carry_to;
    ColumnIndex planet_columns;
    ColumnIndex mine_columns;
    Grid columns_grid;
    CellIndex cells;

    // Building, on one thread: rows into new tables, or the tables of another build taken as
    // they are (the same records). Rows that are not objects are skipped, and a row without a
    // valid id is refused: one line per list of rows tells how many.
    bool add_planet(const boost::json::object& row);
    bool add_mine(const boost::json::object& row);
    void add_planets(const Rows& rows);
    void add_mines(const Rows& rows);
    // One page's list of rows of a kind.
    void add_planet_list(const boost::json::array& rows);
    void add_mine_list(const boost::json::array& rows);
    void keep_planets(const BeltRecords& held);
    void keep_mines(const BeltRecords& held);
    // Ends the build: folds repeated ids and makes both indexes for the board's grid.
    void finish(Grid grid);

    void index_columns(Grid grid);
    // The column a mine is drawn in: its x over the sector size.
    static qint64 mine_column(const Mine& mine, double sector_size);
    static qint64 column_key(qint64 column, int sectors_x);
    // The row's "id" when it is a whole number from 0 to the largest int, else -1: rows that
    // all read as one id would otherwise fold into one body.
    static int id_of(const boost::json::object& row);

private:
    bool _planets_kept = false;
    bool _mines_kept = false;
};
