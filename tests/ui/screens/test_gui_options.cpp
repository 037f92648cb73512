// The options screen with its layout, driven against the real game on the fake server: the
// language, the name, the e-mail part with its pending file, and the link panel's tools.

#include "screen_stage.h"
#include "core/build_config.h"
#include "net/server_profile.h"
#include "ui/screens/options_screen.h"
#include "ui/shell/app_root.h"
#include "ui/shell/ui_kit.h"

#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

#include <functional>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
#ifdef QUIVERN_HAS_BATTLE
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)
#endif

namespace json = boost::json;

class TestGuiOptions : public QObject {
    Q_OBJECT

    ScreenStage _stage;
    OptionsScreen* _screen = nullptr;

    QQuickItem* _part(const char* name) const { return ScreenStage::node(_screen, name); }
    QString _text(const char* name) const { return ScreenStage::text_of(_screen, name); }
    bool _answered() { return _stage.pump([&] { return _stage.game->net()->waiting() == 0; }); }
    void _type(const char* field, const QString& text) { _part(field)->setProperty("text", text); }
    QString _mail_file() const { return ServerProfile::path(OptionsScreen::MAIL_FILE); }
    bool _load()
    {
        if (!_stage.load("options.qml"))
            return false;
        _screen = _stage.find<OptionsScreen>("Options");
        return _screen != nullptr;
    }

private slots:
    void initTestCase()
    {
        ScreenStage::start_suite();
    }
    void init()
    {
        TextTables::set_locale("en");
        QVERIFY(_stage.start());
        QVERIFY(_load());
    }
    void cleanup()
    {
        _screen = nullptr;
        _stage.stop();
        AppRoot::set_game_access({});
        TextTables::set_locale("en");
    }

    void a_code_is_read_from_what_was_typed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("two runs of three") << "123 456" << "123456";
        QTest::newRow("six then two") << "123456/78" << "123456";
        QTest::newRow("seven digits") << "1234567" << "234567";
        QTest::newRow("letters between pairs") << "a12b34c56" << "123456";
        QTest::newRow("fewer than six") << "12-3" << "123";
        QTest::newRow("the last run of six") << "111111 222222" << "222222";
        QTest::newRow("nothing") << "code" << "";
    }
    void a_code_is_read_from_what_was_typed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QCOMPARE(OptionsScreen::code_of(typed), code);
    }

    void the_shown_address_never_carries_credentials()
    {
        QCOMPARE(OptionsScreen::shown_address("wss://pilot:secret@game.example:443/ws"), QString("wss://game.example:443/ws"));
        QCOMPARE(OptionsScreen::shown_address("wss://token@game.example/ws"), QString("wss://game.example/ws"));
        QCOMPARE(OptionsScreen::shown_address("wss://game.example/ws"), QString("wss://game.example/ws"));
        QVERIFY(!_text("Address").isEmpty());
        QVERIFY(!_text("Address").contains('@'));
    }

    void the_link_panel_shows_the_link_and_its_tools_work()
    {
        _screen->refresh();
        QVERIFY(_text("Status").startsWith(UiKit::text("LINK_ONLINE")));
        QVERIFY(_part("Ping")->isEnabled() && _part("Reconnect")->isEnabled());
        QVERIFY(!_part("Fault")->isVisible());
        QVERIFY(_text("Feed").contains(UiKit::text("FEED_UPDATES", {"0"})));

        const int hellos = _stage.sent("session.hello");
        QVERIFY(ScreenStage::click(_part("Ping")));
        QVERIFY(!_part("Ping")->isEnabled()); // while the delay is measured
        QVERIFY(_answered());
        QCOMPARE(_stage.sent("session.hello"), hellos + 1);
        QVERIFY(_part("Ping")->isEnabled());
        QVERIFY(_stage.game->ping_msec() >= 0);
        QVERIFY(_text("Status").contains(UiKit::text("LINK_MS", {QString::number(_stage.game->ping_msec())})));

        // Reconnecting dials again and greets the server anew.
        QVERIFY(ScreenStage::click(_part("Reconnect")));
        QVERIFY(_stage.pump([&] { return _stage.openings_done(2); }));
        QCOMPARE(_stage.sent("session.hello"), hellos + 2);

        // A refusal of another request is held with its intent and age, even while hidden.
        _screen->setVisible(false);
        _stage.world->refuse_next("alliance.leave", "alliance_rank");
        _stage.game->alliance_leave();
        QVERIFY(_answered());
        _stage.t += 65.0;
        _screen->setVisible(true);
        _screen->refresh();
        QVERIFY(_part("Fault")->isVisible());
        QCOMPARE(_text("Fault"), UiKit::text("FAULT", {UiKit::intent_name("alliance"), UiKit::text("REFUSE_ALLIANCE_RANK"), UiKit::duration(65.0)}));
        _stage.world->refuse_next("alliance.leave", "strange_reason");
        _stage.game->alliance_leave();
        QVERIFY(_answered());
        QVERIFY(_text("Fault").contains(UiKit::text("FAULT_UNKNOWN", {"strange_reason"})));
    }

    void a_language_switch_redraws_the_client_and_greets_again()
    {
        const int hellos = _stage.sent("session.hello");
        QVERIFY(ScreenStage::click(_part("Ru")));
        QVERIFY(_answered());
        QCOMPARE(TextTables::locale(), QString("ru"));
        QCOMPARE(Settings::language(), QString("ru"));
        QCOMPARE(_stage.sent("session.hello"), hellos + 1);
        QCOMPARE(_part("Ru")->property("variation").toString(), QString("TabOn"));
        QCOMPARE(_part("En")->property("variation").toString(), QString("Tab"));
        QVERIFY(_text("Status").startsWith(UiKit::text("LINK_ONLINE")));
        QTRY_COMPARE(_text("WhoOk"), UiKit::text("Сохранить")); // the layout's own texts too
        QCOMPARE(_text("WhoNote"), UiKit::text("OPTIONS_NAME_HINT"));
    }

    void a_language_switch_redraws_every_screen_of_the_client_shown_or_hidden()
    {
        AppRoot* root = _stage.open_main_scene();
        QVERIFY(root);
        _screen = qobject_cast<OptionsScreen*>(root->screen(AppRoot::OPTIONS));
        QVERIFY(_screen && root->screen(AppRoot::MAP));
        // Every screen has drawn once in English: the standings' first page, the alliance the
        // player leads, the report of a planet nobody has scanned.
        root->show_standings();
        QVERIFY(_stage.pump([&] { return _stage.sent("world.standings") == 1 && _stage.game->net()->waiting() == 0; }));
        root->show_alliance();
        QVERIFY(_answered());
        root->show_report(9999);
        root->show_options();
        const int hellos = _stage.sent("session.hello");
        QVERIFY(ScreenStage::click(_part("Uk")));
        QVERIFY(_answered());
        QCOMPARE(TextTables::locale(), QString("uk"));
        QCOMPARE(_stage.sent("session.hello"), hellos + 1);

        // What each screen shows, told from the Ukrainian table itself: one text of its layout
        // and one its code wrote (a row of a list when `list` is named).
        QHash<QString, QString> table;
        QVERIFY(TextTables::read_table(TextTables::table_path("uk"), table));
        struct Shown {
            int screen;
            const char* list;
            const char* node;
            QString key;
            QStringList args;
        };
        const QList<Shown> shown{
            {AppRoot::BASE, nullptr, "TabOverview", "Обзор", {}},
            {AppRoot::BASE, nullptr, "ToStandings", "Рейтинг", {}},
            {AppRoot::BASE, nullptr, "EnergyNote", "покрытие полное", {}},
            {AppRoot::OPTIONS, nullptr, "WhoOk", "Сохранить", {}},
            {AppRoot::OPTIONS, nullptr, "WhoNote", "OPTIONS_NAME_HINT", {}},
            {AppRoot::STANDINGS, nullptr, "Title", "Рейтинг", {}},
            {AppRoot::STANDINGS, nullptr, "Yours", "STANDINGS_YOURS", {"7", "60", UiKit::points(9300)}},
            {AppRoot::STANDINGS, "Rows", "Bases", "STANDING_BASES", {"2"}},
            {AppRoot::ALLIANCE, nullptr, "InvitesTitle", "Приглашения", {}},
            {AppRoot::ALLIANCE, nullptr, "Lonely", "ALLIANCE_NO_INVITES", {}},
            {AppRoot::ALLIANCE, nullptr, "Leave", "Покинуть", {}},
            {AppRoot::ALLIANCE, "Members", "Rank", "Глава", {}},
            {AppRoot::REPORT, nullptr, "Name", "Не разведано", {}},
            {AppRoot::REPORT, nullptr, "OnMap", "REPORT_ON_MAP", {}},
        };
        auto read = [&](const Shown& s) {
            QQuickItem* under = root->screen(s.screen);
            if (s.list) {
                const QList<QQuickItem*> rows = ScreenStage::node(under, s.list)->childItems();
                under = rows.isEmpty() ? nullptr : rows.first();
            }
            return under ? ScreenStage::text_of(under, s.node) : QStringLiteral("<no row in %1>").arg(s.list);
        };
        auto check = [&](int screen) {
            for (const Shown& s : shown) {
                if (screen >= 0 && s.screen != screen)
                    continue;
                QVERIFY(table.contains(s.key));
                QCOMPARE(read(s), TextTables::fill(table.value(s.key), s.args));
            }
        };
        // Redrawn at once, the screens hidden at the switch included; and still so when the
        // root shows each of them again (the standings and the alliance fetch anew).
        check(-1);
        const std::pair<int, std::function<bool()>> shows[] = {
            {AppRoot::BASE, [&] { return root->show_base(), true; }},
            {AppRoot::STANDINGS, [&] {
                 root->show_standings();
                 return _stage.pump([&] { return _stage.sent("world.standings") == 2 && _stage.game->net()->waiting() == 0; });
             }},
            {AppRoot::ALLIANCE, [&] { return root->show_alliance(), _answered(); }},
            {AppRoot::REPORT, [&] { return root->show_report(9999), true; }},
            {AppRoot::MAP, [&] { return root->show_map(), root->screen(AppRoot::MAP)->isVisible(); }},
            {AppRoot::OPTIONS, [&] { return root->show_options(), true; }},
        };
        for (const auto& [screen, show] : shows) {
            if (QTest::currentTestFailed())
                return;
            QVERIFY(show());
            QCOMPARE(root->current_screen(), screen);
            check(screen);
        }
    }

    void a_rename_is_refused_in_place_then_taken()
    {
        QCOMPARE(_text("WhoName"), QString("Pilot"));
        _stage.world->refuse_next("player.rename", "name_taken");
        _type("WhoName", "  Ace ");
        QVERIFY(ScreenStage::click(_part("WhoOk")));
        QVERIFY(_answered());
        QVERIFY(_part("WhoFault")->isVisible());
        QCOMPARE(_text("WhoFault"), UiKit::text("REFUSE_NAME_TAKEN"));
        QCOMPARE(_text("WhoName"), QString("  Ace ")); // the typing stays
        QVERIFY(ScreenStage::click(_part("WhoOk")));
        QVERIFY(_answered());
        QCOMPARE(_stage.last("player.rename")->params.at("name").as_string(), "Ace");
        QCOMPARE(_text("WhoName"), QString("Ace"));
        QVERIFY(!_part("WhoFault")->isVisible());
        const int renames = _stage.sent("player.rename");
        QVERIFY(ScreenStage::click(_part("WhoOk")));
        _stage.settle();
        QCOMPARE(_stage.sent("player.rename"), renames); // the same name sends nothing
    }

    void the_mail_flow_ends_its_request_whatever_the_answer()
    {
        QVERIFY(!_part("CodeRow")->isVisible());
        QVERIFY(_part("MailAttach")->isVisible() && _part("MailWarn")->isVisible());
        _type("MailAddress", " pilot@example.org ");

        // Refused: the request is over and the buttons work again.
        _stage.world->refuse_next("account.mail.send", "email_bad");
        QVERIFY(ScreenStage::click(_part("MailAttach")));
        QVERIFY(_screen->mail_busy());
        QVERIFY(!_part("MailAttach")->isEnabled());
        QVERIFY(_answered());
        QVERIFY(!_screen->mail_busy());
        QVERIFY(_part("MailAttach")->isEnabled());
        QVERIFY(_part("MailFault")->isVisible());
        QVERIFY(!_part("CodeRow")->isVisible());

        // The link drops under it: over too.
        _stage.server->on("account.mail.send", [this](const FakeRequest&) { _stage.server->drop(); });
        QVERIFY(ScreenStage::click(_part("MailAttach")));
        QVERIFY(_stage.pump([&] { return !_screen->mail_busy(); }));
        QVERIFY(_part("MailAttach")->isEnabled());
        _stage.server->clear_scripts();
        QVERIFY(_stage.pump([&] { return _stage.openings_done(2); }, 0.1));

        // Sent: the code row shows, the pending file holds the request but never a code.
        QVERIFY(ScreenStage::click(_part("MailAttach")));
        QVERIFY(_answered());
        QVERIFY(!_screen->mail_busy());
        QVERIFY(_part("CodeRow")->isVisible());
        QCOMPARE(_screen->mail_purpose(), QString("attach"));
        QVERIFY(_text("MailNote").startsWith(UiKit::text("OPTIONS_MAIL_SENT", {"pilot@example.org", UiKit::duration(600)}).left(6)));
        QFile pending(_mail_file());
        QVERIFY(pending.open(QIODevice::ReadOnly));
        const QByteArray held = pending.readAll();
        QVERIFY(held.contains("pilot@example.org") && held.contains("attach"));
        QVERIFY(!held.contains(FakeWorld::MAIL_CODE.toUtf8()));

        // A wrong code is refused; the row stays and the request ends.
        QVERIFY(!_part("MailConfirm")->isEnabled());
        _type("MailCode", "12 34 5");
        QCOMPARE(_text("MailCode"), QString("12345"));
        QVERIFY(!_part("MailConfirm")->isEnabled());
        _type("MailCode", "code: 654321.");
        QCOMPARE(_text("MailCode"), QString("654321"));
        QVERIFY(ScreenStage::click(_part("MailConfirm")));
        QVERIFY(_answered());
        QVERIFY(!_screen->mail_busy());
        QVERIFY(_part("MailFault")->isVisible());
        QVERIFY(_part("CodeRow")->isVisible());

        _type("MailCode", FakeWorld::MAIL_CODE);
        QVERIFY(ScreenStage::click(_part("MailConfirm")));
        QVERIFY(_answered());
        QVERIFY(!_screen->mail_busy());
        QVERIFY(!_part("CodeRow")->isVisible());
        QVERIFY(!QFile::exists(_mail_file()));
        QCOMPARE(_text("MailNote"), UiKit::text("OPTIONS_MAIL_BOUND", {"pilot@example.org"}));
        QVERIFY(!_part("MailAttach")->isVisible() && !_part("MailWarn")->isVisible());
        QVERIFY(_part("MailLogin")->isVisible());
    }

    void a_login_by_code_switches_the_account_and_shows_its_name()
    {
        _type("MailAddress", FakeWorld::SECOND_EMAIL);
        QVERIFY(ScreenStage::click(_part("MailLogin")));
        QVERIFY(_answered());
        _type("MailCode", FakeWorld::MAIL_CODE);
        QVERIFY(ScreenStage::click(_part("MailConfirm")));
        QVERIFY(_stage.pump([&] { return _stage.openings_done(2); }));
        QVERIFY(!_screen->mail_busy());
        QCOMPARE(_stage.game->player_name(), QString("Second"));
        QCOMPARE(_text("WhoName"), QString("Second"));
        QCOMPARE(_text("MailNote"), UiKit::text("OPTIONS_MAIL_BOUND", {FakeWorld::SECOND_EMAIL}));
    }

    void a_pending_request_outlives_the_screen_until_it_expires()
    {
        _type("MailAddress", "pilot@example.org");
        QVERIFY(ScreenStage::click(_part("MailAttach")));
        QVERIFY(_answered());
        QVERIFY(QFile::exists(_mail_file()));
        // A new screen recalls it from the file.
        QVERIFY(_load());
        QVERIFY(_part("CodeRow")->isVisible());
        QCOMPARE(_text("MailAddress"), QString("pilot@example.org"));
        // Expired: forgotten at the first look, the file removed and the row hidden.
        _stage.t += FakeWorld::MAIL_EXPIRES + 1.0;
        _screen->refresh();
        QVERIFY(!_part("CodeRow")->isVisible());
        QVERIFY(!QFile::exists(_mail_file()));

        // A corrupt file is removed when read.
        QFile bad(_mail_file());
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("[code]\nemail = \"\"\npurpose = \"steal\"\n");
        bad.close();
        QVERIFY(_load());
        QVERIFY(!QFile::exists(_mail_file()));
        QVERIFY(!_part("CodeRow")->isVisible());
    }

    void choices_are_stored_and_shown()
    {
        QSignalSpy chosen(_screen, &OptionsScreen::base_chosen);
        QSignalSpy debug(_screen, &OptionsScreen::sfx_debug_changed);
        QCOMPARE(_part("Auto")->property("variation").toString(), QString("TabOn"));
        QCOMPARE(_text("Auto"), UiKit::text("BASE_AUTO", {QStringLiteral("1280\u00D7720")}));
        QVERIFY(ScreenStage::click(_part("B1600")));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(Settings::base_choice(), QString("1600x900"));
        QCOMPARE(_part("B1600")->property("variation").toString(), QString("TabOn"));
        QCOMPARE(_text("B1920"), QStringLiteral("1920\u00D71080"));
        QVERIFY(ScreenStage::click(_part("F115")));
        QCOMPARE(Settings::font_scale(), 1.15);
        QCOMPARE(_part("F115")->property("variation").toString(), QString("TabOn"));
        const bool was = Settings::get_flag(Settings::SFX_DEBUG);
        QVERIFY(ScreenStage::click(_part("SfxDebug")));
        QCOMPARE(Settings::get_flag(Settings::SFX_DEBUG), !was);
        QCOMPARE(debug.count(), 1);
        QCOMPARE(_part("Community")->isVisible(), !QString(build_config::COMMUNITY_URL).isEmpty());
        Settings::set_font_scale(1.0);
    }

    void the_vsync_note_says_a_change_shows_at_the_next_start()
    {
        // The window was made with vsync on, and the driver keeps it so.
        bool made_with = true;
        Settings::Platform platform;
        platform.window_vsync = [&made_with] { return std::optional<bool>(made_with); };
        platform.vsync_is_off = [&made_with] { return !made_with; };
        platform.set_vsync = [](bool) {};
        Settings::set_platform(platform);
        Settings::set_flag(Settings::VSYNC, true);
        _screen->refresh();
        QVERIFY(!_part("Note")->isVisible());
        QVERIFY(ScreenStage::click(_part("VSync")));
        QVERIFY(!Settings::get_flag(Settings::VSYNC));
        QVERIFY(_part("Note")->isVisible());
        QCOMPARE(_text("Note"), UiKit::text("VSYNC_NEXT_START"));
        QVERIFY(ScreenStage::click(_part("VSync")));
        QVERIFY(!_part("Note")->isVisible());
        // Made without vsync, and asked without it: frames may tear.
        made_with = false;
        Settings::set_flag(Settings::VSYNC, false);
        _screen->refresh();
        QCOMPARE(_text("Note"), UiKit::text("VSYNC_OFF"));
        Settings::set_platform({});
    }

    void screenshots_in_russian_and_english()
    {
        for (const QString language : {"ru", "en"}) {
            TextTables::set_locale(language);
            _screen->refresh();
            QTRY_COMPARE(_text("WhoOk"), UiKit::text("Сохранить"));
            QVERIFY(_stage.shoot("options_" + language));
        }
        // The e-mail part with a code on its way, scrolled into sight.
        _type("MailAddress", "pilot@example.org");
        QVERIFY(ScreenStage::click(_part("MailAttach")));
        QVERIFY(_answered());
        auto* scroll = _stage.find<TouchScroll>("Scroll");
        ScreenStage::polish(_stage.window->contentItem());
        scroll->set_scroll_y(scroll->max_y());
        QVERIFY(_stage.shoot("options_mail_en"));
    }
};

QTEST_MAIN(TestGuiOptions)
#include "test_gui_options.moc"
