// The fake server's hostile mode and its crafted files, which the hostile-data sweep relies on:
// a seed damages the same answers the same way, the greeting is never damaged, overflowing
// literals reach the wire as such, and crafted belt files that keep their checksum reach the
// reader's inside.

#include "net/belt_file.h"
#include "net/net_client.h"
#include "support/crafted_file.h"
#include "support/fake_mutator.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/link_trace.h"

#include <QTest>
#include <boost/json.hpp>
#include <cmath>

namespace json = boost::json;

namespace {
bool any_infinity(const json::value& value)
{
    if (value.is_double())
        return std::isinf(value.get_double());
    if (const json::object* members = value.if_object()) {
        for (const auto& member : *members) {
            if (any_infinity(member.value()))
                return true;
        }
    }
    if (const json::array* entries = value.if_array()) {
        for (const json::value& entry : *entries) {
            if (any_infinity(entry))
                return true;
        }
    }
    return false;
}
}

class TestFakeHostile : public QObject {
    Q_OBJECT

    // The greeting's and three state answers' results, as the link took them, from a fresh
    // world behind a server damaging with that seed.
    std::vector<NetAnswer> _answers(quint64 seed)
    {
        FakeWorld world;
        FakeServer server;
        server.set_handler(&world);
        FakeMutator mutator(seed);
        server.set_mutator(&mutator);
        if (!server.listen())
            return {};
        NetClient link(server.url(), {});
        LinkTrace trace;
        link.open();
        if (!LinkPump::until(link, [&] { return link.state() == NetClient::Link::ONLINE; }))
            return {};
        trace.ask(link, QStringLiteral("session.hello"), json::object{{"version", 24}});
        for (int i = 0; i < 3; ++i)
            trace.ask(link, QStringLiteral("state.get"));
        LinkPump::until(link, [&] { return trace.answers.size() == 4; });
        return trace.answers;
    }

private slots:
    void a_seed_damages_answers_alike_and_never_the_greeting()
    {
        bool overflowed = false;
        for (quint64 seed = 1; seed <= 8; ++seed) {
            const std::vector<NetAnswer> first = _answers(seed);
            const std::vector<NetAnswer> again = _answers(seed);
            QCOMPARE(first.size(), std::size_t(4));
            QCOMPARE(again.size(), std::size_t(4));
            const json::object* hello = first[0].result.if_object();
            QVERIFY(hello && hello->contains("token") && hello->at("version") == 24);
            for (std::size_t i = 1; i < first.size(); ++i) {
                // Tokens differ between worlds; the state views do not.
                QCOMPARE(LinkTrace::json(first[i].result), LinkTrace::json(again[i].result));
                overflowed = overflowed || any_infinity(first[i].result);
            }
        }
        QVERIFY2(overflowed, "no 1e400 ever reached the wire");
    }

    void crafted_belt_files_keep_their_checksum_where_they_mean_to()
    {
        // A good file of one planet and one mine, from the writer itself.
        const json::value stored = json::parse(R"({"format":4,"board_v":1,"planets_v":2,"mines_v":3,"board":{"sectors_x":10},
            "rocks":[{"id":1,"name":"A","cx":1,"cy":1},{"id":2,"name":"B","cx":2,"cy":1}],"mines":[{"id":9,"cx":3,"cy":1}]})");
        const QByteArray good = BeltFile::bytes_of(stored);
        QVERIFY(BeltFile::read_bytes(good).copy);
        for (quint64 seed = 0; seed < 10; ++seed) {
            const QByteArray crafted = CraftedFile::belt(good, seed);
            QVERIFY2(crafted != good, qPrintable(CraftedFile::belt_kind(seed)));
            const BeltFile::Read read = BeltFile::read_bytes(crafted);
            // Whatever the reader makes of it, it says why when it refuses it.
            QVERIFY(read.copy || !read.why.isEmpty());
        }
        // Sealed damage passes the checksum: the reader meets it inside the value.
        const BeltFile::Read repeated = BeltFile::read_bytes(CraftedFile::belt(good, 1));
        QVERIFY2(repeated.copy || !repeated.why.contains("damaged"), qPrintable(repeated.why));
    }
};

QTEST_GUILESS_MAIN(TestFakeHostile)
#include "test_fake_hostile.moc"
