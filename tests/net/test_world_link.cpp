#include "core/data_paths.h"
#include "core/empire_state.h"
#include "net/net_client.h"
#include "net/server_profile.h"
#include "net/world_copy.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/link_pump.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <boost/json.hpp>
#include <limits>

namespace json = boost::json;

// The belt's exchanges over a real socket: the fake belt behind the fake server, the walk and
// the pushes through the link.
class TestWorldLink : public QObject {
    Q_OBJECT

private slots:
    void walk_and_push_over_the_link()
    {
        QTemporaryDir home;
        DataPaths::set_user_dir(home.path());
        ServerProfile::reset();

        FakeServer server;
        FakeBelt belt(120, 260, 50);
        server.set_handler(&belt);
        server.set_deflate(true);
        QVERIFY(server.listen());
        NetClient link(server.url(), nullptr);
        link.open();
        QVERIFY(LinkPump::until(link, [&] { return link.state() == NetClient::Link::ONLINE; }));

        EmpireState empire;
        WorldCopy copy([] { return FakeBelt::NOW; }, [&]() -> const EmpireState& { return empire; });
        WorldCopy::Ask ask = [&link](QString method, json::object params) { return link.request(method, std::move(params)); };
        QObject::connect(&link, &NetClient::event, &copy, [&copy](const QString& method, const json::object& params) {
            if (method == QLatin1String("world.push"))
                copy.apply_push(params);
        });

        auto walk = copy.sync(ask);
        QVERIFY(LinkPump::until(link, [&] { return walk.isReady(); }));
        QCOMPARE(server.methods().count(QStringLiteral("world.sync")), 6);
        QCOMPARE(copy.belt_planets().size(), 120);
        QCOMPARE(copy.belt_mines().size(), 260);
        QVERIFY(QFile::exists(BeltCache::path()));

        QSignalSpy fields(&copy, &WorldCopy::field_changed);
        belt.push(server, belt.rename(json::array { json::object { { "id", 7 }, { "name", "Aster" } } }));
        belt.push(server, belt.vanish(json::array { FakeBelt::FIRST_MINE_ID + 3 }));
        QVERIFY(LinkPump::until(link, [&] { return fields.count() == 2; }));
        QCOMPARE(copy.rock(7)->name, QStringLiteral("Aster"));
        QCOMPARE(copy.planets_version(), 12);
        QVERIFY(!copy.belt().mine(FakeBelt::FIRST_MINE_ID + 3));
        QCOMPARE(copy.mines_version(), 0);

        // Live amounts whose numbers overflowed (1e400 reads as an infinity) are not taken; the
        // rest of the push is.
        const double infinity = std::numeric_limits<double>::infinity();
        const int worked = FakeBelt::FIRST_MINE_ID + 4;
        const int broken = FakeBelt::FIRST_MINE_ID + 5;
        const double left_before = copy.belt().mine(broken)->remaining_at(FakeBelt::NOW);
        const auto stock = [](int id, double remaining, double at, double drain) {
            return json::object { { "id", id }, { "remaining", remaining }, { "at", at }, { "drain", drain } };
        };
        QTest::ignoreMessage(QtWarningMsg, "belt: live amounts with a time or amount that is not a finite number were not taken");
        copy.apply_push(json::object { { "now", -infinity },
            { "mines", json::array { stock(worked, 90.0, FakeBelt::NOW, 1.0), stock(broken, infinity, FakeBelt::NOW, 1.0),
                           stock(broken, 50.0, infinity, 1.0), stock(broken, 50.0, FakeBelt::NOW, -infinity) } } });
        QCOMPARE(copy.belt_at(), FakeBelt::NOW);
        QCOMPARE(copy.belt().mine(worked)->remaining_at(FakeBelt::NOW + 10.0), 80.0);
        QCOMPARE(copy.belt().mine(broken)->remaining_at(FakeBelt::NOW + 10.0), left_before);
        // The mine still takes the next good row.
        copy.apply_push(json::object { { "now", FakeBelt::NOW + 1.0 }, { "mines", json::array { stock(broken, 40.0, FakeBelt::NOW + 1.0, 2.0) } } });
        QCOMPARE(copy.belt().mine(broken)->remaining_at(FakeBelt::NOW + 11.0), 20.0);
        link.close(QStringLiteral("goodbye"));
    }
};

QTEST_GUILESS_MAIN(TestWorldLink)
#include "test_world_link.moc"
