/*
 * Holds the belt's current records, swaps in new builds of them, and cuts from them the layer the
 * map draws. Rows become a build through build_records or finish_records, and adopt makes that
 * build the held one, bringing over mine readings by position or by id. For a large build,
 * begin_carry and carry_some can do most of that beforehand, while note_reading lists the mines
 * that changed in between. Forgotten mines stay in the table and are masked by _gone, which is
 * indexed by position and so is valid for the held mine table alone. watch stores the wanted
 * window and layer_of draws it.
 */
#include "net/belt_cache.h"

#include "core/empire_state.h"
#include "core/wire_read.h"
#include "net/server_profile.h"

#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <mutex>

namespace json = boost::json;

namespace {
// The given positions in row order, each once, as handles; positions for which `skip` holds are
// left out.
template <class T, class F>
void take_in_order(std::vector<int>& positions, const RecordTable<T>& table, QVector<std::shared_ptr<T>>& out, F&& skip)
{
    // Callers may name a body twice, as a base and again through the window; sorting puts equal
    // positions side by side so that unique can drop the repeats.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    out.reserve(qsizetype(positions.size()));
    for (int position : positions) {
        if (!skip(position))
            out.append(table.handle(position));
    }
}
}

QString BeltCache::path()
{
    return ServerProfile::path(QString::fromLatin1(FILE_NAME));
}

void BeltCache::set_board(const json::object& board)
{
    // A new object is made instead of changing the held one, so a snapshot that shares the old
    // board still sees it unchanged.
    _board = std::make_shared<const json::object>(BeltFile::known_board(board));
}

json::object BeltCache::have() const
{
    return json::object { { "board", board_version }, { "planets", planets_version }, { "mines", mines_version } };
}

BeltRecords::Rows BeltCache::_rows_of(const json::array& rows)
{
    BeltRecords::Rows taken;
    // Only the address is stored, so the array must stay alive and unchanged until the build has
    // read it.
    taken.lists.push_back(&rows);
    return taken;
}

std::shared_ptr<BeltRecords> BeltCache::build_records(const BeltRecords::Rows* planets, const BeltRecords::Rows* mines,
    std::shared_ptr<const BeltRecords> held, BeltRecords::Grid grid)
{
    auto built = std::make_shared<BeltRecords>();
    if (planets)
        built->add_planets(*planets);
    if (mines)
        built->add_mines(*mines);
    return finish_records(std::move(built), planets != nullptr, mines != nullptr, std::move(held), grid);
}

std::shared_ptr<BeltRecords> BeltCache::finish_records(std::shared_ptr<BeltRecords> built, bool planets, bool mines,
    std::shared_ptr<const BeltRecords> held, BeltRecords::Grid grid)
{
    // With neither rows nor a held build, that kind simply stays empty.
    if (!planets && held)
        built->keep_planets(*held);
    if (!mines && held)
        built->keep_mines(*held);
    built->finish(grid);
    if (mines && held && held->mines->size() > 0) {
        built->carried_from = held->mines;
        // Gives, for each held mine position, its position in the new table, or a negative number
        // when the mine is not there. adopt and the sliced carry use this instead of looking up
        // every id on the main thread.
        built->carry_to = held->mines->positions_in(*built->mines);
    }
    return built;
}

void BeltCache::build()
{
    _build(true);
}

void BeltCache::build_public()
{
    _build(false);
}

void BeltCache::_build(bool carry)
{
    const BeltRecords::Rows planets = _rows_of(rocks);
    const BeltRecords::Rows mines = _rows_of(mine_rows);
    // An empty list is passed as null, which means "keep what is held", so waiting rows cannot be
    // used to empty the belt.
    auto built = build_records(rocks.empty() ? nullptr : &planets, mine_rows.empty() ? nullptr : &mines, _records,
        BeltRecords::Grid::of(board()));
    // Cleared only now, since the build read the rows through pointers into these two arrays.
    rocks.clear();
    mine_rows.clear();
    adopt(std::move(built), carry);
}

void BeltCache::adopt(std::shared_ptr<BeltRecords> built, bool carry)
{
    // A carry done in slices counts only when it was into this build, from the held one, to
    // its end.
    const bool sliced = _pending && _pending->into == built && _pending->from == _records->mines
        && _pending->next >= _records->mines->size();
    // Moved out before the reset below destroys the list.
    const std::vector<int> noted = sliced ? std::move(_pending->noted) : std::vector<int>();
    _pending.reset();
    std::shared_ptr<BeltRecords> held = std::exchange(_records, std::move(built));
    // The table's address tells whether the planets were replaced; a build that kept them also
    // keeps the names given since.
    if (_records->planets != held->planets)
        _renamed.clear();
    if (_records->mines != held->mines) {
        if (carry) {
            // Only mines with a reading have anything to carry; a fresh mine holds none. The
            // worker matched the two builds by id when it made this one from the held one.
            const RecordTable<Mine>& old = *held->mines;
            const RecordTable<Mine>& fresh = *_records->mines;
            const bool matched = _records->carried_from == held->mines;
            if (sliced) {
                // The rest was carried before; what changed since is carried again from scratch.
                for (int id : noted) {
                    const int position = old.position_of(id);
                    const int now_at = position >= 0 ? _records->carry_to[std::size_t(position)] : -1;
                    if (now_at < 0)
                        continue;
                    Mine& into = fresh.at(now_at);
                    // _carry_one leaves the target alone when the held mine has no reading or is
                    // gone. Without this reset, a mine carried in an early slice and then
                    // forgotten would keep its old amount.
                    into.left = into.left_at = into.drain = 0.0;
                    _carry_one(position, _records->carry_to, fresh, held);
                }
            } else if (matched) {
                for (int position = 0; position < old.size(); ++position)
                    _carry_one(position, _records->carry_to, fresh, held);
            } else {
                // The build was not matched against the held mines, for example because another
                // build was adopted after it was started, so each mine with a reading is looked up
                // by id.
                old.each([&](int position, const Mine& was) {
                    if ((was.left == 0.0 && was.left_at == 0.0 && was.drain == 0.0) || _gone_at(position))
                        return;
                    const int now_at = fresh.position_of(was.id);
                    if (now_at >= 0)
                        fresh.at(now_at).take_stock(was.left, was.left_at, was.drain);
                });
            }
        }
        // Cleared after the carry, which still needs it to skip forgotten mines. The marks are
        // positions in the old table and would hit other mines in the new one; a forgotten mine
        // that the new rows bring again stands again.
        _gone.clear();
        _gone_count = 0;
    } else if (!carry) {
        // The same records, forgotten in place: no reading and no scan stays.
        const Mine fresh;
        // Forgotten mines are passed over and stay forgotten, since the table and its positions
        // are the same.
        each_mine([&](Mine& mine) {
            if (mine.left != 0.0 || mine.left_at != 0.0 || mine.drain != 0.0 || mine.scanned_at != fresh.scanned_at) {
                mine.left = mine.left_at = mine.drain = 0.0;
                mine.res = fresh.res;
                mine.capacity = fresh.capacity;
                mine.scanned_at = fresh.scanned_at;
            }
        });
    }
    // Left set, this pointer would keep the replaced mine table alive for as long as the new build
    // is held.
    _records->carried_from.reset();
    _records->carry_to = std::vector<int>();
    _retire(std::move(held));
}

void BeltCache::_carry_one(int position, const std::vector<int>& matched, const RecordTable<Mine>& fresh,
    const std::shared_ptr<BeltRecords>& held) const
{
    // The held build is passed in because adopt calls this after _records already points to the
    // new one; _gone still describes the held build at that moment.
    const Mine& was = held->mines->at(position);
    if ((was.left == 0.0 && was.left_at == 0.0 && was.drain == 0.0) || _gone_at(position))
        return;
    const int now_at = matched[std::size_t(position)];
    if (now_at >= 0)
        fresh.at(now_at).take_stock(was.left, was.left_at, was.drain);
}

bool BeltCache::begin_carry(const std::shared_ptr<BeltRecords>& built)
{
    _pending.reset();
    // The match in carry_to holds only for the mine table it was made from, so a build made from
    // any other table is refused.
    if (!built || built->carried_from != _records->mines || _records->mines->size() <= CARRY_SLICE_ROWS)
        return false;
    _pending = PendingCarry { built, _records->mines, 0, {} };
    return true;
}

bool BeltCache::carry_some(int rows)
{
    if (!_pending)
        return true;
    if (_pending->from != _records->mines) {
        // The held build changed under the carry: adoption carries the whole of it.
        _pending.reset();
        return true;
    }
    const RecordTable<Mine>& fresh = *_pending->into->mines;
    // At least one row is taken, so a loop until true ends even when rows is 0. With 20000 mines
    // and slices of 8192, next goes to 8192, 16384 and then 20000, and the third call returns
    // true.
    const int end = std::min(_records->mines->size(), _pending->next + std::max(rows, 1));
    for (int position = _pending->next; position < end; ++position)
        _carry_one(position, _pending->into->carry_to, fresh, _records);
    // The carry stays pending even at the end: adopt checks that next reached the last row, and
    // readings that come before adoption must still be noted.
    _pending->next = end;
    return end >= _records->mines->size();
}

void BeltCache::note_reading(int mine_id)
{
    // Before the first slice nothing was copied that could go stale. Later every change is noted,
    // even for rows not reached yet; carrying a mine twice does no harm.
    if (_pending && _pending->next > 0)
        _pending->noted.push_back(mine_id);
}

void BeltCache::_retire(std::shared_ptr<BeltRecords> build)
{
    // Giving back a whole belt's blocks and names takes the main thread longer than a frame can
    // spare; a worker lets go of it instead. Handles still held elsewhere keep their blocks
    // alive wherever they are let go; a small build is let go at once.
    if (!build || build->planets->size() + build->mines->size() <= RETIRE_INLINE_ROWS)
        return;
    // Under a standard lock, taken by the worker only once it is queued, so that the main
    // thread's last writes to the records plainly come before their release.
    struct Retired {
        std::mutex lock;
        std::shared_ptr<BeltRecords> build;
    };
    auto retired = std::make_shared<Retired>();
    // Held until this function returns, so the worker cannot release the build before the move
    // below is done.
    const std::lock_guard<std::mutex> queued(retired->lock);
    retired->build = std::move(build);
    QThreadPool::globalInstance()->start([retired] {
        const std::lock_guard<std::mutex> working(retired->lock);
        retired->build.reset();
    });
}

void BeltCache::take_file(BeltFile::Copy copy)
{
    board_version = copy.board_version;
    planets_version = copy.planets_version;
    mines_version = copy.mines_version;
    _board = std::move(copy.board);
    // Carries by default, so readings already held pass to the mines that the file's copy also
    // has.
    adopt(std::const_pointer_cast<BeltRecords>(copy.records));
}

BeltFile::Copy BeltCache::snapshot() const
{
    // The board and the records are shared, not copied; the names given since the planets were
    // built go along beside them.
    return BeltFile::Copy { board_version, planets_version, mines_version, _board, _records, _renamed };
}

void BeltCache::log_ignored(const QString& why)
{
    qWarning().noquote() << QStringLiteral("belt: ignored the cache file %1: %2").arg(path(), why);
}

void BeltCache::log_unwritten(int code)
{
    qWarning().noquote() << QStringLiteral("belt: could not write %1 (%2)").arg(path()).arg(code);
}

bool BeltCache::save() const
{
    if (const std::optional<int> failed = BeltFile::write(path(), BeltFile::bytes_of(snapshot()))) {
        log_unwritten(*failed);
        return false;
    }
    return true;
}

bool BeltCache::read()
{
    BeltFile::Read result = BeltFile::read(path());
    if (!result.copy) {
        // A missing file is normal and gives no warning; one that is there but cannot be used
        // does.
        if (!result.missing)
            log_ignored(result.why);
        return false;
    }
    take_file(std::move(*result.copy));
    return true;
}

bool BeltCache::watch(int cx, int w)
{
    // Stored even when the answer is false, so that the next cut, whatever causes it, uses the
    // newest window.
    _watched_centre = cx;
    _watched_width = w;
    if (w != _drawn_width)
        return true;
    qint64 move = qint64(cx) - _drawn_centre;
    const int s = WireRead::int_at(board(), "sectors_x");
    // Takes the short way round the belt: with 100 columns, going from 98 to 2 is a move of 4, not
    // -96.
    if (s > 0)
        move = column_step(move, s);
    // With a drawn width of 60 a move of 15 columns is still covered, and 16 asks for a new cut.
    return std::abs(move) > std::max<qint64>(_drawn_width / 4, 1);
}

qint64 BeltCache::column_step(qint64 d, qint64 s)
{
    // Needs s above 0. With s = 100, d = 60 gives 210 % 100 - 50 = -40, and d = 50 gives -50: for
    // an even s, exactly half way round comes out negative.
    return ((d % s) + s + s / 2) % s - s / 2;
}

bool BeltCache::_draws_all() const
{
    const int s = WireRead::int_at(board(), "sectors_x");
    // Without a known column count or a drawn width there is no window to cut, so everything is
    // drawn.
    return s <= 0 || _drawn_width <= 0 || _drawn_width >= s;
}

std::shared_ptr<Layer> BeltCache::layer_of(const EmpireState& empire)
{
    auto layer = std::make_shared<Layer>();
    layer->width = WireRead::real_at(board(), "width");
    layer->height = WireRead::real_at(board(), "height");
    layer->sectors_x = WireRead::int_at(board(), "sectors_x");
    layer->sectors_y = WireRead::int_at(board(), "sectors_y");
    layer->sector_size = WireRead::real_at(board(), "sector_size", 1.0);
    layer->planet_radii = WireRead::reals(WireRead::at(board(), "planet_radii"));
    layer->mine_radii = WireRead::reals(WireRead::at(board(), "mine_radii"));

    const RecordTable<Planet>& planet_table = *_records->planets;
    const RecordTable<Mine>& mine_table = *_records->mines;
    std::vector<int> planets;
    std::vector<int> mines;
    // The player's own and targeted bodies go in first, so they are drawn even when they lie
    // outside the window.
    for (const auto& base : empire.bases) {
        if (base)
            planets.push_back(planet_table.position_of(base->planet_id));
    }
    for (const auto& mission : empire.missions) {
        if (!mission)
            continue;
        if (mission->planet_id >= 0)
            planets.push_back(planet_table.position_of(mission->planet_id));
        if (mission->mine_id >= 0)
            mines.push_back(mine_table.position_of(mission->mine_id));
    }
    // Unknown ids gave -1.
    std::erase(planets, -1);
    std::erase(mines, -1);

    // From here on watch measures against this window. It must be set before _draws_all and the
    // window's half width below, which read it.
    _drawn_centre = _watched_centre;
    _drawn_width = _watched_width;
    const BeltRecords::Grid grid = BeltRecords::Grid::of(board());
    // The board may have been replaced since the records were indexed, and the columns depend on
    // its grid.
    if (!(_records->columns_grid == grid))
        _records->index_columns(grid);

    const bool all = _draws_all();
    const qint64 sectors_x = grid.sectors_x;
    // A window never spans more than the belt's width.
    const qint64 half = std::min<qint64>(_drawn_width / 2, sectors_x / 2);
    // Every column of the window once: a window narrower than the belt spans at most
    // 2 * half + 1 <= sectors_x distinct columns. When it spans more columns than hold bodies,
    // the occupied columns are tested instead, so a board of a huge width costs what it holds.
    auto take_window = [&](const ColumnIndex& columns, std::vector<int>& positions) {
        auto take = [&](int position) { positions.push_back(position); };
        // A half of 30 means 61 columns to look up; when only 40 columns hold bodies, testing
        // those 40 is cheaper.
        if (2 * half + 1 > qint64(columns.columns())) {
            for (int column = 0; column < columns.columns(); ++column) {
                if (std::abs(column_step(columns.key(column) - _drawn_centre, sectors_x)) <= half)
                    columns.each_of(column, take);
            }
            return;
        }
        for (qint64 step = -half; step <= half; ++step) {
            // A column without bodies gives a negative result and is passed over.
            const int column = columns.find(BeltRecords::column_key(qint64(_drawn_centre) + step, int(sectors_x)));
            if (column >= 0)
                columns.each_of(column, take);
        }
    };

    auto every = [](int rows) {
        std::vector<int> positions(static_cast<std::size_t>(rows));
        for (int position = 0; position < rows; ++position)
            positions[std::size_t(position)] = position;
        return positions;
    };
    // Replaces the list gathered above, whose bodies are all in the full table anyway.
    if (all)
        planets = every(planet_table.size());
    else
        take_window(_records->planet_columns, planets);
    take_in_order(planets, planet_table, layer->planets, [](int) { return false; });

    // A board without a sector size counts as 1.0 and shows its mines; a given size of 0 or less
    // leaves them out.
    if (layer->sector_size > 0.0) {
        if (all)
            mines = every(mine_table.size());
        else
            take_window(_records->mine_columns, mines);
        // Applies to mission targets too: a forgotten mine is not drawn even while a mission still
        // names it.
        take_in_order(mines, mine_table, layer->mines, [this](int position) { return _gone_at(position); });
    }
    return layer;
}

QVector<std::shared_ptr<Planet>> BeltCache::planets() const
{
    const RecordTable<Planet>& table = *_records->planets;
    QVector<std::shared_ptr<Planet>> all;
    all.reserve(table.size());
    for (int position = 0; position < table.size(); ++position)
        all.append(table.handle(position));
    return all;
}

std::shared_ptr<Planet> BeltCache::rock(int id) const
{
    const int position = _records->planets->position_of(id);
    return position < 0 ? nullptr : _records->planets->handle(position);
}

std::shared_ptr<Mine> BeltCache::mine(int id) const
{
    const int position = _records->mines->position_of(id);
    // A forgotten mine looks the same to callers as an unknown id, although its record is still in
    // the table.
    return position < 0 || _gone_at(position) ? nullptr : _records->mines->handle(position);
}

BeltCache::Body BeltCache::object_at(int cx, int cy) const
{
    const int none = std::numeric_limits<int>::min();
    // Planets are stored as their position and mines as -1 minus theirs, so mine 0 is -1 and mine
    // 3 is -4. The test makes the search pass over forgotten mines.
    const int body = _records->cells.find(
        cx, cy, [this](int body) { return body >= 0 || !_gone_at(-1 - body); }, none);
    if (body == none)
        return Body {};
    if (body >= 0)
        return Body { _records->planets->handle(body), nullptr };
    return Body { nullptr, _records->mines->handle(-1 - body) };
}

void BeltCache::take_stock(const json::object& row, double fallback)
{
    const auto held = mine(WireRead::int_at(row, "id"));
    // Stock for an unknown or forgotten mine is dropped without a message.
    if (!held)
        return;
    held->take_stock(WireRead::real_at(row, "remaining"), WireRead::real_at(row, "at", fallback),
        WireRead::real_at(row, "drain"));
    // If a sliced carry has already copied this mine, the new amount reaches the next build only
    // through this note.
    note_reading(held->id);
}

bool BeltCache::rename(int planet_id, const QString& name)
{
    const auto planet = rock(planet_id);
    if (!planet)
        return false;
    planet->name = name;
    // Kept beside the record as well, because snapshot hands these names on for the file.
    _renamed.insert(planet_id, name);
    return true;
}

bool BeltCache::forget_mine(int id)
{
    const int position = _records->mines->position_of(id);
    // Refusing a second call for the same mine keeps _gone_count, and with it the size that Mines
    // reports, correct.
    if (position < 0 || _gone_at(position))
        return false;
    // Sized at the first removal only; an empty list means that no mine is gone.
    if (_gone.empty())
        _gone.resize(std::size_t(_records->mines->size()), false);
    _gone[std::size_t(position)] = true;
    ++_gone_count;
    // If a slice has carried this mine's reading already, adoption clears it in the new build
    // because of this note.
    note_reading(id);
    return true;
}
