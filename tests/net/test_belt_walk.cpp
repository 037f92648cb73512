/*
 * These tests drive WorldCopy through whole walks of a paged belt and check what it asks for,
 * shows, signals and leaves on disk. A scripted server, FakeBelt or a fixed list of pages, answers
 * the requests, and the exact request text shows which versions and cursors the copy sent.
 * Building and file work may finish on worker threads, so a test keeps the task that sync returns
 * and turns the event loop until it is ready. The copies in one test share a cache file, which is
 * how a restart is played: a second copy is made over the same folder. Every test row begins in a
 * fresh folder, where an unexpected warning is a failure.
 */
#include "core/data_paths.h"
#include "core/empire_state.h"
#include "net/server_profile.h"
#include "net/value_store.h"
#include "net/world_copy.h"
#include "support/fake_belt.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <boost/json.hpp>

namespace json = boost::json;

namespace {
// Five pages: the planets finish on the third, the mines on the fifth.
constexpr int PLANETS = 250;
// With pages of 100, 250 planets end on page 3 (100 + 100 + 50) and 420 mines on page 5 (4 x 100 +
// 20). Tests that count pages or compare cursors depend on these three numbers together.
constexpr int MINES = 420;
constexpr int PAGE = 100;

// Requests and values are compared as serialized text, so the order of an object's members counts
// as well as its contents.
QString text_of(const json::value& value)
{
    return QString::fromStdString(json::serialize(value));
}

// Counts what a decode allocates, and refuses past `limit` as a full memory would.
class CountingResource : public json::memory_resource {
public:
    // The cap applies to the bytes held at one moment, not to the sum of everything ever
    // allocated.
    std::size_t limit = 0; // 0: no limit
    std::size_t held = 0;
    std::size_t peak = 0;
    bool refused = false;

private:
    // The check comes before the counters move, so a refused request leaves held and peak as they
    // were. The exception is the one a real allocator would throw, and the refused flag outlives
    // it, letting a test tell a memory failure from any other reason to fail.
    void* do_allocate(std::size_t bytes, std::size_t align) override
    {
        if (limit != 0 && held + bytes > limit) {
            refused = true;
            throw std::bad_alloc();
        }
        held += bytes;
        peak = std::max(peak, held);
        return ::operator new(bytes, std::align_val_t(align));
    }
    // Both counter and heap rely on the caller passing the size and alignment it allocated with.
    // The aligned form of delete must pair with the aligned new above.
    void do_deallocate(void* at, std::size_t bytes, std::size_t align) override
    {
        held -= bytes;
        ::operator delete(at, std::align_val_t(align));
    }
    // Memory from one counter may only be given back to that same counter, so equality is
    // identity; otherwise the held bytes would drift between two resources.
    bool do_is_equal(const json::memory_resource& other) const noexcept override { return this == &other; }
};

// A server that answers with the pages given, in order, and then as a closed link would.
QCoro::Task<NetAnswer> next_page(std::vector<json::object>* pages, QStringList* asked, json::object params)
{
    *asked << text_of(params.at("from"));
    if (pages->empty())
        co_return NetAnswer::fault(0, QStringLiteral("offline"), QStringLiteral("no more pages"));
    json::object page = pages->front();
    // The page was copied out first; erasing it from the front makes the following one the next
    // answer.
    pages->erase(pages->begin());
    co_return NetAnswer::of(0, std::move(page));
}
}

// QTest runs the private slots as tests and uses a slot ending in _data to fill the rows for the
// test of the same name. The underscored helpers are not slots, so they are not run by themselves.
class TestBeltWalk : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _home;
    // Copies read this and the clock below through callbacks that capture the test object, so both
    // have to outlive every copy made from them.
    EmpireState _empire;
    double _now = FakeBelt::NOW;

    // Every call gives a copy with nothing in memory. What two copies in one test have in common
    // is the folder on disk, the clock and the empire state.
    std::unique_ptr<WorldCopy> _copy()
    {
        return std::make_unique<WorldCopy>([this] { return _now; }, [this]() -> const EmpireState& { return _empire; });
    }

    // A timeout in QTRY_VERIFY returns from this helper only, and the calling test would go on
    // with its next line although it is already marked as failed. Tests that look at the moment
    // before the walk ends call sync themselves.
    void _walk(WorldCopy& copy, FakeBelt& belt)
    {
        auto task = copy.sync(belt.ask());
        // The copy is built and its file read and written on workers.
        QTRY_VERIFY(task.isReady());
    }

    // Hidden files are listed too, so a leftover with a dot name would make the comparison fail.
    // The names come back sorted.
    QStringList _files() const
    {
        return QDir(ServerProfile::folder()).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    // The user folder has to be set before the profile is reset and its path asked for, or the
    // path would be worked out from the previous test's folder. Assigning _home creates the new
    // folder first and then deletes the old one with its cache file.
    void init()
    {
        _home = std::make_unique<QTemporaryDir>();
        DataPaths::set_user_dir(_home->path());
        ServerProfile::reset();
        ServerProfile::path(QString()); // makes the folder
        _empire = EmpireState {};
        _now = FakeBelt::NOW;
        // QTest drops this pattern after each test function, so it is set again every time. A test
        // that expects a warning has to announce it with ignoreMessage before the warning is
        // given.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void first_walk_fills_the_copy_and_a_restart_walks_without_rows()
    {
        FakeBelt belt(PLANETS, MINES, PAGE);
        belt.tenants.push_back(json::object { { "planet", 3 }, { "user", 9 }, { "alliance", 5 } });
        auto copy = _copy();
        QSignalSpy fields(copy.get(), &WorldCopy::field_changed);
        _walk(*copy, belt);

        QCOMPARE(belt.pages_served(), 5);
        // An empty copy reports version 0 for all three sections and starts both cursors at 0.
        QCOMPARE(belt.asked.first(), QStringLiteral(R"(world.sync {"have":{"board":0,"planets":0,"mines":0},"from":{"planets":0,"mines":0}})"));
        // The board is taken from the first page, so later pages report it; a finished section is
        // asked for with -1.
        QCOMPARE(belt.asked[3], QStringLiteral(R"(world.sync {"have":{"board":4,"planets":0,"mines":0},"from":{"planets":-1,"mines":300}})"));
        QCOMPARE(copy->belt_planets().size(), PLANETS);
        QCOMPARE(copy->belt_mines().size(), MINES);
        QCOMPARE(copy->rock(PLANETS)->name, QStringLiteral("P-250"));
        QCOMPARE(copy->planets_version(), 11);
        QCOMPARE(copy->mines_version(), 7);
        QCOMPARE(copy->belt().board_version, 4);
        QCOMPARE(copy->layer().sectors_x, FakeBelt::SECTORS_X);
        QCOMPARE(copy->knowledge().tenant_of(3)->seen_at, FakeBelt::NOW);
        // Five pages give one signal: the map is built once from the complete set, not page by
        // page.
        QCOMPARE(fields.count(), 1);
        QCOMPARE(_files(), QStringList { QStringLiteral("belt.dat") });

        // The next run builds from the file before its first page and fetches no rows.
        const QDateTime long_ago(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        {
            QFile file(BeltCache::path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(long_ago, QFileDevice::FileModificationTime));
        }
        belt.asked.clear();
        belt.tenants.clear();
        auto again = _copy();
        QSignalSpy rebuilt(again.get(), &WorldCopy::field_changed);
        _walk(*again, belt);
        // The versions sent, 4, 11 and 7, can only come from the file, since this copy has not had
        // a page yet. They match the server's, so one request ends the walk although both cursors
        // still stand at 0.
        QCOMPARE(belt.asked, QStringList { QStringLiteral(R"(world.sync {"have":{"board":4,"planets":11,"mines":7},"from":{"planets":0,"mines":0}})") });
        QCOMPARE(again->belt_planets().size(), PLANETS);
        QCOMPARE(again->belt_mines().size(), MINES);
        QCOMPARE(rebuilt.count(), 1); // the build from the file; the empty walk builds nothing
        // Holders are still replaced, and the file is written again.
        QVERIFY(!again->knowledge().tenant_of(3));
        QVERIFY(QFileInfo(BeltCache::path()).lastModified() > long_ago);
    }

    void large_belt_is_built_and_saved_on_workers_in_the_usual_order()
    {
        // More rows than are built at once, in a file larger than is read at once.
        constexpr int planets = 300;
        // Being 900 rows over the inline limit forces the build onto a worker. The page count
        // expected below also depends on this number: with 2000 rows a page, the mines must spill
        // onto a third page and not need a fourth.
        constexpr int mines = WorldCopy::INLINE_ROWS + 900;
        FakeBelt belt(planets, mines, 2000);
        auto copy = _copy();
        QStringList order;
        connect(copy.get(), &WorldCopy::field_changed, this, [&] { order << "field_changed"; });
        connect(copy.get(), &WorldCopy::state_advanced, this, [&] { order << "state_advanced"; });
        // The task is kept instead of awaited, to catch the state in between. The fake answers
        // without waiting, so sync runs through all the pages before it returns and is then held
        // up only by the build.
        auto task = copy->sync(belt.ask());
        // Every page is in; the copy is being built elsewhere and nothing of it shows yet.
        QVERIFY(!task.isReady());
        QCOMPARE(belt.pages_served(), 3);
        QVERIFY(copy->belt_planets().isEmpty());
        QVERIFY(order.isEmpty());
        QTRY_VERIFY(task.isReady());
        QCOMPARE(order, (QStringList { "field_changed", "state_advanced" }));
        QCOMPARE(copy->belt_planets().size(), planets);
        QCOMPARE(copy->belt_mines().size(), mines);
        QCOMPARE(copy->layer().sectors_x, FakeBelt::SECTORS_X);
        // The walk may be over while the file is still being written, so the size is looked at
        // only once saving has ended.
        QTRY_VERIFY(!copy->saving());
        QVERIFY(QFileInfo(BeltCache::path()).size() > WorldCopy::INLINE_FILE_BYTES);

        // The next run reads the file on a worker before its first page.
        belt.asked.clear();
        auto again = _copy();
        // No request has gone out when sync returns here: the first one must name the versions in
        // the file, and so has to wait for the read.
        auto second = again->sync(belt.ask());
        QVERIFY(!second.isReady());
        QVERIFY(belt.asked.isEmpty());
        QTRY_VERIFY(second.isReady());
        QCOMPARE(belt.asked, QStringList { QStringLiteral(R"(world.sync {"have":{"board":4,"planets":11,"mines":7},"from":{"planets":0,"mines":0}})") });
        QCOMPARE(again->belt_mines().size(), mines);
        QCOMPARE(again->rock(planets)->name, QStringLiteral("P-300"));
    }

    // A walk over a large held belt: live amounts pushed at every turn while the new copy is
    // built and carried into are what the adopted copy shows; a copy destroyed at any turn of
    // that ends the walk without adopting anything.
    void pushes_while_a_large_belt_is_rebuilt_data()
    {
        // The turn counter starts at 0, so -1 never matches and that row keeps its copy to the
        // end.
        QTest::addColumn<int>("destroy_at_turn");
        QTest::newRow("pushes to the end") << -1;
        for (int turn : { 1, 3, 6 })
            QTest::newRow(qPrintable(QStringLiteral("destroyed at turn %1").arg(turn))) << turn;
    }
    void pushes_while_a_large_belt_is_rebuilt()
    {
        QFETCH(int, destroy_at_turn);
        // Three full carry slices and a part of 900 rows make the carrying over take several
        // steps, which leaves room for pushes in between.
        FakeBelt belt(50, 3 * BeltCache::CARRY_SLICE_ROWS + 900, 10000);
        auto copy = _copy();
        _walk(*copy, belt);
        // The two pushed mines sit near the start of the rows and in the last, partial slice, so a
        // push is tried against both ends of the carrying.
        const int worked = FakeBelt::FIRST_MINE_ID + 3;
        const int last = FakeBelt::FIRST_MINE_ID + 3 * BeltCache::CARRY_SLICE_ROWS + 800;
        // A changed version makes the rows already held out of date, so the next walk has to fetch
        // and rebuild them instead of ending on an empty page.
        ++belt.mines_version;
        auto task = copy->sync(belt.ask());
        // Holding the old records keeps their address in use, so the later comparison cannot be
        // misled by new records landing at the same place.
        const std::shared_ptr<const BeltRecords> held = copy->belt().records();
        int turn = 0;
        // Each round makes one push and then gives the event loop one turn, so pushes fall between
        // the steps of the rebuild. Should the walk end before the chosen turn, the copy survives
        // and the checks after the loop apply to it.
        for (; !task.isReady(); ++turn) {
            if (turn == destroy_at_turn) {
                copy.reset();
                QVERIFY(task.isReady());
                break;
            }
            const double at = 1000.0 + turn;
            // Time and amount are the same number, which grows by one each turn, so either one
            // tells which push was the last to land. The second mine is sent without a drain.
            copy->apply_push(json::object { { "now", at },
                { "mines", json::array { json::object { { "id", worked }, { "remaining", at }, { "drain", 1.0 } },
                               json::object { { "id", last }, { "remaining", at } } } } });
            QCoreApplication::processEvents();
        }
        // A worker may still be busy for a copy that is gone. Waiting for it and then turning the
        // event loop delivers any late result inside this test, where touching the dead copy would
        // show.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        if (!copy)
            return;
        QVERIFY(copy->belt().records() != held);
        QCOMPARE(copy->mines_version(), 8);
        // The loop leaves turn at the number of pushes made, so after 5 pushes, at 1000 to 1004,
        // the last one carried 1000 + 5 - 1 = 1004.
        const double pushed_last = 1000.0 + turn - 1;
        QCOMPARE(copy->belt().mine(worked)->left, pushed_last);
        QCOMPARE(copy->belt().mine(worked)->drain, 1.0);
        QCOMPARE(copy->belt().mine(last)->left_at, pushed_last);
        // A mine that was not pushed keeps a reading time of 0, so carrying over gives no live
        // reading to its neighbours.
        QCOMPARE(copy->belt().mine(FakeBelt::FIRST_MINE_ID)->left_at, 0.0);
    }

    void build_that_ends_after_its_copy_or_account_is_gone_is_dropped_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("copy destroyed") << true;
        QTest::newRow("account changed") << false;
    }
    void build_that_ends_after_its_copy_or_account_is_gone_is_dropped()
    {
        QFETCH(bool, destroyed);
        FakeBelt belt(300, WorldCopy::INLINE_ROWS + 900, 2000);
        auto copy = _copy();
        QSignalSpy fields(copy.get(), &WorldCopy::field_changed);
        auto task = copy->sync(belt.ask());
        QVERIFY(!task.isReady());
        if (destroyed) {
            copy.reset();
            // The wait ends with the copy, not when the worker is done.
            QVERIFY(task.isReady());
        } else {
            // The copy lives on here, so the result of the build does find a receiver and has to
            // be turned away because the account changed under it.
            copy->forget_account();
            QTRY_VERIFY(task.isReady());
            QVERIFY(copy->belt_planets().isEmpty());
            QCOMPARE(fields.count(), 1); // the forgetting's own layer cut only
        }
        // The file is looked for only after the workers have ended and their results were
        // delivered; earlier, its absence would prove nothing.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(BeltCache::path()));
    }

    void walk_that_runs_out_of_pages_keeps_what_was_held_data()
    {
        QTest::addColumn<int>("planets");
        QTest::addColumn<bool>("taken");
        // One planet a page makes the planet count the number of pages needed. 65 planets are
        // complete on page 65, while 66 leave one still to come at that point; both rows are
        // served 65 pages, and only the complete walk is adopted.
        QTest::newRow("completes on page 65") << 65 << true;
        QTest::newRow("open after page 65") << 66 << false;
    }
    void walk_that_runs_out_of_pages_keeps_what_was_held()
    {
        QFETCH(int, planets);
        QFETCH(bool, taken);
        FakeBelt belt(planets, 0, 1);
        auto copy = _copy();
        // An announced warning that does not come fails the test too, so it is announced only for
        // the row that gives up.
        if (!taken)
            QTest::ignoreMessage(QtWarningMsg, "belt: the walk did not finish in 64 pages; keeping what was held");
        QSignalSpy refused(copy.get(), &WorldCopy::refused);
        _walk(*copy, belt);
        QCOMPARE(belt.pages_served(), 65);
        QCOMPARE(copy->belt_planets().size(), taken ? planets : 0);
        QCOMPARE(copy->planets_version(), taken ? 11 : 0);
        QCOMPARE(QFile::exists(BeltCache::path()), taken);
        // Running out of pages is reported by the warning alone, unlike a belt that keeps moving,
        // which also emits refused.
        QCOMPARE(refused.count(), 0);
        // Only the board, taken at once, stays from a walk given up.
        QCOMPARE(copy->belt().board_version, 4);
    }

    void belt_moving_under_the_walk_restarts_it()
    {
        FakeBelt belt(PLANETS, MINES, PAGE);
        // The planet rows change once, while the first walk is on its first page.
        belt.after_page = [&belt](int pages) {
            if (pages == 1)
                ++belt.planets_version;
        };
        auto copy = _copy();
        _walk(*copy, belt);
        // The first page carries planet version 11 and the second 12. That mismatch ends the first
        // walk after 2 pages, and the second walk needs the full 5.
        QCOMPARE(belt.pages_served(), 2 + 5);
        QCOMPARE(copy->planets_version(), 12);
        QCOMPARE(copy->belt_planets().size(), PLANETS); // no rows of the broken walk doubled up
    }

    void belt_that_keeps_moving_ends_in_a_conflict()
    {
        FakeBelt belt(PLANETS, MINES, PAGE);
        // The version moves after every page, so each walk breaks on its second page: 3 walks of 2
        // pages give the 6 counted below.
        belt.after_page = [&belt](int) { ++belt.mines_version; };
        auto copy = _copy();
        QSignalSpy refused(copy.get(), &WorldCopy::refused);
        QTest::ignoreMessage(QtWarningMsg, "belt: the belt kept moving under 3 walks; the map may be stale");
        _walk(*copy, belt);
        QCOMPARE(belt.pages_served(), 6);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused[0][0].toString(), QStringLiteral("world"));
        QCOMPARE(refused[0][1].toString(), QStringLiteral("conflict"));
        QVERIFY(refused[0][2].toMap().isEmpty());
        QVERIFY(copy->belt_planets().isEmpty());
        QVERIFY(!QFile::exists(BeltCache::path()));
    }

    void failed_page_gives_the_walk_up_through_the_fault_path()
    {
        FakeBelt belt(PLANETS, MINES, PAGE);
        auto copy = _copy();
        _walk(*copy, belt);
        belt.failing << QStringLiteral("world.sync");
        // The rename leaves something new to fetch, so a name that is still P-1 afterwards shows
        // that the failed walk changed nothing.
        belt.rename(json::array { json::object { { "id", 1 }, { "name", "Changed" } } });
        QSignalSpy failed(copy.get(), &WorldCopy::request_failed);
        _walk(*copy, belt);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed[0][0].toString(), QStringLiteral("world"));
        QCOMPARE(failed[0][1].value<NetAnswer>().reason(), QStringLiteral("busy"));
        QCOMPARE(copy->rock(1)->name, QStringLiteral("P-1"));
        QCOMPARE(copy->planets_version(), 11);
    }

    void finished_section_stays_finished_when_a_page_sends_it_again()
    {
        // The planets finish on the first page; the second page offers their rows again with a
        // cursor ahead, which must neither double the rows nor reopen the section.
        std::vector<json::object> pages {
            json::object {
                { "planets", json::object { { "v", 3 }, { "rocks", json::array { FakeBelt::planet_row(0) } }, { "next", -1 } } },
                { "mines", json::object { { "v", 5 }, { "mines", json::array { FakeBelt::mine_row(0) } }, { "next", 1 } } },
            },
            json::object {
                { "planets", json::object { { "v", 3 }, { "rocks", json::array { FakeBelt::planet_row(0), FakeBelt::planet_row(1) } }, { "next", 7 } } },
                { "mines", json::object { { "v", 5 }, { "mines", json::array { FakeBelt::mine_row(1) } } } },
            },
        };
        QStringList asked;
        auto copy = _copy();
        // The lambda refers to the local lists, which therefore have to stay alive until the task
        // is ready.
        auto task = copy->sync([&](QString, json::object params) { return next_page(&pages, &asked, std::move(params)); });
        QTRY_VERIFY(task.isReady());
        // Two requests are the proof: had the cursor 7 reopened the planets, a third request would
        // be in the list. The mines end on the second page because it names no next cursor.
        QCOMPARE(asked, (QStringList { R"({"planets":0,"mines":0})", R"({"planets":-1,"mines":1})" }));
        QCOMPARE(copy->belt().planet_count(), 1);
        QCOMPARE(copy->belt_planets().size(), 1);
        QCOMPARE(copy->belt_mines().size(), 2);
        QCOMPARE(copy->planets_version(), 3);
        QVERIFY(QFile::exists(BeltCache::path()));
    }

    void rows_without_a_valid_id_are_refused_once_a_page()
    {
        // The row arrives by value, so the original stays intact for further variants. A null id
        // removes the member altogether instead of storing null.
        auto with_id = [](json::object row, json::value id) {
            if (id.is_null())
                row.erase("id");
            else
                row["id"] = id;
            return row;
        };
        const json::object first = FakeBelt::planet_row(0);
        json::object again = FakeBelt::planet_row(0);
        again["name"] = "Again";
        // The first page has four bad planet ids (missing, a string, negative, a fraction) and one
        // mine id far beyond any integer. The second has one planet without an id. Warnings are
        // counted per page and kind, which gives 4, 1 and 1 below.
        std::vector<json::object> pages {
            json::object {
                { "planets", json::object { { "v", 3 }, { "next", 1 },
                    { "rocks", json::array { first, with_id(first, nullptr), with_id(first, "7"), with_id(first, -3), with_id(first, 2.5) } } } },
                { "mines", json::object { { "v", 5 }, { "next", -1 },
                    { "mines", json::array { FakeBelt::mine_row(0), with_id(FakeBelt::mine_row(1), 1e300) } } } },
            },
            json::object {
                { "planets", json::object { { "v", 3 }, { "next", -1 },
                    { "rocks", json::array { FakeBelt::planet_row(1), with_id(first, nullptr), again } } } },
                { "mines", json::object { { "v", 5 } } },
            },
        };
        QStringList asked;
        auto copy = _copy();
        QTest::ignoreMessage(QtWarningMsg, "belt: refused planet rows without a valid id in a page: 4");
        QTest::ignoreMessage(QtWarningMsg, "belt: refused mine rows without a valid id in a page: 1");
        QTest::ignoreMessage(QtWarningMsg, "belt: refused planet rows without a valid id in a page: 1");
        auto task = copy->sync([&](QString, json::object params) { return next_page(&pages, &asked, std::move(params)); });
        QTRY_VERIFY(task.isReady());
        // The rows with ids stand, a repeated id folded into its first place with the latest row.
        const auto planets = copy->belt_planets();
        QCOMPARE(planets.size(), 2);
        QCOMPARE(planets[0]->id, 1);
        QCOMPARE(planets[0]->name, QStringLiteral("Again"));
        QCOMPARE(planets[1]->id, 2);
        QCOMPARE(copy->belt_mines().size(), 1);
    }

    void carry_on_moves_forward_only_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<qint64>("was");
        // This column is the cursor expected back, not the one in the section's text; -1 stands
        // for a finished section.
        QTest::addColumn<qint64>("next");
        QTest::newRow("next ahead") << R"({"next":200})" << qint64(100) << qint64(200);
        QTest::newRow("no next") << R"({})" << qint64(100) << qint64(-1);
        QTest::newRow("repeated cursor") << R"({"next":100})" << qint64(100) << qint64(-1);
        QTest::newRow("cursor going back") << R"({"next":50})" << qint64(100) << qint64(-1);
        // 5 is greater than -1, so comparing the two numbers is not enough: a finished section has
        // to be recognised before the cursor is looked at.
        QTest::newRow("finished stays finished") << R"({"next":5})" << qint64(-1) << qint64(-1);
    }
    void carry_on_moves_forward_only()
    {
        QFETCH(QString, section);
        QFETCH(qint64, was);
        QFETCH(qint64, next);
        QCOMPARE(WorldWalk::carry_on(json::parse(section.toStdString()).as_object(), was), next);
    }

    // QTest calls this before init, so no folder is ready yet. The rows hold bytes only, and the
    // test writes them to disk.
    void cache_file_that_does_not_read_back_is_ignored_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        FakeBelt belt(PLANETS, MINES, PAGE);
        auto copy = std::make_unique<BeltCache>();
        json::object stored {
            { "format", 4 }, { "board_v", 4 }, { "planets_v", 11 }, { "mines_v", 7 },
            { "board", belt.board }, { "rocks", belt.rocks }, { "mines", belt.mines },
        };
        // The bad files are made from this one, either by damaging its bytes or by changing one
        // member and encoding again. The second kind has a sound outer form, so reading gets as
        // far as the check meant.
        const QByteArray good = BeltCache::file_bytes(stored);
        QTest::newRow("truncated") << good.left(good.size() - 9) << "it is damaged";
        QByteArray flipped = good;
        flipped[17] = char(0xff); // the member count of the outer map
        QTest::newRow("corrupt") << flipped << "it is damaged";
        QTest::newRow("garbage") << QByteArray("not a belt at all") << "it is damaged";
        QTest::newRow("trailing bytes") << good + QByteArray("x") << "it is damaged";
        QTest::newRow("not a map") << BeltCache::file_bytes(json::array { 1, 2 }) << "it is damaged";
        json::object old = stored;
        old["format"] = 3;
        QTest::newRow("format 3") << BeltCache::file_bytes(old) << "format 3 is not 4";
        // The same old contents without the file's header are called damaged, not outdated: the
        // format number counts only once the outer form holds.
        QTest::newRow("format 3 without a header") << ValueStore::encode(old) << "it is damaged";
        json::object empty = stored;
        empty["rocks"] = json::array();
        QTest::newRow("no planet rows") << BeltCache::file_bytes(empty) << "it holds no planet rows";
        json::object no_objects = stored;
        // The list has three entries and not one usable row, so looking at its length alone would
        // let it through.
        no_objects["rocks"] = json::array { 5, "x", json::array {} };
        QTest::newRow("planet rows that are not objects") << BeltCache::file_bytes(no_objects) << "it holds no planet rows";
        json::object bad_board = stored;
        bad_board["board"] = 5;
        QTest::newRow("board not a map") << BeltCache::file_bytes(bad_board) << "its board is not a map";
    }
    void cache_file_that_does_not_read_back_is_ignored()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QFile file(BeltCache::path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // A second file in the same folder shows that a bad cache file is dealt with alone,
        // without clearing its neighbours.
        QFile neighbour(ServerProfile::path(QStringLiteral("token.cfg")));
        QVERIFY(neighbour.open(QIODevice::WriteOnly));
        neighbour.write("keep");
        neighbour.close();

        FakeBelt belt(PLANETS, MINES, PAGE);
        auto copy = _copy();
        // The message contains the full path, which differs for every row because init makes a new
        // folder, so it is put together here and not in the table.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("belt: ignored the cache file %1: %2").arg(BeltCache::path(), why)));
        _walk(*copy, belt);
        // Walked afresh from nothing.
        QVERIFY(belt.asked.first().contains(QLatin1String(R"("have":{"board":0,"planets":0,"mines":0})")));
        QCOMPARE(copy->belt_planets().size(), PLANETS);
        QCOMPARE(copy->belt_mines().size(), MINES);
        QCOMPARE(_files(), (QStringList { QStringLiteral("belt.dat"), QStringLiteral("token.cfg") }));
        QVERIFY(neighbour.open(QIODevice::ReadOnly));
        QCOMPARE(neighbour.readAll(), QByteArray("keep"));
        // The walk wrote a file that reads back.
        BeltCache reread;
        QVERIFY(reread.read());
        QCOMPARE(reread.planet_count(), PLANETS);
    }

    void every_flipped_bit_of_the_cache_file_reads_as_damage()
    {
        // A belt of two planets and two mines keeps the file small, since it is read once for
        // every bit in it.
        FakeBelt belt(2, 2, PAGE);
        auto copy = _copy();
        _walk(*copy, belt);
        QFile file(BeltCache::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        file.close();
        QVERIFY(good.size() > 100);
        // The untouched bytes must read first; otherwise every flip below would fail for a reason
        // that has nothing to do with the flip.
        QVERIFY(BeltFile::read_bytes(good).copy);
        int taken = 0;
        for (qsizetype bit = 0; bit < good.size() * 8; ++bit) {
            QByteArray bytes = good;
            // Bits are numbered through the whole file: bit 19 is in byte 2 with the mask 1 << 3.
            // Flipping just one bit each time leaves nothing else that could give the damage away.
            bytes[bit / 8] = char(bytes[bit / 8] ^ (1 << (bit % 8)));
            const BeltFile::Read read = BeltFile::read_bytes(bytes);
            // The reason must match too. A flip inside the format number, for example, has to be
            // caught as damage before it can be taken for another format.
            if (read.copy || read.why != QLatin1String("it is damaged"))
                ++taken;
        }
        QCOMPARE(taken, 0);
    }

    void cache_file_keeps_every_kind_of_value()
    {
        // The number in b is the largest unsigned 64-bit value, which neither a signed integer nor
        // a double could hold exactly; a and c add negative, fractional, non-ASCII and empty
        // values.
        const json::value value = json::parse(R"({"a":[1,-2,3.5,"ü",true,false,null,{}],"b":18446744073709551615,"c":""})");
        const auto back = ValueStore::decode(ValueStore::encode(value));
        QVERIFY(back);
        QCOMPARE(text_of(*back), text_of(value));
        json::value deep = json::array();
        // This ends with 101 arrays inside one another, counting the empty one it starts from.
        for (int i = 0; i < 100; ++i)
            deep = json::array { deep };
        QVERIFY(!ValueStore::decode(ValueStore::encode(deep))); // too deep to be ours
    }

    void stored_counts_reserve_nothing_beyond_the_bytes()
    {
        // Lists nested as deep as allowed, each claiming as many entries as there are bytes left.
        QByteArray crafted;
        const int size = 1 << 20;
        for (int depth = 0; depth < ValueStore::DEPTH_MAX; ++depth) {
            // The count covers exactly the bytes after this 5-byte header, so each claim looks
            // possible by itself: 1048571 for the first list, 1048566 for the second. Only
            // together do they ask for more than there is.
            const quint32 claimed = quint32(size - crafted.size() - 5);
            crafted.append('a');
            crafted.append(reinterpret_cast<const char*>(&claimed), 4);
        }
        // The filler has as many bytes as the innermost list claims, which leaves the lists around
        // it short of entries.
        crafted.append(QByteArray(size - crafted.size(), 'n'));
        CountingResource counted;
        // The storage pointer does not own the counter, so the counter has to outlive whatever the
        // decode allocates from it.
        QVERIFY(!ValueStore::decode(crafted, json::storage_ptr(&counted)));
        // The bound is 64 bytes for each byte of input, 64 MiB here. Reserving the claimed count
        // at every depth would add up with the number of levels.
        QVERIFY2(counted.peak < 64 * std::size_t(size), qPrintable(QString::number(counted.peak)));

        // Memory running out reads as a damaged file, not as an escaping exception.
        CountingResource limited;
        limited.limit = 4096;
        QVERIFY(!ValueStore::decode(crafted, json::storage_ptr(&limited)));
        // These bytes fail to decode even with unlimited memory, so this flag is what shows that
        // the limit was really reached.
        QVERIFY(limited.refused);
    }

    void unwritable_cache_file_gives_its_warning()
    {
        FakeBelt belt(3, 0, PAGE);
        auto copy = _copy();
        // A folder in the file's place makes both the read and the write fail, without depending
        // on permissions. The walk still has to end with its rows in memory.
        QVERIFY(QDir().mkpath(BeltCache::path())); // a folder where the file should be
        // Patterns are used because the folder and the error number vary from run to run and
        // between systems.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^belt: ignored the cache file .*: it cannot be opened")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^belt: could not write .*belt\\.dat \\(\\d+\\)$")));
        _walk(*copy, belt);
        QCOMPARE(copy->belt_planets().size(), 3);
    }

    void pushed_renames_and_vanished_mines_land()
    {
        FakeBelt belt(PLANETS, MINES, PAGE);
        auto copy = _copy();
        _walk(*copy, belt);
        QSignalSpy fields(copy.get(), &WorldCopy::field_changed);
        const auto gone = copy->belt().mine(FakeBelt::FIRST_MINE_ID + 1);
        QVERIFY(!copy->object_at(gone->cx, gone->cy).empty());

        // One of the two planets is not held: the held one takes its name, the version stays.
        copy->apply_push(belt.rename(json::array {
            json::object { { "id", 2 }, { "name", "Nova" } },
            json::object { { "id", 9999 }, { "name", "Nowhere" } } }));
        QCOMPARE(copy->rock(2)->name, QStringLiteral("Nova"));
        QCOMPARE(copy->planets_version(), 11);
        QCOMPARE(fields.count(), 1);
        QTRY_VERIFY(!copy->saving());
        BeltCache saved;
        QVERIFY(saved.read());
        // Reading only loads the stored rows; they are built before a planet is looked up by its
        // id.
        saved.build();
        QCOMPARE(saved.rock(2)->name, QStringLiteral("Nova"));

        // Every row applied: the version follows the push.
        copy->apply_push(belt.rename(json::array { json::object { { "id", 3 }, { "name", "Vega" } } }));
        QCOMPARE(copy->planets_version(), 13);

        copy->apply_push(belt.vanish(json::array { FakeBelt::FIRST_MINE_ID + 1 }));
        QVERIFY(!copy->belt().mine(FakeBelt::FIRST_MINE_ID + 1));
        // Another mine may show at the same place, so the cell only has to stop answering with
        // this one.
        QVERIFY(copy->object_at(gone->cx, gone->cy).mine != gone);
        QVERIFY(!copy->layer().mine(FakeBelt::FIRST_MINE_ID + 1));
        // Version 0 stands for holding nothing, and that is what makes the next walk ask for all
        // the mine rows.
        QCOMPARE(copy->mines_version(), 0);
        QCOMPARE(fields.count(), 3);

        // The next walk fetches every mine row again, without the vanished one.
        belt.asked.clear();
        _walk(*copy, belt);
        QVERIFY(belt.asked.first().contains(QLatin1String(R"("have":{"board":4,"planets":13,"mines":0})")));
        QCOMPARE(copy->belt_mines().size(), MINES - 1);
        QCOMPARE(copy->mines_version(), 8);
    }

    void push_amounts_scans_and_reports()
    {
        FakeBelt belt(10, 10, PAGE);
        auto copy = _copy();
        _walk(*copy, belt);
        const int id = FakeBelt::FIRST_MINE_ID + 4;
        QSignalSpy applied(copy.get(), &WorldCopy::command_applied);
        QSignalSpy fields(copy.get(), &WorldCopy::field_changed);
        // One push mixes all the kinds. The scan was made at 400, before the live reading at 500,
        // so its resource and capacity are taken but its remaining 99 is not. The bare 17 is not
        // an object and is passed over.
        copy->apply_push(json::object {
            { "now", 500.0 },
            { "mines", json::array { json::object { { "id", id }, { "remaining", 80.0 }, { "drain", 2.0 } }, 17 } },
            { "scans", json::array { json::object { { "id", id }, { "res", 1 }, { "capacity", 900.0 }, { "at", 400.0 }, { "remaining", 99.0 } } } },
            { "seen", json::array { json::object { { "planet", 5 }, { "user", 2 }, { "at", 450.0 } } } },
        });
        const auto mine = copy->belt().mine(id);
        QCOMPARE(mine->shown_res(), 1);
        QCOMPARE(mine->capacity, 900.0);
        // The older scan does not undo the live reading.
        QCOMPARE(mine->left, 80.0);
        QCOMPARE(mine->left_at, 500.0);
        // 80 were left at 500 with a drain of 2, so ten units later 80 - 2 x 10 = 60 remain.
        QCOMPARE(mine->remaining_at(510.0), 60.0);
        QCOMPARE(copy->belt_at(), 500.0);
        QCOMPARE(copy->knowledge().held_planets().size(), 1);
        QCOMPARE(fields.count(), 1); // the new scan cut the layer again
        QCOMPARE(applied.count(), 0);

        // Withdrawn reports; a planet without reports changes nothing.
        copy->apply_push(json::object { { "forgot", json::array { 6 } } });
        QCOMPARE(applied.count(), 0);
        copy->apply_push(json::object { { "forgot", json::array { 5, "x" } } });
        QCOMPARE(applied.count(), 1);
        QVERIFY(!copy->knowledge().has_reports());
    }

    void live_amounts_from_the_mining_request()
    {
        FakeBelt belt(4, 4, PAGE);
        auto copy = _copy();
        _walk(*copy, belt);
        const int worked = FakeBelt::FIRST_MINE_ID;
        const int left_alone = FakeBelt::FIRST_MINE_ID + 1;
        // This mine starts with 50 left at time 100 and a drain of 1. The answer at 130 does not
        // list it, so it stops there with 50 - 30 = 20, whatever later time is asked for.
        copy->belt().mine(left_alone)->take_stock(50.0, 100.0, 1.0);
        belt.now = 130.0;
        belt.stock.push_back(json::object { { "id", worked }, { "remaining", 300.0 }, { "drain", 3.0 } });
        // An id that the belt does not hold must be passed over without upsetting the rest of the
        // answer.
        belt.stock.push_back(json::object { { "id", 424242 }, { "remaining", 1.0 } });
        QSignalSpy fields(copy.get(), &WorldCopy::field_changed);
        // The task is ready at once, with no turn of the event loop: the fake does not wait, and
        // this request leaves nothing to a worker.
        QVERIFY(copy->ask_mining(belt.ask()).isReady());
        QCOMPARE(belt.asked.last(), QStringLiteral("world.mining {}"));
        // 300 were left at 130 with a drain of 3, which makes 300 - 3 x 10 = 270 at 140.
        QCOMPARE(copy->belt().mine(worked)->remaining_at(140.0), 270.0);
        // Nobody works the other one any more: frozen where it stood.
        const auto frozen = copy->belt().mine(left_alone);
        QCOMPARE(frozen->drain, 0.0);
        QCOMPARE(frozen->remaining_at(1000.0), 20.0);
        QCOMPARE(copy->belt_at(), 130.0);
        QCOMPARE(fields.count(), 1);

        // A new walk carries the live amounts of the mines that remain.
        ++belt.mines_version;
        _walk(*copy, belt);
        QCOMPARE(copy->belt().mine(worked)->remaining_at(140.0), 270.0);

        belt.failing << QStringLiteral("world.mining");
        QSignalSpy failed(copy.get(), &WorldCopy::request_failed);
        QVERIFY(copy->ask_mining(belt.ask()).isReady());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed[0][0].toString(), QStringLiteral("mining"));
        // A failed request leaves the time of the last good answer in place, so the amounts do not
        // pass for newer than they are.
        QCOMPARE(copy->belt_at(), 130.0);
    }
};

// This main brings a QCoreApplication without a GUI, whose event loop the waits and the worker
// results need. The moc file is included after it because the Q_OBJECT class is declared in a
// source file.
QTEST_GUILESS_MAIN(TestBeltWalk)
#include "test_belt_walk.moc"
