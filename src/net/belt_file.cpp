/*
 * Turns a belt copy into the bytes of one framed file and builds a copy back from such bytes. On
 * the way out, `bytes_of` streams versions, board and rows through a writer and then fills in the
 * header, and `write` puts the result on disk. On the way in, `read` hands the bytes to
 * `read_bytes`, which checks the header first, then walks the map key by key and feeds rows
 * straight into new records. Both directions share the key names, and the reader refuses a key it
 * does not know, so a field added to a writer must be added to the key lists too.
 */
#include "net/belt_file.h"

#include "core/wire_read.h"
#include "net/value_reader.h"
#include "net/value_store.h"
#include "net/value_writer.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <cstring>
#include <zlib.h>

namespace json = boost::json;

namespace {
// Four bytes of format, eight of body length and four of crc: 4 + 8 + 4 = 16. `_fill_header` and
// `_body_of` both rely on the offsets 0, 4 and 12.
constexpr qsizetype HEADER_SIZE = 16;

quint32 crc_of(QByteArrayView bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const char* at = bytes.data();
    qsizetype rest = bytes.size();
    while (rest > 0) {
        // zlib takes the length as a `uInt`, which a body can exceed, so the sum is carried over
        // steps of at most 1 GiB. A body of 2.5 GiB takes three steps: 1, 1 and 0.5.
        const uInt step = uInt(std::min<qsizetype>(rest, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(at), step);
        at += step;
        rest -= step;
    }
    return quint32(crc);
}

// Appends the number in the byte order of the machine, which `number_at` reads back the same way.
template <class T>
void put_number(QByteArray& out, T number)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &number, sizeof(T));
    out.append(bytes, qsizetype(sizeof(T)));
}

// Copies the bytes instead of casting the pointer, because the length sits at offset 4, which is
// not aligned for a `quint64`. The caller must have checked that `at + sizeof(T)` lies within the
// bytes.
template <class T>
T number_at(QByteArrayView bytes, qsizetype at)
{
    T number {};
    std::memcpy(&number, bytes.data() + at, sizeof(T));
    return number;
}

// The name comes as its own argument because the caller picks between a later rename and the name
// kept at build time.
void write_planet(ValueWriter& out, const Planet& planet, const QString& name)
{
    const QByteArray text = name.toUtf8();
    // The count is written ahead of the entries, so it must equal the number of keys below; a new
    // field means raising it and extending PLANET_KEYS.
    out.map(14);
    out.key("id");
    out.integer(planet.id);
    out.key("name");
    out.text(json::string_view(text.constData(), std::size_t(text.size())));
    out.key("cx");
    out.integer(planet.cx);
    out.key("cy");
    out.integer(planet.cy);
    out.key("x");
    out.real(planet.x);
    out.key("y");
    out.real(planet.y);
    out.key("type");
    out.integer(int(planet.type));
    out.key("size");
    out.integer(planet.size);
    out.key("ground");
    out.integer(planet.ground);
    out.key("halo");
    out.integer(planet.halo);
    out.key("clouds");
    out.integer(planet.clouds);
    out.key("water");
    out.integer(planet.water);
    out.key("seed");
    out.integer(planet.seed);
    out.key("spin");
    out.real(planet.spin_seconds);
}

void write_mine(ValueWriter& out, const Mine& mine)
{
    // Must match the number of keys written below, as MINE_KEYS must match their names.
    out.map(11);
    out.key("id");
    out.integer(mine.id);
    out.key("slot_id");
    out.integer(mine.slot_id);
    out.key("x");
    out.real(mine.x);
    out.key("y");
    out.real(mine.y);
    out.key("cx");
    out.integer(mine.cx);
    out.key("cy");
    out.integer(mine.cy);
    out.key("level");
    out.integer(mine.level);
    out.key("spin");
    out.real(mine.spin_seconds);
    out.key("lean");
    out.real(mine.spin_lean);
    out.key("yaw");
    out.real(mine.spin_yaw);
    out.key("shape");
    out.integer(mine.shape);
}

const std::array<json::string_view, 14> PLANET_KEYS { "id", "name", "cx", "cy", "x", "y", "type", "size", "ground",
    "halo", "clouds", "water", "seed", "spin" };
const std::array<json::string_view, 11> MINE_KEYS { "id", "slot_id", "x", "y", "cx", "cy", "level", "spin", "lean", "yaw",
    "shape" };
const std::array<json::string_view, 5> BOARD_NUMBERS { "width", "height", "sectors_x", "sectors_y", "sector_size" };
const std::array<json::string_view, 2> BOARD_LISTS { "planet_radii", "mine_radii" };
const std::array<json::string_view, 7> FILE_KEYS { "format", "board_v", "planets_v", "mines_v", "board", "rocks",
    "mines" };

template <std::size_t N>
int index_of(const std::array<json::string_view, N>& keys, json::string_view key)
{
    const auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? -1 : int(found - keys.begin());
}

// A map of known keys, each at most once, whose values `take_value` reads; false when the
// bytes are damaged or the map holds anything else.
template <std::size_t N, class F>
bool read_known_map(ValueReader& reader, const std::array<json::string_view, N>& keys, F&& take_value)
{
    quint32 count = 0;
    // A count above the number of known keys must hold a repeat or a stranger, so it is refused
    // before any entry is read. Fewer keys are accepted: a missing one is not an error here, and
    // callers that need a key check for it themselves.
    if (!reader.map(count) || count > N)
        return false;
    std::array<bool, N> seen {};
    for (quint32 i = 0; i < count; ++i) {
        json::string_view key;
        if (!reader.key(key))
            return false;
        const int index = index_of(keys, key);
        if (index < 0 || seen[std::size_t(index)])
            return false;
        seen[std::size_t(index)] = true;
        if (!take_value(key))
            return false;
    }
    return true;
}

// A list of rows, each built into a record as it is read; false when the bytes are damaged. A
// row holds only the scalars of its kind with a valid id: anything else is not what this
// client writes.
template <std::size_t N, class F>
bool read_rows(ValueReader& reader, const std::array<json::string_view, N>& keys, F&& take)
{
    quint32 count = 0;
    if (!reader.list(count))
        return false;
    // Rows are read into an arena made anew every so many rows, so a large list costs what
    // those rows take.
    std::optional<json::monotonic_resource> arena;
    std::optional<json::object> row;
    for (quint32 i = 0; i < count; ++i) {
        if (i % 1024 == 0) {
            // The row's memory lives in the arena, so the row has to go before the arena is
            // replaced. As 0 % 1024 is 0, the first pass also creates both; with 2500 rows they
            // are made at rows 0, 1024 and 2048.
            row.reset();
            arena.emplace();
            row.emplace(json::storage_ptr(&*arena));
        }
        if (!reader.at_map()) {
            // A row that is not a map builds nothing and holds nothing.
            if (!reader.skip())
                return false;
            continue;
        }
        // Without this, a field missing from this row would keep the value of the row before it.
        // `take` must therefore copy what it wants to hold on to.
        row->clear();
        const bool good = read_known_map(reader, keys,
            [&](json::string_view key) { return reader.scalar((*row)[key], BeltFile::TEXT_MAX); });
        // A row that `take` refuses, such as one without a valid id, fails the whole list, whereas
        // `BeltRecords` merely counts such rows when it is given lists of JSON rows.
        if (!good || !take(*row))
            return false;
    }
    return true;
}

// Does not go through `read_known_map` because the values come in two kinds: a single scalar or a
// list of scalars. Repeats are caught by looking in the board built so far.
bool read_board(ValueReader& reader, json::object& board)
{
    quint32 count = 0;
    if (!reader.map(count) || count > BOARD_NUMBERS.size() + BOARD_LISTS.size())
        return false;
    for (quint32 i = 0; i < count; ++i) {
        json::string_view key;
        if (!reader.key(key) || board.contains(key))
            return false;
        if (index_of(BOARD_NUMBERS, key) >= 0) {
            if (!reader.scalar(board[key], BeltFile::TEXT_MAX))
                return false;
            continue;
        }
        quint32 entries = 0;
        // The order matters: the key is checked before its value is read as a list, and the entry
        // count is bounded before `reserve` below, so a damaged count cannot ask for a huge block.
        if (index_of(BOARD_LISTS, key) < 0 || !reader.list(entries) || entries > BeltFile::BOARD_LIST_MAX)
            return false;
        json::array& list = board[key].emplace_array();
        list.reserve(entries);
        for (quint32 entry = 0; entry < entries; ++entry) {
            if (!reader.scalar(list.emplace_back(nullptr), BeltFile::TEXT_MAX))
                return false;
        }
    }
    return true;
}
}

json::object BeltFile::known_board(const json::object& board)
{
    json::object known;
    for (const json::key_value_pair& member : board) {
        if (index_of(BOARD_NUMBERS, member.key()) >= 0) {
            // A known field that is not a number is left out, as if the board had never named it.
            if (member.value().is_number())
                known.emplace(member.key(), member.value());
        } else if (index_of(BOARD_LISTS, member.key()) >= 0) {
            const json::array* entries = member.value().if_array();
            if (!entries)
                continue;
            json::array& list = known[member.key()].emplace_array();
            const std::size_t kept = std::min<std::size_t>(entries->size(), BOARD_LIST_MAX);
            list.reserve(kept);
            for (std::size_t entry = 0; entry < kept; ++entry) {
                const json::value& value = (*entries)[entry];
                // An entry that is not a number becomes null instead of being dropped, so later
                // entries keep their positions: [10, "x", 30] is kept as [10, null, 30].
                list.emplace_back(value.is_number() ? value : json::value(nullptr));
            }
        }
    }
    return known;
}

// Zero bytes hold the header's place until the body lies behind them, since length and crc are
// computed from the body.
QByteArray BeltFile::_framed(const QByteArray& body)
{
    QByteArray out;
    out.reserve(HEADER_SIZE + body.size());
    out.append(HEADER_SIZE, '\0');
    out.append(body);
    _fill_header(out);
    return out;
}

void BeltFile::_fill_header(QByteArray& file)
{
    // Needs a file of at least HEADER_SIZE bytes; a shorter one would give the view a negative
    // size.
    const QByteArrayView body(file.constData() + HEADER_SIZE, file.size() - HEADER_SIZE);
    QByteArray header;
    put_number<quint32>(header, quint32(FORMAT));
    put_number<quint64>(header, quint64(body.size()));
    put_number<quint32>(header, crc_of(body));
    std::memcpy(file.data(), header.constData(), std::size_t(HEADER_SIZE));
}

// Gives a view into the caller's bytes, valid only as long as they are, or nothing when format,
// length or crc disagree. The size is tested first, so the header reads stay in bounds. A file cut
// short fails on its length before its crc is computed.
std::optional<QByteArrayView> BeltFile::_body_of(QByteArrayView file)
{
    if (file.size() < HEADER_SIZE || number_at<quint32>(file, 0) != quint32(FORMAT))
        return std::nullopt;
    const QByteArrayView body(file.data() + HEADER_SIZE, file.size() - HEADER_SIZE);
    if (number_at<quint64>(file, 4) != quint64(body.size()) || number_at<quint32>(file, 12) != crc_of(body))
        return std::nullopt;
    return body;
}

QByteArray BeltFile::bytes_of(const json::value& stored)
{
    return _framed(ValueStore::encode(stored));
}

// `copy.records` and `copy.board` must both be set: they are dereferenced without a check, and a
// default `Copy` has no records.
QByteArray BeltFile::bytes_of(const Copy& copy)
{
    const BeltRecords& records = *copy.records;
    const RecordTable<Planet>& planets = *records.planets;
    const RecordTable<Mine>& mines = *records.mines;
    ValueWriter out;
    // A rough size to limit regrowth: 1000 planets and 2000 mines ask for 200000 + 260000 + 4096 =
    // 464096 bytes.
    out.reserve(qsizetype(planets.size()) * 200 + qsizetype(mines.size()) * 130 + 4096);
    // The header goes in front of the value in the same bytes, so a large belt is never copied
    // whole to be framed.
    out.room(HEADER_SIZE);
    out.map(7);
    out.key("format");
    out.integer(FORMAT);
    out.key("board_v");
    out.integer(copy.board_version);
    out.key("planets_v");
    out.integer(copy.planets_version);
    out.key("mines_v");
    out.integer(copy.mines_version);
    out.key("board");
    out.value(*copy.board);
    out.key("rocks");
    out.list(quint32(planets.size()));
    for (int position = 0; position < planets.size(); ++position) {
        const Planet& planet = planets.at(position);
        const auto renamed = copy.renamed.constFind(planet.id);
        // The name is taken from `names`, not from the planet, whose own name may change on the
        // main thread while this runs. `names` goes by row position and `renamed` by planet id.
        write_planet(out, planet, renamed != copy.renamed.constEnd() ? *renamed : (*records.names)[std::size_t(position)]);
    }
    out.key("mines");
    out.list(quint32(mines.size()));
    for (int position = 0; position < mines.size(); ++position)
        write_mine(out, mines.at(position));
    QByteArray file = out.take();
    _fill_header(file);
    return file;
}

std::optional<int> BeltFile::write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return int(file.error());
    // `QSaveFile` writes to a temporary file that replaces the target on `commit`. A short write
    // skips the commit, so a failure leaves the former file in place.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return int(file.error());
    return std::nullopt;
}

BeltFile::Read BeltFile::read(const QString& path)
{
    Read result;
    QFile file(path);
    if (!file.exists()) {
        result.missing = true;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.why = QStringLiteral("it cannot be opened (%1)").arg(int(file.error()));
        return result;
    }
    try {
        // The file is read through a mapping where it can be, so its bytes cost pages the
        // system can drop again rather than a copy of the whole file.
        if (file.size() > 0) {
            // The mapping lasts as long as `file`, which outlives the call. If mapping fails, or
            // the file is empty, the bytes are read whole below.
            if (const uchar* mapped = file.map(0, file.size()))
                return read_bytes(QByteArrayView(mapped, file.size()));
        }
        const QByteArray bytes = file.readAll();
        return read_bytes(bytes);
    } catch (const std::bad_alloc&) {
        result.why = QStringLiteral("it is damaged");
        return result;
    }
}

BeltFile::Read BeltFile::read_bytes(QByteArrayView bytes)
{
    Read result;
    const QString damaged = QStringLiteral("it is damaged");
    const std::optional<QByteArrayView> body = _body_of(bytes);
    if (!body) {
        result.why = damaged;
        return result;
    }
    // What is held follows what the belt needs: the rows become records as they are read, the
    // board keeps its known fields, and any other member or an oversized one is damage, since
    // this client never writes one.
    try {
        ValueReader reader(*body);
        auto records = std::make_shared<BeltRecords>();
        json::object fields; // the format and the versions
        json::object board;
        bool rocks_seen = false;
        bool board_is_map = false;
        // Keys may come in any order, since each value goes to its own place and the checks that
        // span several keys wait until the map is read.
        const bool good = read_known_map(reader, FILE_KEYS, [&](json::string_view key) {
            if (key == "rocks") {
                rocks_seen = true;
                return read_rows(reader, PLANET_KEYS, [&](const json::object& row) { return records->add_planet(row); });
            }
            if (key == "mines")
                return read_rows(reader, MINE_KEYS, [&](const json::object& row) { return records->add_mine(row); });
            if (key == "board") {
                board_is_map = reader.at_map();
                // A scalar board is still read, so that the walk can go on, and is then reported
                // below with its own reason. A missing board ends there too.
                return board_is_map ? read_board(reader, board) : reader.scalar(fields[key], TEXT_MAX);
            }
            return reader.scalar(fields[key], TEXT_MAX);
        });
        if (!good || !reader.done()) {
            result.why = damaged;
            return result;
        }
        const int format = WireRead::int_at(fields, "format");
        if (format != FORMAT) {
            result.why = QStringLiteral("format %1 is not %2").arg(format).arg(FORMAT);
            return result;
        }
        // Rows that are not objects build nothing, and a copy without planets would never be
        // walked again while the versions match.
        if (!rocks_seen || records->planets->size() == 0) {
            result.why = QStringLiteral("it holds no planet rows");
            return result;
        }
        if (!board_is_map) {
            result.why = QStringLiteral("its board is not a map");
            return result;
        }
        Copy copy;
        copy.board = std::make_shared<const json::object>(std::move(board));
        copy.board_version = WireRead::int_at(fields, "board_v");
        copy.planets_version = WireRead::int_at(fields, "planets_v");
        // Without mine rows the version counts as 0 whatever the file says: a stored 7 with an
        // empty list gives 0.
        copy.mines_version = records->mines->size() > 0 ? WireRead::int_at(fields, "mines_v") : 0;
        // The records are finished while they can still be changed, as `Copy` holds them as const.
        // The grid is read from `copy.board` because `board` was moved from above.
        records->finish(BeltRecords::Grid::of(*copy.board));
        copy.records = std::move(records);
        result.copy = std::move(copy);
        return result;
    } catch (const std::bad_alloc&) {
        result.why = damaged;
        return result;
    }
}
