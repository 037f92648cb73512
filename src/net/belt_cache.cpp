#include "net/belt_cache.h"

#include "core/empire_state.h"
#include "core/wire_read.h"
#include "net/server_profile.h"
#include "net/value_store.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace json = boost::json;

namespace {
// "belt.dat" opens with its format, the length of the stored value and the value's crc32, so a
// flipped bit or a cut file reads as damaged instead of as a slightly different belt.
constexpr qsizetype HEADER_SIZE = 16;

quint32 crc_of(QByteArrayView bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const char* at = bytes.data();
    qsizetype rest = bytes.size();
    while (rest > 0) {
        const uInt step = uInt(std::min<qsizetype>(rest, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(at), step);
        at += step;
        rest -= step;
    }
    return quint32(crc);
}

template <class T>
void put_number(QByteArray& out, T number)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &number, sizeof(T));
    out.append(bytes, qsizetype(sizeof(T)));
}

template <class T>
T number_at(const QByteArray& bytes, qsizetype at)
{
    T number {};
    std::memcpy(&number, bytes.constData() + at, sizeof(T));
    return number;
}

QByteArray framed(const QByteArray& body)
{
    QByteArray out;
    out.reserve(HEADER_SIZE + body.size());
    put_number<quint32>(out, quint32(BeltCache::FORMAT));
    put_number<quint64>(out, quint64(body.size()));
    put_number<quint32>(out, crc_of(body));
    out.append(body);
    return out;
}

// The stored value, when the header's format, length and check all hold.
std::optional<QByteArrayView> body_of(const QByteArray& file)
{
    if (file.size() < HEADER_SIZE || number_at<quint32>(file, 0) != quint32(BeltCache::FORMAT))
        return std::nullopt;
    const QByteArrayView body(file.constData() + HEADER_SIZE, file.size() - HEADER_SIZE);
    if (number_at<quint64>(file, 4) != quint64(body.size()) || number_at<quint32>(file, 12) != crc_of(body))
        return std::nullopt;
    return body;
}

qint64 floor_mod(qint64 value, qint64 s)
{
    const qint64 rest = value % s;
    return rest < 0 ? rest + s : rest;
}

// The rows of the given positions, in row order, each once; null slots are skipped.
template <class T>
void take_in_order(QVector<int>& positions, const QVector<std::shared_ptr<T>>& rows, QVector<std::shared_ptr<T>>& out)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    out.reserve(positions.size());
    for (int position : positions) {
        if (const auto& body = rows[position])
            out.append(body);
    }
}

template <class T>
void take_all(const QVector<std::shared_ptr<T>>& rows, QVector<std::shared_ptr<T>>& out)
{
    out.reserve(rows.size());
    for (const auto& body : rows) {
        if (body)
            out.append(body);
    }
}
}

QString BeltCache::path()
{
    return ServerProfile::path(QString::fromLatin1(FILE_NAME));
}

json::object BeltCache::have() const
{
    return json::object { { "board", board_version }, { "planets", planets_version }, { "mines", mines_version } };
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
    QHash<int, std::shared_ptr<Mine>> kept;
    if (carry)
        kept = _mines;
    _planet_rows.clear();
    _planet_at.clear();
    _mine_rows.clear();
    _mines.clear();
    _cells.clear();
    _columns_built = false;

    _planet_rows.reserve(qsizetype(rocks.size()));
    for (const json::value& row : rocks) {
        const json::object* fields = row.if_object();
        if (!fields)
            continue;
        auto planet = Planet::from_row(*fields);
        const auto seen = _planet_at.constFind(planet->id);
        if (seen != _planet_at.constEnd()) {
            _planet_rows[*seen] = planet;
            continue;
        }
        _planet_at.insert(planet->id, int(_planet_rows.size()));
        _planet_rows.append(std::move(planet));
    }

    _mine_rows.reserve(qsizetype(mine_rows.size()));
    _mines.reserve(qsizetype(mine_rows.size()));
    QHash<int, int> mine_at;
    for (const json::value& row : mine_rows) {
        const json::object* fields = row.if_object();
        if (!fields)
            continue;
        auto mine = Mine::from_row(*fields);
        if (const auto old = kept.value(mine->id))
            mine->take_stock(old->left, old->left_at, old->drain);
        else
            mine->take_stock(mine->capacity, 0.0, 0.0);
        const auto seen = mine_at.constFind(mine->id);
        if (seen != mine_at.constEnd()) {
            _mine_rows[*seen] = mine;
        } else {
            mine_at.insert(mine->id, int(_mine_rows.size()));
            _mine_rows.append(mine);
        }
        _mines.insert(mine->id, std::move(mine));
    }
}

bool BeltCache::save() const
{
    const QString file_path = path();
    QSaveFile file(file_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << QStringLiteral("belt: could not write %1 (%2)").arg(file_path).arg(int(file.error()));
        return false;
    }
    const json::object copy {
        { "format", FORMAT },
        { "board_v", board_version },
        { "planets_v", planets_version },
        { "mines_v", mines_version },
        { "board", board },
        { "rocks", rocks },
        { "mines", mine_rows },
    };
    const QByteArray bytes = file_bytes(copy);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << QStringLiteral("belt: could not write %1 (%2)").arg(file_path).arg(int(file.error()));
        return false;
    }
    return true;
}

QByteArray BeltCache::file_bytes(const json::value& stored)
{
    return framed(ValueStore::encode(stored));
}

void BeltCache::_log_ignored(const QString& why) const
{
    qWarning().noquote() << QStringLiteral("belt: ignored the cache file %1: %2").arg(path(), why);
}

bool BeltCache::read()
{
    QFile file(path());
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        _log_ignored(QStringLiteral("it cannot be opened (%1)").arg(int(file.error())));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const std::optional<QByteArrayView> body = body_of(bytes);
    std::optional<json::value> stored = body ? ValueStore::decode(*body) : std::nullopt;
    json::object* copy = stored ? stored->if_object() : nullptr;
    if (!copy) {
        _log_ignored(QStringLiteral("it is damaged"));
        return false;
    }
    const int format = WireRead::int_at(*copy, "format");
    if (format != FORMAT) {
        _log_ignored(QStringLiteral("format %1 is not %2").arg(format).arg(FORMAT));
        return false;
    }
    json::array* stored_rocks = copy->contains("rocks") ? (*copy)["rocks"].if_array() : nullptr;
    // Rows that are not objects build nothing, and a copy without planets would never be walked
    // again while the versions match.
    const bool any_planet = stored_rocks
        && std::any_of(stored_rocks->begin(), stored_rocks->end(), [](const json::value& row) { return row.is_object(); });
    if (!any_planet) {
        _log_ignored(QStringLiteral("it holds no planet rows"));
        return false;
    }
    json::object* stored_board = copy->contains("board") ? (*copy)["board"].if_object() : nullptr;
    if (!stored_board) {
        _log_ignored(QStringLiteral("its board is not a map"));
        return false;
    }
    board_version = WireRead::int_at(*copy, "board_v");
    planets_version = WireRead::int_at(*copy, "planets_v");
    board = std::move(*stored_board);
    rocks = std::move(*stored_rocks);
    json::array* stored_mines = copy->contains("mines") ? (*copy)["mines"].if_array() : nullptr;
    mine_rows = stored_mines ? std::move(*stored_mines) : json::array();
    mines_version = mine_rows.empty() ? 0 : WireRead::int_at(*copy, "mines_v");
    return true;
}

bool BeltCache::watch(int cx, int w)
{
    _watched_centre = cx;
    _watched_width = w;
    if (w != _drawn_width)
        return true;
    qint64 move = qint64(cx) - _drawn_centre;
    const int s = WireRead::int_at(board, "sectors_x");
    if (s > 0)
        move = column_step(move, s);
    return std::abs(move) > std::max<qint64>(_drawn_width / 4, 1);
}

qint64 BeltCache::column_step(qint64 d, qint64 s)
{
    return ((d % s) + s + s / 2) % s - s / 2;
}

bool BeltCache::_draws_all() const
{
    const int s = WireRead::int_at(board, "sectors_x");
    return s <= 0 || _drawn_width <= 0 || _drawn_width >= s;
}

qint64 BeltCache::_column_key(qint64 column) const
{
    const int s = WireRead::int_at(board, "sectors_x");
    return s > 0 ? floor_mod(column, s) : column;
}

qint64 BeltCache::_mine_column(const Mine& mine) const
{
    const double size = WireRead::real_at(board, "sector_size", 1.0);
    return WireRead::clamp_int(mine.x / size);
}

void BeltCache::_index_columns()
{
    const int s = WireRead::int_at(board, "sectors_x");
    const double size = WireRead::real_at(board, "sector_size", 1.0);
    if (_columns_built && _columns_sectors_x == s && _columns_sector_size == size)
        return;
    _planet_columns.clear();
    _mine_columns.clear();
    for (int position = 0; position < _planet_rows.size(); ++position)
        _planet_columns[_column_key(_planet_rows[position]->cx)].append(position);
    if (size > 0.0) {
        for (int position = 0; position < _mine_rows.size(); ++position) {
            if (const auto& mine = _mine_rows[position])
                _mine_columns[_column_key(_mine_column(*mine))].append(position);
        }
    }
    _columns_built = true;
    _columns_sectors_x = s;
    _columns_sector_size = size;
}

std::shared_ptr<Layer> BeltCache::layer_of(const EmpireState& empire)
{
    auto layer = std::make_shared<Layer>();
    layer->width = WireRead::real_at(board, "width");
    layer->height = WireRead::real_at(board, "height");
    layer->sectors_x = WireRead::int_at(board, "sectors_x");
    layer->sectors_y = WireRead::int_at(board, "sectors_y");
    layer->sector_size = WireRead::real_at(board, "sector_size", 1.0);
    layer->planet_radii = WireRead::reals(WireRead::at(board, "planet_radii"));
    layer->mine_radii = WireRead::reals(WireRead::at(board, "mine_radii"));

    QVector<int> own_planets;
    QVector<int> targeted_mines;
    for (const auto& base : empire.bases) {
        if (base)
            own_planets.append(base->planet_id);
    }
    for (const auto& mission : empire.missions) {
        if (!mission)
            continue;
        if (mission->planet_id >= 0)
            own_planets.append(mission->planet_id);
        if (mission->mine_id >= 0)
            targeted_mines.append(mission->mine_id);
    }

    _drawn_centre = _watched_centre;
    _drawn_width = _watched_width;
    _index_columns();

    const bool all = _draws_all();
    const qint64 sectors_x = WireRead::int_at(board, "sectors_x");
    // A window never spans more than the belt's width.
    const qint64 half = std::min<qint64>(_drawn_width / 2, sectors_x / 2);
    // Every column of the window once: a window narrower than the belt spans at most
    // 2 * half + 1 <= sectors_x distinct columns. When it spans more columns than hold bodies,
    // the occupied columns are tested instead, so a board of a huge width costs what it holds.
    auto window_positions = [&](const Columns& columns) {
        QVector<int> positions;
        if (2 * half + 1 > qint64(columns.size())) {
            for (auto bucket = columns.constBegin(); bucket != columns.constEnd(); ++bucket) {
                if (std::abs(column_step(bucket.key() - _drawn_centre, sectors_x)) <= half)
                    positions += *bucket;
            }
            return positions;
        }
        for (qint64 step = -half; step <= half; ++step) {
            const auto bucket = columns.constFind(_column_key(qint64(_drawn_centre) + step));
            if (bucket != columns.constEnd())
                positions += *bucket;
        }
        return positions;
    };

    if (all) {
        take_all(_planet_rows, layer->planets);
    } else {
        QVector<int> positions = window_positions(_planet_columns);
        for (int id : own_planets) {
            const auto at = _planet_at.constFind(id);
            if (at != _planet_at.constEnd())
                positions.append(*at);
        }
        take_in_order(positions, _planet_rows, layer->planets);
    }

    if (layer->sector_size > 0.0) {
        if (all) {
            take_all(_mine_rows, layer->mines);
        } else {
            QVector<int> positions = window_positions(_mine_columns);
            QSet<int> targets(targeted_mines.begin(), targeted_mines.end());
            // Targeted mines are few; finding their row positions walks only their columns.
            for (int id : targets) {
                const auto mine = _mines.value(id);
                if (!mine)
                    continue;
                const auto bucket = _mine_columns.constFind(_column_key(_mine_column(*mine)));
                if (bucket == _mine_columns.constEnd())
                    continue;
                for (int position : *bucket) {
                    if (_mine_rows[position] == mine)
                        positions.append(position);
                }
            }
            take_in_order(positions, _mine_rows, layer->mines);
        }
    }
    return layer;
}

QVector<std::shared_ptr<Planet>> BeltCache::planets() const
{
    return _planet_rows;
}

std::shared_ptr<Planet> BeltCache::rock(int id) const
{
    const auto at = _planet_at.constFind(id);
    return at == _planet_at.constEnd() ? nullptr : _planet_rows[*at];
}

std::shared_ptr<Mine> BeltCache::mine(int id) const
{
    return _mines.value(id);
}

BeltCache::Body BeltCache::object_at(int cx, int cy) const
{
    if (_cells.isEmpty()) {
        for (const auto& mine : _mine_rows) {
            if (mine)
                _cells[cell_key(mine->cx, mine->cy)] = Body { nullptr, mine };
        }
        // A planet takes a cell it shares with a mine.
        for (const auto& planet : _planet_rows)
            _cells[cell_key(planet->cx, planet->cy)] = Body { planet, nullptr };
    }
    return _cells.value(cell_key(cx, cy));
}

void BeltCache::take_stock(const json::object& row, double fallback)
{
    const auto held = _mines.value(WireRead::int_at(row, "id"));
    if (!held)
        return;
    held->take_stock(WireRead::real_at(row, "remaining"), WireRead::real_at(row, "at", fallback),
        WireRead::real_at(row, "drain"));
}

bool BeltCache::rename(int planet_id, const QString& name)
{
    const auto planet = rock(planet_id);
    if (!planet)
        return false;
    planet->name = name;
    for (json::value& row : rocks) {
        json::object* fields = row.if_object();
        if (fields && WireRead::int_at(*fields, "id", -1) == planet_id) {
            (*fields)["name"] = name.toStdString();
            break;
        }
    }
    return true;
}

bool BeltCache::forget_mine(int id)
{
    const auto held = _mines.take(id);
    if (!held)
        return false;
    // The slot stays as null so the row positions in the column buckets keep their meaning.
    for (auto& slot : _mine_rows) {
        if (slot == held) {
            slot.reset();
            break;
        }
    }
    _cells.clear();
    return true;
}
