#include "core/data_paths.h"
#include "net/belt_cache.h"
#include "net/server_profile.h"
#include "net/value_tag.h"
#include "support/fake_belt.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <boost/json.hpp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <zlib.h>

namespace json = boost::json;

// Every allocation through operator new in this program is counted, so a test can bound what a
// read holds at its peak. Each block carries its size in front of it.
namespace {
std::atomic<std::size_t> g_held { 0 };
std::atomic<std::size_t> g_peak { 0 };
constexpr std::size_t FRONT = alignof(std::max_align_t);

void* counted_new(std::size_t bytes)
{
    void* block = std::malloc(bytes + FRONT);
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = bytes;
    const std::size_t held = g_held.fetch_add(bytes) + bytes;
    std::size_t peak = g_peak.load();
    while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
    }
    return static_cast<char*>(block) + FRONT;
}

void counted_delete(void* at) noexcept
{
    if (!at)
        return;
    void* block = static_cast<char*>(at) - FRONT;
    g_held.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

// The most held above what was held when the measure began.
class PeakHeld {
public:
    PeakHeld()
        : _start(g_held.load())
    {
        g_peak.store(_start);
    }
    std::size_t above_start() const { return g_peak.load() - _start; }

private:
    std::size_t _start;
};
}

void* operator new(std::size_t bytes) { return counted_new(bytes); }
void* operator new[](std::size_t bytes) { return counted_new(bytes); }
void operator delete(void* at) noexcept { counted_delete(at); }
void operator delete[](void* at) noexcept { counted_delete(at); }
void operator delete(void* at, std::size_t) noexcept { counted_delete(at); }
void operator delete[](void* at, std::size_t) noexcept { counted_delete(at); }
// The standard library's temporary buffers come through these; a sanitizer would serve them
// itself otherwise.
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return counted_new(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& nothrow) noexcept { return operator new(bytes, nothrow); }
void operator delete(void* at, const std::nothrow_t&) noexcept { counted_delete(at); }
void operator delete[](void* at, const std::nothrow_t&) noexcept { counted_delete(at); }

namespace {
// The value store's bytes for a crafted file, written by hand so that no JSON tree of it is made.
class Crafted {
public:
    Crafted& map(quint32 count) { return _header(ValueTag::MAP, count); }
    Crafted& list(quint32 count) { return _header(ValueTag::LIST, count); }
    Crafted& key(const char* text)
    {
        const quint32 size = quint32(std::strlen(text));
        _bytes.append(reinterpret_cast<const char*>(&size), 4);
        _bytes.append(text, qsizetype(size));
        return *this;
    }
    Crafted& integer(qint64 number)
    {
        _bytes.append(ValueTag::INT);
        _bytes.append(reinterpret_cast<const char*>(&number), 8);
        return *this;
    }
    Crafted& nulls(qsizetype count)
    {
        _bytes.append(QByteArray(count, ValueTag::NUL));
        return *this;
    }
    Crafted& stored(const json::value& value)
    {
        // The stored value without its file header.
        _bytes.append(BeltCache::file_bytes(value).mid(16));
        return *this;
    }
    // The whole file: the header over the bytes, as a save writes it.
    QByteArray file() const
    {
        const quint32 format = quint32(BeltCache::FORMAT);
        const quint64 size = quint64(_bytes.size());
        const quint32 crc = quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(_bytes.constData()), uInt(_bytes.size())));
        QByteArray out;
        out.append(reinterpret_cast<const char*>(&format), 4);
        out.append(reinterpret_cast<const char*>(&size), 8);
        out.append(reinterpret_cast<const char*>(&crc), 4);
        return out + _bytes;
    }

private:
    Crafted& _header(char tag, quint32 count)
    {
        _bytes.append(tag);
        _bytes.append(reinterpret_cast<const char*>(&count), 4);
        return *this;
    }
    QByteArray _bytes;
};

constexpr qsizetype NULLS = 8 * 1024 * 1024;
}

class TestBeltFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _home;

    static void _write(const QByteArray& bytes)
    {
        QFile file(BeltCache::path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // The head of a good file up to its "rocks" member, with a small board.
    static Crafted _head(quint32 members = 7)
    {
        Crafted out;
        out.map(members).key("format").integer(BeltCache::FORMAT).key("board_v").integer(1);
        out.key("planets_v").integer(1).key("mines_v").integer(1);
        out.key("board").stored(FakeBelt::board_of(FakeBelt::SECTORS_X, FakeBelt::SECTOR_SIZE));
        return out;
    }

private slots:
    void init()
    {
        _home = std::make_unique<QTemporaryDir>();
        DataPaths::set_user_dir(_home->path());
        ServerProfile::reset();
        ServerProfile::path(QString()); // makes the folder
    }

    // Files with a valid header and checksum whose values are not what a save writes: each
    // would hold many times its size in memory if it were read whole.
    void oversized_or_unknown_members_are_damage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const json::value row = FakeBelt::planet_row(0);
        Crafted board_list;
        board_list.map(7).key("format").integer(BeltCache::FORMAT).key("board").map(1).key("planet_radii").list(quint32(NULLS)).nulls(NULLS);
        QTest::newRow("board list of nulls") << board_list.file();
        Crafted board_member;
        board_member.map(7).key("format").integer(BeltCache::FORMAT).key("board").map(1).key("extra").list(quint32(NULLS)).nulls(NULLS);
        QTest::newRow("unknown board member") << board_member.file();
        Crafted unknown = _head(8);
        unknown.key("rocks").list(1).stored(row).key("notes").list(quint32(NULLS)).nulls(NULLS);
        QTest::newRow("unknown member") << unknown.file();
        Crafted nested = _head();
        nested.key("rocks").list(1).map(1).key("name").list(quint32(NULLS)).nulls(NULLS);
        QTest::newRow("row holding a list") << nested.file();
        Crafted repeated = _head();
        repeated.key("rocks").list(1).stored(row).key("rocks").list(quint32(NULLS)).nulls(NULLS);
        QTest::newRow("repeated member") << repeated.file();
    }
    void oversized_or_unknown_members_are_damage()
    {
        QFETCH(QByteArray, bytes);
        _write(bytes);
        const PeakHeld peak;
        const BeltFile::Read read = BeltFile::read(BeltCache::path());
        QVERIFY(!read.copy);
        QCOMPARE(read.why, QStringLiteral("it is damaged"));
        QVERIFY2(peak.above_start() < 256 * 1024, qPrintable(QString::number(peak.above_start())));
    }

    void rows_that_are_not_maps_cost_nothing()
    {
        // Millions of null rows beside one real planet row: taken, at the cost of one row.
        Crafted nulls = _head();
        nulls.key("rocks").list(quint32(NULLS + 1)).stored(FakeBelt::planet_row(0)).nulls(NULLS);
        nulls.key("mines").list(0);
        _write(nulls.file());
        const PeakHeld peak;
        const BeltFile::Read read = BeltFile::read(BeltCache::path());
        QVERIFY(read.copy);
        QCOMPARE(read.copy->records->planets->size(), 1);
        QVERIFY2(peak.above_start() < 256 * 1024, qPrintable(QString::number(peak.above_start())));
    }

    void reading_holds_a_small_multiple_of_the_rows()
    {
        constexpr int PLANETS = 20000;
        constexpr int MINES = 40000;
        BeltCache saved;
        FakeBelt belt(PLANETS, MINES, 1000);
        saved.set_board(belt.board);
        saved.rocks = belt.rocks;
        saved.mine_rows = belt.mines;
        saved.build();
        QVERIFY(saved.save());

        const PeakHeld peak;
        BeltFile::Read read = BeltFile::read(BeltCache::path());
        QVERIFY(read.copy);
        QCOMPARE(read.copy->records->planets->size(), PLANETS);
        QCOMPARE(read.copy->records->mines->size(), MINES);
        // The records' own size: each record and its place in the id index.
        const std::size_t own = PLANETS * (sizeof(Planet) + 8) + MINES * (sizeof(Mine) + 8);
        QVERIFY2(peak.above_start() < 3 * own, qPrintable(QStringLiteral("%1 against %2").arg(peak.above_start()).arg(own)));
    }

    void a_saved_board_keeps_only_its_known_fields()
    {
        // A board with a large member the belt does not use: neither held nor written, so it
        // cannot come back on every run.
        FakeBelt belt(3, 2, 10);
        json::object board = belt.board;
        board["decor"] = json::array(200000, json::value(nullptr));
        json::array radii(BeltFile::BOARD_LIST_MAX + 10, json::value(2.5));
        board["mine_radii"] = radii;
        BeltCache saved;
        saved.set_board(board);
        saved.board_version = 9;
        saved.rocks = belt.rocks;
        saved.build();
        QVERIFY(saved.save());
        QVERIFY(QFileInfo(BeltCache::path()).size() < 64 * 1024);
        QVERIFY(!saved.board().contains("decor"));

        BeltCache read;
        QVERIFY(read.read());
        QCOMPARE(read.board_version, 9);
        QCOMPARE(read.board().at("sectors_x").to_number<int>(), FakeBelt::SECTORS_X);
        QCOMPARE(read.board().at("planet_radii"), belt.board.at("planet_radii"));
        QCOMPARE(read.board().at("mine_radii").as_array().size(), std::size_t(BeltFile::BOARD_LIST_MAX));
        QVERIFY(!read.board().contains("decor"));
    }
};

QTEST_GUILESS_MAIN(TestBeltFile)
#include "test_belt_file.moc"
