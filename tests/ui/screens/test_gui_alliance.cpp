// The alliance screen with its layout, driven against the real game on the fake server: the
// player leads "Iron Ring" (an officer and a member beside), has invited one player, and holds
// an invitation from another alliance.

#include "screen_stage.h"
#include "ui/screens/alliance_screen.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

// Clicks its way through the alliance screen and checks both what it draws and which requests
// reach the fake server. init loads the layout into a started stage before each test, and cleanup
// takes it down again. A test usually calls _open for a fetched view, either the world's own or
// one built by alliance_as, then presses a control, waits with _answered until nothing is
// outstanding, and reads the texts and the recorded parameters. The screen takes its time from
// fake_seconds, so the two-press confirmation of Leave, Disband and Lead can be run through
// without waiting.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;

namespace {
// Read by the screen through the function initTestCase installs, and moved by hand. It outlives a
// single test, so init sets it back to 100.
double fake_seconds = 100.0;

// One roster entry in the shape the client receives. An empty name and a planet number no rock has
// are accepted here, and alliance_as relies on both.
json::object member(int user, const char* name, const char* rank, int planet, int points)
{
    return json::object{{"user", user}, {"name", name}, {"rank", rank}, {"planet", planet}, {"points", points}};
}

// The alliance as the fake world holds it, seen by a player of that rank.
json::object alliance_as(const char* rank, int renames_left = 2)
{
    // User 1 is the player, so that entry takes the same rank as the alliance itself and the view
    // agrees with itself. Seen as "officer", the roster holds two officers, the player and Wing,
    // which is what the expelling rules need. The fourth entry has no name and stands on planet
    // 999, for the unknown texts.
    json::object alliance{{"id", 5}, {"name", "Iron Ring"}, {"tag", "IR"}, {"rank", rank}, {"renames_left", renames_left},
        {"members", json::array{member(1, "Pilot", rank, 3, 1200), member(2, "Wing", "officer", 25, 800),
                        member(3, "Tail", "member", 27, 300), member(4, "", "member", 999, 10)}},
        {"invited", json::array{json::object{{"user", 9}, {"name", "Nova"}}}}};
    // The invites key is present with an empty list, so the view has the same shape as the one for
    // a player without an alliance.
    return json::object{{"alliance", alliance}, {"invites", json::array()}};
}
}

class TestGuiAlliance : public QObject {
    Q_OBJECT

    ScreenStage _stage;
    // Found anew in the layout each init loads. cleanup clears it before the stage stops, so it
    // holds no stale pointer between tests.
    AllianceScreen* _screen = nullptr;

    // Callers use the result at once without a null check, so the name has to exist in the layout.
    QQuickItem* _part(const char* name) const { return ScreenStage::node(_screen, name); }
    QString _text(const char* name) const { return ScreenStage::text_of(_screen, name); }
    // Hidden children are skipped, so an index counts only the rows a player sees, in child order.
    // A new view can rebuild the rows: call this again after an answer instead of keeping the
    // pointers from before it.
    QList<QQuickItem*> _rows(const char* list) const
    {
        QList<QQuickItem*> rows;
        for (QQuickItem* item : _part(list)->childItems()) {
            if (item->isVisible())
                rows << item;
        }
        return rows;
    }
    // Opens the screen on the view the next fetch answers (the world's own when null).
    void _open(const json::object* answer = nullptr)
    {
        // The prepared view has to be in place before open() asks for one.
        if (answer)
            _stage.world->answer_next("alliance.get", *answer);
        // Tests open the screen more than once, so the wait is measured from the count before this
        // call. Both halves of the condition are needed: without the count the wait could end
        // before the request leaves, and without waiting() == 0 it could end before the answer is
        // in.
        const int before = _stage.sent("alliance.get");
        _screen->open();
        QVERIFY(_stage.pump([&] { return _stage.sent("alliance.get") == before + 1 && _stage.game->net()->waiting() == 0; }));
    }
    bool _press(QQuickItem* button) { return ScreenStage::click(button); }
    // Waits until every request sent has its answer.
    bool _answered() { return _stage.pump([&] { return _stage.game->net()->waiting() == 0; }); }
    // isVisible() is the effective state in Qt Quick: a button whose own flag is set still reads
    // as hidden when a parent is hidden.
    static bool _shows(QQuickItem* row, const char* path) { return ScreenStage::node(row, path)->isVisible(); }
    static QString _caption(QQuickItem* row, const char* path) { return ScreenStage::text_of(row, path); }

private slots:
    void initTestCase()
    {
        ScreenStage::start_suite();
        // The clock belongs to the class and not to one screen, so setting it once serves the
        // screens that every later init loads.
        AllianceScreen::set_clock([] { return fake_seconds; });
    }
    // An empty function takes this file's clock out again once the last test is done.
    void cleanupTestCase() { AllianceScreen::set_clock({}); }
    void init()
    {
        fake_seconds = 100.0;
        // The screenshot test changes the language, and a failure there would leave it changed, so
        // it is set again before each layout is loaded.
        TextTables::set_locale("en");
        QVERIFY(_stage.start());
        QVERIFY(_stage.load("alliance.qml"));
        _screen = _stage.find<AllianceScreen>("Alliance");
        QVERIFY(_screen);
    }
    void cleanup()
    {
        // Cleared first, because the screen goes away with the stage's layout.
        _screen = nullptr;
        _stage.stop();
    }

    // Here the roster is the world's own, with three members: the leader, an officer and a plain
    // member. Lead is offered on the officer's row only, while the same Promote button reads as a
    // demotion there and as a promotion on the member's row.
    void the_leader_sees_the_roster_with_every_tool_and_no_actions_on_the_own_row()
    {
        _open();
        QCOMPARE(_text("Title"), QString("[IR] Iron Ring"));
        QVERIFY(_part("Roster")->isVisible());
        QVERIFY(!_part("Found")->isVisible() && !_part("Lonely")->isVisible() && !_part("Invites")->isVisible());
        const QList<QQuickItem*> rows = _rows("Members");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(_caption(rows[0], "Rank"), UiKit::text("Глава"));
        QCOMPARE(_caption(rows[0], "Name"), QString("Pilot"));
        QCOMPARE(_caption(rows[0], "Points"), UiKit::points(1200));
        QCOMPARE(rows[0]->findChild<PlaceLink*>("Address")->address(), _stage.game->rock(3)->address());
        for (const char* act : {"Lead", "Promote", "Kick"})
            QVERIFY2(!_shows(rows[0], act), act); // the player's own row
        QVERIFY(_shows(rows[1], "Lead") && _shows(rows[1], "Promote") && _shows(rows[1], "Kick"));
        QCOMPARE(_caption(rows[1], "Lead"), UiKit::text("Главой"));
        QCOMPARE(_caption(rows[1], "Promote"), UiKit::text("Понизить"));
        QVERIFY(!_shows(rows[2], "Lead") && _shows(rows[2], "Promote") && _shows(rows[2], "Kick"));
        QCOMPARE(_caption(rows[2], "Promote"), UiKit::text("Повысить"));
        // The action columns line up on the widest row.
        const qreal widest = ScreenStage::node(rows[1], "Acts")->property("minimum_width").toReal();
        // Without this check the comparison below would also pass if every row reported zero.
        QVERIFY(widest > 0);
        for (QQuickItem* row : rows)
            QCOMPARE(ScreenStage::node(row, "Acts")->property("minimum_width").toReal(), widest);
        // The property only says what width a row asks for. The layout has to be polished before
        // the widths really given can be compared, and they may differ by less than a pixel.
        ScreenStage::polish(_stage.window->contentItem());
        QVERIFY(qAbs(ScreenStage::node(rows[0], "Acts")->width() - ScreenStage::node(rows[1], "Acts")->width()) < 1.0);

        QVERIFY(_part("Asking")->isVisible());
        QCOMPARE(_rows("Invited").size(), 1);
        QCOMPARE(ScreenStage::text_of(_rows("Invited")[0], "Who"), UiKit::text("ALLIANCE_WAITING", {"Nova"}));
        QVERIFY(_part("Disband")->isVisible() && _part("Leave")->isVisible());
        QVERIFY(_part("Rename")->isVisible());
        // The rename fields start out with the current name and tag, not empty.
        QCOMPARE(_text("RenameName"), QString("Iron Ring"));
        QCOMPARE(_text("RenameTag"), QString("IR"));
        QCOMPARE(_text("RenameHint"), UiKit::text("ALLIANCE_RENAME_HINT"));

        // Demoting the officer, expelling the member, revoking the invitation: one press each.
        QVERIFY(_press(ScreenStage::node(rows[1], "Promote")));
        QVERIFY(_answered());
        // The button sends the rank to be held afterwards, "member" for the officer, and not a
        // word for demoting.
        QCOMPARE(_stage.last("alliance.rank")->params.at("rank").as_string(), "member");
        QCOMPARE(_stage.last("alliance.rank")->params.at("user").to_number<int>(), 2);
        // Looked up again, since the answer to the demotion may have rebuilt the rows. Index 2 is
        // still user 3, because the demoted officer keeps the second place.
        QVERIFY(_press(ScreenStage::node(_rows("Members")[2], "Kick")));
        QVERIFY(_answered());
        QCOMPARE(_stage.last("alliance.kick")->params.at("user").to_number<int>(), 3);
        QCOMPARE(_rows("Members").size(), 2);
        QVERIFY(_press(ScreenStage::node(_rows("Invited")[0], "Revoke")));
        QVERIFY(_answered());
        QCOMPARE(_stage.sent("alliance.revoke"), 1);
        QVERIFY(_rows("Invited").isEmpty());

        // With user 3 gone, the second row is still the one on planet 25. The signal carries that
        // rock's map cell, cx and cy, and not its number.
        QSignalSpy asked(_screen, &AllianceScreen::place_requested);
        QVERIFY(_press(ScreenStage::node(_rows("Members")[1], "Button")));
        QCOMPARE(asked.takeFirst(), (QVariantList{_stage.game->rock(25)->cx, _stage.game->rock(25)->cy}));
    }

    void a_member_without_a_name_or_a_known_planet_reads_unknown_without_an_address()
    {
        const json::object answer = alliance_as("leader");
        _open(&answer);
        const QList<QQuickItem*> rows = _rows("Members");
        QCOMPARE(rows.size(), 4);
        QCOMPARE(_caption(rows[3], "Name"), UiKit::text("STANDING_UNKNOWN"));
        QCOMPARE(rows[3]->findChild<PlaceLink*>("Address")->address(), PlaceLink::NO_ADDRESS);
    }

    void an_officer_may_expel_members_only_and_a_member_may_do_nothing()
    {
        const json::object officer = alliance_as("officer");
        _open(&officer);
        // Not const, because the list is read again after the second view; the pointers of the
        // first are not used past it.
        QList<QQuickItem*> rows = _rows("Members");
        QVERIFY(!_shows(rows[0], "Kick")); // own row
        QVERIFY(!_shows(rows[1], "Kick")); // another officer
        QVERIFY(_shows(rows[2], "Kick"));
        for (QQuickItem* row : rows)
            QVERIFY(!_shows(row, "Lead") && !_shows(row, "Promote"));
        QVERIFY(_part("Asking")->isVisible());
        QVERIFY(!_part("Disband")->isVisible() && !_part("Rename")->isVisible());

        // Shown on the same screen right after the officer's view, so this also checks that tools
        // given for the higher rank are taken away again.
        const json::object plain = alliance_as("member");
        _open(&plain);
        rows = _rows("Members");
        for (QQuickItem* row : rows) {
            for (const char* act : {"Lead", "Promote", "Kick"})
                QVERIFY(!_shows(row, act));
        }
        QVERIFY(!_part("Asking")->isVisible());
        QVERIFY(_part("Leave")->isVisible());
    }

    void a_lone_player_sees_the_founding_form_and_no_invitations()
    {
        _stage.game->alliance_leave(); // the world's player leaves, then hears of no invitation
        QVERIFY(_answered());
        // The world would still list the invitation from Dust after the player leaves, and the
        // Lonely line needs an empty list, so the view is supplied here.
        const json::object lone{{"alliance", nullptr}, {"invites", json::array()}};
        _open(&lone);
        QCOMPARE(_text("Title"), UiKit::text("Альянс"));
        QVERIFY(_part("Found")->isVisible());
        QVERIFY(_part("Lonely")->isVisible());
        QCOMPARE(_text("Lonely"), UiKit::text("ALLIANCE_NO_INVITES"));
        QVERIFY(!_part("Invites")->isVisible() && !_part("Roster")->isVisible());
        QCOMPARE(_part("FoundName")->property("placeholderText").toString(), UiKit::text("ALLIANCE_NAME_PLACEHOLDER"));

        // Founding sends the stripped fields and empties them once it is done.
        _part("FoundName")->setProperty("text", "  Star Wolves ");
        _part("FoundTag")->setProperty("text", "SW");
        QVERIFY(_press(_part("FoundOk")));
        QVERIFY(_answered());
        // The two leading spaces and the trailing one of the typed "  Star Wolves " are gone from
        // the request.
        QCOMPARE(_stage.last("alliance.create")->params.at("name").as_string(), "Star Wolves");
        QCOMPARE(_text("Title"), QString("[SW] Star Wolves"));
        QCOMPARE(_text("FoundName"), QString());
    }

    // An empty title means the player stays without an alliance. The checks at the end of the test
    // derive the title, the roster and the Lonely line from it.
    void invitations_are_answered_with_one_press_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("title");
        QTest::newRow("accept") << "Accept" << "alliance.accept" << "[DU] Dust";
        QTest::newRow("decline") << "Decline" << "alliance.decline" << "";
    }
    // Runs once per data row, and each run presses the same button twice: first with a refusal
    // queued, then with the world answering normally.
    void invitations_are_answered_with_one_press()
    {
        QFETCH(QString, button);
        QFETCH(QString, method);
        QFETCH(QString, title);
        // The world's player leaves, keeping the invitation from Dust.
        _stage.game->alliance_leave();
        QVERIFY(_answered());
        _open();
        QVERIFY(!_part("Lonely")->isVisible());
        QCOMPARE(_rows("Invites").size(), 1);
        QCOMPARE(ScreenStage::text_of(_rows("Invites")[0], "What"), UiKit::text("ALLIANCE_INVITE_LINE", {"DU", "Dust", "3"}));

        // Refused: the line above the lists says why, and the invitation stays.
        _stage.world->refuse_next(method, "no_invite");
        // The button's name comes from the data row. The row itself is looked up for each press,
        // as the answer in between may rebuild it.
        QVERIFY(_press(ScreenStage::node(_rows("Invites")[0], button.toLatin1().constData())));
        QVERIFY(_answered());
        QVERIFY(_part("Fault")->isVisible());
        QCOMPARE(_text("Fault"), UiKit::text("REFUSE_NO_INVITE"));
        QCOMPARE(_rows("Invites").size(), 1);

        // Taken: the alliance's id goes with it, and the answered view has no invitation left.
        QVERIFY(_press(ScreenStage::node(_rows("Invites")[0], button.toLatin1().constData())));
        QVERIFY(_answered());
        // The refused press counts too: one refused and one taken make two.
        QCOMPARE(_stage.sent(method), 2);
        QCOMPARE(_stage.last(method)->params.at("alliance").to_number<int>(), 8);
        QVERIFY(_rows("Invites").isEmpty());
        QVERIFY(!_part("Invites")->isVisible());
        QCOMPARE(_text("Title"), title.isEmpty() ? UiKit::text("Альянс") : title);
        QCOMPARE(_part("Roster")->isVisible(), !title.isEmpty());
        QCOMPARE(_part("Lonely")->isVisible(), title.isEmpty());
    }

    void leave_arms_for_four_seconds_and_sends_once_on_a_second_press()
    {
        _open();
        QQuickItem* leave = _part("Leave");
        const QString caption = leave->property("text").toString();
        QCOMPARE(caption, UiKit::text("Покинуть"));
        QVERIFY(_press(leave));
        QCOMPARE(leave->property("text").toString(), UiKit::text("ALLIANCE_ARMED"));
        QCOMPARE(leave->property("variation").toString(), QString("Warn"));
        // Armed at 100.0, so the clock now stands at 103.9, just inside the four seconds. The next
        // step takes it to 104.1, just past them.
        fake_seconds += 3.9;
        // Moving the clock alone changes nothing here; the screen compares the time when its
        // frame() runs.
        _screen->frame();
        QCOMPARE(_screen->armed(), leave);
        fake_seconds += 0.2;
        _screen->frame();
        QVERIFY(!_screen->armed());
        QCOMPARE(leave->property("text").toString(), caption);
        QCOMPARE(leave->property("variation").toString(), QString("Quiet"));
        // The count of zero is read only after settling, so that a request sent by the single
        // press would have had time to turn up.
        _stage.settle();
        QCOMPARE(_stage.sent("alliance.leave"), 0);

        // Leave, then Disband: only the last one is armed.
        QVERIFY(_press(leave));
        QVERIFY(_press(_part("Disband")));
        QCOMPARE(_screen->armed(), _part("Disband"));
        QCOMPARE(leave->property("text").toString(), caption);

        // Two presses within the window send once; a third arms again.
        QVERIFY(_press(leave));
        // This press confirms. The one before it only armed the button, because pressing Disband
        // had taken the armed state away from Leave.
        QVERIFY(_press(leave));
        QVERIFY(!_screen->armed());
        QVERIFY(_answered());
        QCOMPARE(_stage.sent("alliance.leave"), 1);
        // Disband was pressed once and then lost its armed state to Leave, so it was never sent.
        QCOMPARE(_stage.sent("alliance.disband"), 0);
        QCOMPARE(_text("Title"), UiKit::text("Альянс"));
    }

    // An armed state must not outlive what the player was looking at. The test covers the two ways
    // of losing it apart from time: hiding the screen, and a new view replacing the button's row.
    void an_armed_button_is_disarmed_when_the_screen_hides_or_its_row_is_rebuilt()
    {
        _open();
        QVERIFY(_press(_part("Disband")));
        _screen->setVisible(false);
        _screen->setVisible(true);
        QVERIFY(!_screen->armed());
        QVERIFY(_press(_part("Disband"))); // arms again: nothing armed long ago is confirmed
        _stage.settle();
        QCOMPARE(_stage.sent("alliance.disband"), 0);

        QQuickItem* lead = ScreenStage::node(_rows("Members")[1], "Lead");
        QVERIFY(_press(lead));
        QCOMPARE(_screen->armed(), lead);
        _open(); // a fresh view rebuilds the rows
        QVERIFY(!_screen->armed());
        // The button pressed before belonged to a row that no longer counts, so it is found anew,
        // and it carries its plain caption again.
        QQuickItem* again = ScreenStage::node(_rows("Members")[1], "Lead");
        QCOMPARE(again->property("text").toString(), UiKit::text("Главой"));
        QVERIFY(_press(again));
        QVERIFY(_press(again));
        QVERIFY(_answered());
        // Handing over the lead uses the same request as promoting, with "leader" as the rank.
        QCOMPARE(_stage.last("alliance.rank")->params.at("rank").as_string(), "leader");
    }

    void renaming_keeps_the_typing_sends_nothing_unchanged_and_stops_when_spent()
    {
        _open();
        // Stripped of its trailing space, this equals the current name, so the press has nothing
        // to send.
        _part("RenameName")->setProperty("text", "Iron Ring ");
        QVERIFY(_press(_part("RenameOk")));
        _stage.settle();
        QCOMPARE(_stage.sent("alliance.rename"), 0); // the same name and tag

        _part("RenameName")->setProperty("text", "Steel Ring");
        _open(); // a redraw with the same alliance keeps what the player typed
        QCOMPARE(_text("RenameName"), QString("Steel Ring"));
        // Only the next rename is refused. The same button pressed again with the same text goes
        // through, which shows that the refusal left the typed name in place.
        _stage.world->refuse_next("alliance.rename", "name_taken");
        QVERIFY(_press(_part("RenameOk")));
        QVERIFY(_answered());
        QVERIFY(_part("RenameFault")->isVisible());
        // A rename's refusal belongs to the line beside its own form, and the general line stays
        // hidden.
        QVERIFY(!_part("Fault")->isVisible());
        QCOMPARE(_text("RenameFault"), UiKit::text("REFUSE_NAME_TAKEN"));
        QVERIFY(_press(_part("RenameOk")));
        QVERIFY(_answered());
        QCOMPARE(_text("Title"), QString("[IR] Steel Ring"));
        QVERIFY(!_part("RenameFault")->isVisible());

        const json::object spent = alliance_as("leader", 0);
        _open(&spent);
        // With no renames left the fields stay on the screen but take no typing, and the button is
        // disabled.
        QVERIFY(_part("RenameName")->property("readOnly").toBool());
        QVERIFY(_part("RenameTag")->property("readOnly").toBool());
        QVERIFY(!_part("RenameOk")->isEnabled());
        QCOMPARE(_text("RenameHint"), UiKit::text("ALLIANCE_RENAME_SPENT"));
    }

    void inviting_a_blank_name_sends_nothing_and_refusals_go_to_their_lines()
    {
        _open();
        _stage.world->refuse_next("alliance.invite", "no_such_player");
        _part("AskName")->setProperty("text", "Ghost");
        QVERIFY(_press(_part("AskOk")));
        QVERIFY(_answered());
        QVERIFY(_part("AskFault")->isVisible());
        const QString fault = _text("AskFault");
        QCOMPARE(fault, UiKit::text("REFUSE_NO_SUCH_PLAYER"));
        // Pressed while an earlier refusal is still showing: the blank name is not sent, so the
        // count stays at 1 and the old line stays as it was.
        _part("AskName")->setProperty("text", "   ");
        QVERIFY(_press(_part("AskOk")));
        _stage.settle();
        QCOMPARE(_stage.sent("alliance.invite"), 1);
        QVERIFY(_part("AskFault")->isVisible());
        QCOMPARE(_text("AskFault"), fault);

        _stage.world->refuse_next("alliance.kick", "alliance_rank");
        QVERIFY(_press(ScreenStage::node(_rows("Members")[2], "Kick")));
        QVERIFY(_answered());
        QVERIFY(_part("Fault")->isVisible());
        QCOMPARE(_text("Fault"), UiKit::text("REFUSE_ALLIANCE_RANK"));
        // Opening the screen afresh clears the general line and the invitation line together.
        _open();
        QVERIFY(!_part("Fault")->isVisible() && !_part("AskFault")->isVisible());
    }

    // The world's own answers, as the server words them: each refusal reads its own text.
    void the_worlds_refusals_read_as_their_reasons()
    {
        _open();
        // The screen sends no blank name; another client might.
        _stage.game->alliance_invite(QString());
        QVERIFY(_answered());
        // The refusal reaches the form's line although the request went straight to the game and
        // not through the form.
        QCOMPARE(_text("AskFault"), UiKit::text("REFUSE_NO_SUCH_PLAYER"));
        // Both renames spent at the server while this client still counts two.
        for (const char* name : {"Steel Ring", "Stone Ring"}) {
            _part("RenameName")->setProperty("text", name);
            QVERIFY(_press(_part("RenameOk")));
            QVERIFY(_answered());
        }
        // The server has counted both renames by now. A view that claims two are left keeps the
        // button enabled, so the third request really goes out and the world itself refuses it.
        const json::object two_left = alliance_as("leader", 2);
        _open(&two_left);
        _part("RenameName")->setProperty("text", "Glass Ring");
        QVERIFY(_press(_part("RenameOk")));
        QVERIFY(_answered());
        QCOMPARE(_text("RenameFault"), UiKit::text("REFUSE_RENAME_SPENT"));
    }

    // The offline line describes the state of the link, so it has to go without any press once the
    // link returns, while a refusal with another reason has to stay.
    void a_no_link_line_goes_when_the_link_is_back()
    {
        _open();
        _stage.server->drop();
        QVERIFY(_stage.pump([&] { return !_stage.game->online(); }));
        _part("AskName")->setProperty("text", "Ghost");
        QVERIFY(_press(_part("AskOk")));
        QVERIFY(_stage.pump([&] { return _part("AskFault")->isVisible(); }));
        QCOMPARE(_text("AskFault"), UiKit::text("REFUSE_OFFLINE"));
        _stage.world->refuse_next("alliance.kick", "alliance_rank");
        QVERIFY(_stage.pump([&] { return _stage.game->online(); }, 1.0));
        // Nothing was pressed since the line appeared; coming back online is what removed it.
        QVERIFY(!_part("AskFault")->isVisible());
        // A line that says something else stays.
        QVERIFY(_answered());
        QVERIFY(_press(ScreenStage::node(_rows("Members")[2], "Kick")));
        QVERIFY(_answered());
        QVERIFY(_part("Fault")->isVisible());
    }

    void screenshots_in_russian_and_english()
    {
        for (const QString language : {"ru", "en"}) {
            TextTables::set_locale(language);
            const json::object answer = alliance_as("leader");
            _open(&answer);
            QTRY_COMPARE(ScreenStage::text_of(_part("Members"), "Rank"), UiKit::text("Глава"));
            QTRY_COMPARE(ScreenStage::text_of(_screen, "InvitesTitle"), UiKit::text("Приглашения"));
            QVERIFY(_stage.shoot("alliance_" + language));
            // The second picture shows the founding form together with an invitation, a pairing
            // alliance_as does not give.
            const json::object lone{{"alliance", nullptr},
                {"invites", json::array{json::object{{"alliance", 8}, {"name", "Dust"}, {"tag", "DU"}, {"members", 3}}}}};
            _open(&lone);
            QVERIFY(_stage.shoot("alliance_found_" + language));
        }
        TextTables::set_locale("en");
    }
};

// The class is declared in this source file, so the moc output has to be included at the end of
// the same file.
QTEST_MAIN(TestGuiAlliance)
#include "test_gui_alliance.moc"
