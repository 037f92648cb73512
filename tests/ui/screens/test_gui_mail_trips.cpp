// The mail pane, the battle card and the report screen as the player reaches them under the
// root, on the real game object and the fake server: the base screen's mail tab, a battle row
// that opens the card over the panes, a report row that opens the report screen, Back from
// each, and Replay only in a build that has the battle replay.

#include "mail_world.h"
#include "ui/screens/base_screen.h"
#include "ui/screens/battle_report.h"
#include "ui/screens/report_screen.h"
#include "ui/screens/summary_pane.h"
#include "ui/shell/app_root.h"
#include "ui/shell/theme.h"

#include <QFontDatabase>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

class TestGuiMailTrips : public QObject {
    Q_OBJECT

    MailWorld _w;
    AppRoot* _root = nullptr;
    BaseScreen* _base = nullptr;
    SummaryPane* _pane = nullptr;
    BattleReport* _card = nullptr;

    bool load(const char* fixture)
    {
        if (!_w.load(QLatin1String(fixture)))
            return false;
        _root = _w.find<AppRoot>(QStringLiteral("AppRoot"));
        _base = _w.find<BaseScreen>(QStringLiteral("Base"));
        _pane = _base ? _base->findChild<SummaryPane*>(QStringLiteral("SummaryPane")) : nullptr;
        _card = _base ? _base->findChild<BattleReport*>(QStringLiteral("BattleReport")) : nullptr;
        return _root && _base && _pane && _card;
    }
    QList<QQuickItem*> rows() const { return MailWorld::listed(_pane); }
    QQuickItem* row_where(const char* tag, int id) const
    {
        for (QQuickItem* row : rows()) {
            if (row->property(tag).toInt() == id)
                return row;
        }
        return nullptr;
    }
    // The mail tab, then a folder of the index.
    void open_mail(SummaryPane::Folder folder)
    {
        MailWorld::click(_base->findChild<QQuickItem*>(QStringLiteral("TabSummary")));
        QCOMPARE(_base->pane(), int(BaseScreen::SUMMARY));
        QVERIFY(_pane->isVisible());
        MailWorld::click(rows()[qsizetype(folder) - 1]);
        QCOMPARE(_pane->folder(), int(folder));
        // A folder brings its rows in over a few frames.
        QTRY_VERIFY(!_pane->rows_pending());
    }
    static QQuickItem* named(QQuickItem* in, const char* name) { return in->findChild<QQuickItem*>(QLatin1String(name)); }
    // The first row of the list whose content does not sit in it as laid out, or nothing.
    QString misfit() const
    {
        for (QQuickItem* row : rows()) {
            const QQuickItem* opens = named(row, "Opens");
            const QQuickItem* where = named(row, "Where");
            // What the time leaves of the line, less the gap between the two.
            const QQuickItem* line = named(row, "WhereRow");
            const double room = line->width() - named(row, "When")->width() - line->property("spacing").toReal();
            if (opens->mapToItem(row, QPointF(opens->width(), 0)).x() > row->width()
                || (where->property("truncated").toBool() && where->implicitWidth() <= room))
                return MailWorld::text_of(where) + QStringLiteral(" (%1 wide in %2 of room)").arg(where->implicitWidth()).arg(room);
        }
        return QString();
    }

    // The first preview that starts before its time ends, if any.
    QString overlap() const
    {
        for (QQuickItem* row : rows()) {
            const QQuickItem* when = named(row, "When");
            const QQuickItem* where = named(row, "Where");
            if (where->x() < when->x() + when->width())
                return MailWorld::text_of(where);
        }
        return QString();
    }

private slots:
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        TextTables::set_locale(QStringLiteral("ru"));
        QVERIFY(_w.open_game());
    }
    void cleanup()
    {
        _root = nullptr;
        _base = nullptr;
        _pane = nullptr;
        _card = nullptr;
        _w.close();
    }

    void a_battle_row_opens_the_card_over_the_base_screen()
    {
        QVERIFY(load("shell.qml"));
        QCOMPARE(_root->current_screen(), int(AppRoot::BASE));
        // Nothing was shown yet, so nothing was marked seen.
        QVERIFY(_w.settle());
        QCOMPARE(_w.requests("state.seen"), 0);
        open_mail(SummaryPane::FLEET);
        QVERIFY(!named(row_where("event", 19), "Replay")->isVisible()); // no battle replay in this build
        MailWorld::click(named(row_where("event", 19), "Text"));
        QVERIFY(_card->is_open());
        QCOMPARE(_card->event_id(), 19);
        QVERIFY(!named(_card, "Replay")->isVisible());
        // The card lies over the panes: a press on its veil closes it and reaches nothing below.
        QTest::mouseClick(_w.window, Qt::LeftButton, {}, QPoint(20, 700));
        QVERIFY(!_card->is_open());
        QCOMPARE(_root->current_screen(), int(AppRoot::BASE));
        MailWorld::click(named(row_where("event", 22), "Text"));
        QCOMPARE(_card->event_id(), 22);
        MailWorld::click(named(_card, "Close"));
        QVERIFY(!_card->is_open());
        QCOMPARE(_pane->folder(), int(SummaryPane::FLEET));

        // Leaving the base screen closes an open card and marks the news seen.
        MailWorld::click(named(row_where("event", 19), "Text"));
        _root->show_report(7);
        QCOMPARE(_root->current_screen(), int(AppRoot::REPORT));
        QVERIFY(!_card->is_open());
        QVERIFY(_w.settle());
        QCOMPARE(_w.requests("state.seen"), 1);
        MailWorld::click(_w.find(QStringLiteral("Report"))->findChild<QQuickItem*>(QStringLiteral("Back")));
        QCOMPARE(_root->current_screen(), int(AppRoot::BASE));
        QCOMPARE(_base->pane(), int(BaseScreen::SUMMARY));
        QCOMPARE(_pane->folder(), int(SummaryPane::NONE));
    }

    void a_report_row_opens_the_report_screen_and_back_returns_level_by_level()
    {
        QVERIFY(load("shell.qml"));
        auto* report = _w.find<ReportScreen>(QStringLiteral("Report"));
        open_mail(SummaryPane::RECON);
        MailWorld::click(named(row_where("rock", 7), "Text"));
        QCOMPARE(_root->current_screen(), int(AppRoot::REPORT));
        QCOMPARE(report->planet_id(), 7);
        QCOMPARE(MailWorld::text_of(named(report, "Name")), QString("P-7"));
        QVERIFY(!_base->isVisible());

        MailWorld::click(named(report, "Looks"));
        QVERIFY(report->log_open());
        QVERIFY(_w.settle());
        QMetaObject::invokeMethod(named(report, "Back"), "clicked"); // the cancel key: the log closes first
        QVERIFY(!report->log_open());
        QCOMPARE(_root->current_screen(), int(AppRoot::REPORT));
        MailWorld::click(named(report, "Back"));
        QCOMPARE(_root->current_screen(), int(AppRoot::BASE));
        QVERIFY(_pane->isVisible());
        QCOMPARE(_pane->folder(), int(SummaryPane::NONE));
    }

    void replay_shows_and_hands_over_only_with_the_battle_replay()
    {
        QVERIFY(load("shell_battle.qml"));
        QQuickItem* battle = _w.find(QStringLiteral("Battle"));
        open_mail(SummaryPane::FLEET);
        QVERIFY(named(row_where("event", 19), "Replay")->isVisible());
        MailWorld::click(named(row_where("event", 19), "Text"));
        QVERIFY(named(_card, "Replay")->isVisible());
        MailWorld::click(named(_card, "Replay"));
        QCOMPARE(_root->current_screen(), int(AppRoot::BATTLE));
        QCOMPARE(QQmlProperty::read(battle, "opened").toList(), QVariantList{19});
        // Back from the replay finds the card still open.
        QMetaObject::invokeMethod(battle, "closed");
        QCOMPARE(_root->current_screen(), int(AppRoot::BASE));
        QVERIFY(_card->is_open());
        QCOMPARE(_card->event_id(), 19);
        // Behind the card the pane went back to its index when the screen was left. A row's own
        // Replay goes to the replay as well.
        MailWorld::click(named(_card, "Close"));
        QCOMPARE(_pane->folder(), int(SummaryPane::NONE));
        MailWorld::click(rows()[qsizetype(SummaryPane::FLEET) - 1]);
        QVERIFY(row_where("event", 21));
        MailWorld::click(named(row_where("event", 21), "Replay"));
        QCOMPARE(_root->current_screen(), int(AppRoot::BATTLE));
        QCOMPARE(QQmlProperty::read(battle, "opened").toList(), (QVariantList{19, 21}));
    }

    void the_mail_index_switched_to_another_language_behind_another_screen_lays_out_anew()
    {
        QVERIFY(load("shell.qml"));
        TextTables::set_locale(QStringLiteral("en"));
        MailWorld::click(_base->findChild<QQuickItem*>(QStringLiteral("TabSummary")));
        QTRY_COMPARE(misfit(), QString());
        // The language changes while the report screen hides the base screen.
        _root->show_report(7);
        MailWorld::settle_layout(_w.window);
        TextTables::set_locale(QStringLiteral("uk"));
        MailWorld::settle_layout(_w.window);
        MailWorld::click(_w.find(QStringLiteral("Report"))->findChild<QQuickItem*>(QStringLiteral("Back")));
        QCOMPARE(_root->current_screen(), int(AppRoot::BASE));
        QCOMPARE(_pane->folder(), int(SummaryPane::NONE));
        MailWorld::settle_layout(_w.window);
        // Each preview follows its time and is cut short only when it has no room.
        // A loaded machine may not have drawn the frame that lays the rows out yet.
        QTRY_COMPARE(misfit(), QString());
        QTRY_COMPARE(overlap(), QString());
        TextTables::set_locale(QStringLiteral("en"));
    }

    // A player's machine lends its own fonts for glyphs the bundled one lacks, and they are
    // wider: laid out in a wider font every preview still follows its time and fits its row.
    void the_mail_index_fits_its_rows_in_a_wider_font()
    {
        for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/fonts/") + QLatin1String(file)) >= 0);
        QVERIFY(load("shell.qml"));
        Theme::instance()->set_font_family(QStringLiteral("DejaVu Sans"));
        MailWorld::click(_base->findChild<QQuickItem*>(QStringLiteral("TabSummary")));
        for (const QString& language : {QStringLiteral("uk"), QStringLiteral("ru"), QStringLiteral("en")}) {
            TextTables::set_locale(language);
            MailWorld::settle_layout(_w.window);
            QCOMPARE(named(rows().first(), "Text")->property("font").value<QFont>().family(), QStringLiteral("DejaVu Sans"));
            QTRY_COMPARE(misfit(), QString());
        }
        Theme::instance()->set_font_family(QString());
        TextTables::set_locale(QStringLiteral("ru"));
    }

    void the_mail_and_the_card_in_the_base_screen_in_russian_and_english()
    {
        QVERIFY(load("shell.qml"));
        const int raid = _w.add_showcase_raid();
        QVERIFY(raid > 0);
        for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
            TextTables::set_locale(language);
            MailWorld::click(_base->findChild<QQuickItem*>(QStringLiteral("TabSummary")));
            // In the pane's own width only a preview longer than its room is cut short, and the
            // count and the sign that the row opens stay inside the row.
            QTRY_COMPARE(misfit(), QString());
            QVERIFY(_w.window->grabWindow().save(MailWorld::screenshots() + "/mail_in_base_" + language + ".png"));
            MailWorld::click(rows()[qsizetype(SummaryPane::FLEET) - 1]);
            MailWorld::click(named(row_where("event", raid), "Text"));
            MailWorld::settle_layout(_w.window);
            QVERIFY(_w.window->grabWindow().save(MailWorld::screenshots() + "/battle_card_in_base_" + language + ".png"));
            MailWorld::click(named(_card, "Close"));
            MailWorld::click(named(_pane, "Back"));
        }
    }
};

QTEST_MAIN(TestGuiMailTrips)
#include "test_gui_mail_trips.moc"
