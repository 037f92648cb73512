/*
 * Checks how server JSON for alliances and standings turns into view objects, and what each
 * alliance rank may do. The parsing tests mix good entries with ones of the wrong type and expect
 * the bad ones to be dropped while the rest is kept. Absent fields must fall back to fixed
 * defaults, such as -1 for a planet. The rank test runs once per row of its data table.
 */
#include "core/view_unpack.h"

#include <boost/json.hpp>
#include <QTest>

namespace json = boost::json;

class TestAlliance : public QObject {
    Q_OBJECT
private slots:
    void invitations_without_an_alliance()
    {
        const auto view = ViewUnpack::alliance(json::parse(R"({"invites": [{"alliance": 4, "name": "North", "tag": "N",
            "members": 7}, 3], "alliance": null})"));
        QVERIFY(!view->joined);
        QCOMPARE(view->rank, QString());
        QVERIFY(view->members.isEmpty());
        // The bare 3 in the list is no invitation object and is dropped.
        QCOMPARE(view->invites.size(), 1);
        QCOMPARE(view->invites[0].alliance, 4);
        QCOMPARE(view->invites[0].tag, QString("N"));
        QCOMPARE(view->invites[0].members, 7);
        // A list where an object belongs still gives a view that can be read, just not a joined
        // one.
        QVERIFY(!ViewUnpack::alliance(json::parse("[]"))->joined);
    }

    void joined_alliance()
    {
        const auto view = ViewUnpack::alliance(json::parse(R"({"alliance": {"id": 9, "name": "South", "tag": "S",
            "rank": "officer", "renames_left": 2,
            "members": [{"user": 1, "name": "a", "rank": "leader", "planet": 5, "points": 10}, {"user": 2}, "x"],
            "invited": [{"user": 3, "name": "c"}]}})"));
        QVERIFY(view->joined);
        QCOMPARE(view->id, 9);
        QCOMPARE(view->renames_left, 2);
        // Three entries were sent; the text "x" is not a member.
        QCOMPARE(view->members.size(), 2);
        QCOMPARE(view->members[0].planet_id, 5);
        // The second member came with a user id alone, so the rank falls to MEMBER and the planet
        // to -1.
        QCOMPARE(view->members[1].rank, AllianceView::MEMBER);
        QCOMPARE(view->members[1].planet_id, -1);
        QVERIFY(view->has_member(2));
        // User 3 is only invited, and has_member must not count invitations.
        QVERIFY(!view->has_member(3));
        QCOMPARE(view->invited.size(), 1);
        QCOMPARE(view->invited[0].name, QString("c"));
        QVERIFY(view->invites.isEmpty());
    }

    // The column names and types must match the QFETCH calls below, and each row streams its
    // values in column order.
    void rank_permissions_data()
    {
        QTest::addColumn<QString>("rank");
        QTest::addColumn<bool>("invite");
        QTest::addColumn<bool>("lead");
        QTest::addColumn<bool>("kick_leader");
        QTest::addColumn<bool>("kick_officer");
        QTest::addColumn<bool>("kick_member");
        QTest::newRow("leader") << "leader" << true << true << false << true << true;
        QTest::newRow("officer") << "officer" << true << false << false << false << true;
        QTest::newRow("member") << "member" << false << false << false << false << false;
        QTest::newRow("none") << "" << false << false << false << false << false;
        // A rank the client does not know grants nothing.
        QTest::newRow("unknown") << "admiral" << false << false << false << false << false;
    }
    void rank_permissions()
    {
        QFETCH(QString, rank);
        QFETCH(bool, invite);
        QFETCH(bool, lead);
        QFETCH(bool, kick_leader);
        QFETCH(bool, kick_officer);
        QFETCH(bool, kick_member);
        AllianceView view;
        view.rank = rank;
        QCOMPARE(view.may_invite(), invite);
        QCOMPARE(view.leads(), lead);
        QCOMPARE(view.may_kick(AllianceView::LEADER), kick_leader);
        QCOMPARE(view.may_kick(AllianceView::OFFICER), kick_officer);
        QCOMPARE(view.may_kick(AllianceView::MEMBER), kick_member);
        // No rank may remove somebody whose own rank is not given.
        QCOMPARE(view.may_kick(QString()), false);
    }

    void standings_pages()
    {
        json::array rows;
        for (int i = 0; i < 25; ++i)
            rows.push_back(json::object{{"place", i + 1}, {"user", 100 + i}});
        // A number among the rows is dropped, so 25 remain, with places 1 to 25 and users 100 to
        // 124.
        rows.push_back(7);
        const auto page = ViewUnpack::standings(json::object{{"count", 40}, {"rows", rows}, {"points", 12}});
        QCOMPARE(page.rows.size(), 25);
        // The server counts 40 standings and the page holds 25.
        QVERIFY(!page.whole());
        QCOMPARE(page.place, 0);
        QCOMPARE(page.points, 12);
        QCOMPARE(page.rows[24].place, 25);
        QCOMPARE(page.rows[24].user, 124);
        QVERIFY(ViewUnpack::standings(json::object{{"count", 0}}).whole());
    }

    void standing_row()
    {
        const Standing bare = ViewUnpack::standing(json::object{});
        QCOMPARE(bare.planet_id, -1);
        QCOMPARE(bare.you, false);
        const Standing row = ViewUnpack::standing(json::parse(R"({"place": 3, "user": 8, "name": "Ann", "tag": "N",
            "points": 1500.7, "bases": 2, "planet": 44, "you": true})").as_object());
        QCOMPARE(row.place, 3);
        QCOMPARE(row.name, QString("Ann"));
        QCOMPARE(row.tag, QString("N"));
        // The fraction is cut off, not rounded: 1500.7 would round to 1501.
        QCOMPARE(row.points, 1500);
        QCOMPARE(row.bases, 2);
        QCOMPARE(row.planet_id, 44);
        QVERIFY(row.you);
    }
};

// Runs the tests with a core application, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAlliance)
#include "test_alliance.moc"
