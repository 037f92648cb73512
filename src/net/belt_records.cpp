/*
 * Builds the planet and mine tables from JSON rows and then the indexes over them. Rows are added
 * first, or a table is taken over from another build, and `finish` comes last, because names,
 * columns and cells all refer to rows by position and positions must be settled by then.
 * `index_columns` can also be run alone when the grid changes, as it rebuilds the column indexes
 * without touching the records.
 */
#include "net/belt_records.h"

#include "core/wire_read.h"

#include <QDebug>
#include <boost/json.hpp>
#include <cmath>
#include <limits>

namespace json = boost::json;

BeltRecords::Grid BeltRecords::Grid::of(const json::object& board)
{
    return Grid { WireRead::int_at(board, "sectors_x"), WireRead::real_at(board, "sector_size", 1.0) };
}

// Counts entries that are not objects too, so as a size to reserve it may be more than what is
// added.
std::size_t BeltRecords::Rows::count() const
{
    std::size_t rows = 0;
    for (const json::array* list : lists)
        rows += list->size();
    return rows;
}

int BeltRecords::id_of(const json::object& row)
{
    const json::value* id = WireRead::at(row, "id");
    if (!id)
        return -1;
    if (id->is_int64())
        return id->get_int64() >= 0 && id->get_int64() <= std::numeric_limits<int>::max() ? int(id->get_int64()) : -1;
    if (id->is_uint64())
        return id->get_uint64() <= quint64(std::numeric_limits<int>::max()) ? int(id->get_uint64()) : -1;
    if (id->is_double()) {
        const double number = id->get_double();
        // The range is checked before the cast, as converting a double outside int's range is
        // undefined. 7.0 gives 7, while 7.5 and NaN give -1.
        return number >= 0.0 && number <= double(std::numeric_limits<int>::max()) && number == std::trunc(number) ? int(number) : -1;
    }
    return -1;
}

namespace {
template <class T>
bool add_row(RecordTable<T>& table, const json::object& row)
{
    // The id is checked before `append`, so a refused row leaves no record behind.
    const int id = BeltRecords::id_of(row);
    if (id < 0)
        return false;
    T::read_row(row, table.append(id));
    return true;
}

template <class F>
void add_list(const json::array& list, const char* kind, F&& add)
{
    int refused = 0;
    for (const json::value& row : list) {
        if (const json::object* fields = row.if_object())
            refused += add(*fields) ? 0 : 1;
    }
    if (refused > 0)
        qWarning().noquote() << QStringLiteral("belt: refused %1 rows without a valid id in a page: %2").arg(QLatin1String(kind)).arg(refused);
}
}

bool BeltRecords::add_planet(const json::object& row)
{
    return add_row(*planets, row);
}

bool BeltRecords::add_mine(const json::object& row)
{
    return add_row(*mines, row);
}

void BeltRecords::add_planet_list(const json::array& rows)
{
    add_list(rows, "planet", [this](const json::object& row) { return add_planet(row); });
}

void BeltRecords::add_mine_list(const json::array& rows)
{
    add_list(rows, "mine", [this](const json::object& row) { return add_mine(row); });
}

void BeltRecords::add_planets(const Rows& rows)
{
    planets->reserve(rows.count());
    for (const json::array* list : rows.lists)
        add_planet_list(*list);
}

void BeltRecords::add_mines(const Rows& rows)
{
    mines->reserve(rows.count());
    for (const json::array* list : rows.lists)
        add_mine_list(*list);
}

// The names come along because they match the table by position. The flag keeps `finish` from
// folding the table or clearing the names, which the other build still shares.
void BeltRecords::keep_planets(const BeltRecords& held)
{
    planets = held.planets;
    names = held.names;
    _planets_kept = true;
}

void BeltRecords::keep_mines(const BeltRecords& held)
{
    mines = held.mines;
    _mines_kept = true;
}

void BeltRecords::finish(Grid grid)
{
    if (!_planets_kept) {
        // Folding comes before the names are copied, so that `names[i]` belongs to the planet at
        // position i.
        planets->finish();
        names->clear();
        names->reserve(std::size_t(planets->size()));
        for (int position = 0; position < planets->size(); ++position)
            names->push_back(planets->at(position).name);
    }
    if (!_mines_kept)
        mines->finish();
    index_columns(grid);
    // Mines first and planets after, so a planet is the body shown in a cell it shares.
    cells = CellIndex();
    cells.reserve(std::size_t(planets->size() + mines->size()));
    for (int position = 0; position < mines->size(); ++position) {
        const Mine& mine = mines->at(position);
        // Mines are stored as negative numbers to tell them from planets: position 0 becomes -1
        // and position 4 becomes -5. The same sum, -1 - body, gives the position back.
        cells.add(mine.cx, mine.cy, -1 - position);
    }
    for (int position = 0; position < planets->size(); ++position) {
        const Planet& planet = planets->at(position);
        cells.add(planet.cx, planet.cy, position);
    }
    cells.finish();
}

qint64 BeltRecords::column_key(qint64 column, int sectors_x)
{
    // Without a positive sector count there is nothing to wrap around, and the remainder by zero
    // is avoided.
    if (sectors_x <= 0)
        return column;
    const qint64 rest = column % sectors_x;
    // The remainder of a negative column is negative in C++, so it is shifted up: with 10 sectors,
    // -1 becomes 9 and 23 becomes 3.
    return rest < 0 ? rest + sectors_x : rest;
}

qint64 BeltRecords::mine_column(const Mine& mine, double sector_size)
{
    return WireRead::clamp_int(mine.x / sector_size);
}

void BeltRecords::index_columns(Grid grid)
{
    columns_grid = grid;
    const RecordTable<Planet>& planet_table = *planets;
    planet_columns.build(planet_table.size(), [&](int position, qint64& column) {
        column = column_key(planet_table.at(position).cx, grid.sectors_x);
        return true;
    });
    const RecordTable<Mine>& mine_table = *mines;
    // A sector size that is not positive leaves the mine index empty, as `mine_column` divides by
    // it.
    mine_columns.build(grid.sector_size > 0.0 ? mine_table.size() : 0, [&](int position, qint64& column) {
        column = column_key(mine_column(mine_table.at(position), grid.sector_size), grid.sectors_x);
        return true;
    });
}
