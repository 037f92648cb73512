#include "net/belt_file.h"

#include "core/wire_read.h"
#include "net/value_reader.h"
#include "net/value_store.h"
#include "net/value_writer.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <boost/json.hpp>
#include <cstring>
#include <zlib.h>

namespace json = boost::json;

namespace {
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

void write_planet(ValueWriter& out, const Planet& planet, const QString& name)
{
    const QByteArray text = name.toUtf8();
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

// A list of rows, each built into a record as it is read; false when the bytes are damaged.
template <class F>
bool read_rows(ValueReader& reader, json::value& other, F&& take)
{
    quint32 count = 0;
    if (!reader.list(count))
        return reader.value(other); // not a list: no rows
    // Rows are read into an arena made anew every so many rows, so a large list costs what
    // those rows take.
    std::optional<json::monotonic_resource> arena;
    for (quint32 i = 0; i < count; ++i) {
        if (i % 1024 == 0)
            arena.emplace();
        json::value row(&*arena);
        if (!reader.value(row))
            return false;
        if (const json::object* fields = row.if_object())
            take(*fields);
    }
    return true;
}
}

QByteArray BeltFile::_framed(const QByteArray& body)
{
    QByteArray out;
    out.reserve(HEADER_SIZE + body.size());
    put_number<quint32>(out, quint32(FORMAT));
    put_number<quint64>(out, quint64(body.size()));
    put_number<quint32>(out, crc_of(body));
    out.append(body);
    return out;
}

std::optional<QByteArrayView> BeltFile::_body_of(const QByteArray& file)
{
    if (file.size() < HEADER_SIZE || number_at<quint32>(file, 0) != quint32(FORMAT))
        return std::nullopt;
    const QByteArrayView body(file.constData() + HEADER_SIZE, file.size() - HEADER_SIZE);
    if (number_at<quint64>(file, 4) != quint64(body.size()) || number_at<quint32>(file, 12) != crc_of(body))
        return std::nullopt;
    return body;
}

QByteArray BeltFile::bytes_of(const json::value& stored)
{
    return _framed(ValueStore::encode(stored));
}

QByteArray BeltFile::bytes_of(const Copy& copy)
{
    const BeltRecords& records = *copy.records;
    const RecordTable<Planet>& planets = *records.planets;
    const RecordTable<Mine>& mines = *records.mines;
    ValueWriter out;
    out.reserve(qsizetype(planets.size()) * 200 + qsizetype(mines.size()) * 130 + 4096);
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
    out.value(copy.board);
    out.key("rocks");
    out.list(quint32(planets.size()));
    for (int position = 0; position < planets.size(); ++position) {
        const Planet& planet = planets.at(position);
        const auto renamed = copy.renamed.constFind(planet.id);
        write_planet(out, planet, renamed != copy.renamed.constEnd() ? *renamed : (*records.names)[std::size_t(position)]);
    }
    out.key("mines");
    out.list(quint32(mines.size()));
    for (int position = 0; position < mines.size(); ++position)
        write_mine(out, mines.at(position));
    return _framed(out.take());
}

std::optional<int> BeltFile::write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return int(file.error());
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
        return read_bytes(file.readAll());
    } catch (const std::bad_alloc&) {
        result.why = QStringLiteral("it is damaged");
        return result;
    }
}

BeltFile::Read BeltFile::read_bytes(const QByteArray& bytes)
{
    Read result;
    const QString damaged = QStringLiteral("it is damaged");
    const std::optional<QByteArrayView> body = _body_of(bytes);
    if (!body) {
        result.why = damaged;
        return result;
    }
    // A file too big for the memory at hand is as unreadable as a damaged one.
    try {
        ValueReader reader(*body);
        auto records = std::make_shared<BeltRecords>();
        json::object fields; // everything but the rows
        quint32 count = 0;
        if (!reader.map(count)) {
            result.why = damaged;
            return result;
        }
        bool rocks_seen = false;
        for (quint32 i = 0; i < count; ++i) {
            json::string_view key;
            if (!reader.key(key)) {
                result.why = damaged;
                return result;
            }
            json::value other;
            bool good = true;
            if (key == "rocks") {
                rocks_seen = true;
                good = read_rows(reader, other, [&](const json::object& row) { records->add_planet(row); });
            } else if (key == "mines") {
                good = read_rows(reader, other, [&](const json::object& row) { records->add_mine(row); });
            } else {
                good = reader.value(fields[key]);
            }
            if (!good) {
                result.why = damaged;
                return result;
            }
        }
        if (!reader.done()) {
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
        const json::object* board = WireRead::object_of(WireRead::at(fields, "board"));
        if (!board) {
            result.why = QStringLiteral("its board is not a map");
            return result;
        }
        Copy copy;
        copy.board = *board;
        copy.board_version = WireRead::int_at(fields, "board_v");
        copy.planets_version = WireRead::int_at(fields, "planets_v");
        copy.mines_version = records->mines->size() > 0 ? WireRead::int_at(fields, "mines_v") : 0;
        records->finish(BeltRecords::Grid::of(copy.board));
        copy.records = std::move(records);
        result.copy = std::move(copy);
        return result;
    } catch (const std::bad_alloc&) {
        result.why = damaged;
        return result;
    }
}
