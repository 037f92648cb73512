/*
 * Checks the loading of game definitions, both from the data set in the test data directory and
 * from small broken ones written to a temporary directory. One group looks at files: missing,
 * malformed or oddly named ones must give a warning and leave only usable entries. Another group
 * feeds JSON directly and checks lookups by id after lists are replaced or extended. Expected
 * warnings are registered before the call that logs them, since Qt Test fails a test whose
 * expected message does not appear.
 */
#include "core/game_data.h"

#include <boost/json.hpp>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace json = boost::json;

namespace {

// Writes a fixture file. The QFile closes when the function returns, which flushes the text, so a
// test can load the file right afterwards. The directory must already exist.
void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestGameData : public QObject {
    Q_OBJECT
private slots:
    void shipped_definitions_cover_every_kind_and_branch()
    {
        GameData data;
        QVERIFY(data.load(QUIVERN_TEST_DATA_DIR "/game_data.json", QUIVERN_TEST_DATA_DIR "/ships"));
        // Sets count distinct kinds, so several modules may share one kind, but a kind without a
        // module makes the size fall short.
        QSet<int> kinds;
        for (const auto& module : data.modules) {
            kinds.insert(module->kind);
            QVERIFY2(module->display_name.startsWith("MODULE_"), qPrintable(module->id));
        }
        QCOMPARE(kinds.size(), Quivern::MODULE_KIND_COUNT);
        QSet<int> branches;
        for (const auto& branch : data.research) {
            branches.insert(branch->branch);
            QVERIFY(branch->max_level > 0);
        }
        QCOMPARE(branches.size(), Quivern::BRANCH_COUNT);
        for (const char* id : {"command", "drill", "power", "storage", "shipyard", "lab", "radar", "dock", "factory"})
            QVERIFY2(data.module(id), id);
        for (const char* id : {"industry", "logistics", "recon", "warfare"})
            QVERIFY2(data.branch(id), id);
        for (const char* id : {"scout", "colony", "fighter", "corvette", "hauler", "miner"}) {
            const auto ship = data.ship(id);
            QVERIFY2(ship, id);
            // The display name is a text key derived from the id: "scout" must carry "SHIP_SCOUT".
            QCOMPARE(ship->display_name, "SHIP_" + QString(id).toUpper());
        }
        // The order of the list matters too: the command module has to come first.
        QCOMPARE(data.modules.first()->id, QString("command"));
        QCOMPARE(data.module("dock")->kind, Quivern::DOCK);
        QVERIFY(!data.module("nothing"));
        QVERIFY(data.ship("fighter")->gun_slots.size() > 0);
        QVERIFY(data.ship("fighter")->fx.has_value());
    }

    void missing_or_broken_files_give_empty_definitions_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("line");
        // A null byte array marks the case in which no file is written at all; the other rows hold
        // the content of the file.
        QTest::newRow("missing") << QByteArray() << "data: cannot read .*/game_data.json";
        QTest::newRow("broken") << QByteArray("{\"modules\": [") << "data: .*/game_data.json is not valid JSON: .*";
        QTest::newRow("a list") << QByteArray("[]") << "data: .*/game_data.json holds no definitions object";
    }
    void missing_or_broken_files_give_empty_definitions()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QString file = dir.filePath("game_data.json");
        if (!text.isNull())
            write(file, text);
        GameData data;
        // Put in before loading so that the empty list checked below proves that a failed load
        // clears old definitions.
        data.modules.append(std::make_shared<ModuleDef>());
        // A pattern is needed because the path of the temporary directory differs on each run.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line));
        QVERIFY(!data.load(file, dir.filePath("ships")));
        QVERIFY(data.modules.isEmpty());
        QVERIFY(!data.module(""));
    }

    // A bad entry in the ship list costs only that entry: load still succeeds and one ship of six
    // entries remains.
    void ship_files_are_read_safely()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("ships");
        write(dir.filePath("game_data.json"), R"({"ships": ["good", "../escape", "Upper", "absent", "broken", 7]})");
        // The values lie outside their ranges on purpose, and the file claims another id than the
        // one it is listed under.
        write(dir.filePath("ships/good.json"), R"({"id": "other", "display_name": "SHIP_GOOD", "hull_length": -2,
            "card_zoom": 9, "card_yaw": -5, "flame_idle": 3, "gun_slots": [[1, 2, 3], [1, 2], "x"],
            "fx": {"bolt_long_share": 20, "debris_share": -1, "mark_share": 0.5}})");
        // A real file stands where "../escape" would lead, so a loader that followed the id would
        // find a ship there and the count below would be 2.
        write(dir.filePath("escape.json"), R"({"display_name": "OUTSIDE"})");
        write(dir.filePath("ships/broken.json"), "{");
        GameData data;
        QTest::ignoreMessage(QtWarningMsg, "data: ship id ../escape cannot name a file and was left out");
        QTest::ignoreMessage(QtWarningMsg, "data: ship id Upper cannot name a file and was left out");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("data: cannot read .*/ships/absent.json"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("data: .*/ships/broken.json is not valid JSON: .*"));
        QVERIFY(data.load(dir.filePath("game_data.json"), dir.filePath("ships")));
        QCOMPARE(data.ships.size(), 1);
        const auto good = data.ship("good");
        QVERIFY(good);
        // The id from the list holds, not the one written inside the file.
        QVERIFY(!data.ship("other"));
        QCOMPARE(good->hull_length, 1.0);
        // Values too large or too small end at the nearest limit: the zoom of 9 becomes 2, the yaw
        // of -5 becomes 0 and the idle flame of 3 becomes 1.
        QCOMPARE(good->card_zoom, 2.0);
        QCOMPARE(good->card_yaw, 0.0);
        QCOMPARE(good->flame_idle, 1.0);
        // Only the slot with three numbers is kept; the pair and the text are dropped.
        QCOMPARE(good->gun_slots, (QList<QVector3D>{QVector3D(1, 2, 3)}));
        // The shares are limited as well, 20 to 8 and -1 to 0, while 0.5 passes unchanged and the
        // share that was not given is 1.
        QCOMPARE(good->effects().bolt_long_share, 8.0);
        QCOMPARE(good->effects().debris_share, 0.0);
        QCOMPARE(good->effects().mark_share, 0.5);
        QCOMPARE(good->effects().muzzle_share, 1.0);
    }

    void ship_without_scaling_shares_the_plain_one()
    {
        const auto a = GameData::ship_from(json::object{});
        const auto b = GameData::ship_from(json::object{});
        // Compares addresses, not values: ships without scaling of their own must return the very
        // same effects object.
        QCOMPARE(&a->effects(), &b->effects());
        QCOMPARE(a->effects().bolt_wide_share, 1.0);
        QCOMPARE(a->card_yaw, 219.7);
        QCOMPARE(a->hull_length, 1.0);
    }

    // Reading, writing and reading again must lose nothing, neither between two objects nor
    // against the file itself.
    void ship_written_back_reads_the_same()
    {
        const auto shipped = GameData::load_ship(QUIVERN_TEST_DATA_DIR "/ships/corvette.json");
        QVERIFY(shipped);
        const auto again = GameData::ship_from(shipped->to_json());
        QCOMPARE(json::serialize(again->to_json()), json::serialize(shipped->to_json()));
        QFile source(QUIVERN_TEST_DATA_DIR "/ships/corvette.json");
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Serialized text is compared, and Boost.JSON writes keys in insertion order, so to_json
        // must add its fields in the order the file has them.
        QCOMPARE(json::serialize(shipped->to_json()), json::serialize(json::parse(source.readAll().toStdString())));
        QCOMPARE(again->gun_slots, shipped->gun_slots);
        QVERIFY(again->fx.has_value());
        QCOMPARE(again->effects().debris_share, shipped->effects().debris_share);
        // A ship without effects of its own must not gain an "fx" entry when it is written.
        QVERIFY(!GameData::ship_from(json::object{})->to_json().contains("fx"));
        QTemporaryDir dir;
        write(dir.filePath("list.json"), "[]");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("data: .*/list.json holds no ship object"));
        QVERIFY(!GameData::load_ship(dir.filePath("list.json")));
    }

    void later_definitions_win_and_lists_can_grow()
    {
        GameData data;
        data.read(json::parse(R"({"modules": [{"id": "lab", "kind": 5, "display_name": "A"}, 3,
            {"id": "lab", "kind": 99, "display_name": "B"}], "research": [{"id": "recon", "branch": 2}]})"), QString());
        // The bare 3 is dropped, but both entries with the id "lab" stay in the list; only the
        // lookup prefers the later one.
        QCOMPARE(data.modules.size(), 2);
        QCOMPARE(data.module("lab")->display_name, QString("B"));
        QCOMPARE(data.module("lab")->kind, Quivern::COMMAND); // 99 is no kind
        QCOMPARE(data.branch("recon")->branch, Quivern::RECON);
        auto added = std::make_shared<ModuleDef>();
        added->id = "radar";
        // The list is extended directly after lookups have been made, and the next lookup must
        // notice the new entry.
        data.modules.append(added);
        QCOMPARE(data.module("radar"), added);
        auto again = std::make_shared<ModuleDef>();
        again->id = "lab";
        // A later entry replaces the answer for an id that was already found before.
        data.modules.append(again);
        QCOMPARE(data.module("lab"), again);
    }

    void reading_again_answers_from_the_new_lists()
    {
        GameData data;
        data.read(json::parse(R"({"modules": [{"id": "lab"}], "research": [{"id": "recon"}]})"), QString());
        // This lookup has to come before the second read, so that any answers kept from the first
        // lists would show up as stale ones below.
        QVERIFY(data.module("lab"));
        // The same sizes as before, other ids.
        data.read(json::parse(R"({"modules": [{"id": "radar"}], "research": [{"id": "warfare"}]})"), QString());
        QVERIFY(data.module("radar"));
        QVERIFY(!data.module("lab"));
        QVERIFY(data.branch("warfare"));
        QVERIFY(!data.branch("recon"));
    }

    void unlock_steps()
    {
        GameData data;
        data.read(json::parse(R"({"research": [{"id": "warfare", "branch": 3, "max_level": 8, "per_level_text": "T",
            "unlocks": [{"level": 2, "title": "first"}, {"level": 2, "title": "second"}, {"level": 5, "pending": true}, "x"]}]})"),
                  QString());
        const auto branch = data.branch("warfare");
        // Both steps of level 2 are kept and only the text "x" is dropped.
        QCOMPARE(branch->unlocks.size(), 3);
        // Among steps of one level the first wins, the opposite of the lookup by id, where the
        // last does.
        QCOMPARE(branch->unlock_at(2)->title, QString("first"));
        QVERIFY(branch->unlock_at(5)->pending);
        // A level without a step gives null, so callers have to test the result.
        QVERIFY(!branch->unlock_at(3));
        QCOMPARE(branch->max_level, 8);
    }
};

QTEST_GUILESS_MAIN(TestGameData)
#include "test_game_data.moc"
