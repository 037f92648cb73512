// The planet report screen with its layout, on the real game object and the fake server: the
// document at every depth, the blank screen, the flights button, the flight log fed page by
// page, its levels of Back, and a feed that a server's empty pages cannot keep going.

#include "core/game_data.h"
#include "core/module_def.h"
#include "core/ship_def.h"
#include "mail_world.h"
#include "ui/screens/report_doc.h"
#include "ui/screens/report_screen.h"
#include "ui/shell/place_link.h"
#include "ui/shell/touch_scroll.h"
#include "ui/shell/ui_kit.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

// Runs the report screen against a fake server and reads the results back from the scene by object
// name. Opening a planet fills the document, whose lists are compared as "name=value" strings;
// opening the flight log starts requests for pages, which the tests count, hold back or answer by
// hand. Expected words mostly go through the same text tables and formatters as the screen, so the
// locale must be set before the scene loads. Each test starts with a newly opened game and loaded
// scene, and gives both up afterwards.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;

class TestGuiReportScreen : public QObject {
    Q_OBJECT

    MailWorld _w;
    // Points into the loaded scene, which owns it; init finds it anew and cleanup clears it before
    // the world closes.
    ReportScreen* _report = nullptr;

    QQuickItem* node(const char* name) const { return _w.find(QLatin1String(name)); }
    // The lines of a list as "name=value".
    static QStringList lines(const QQuickItem* list)
    {
        // Lines come in the order of the child items. A row without a name gives a string that
        // starts with the equals sign, which the tests use for nameless fleet lines.
        QStringList out;
        for (QQuickItem* row : list->childItems())
            out << MailWorld::text_of(row->findChild<QQuickItem*>("Name")) + "=" + MailWorld::text_of(row->findChild<QQuickItem*>("Value"));
        return out;
    }
    // Searches below Doc and not the whole scene, because the flight log shows a document of its
    // own, LogDoc.
    QStringList doc_lines(const char* list) const { return lines(_w.find<ReportDoc>("Doc")->findChild<QQuickItem*>(list)); }
    // Visibility in Qt Quick includes the parents, so a section inside a hidden document counts as
    // not shown.
    bool shown(const char* section) const { return _w.find<ReportDoc>("Doc")->findChild<QQuickItem*>(section)->isVisible(); }
    QString name_of_module(const char* id) const { return UiKit::text(_w.game->data().module(id)->display_name); }
    QString name_of_ship(const char* id) const { return UiKit::text(_w.game->data().ship(id)->display_name); }
    // A copy of the list at this moment; the tests ask again after the log has changed rather than
    // keep old rows.
    QList<QQuickItem*> log_rows() const { return node("LookList")->childItems(); }

private slots:
    // Tests close the game's window between them, and by default Qt would take the last window
    // closing as a request to quit.
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        // A few expectations are literal Russian, such as the count of flights, and depend on this
        // locale.
        TextTables::set_locale(QStringLiteral("ru"));
        QVERIFY(_w.open_game());
        QVERIFY(_w.load(QStringLiteral("report.qml")));
        _report = _w.find<ReportScreen>(QStringLiteral("Report"));
        QVERIFY(_report);
    }
    void cleanup()
    {
        _report = nullptr;
        _w.close();
    }

    void the_document_lays_out_every_depth()
    {
        _report->open(7); // counted works and an empty counted fleet, research read
        QCOMPARE(MailWorld::text_of(node("Name")), QString("P-7"));
        QVERIFY(node("Acts")->isVisible());
        QVERIFY(!node("Empty")->isVisible());
        QCOMPARE(doc_lines("WorksList"), QStringList{name_of_module("command") + "=" + UiKit::text("ROW_LEVEL", {"3"})});
        // An empty fleet still takes one line, with no name and the word for empty as its value.
        QCOMPARE(doc_lines("FleetList"), QStringList{"=" + UiKit::text("пусто")});
        QVERIFY(shown("SecScience"));
        // One line for each research in the game data, not only for those the planet has.
        QCOMPARE(doc_lines("ScienceList").size(), _w.game->data().research.size());
        QCOMPARE(doc_lines("StoreList").first(), UiKit::res_name(0) + "=" + UiKit::amount(1200.0));
        QCOMPARE(doc_lines("YieldList").first(), UiKit::text("Солнце") + QString::fromUtf8("=×1.00"));

        _report->open(8); // named: nothing built, the fleet graded {hauler: 2}
        QCOMPARE(doc_lines("WorksList"), QStringList{UiKit::text("База") + "=" + UiKit::text("пусто")});
        // The total has a grade of its own: it is 1 beside a hauler line of 2, so it is not the
        // sum of the lines.
        QCOMPARE(doc_lines("FleetList"),
            (QStringList{name_of_ship("hauler") + "=" + UiKit::grade(2), UiKit::text("Всего") + "=" + UiKit::grade(1)}));
        QVERIFY(!shown("SecScience"));

        _report->open(9); // graded only, no sun
        QCOMPARE(doc_lines("WorksList"), QStringList{name_of_module("command") + "=" + UiKit::grade(1)});
        // With nothing but a grade known, the fleet line has no ship name to show.
        QCOMPARE(doc_lines("FleetList"), QStringList{"=" + UiKit::grade(2)});
        QVERIFY(!shown("SecYield"));

        _report->open(5); // nobody lives there: only the yield
        QVERIFY(node("Empty")->isVisible());
        for (const char* section : {"SecStores", "SecWorks", "SecFleet", "SecScience"})
            QVERIFY2(!shown(section), section);
        QVERIFY(shown("SecYield"));
        // Only the first two lines are pinned: the sun comes first, then the resources from index
        // 0.
        QCOMPARE(doc_lines("YieldList").mid(0, 2),
            (QStringList{UiKit::text("Солнце") + QString::fromUtf8("=×1.25"), UiKit::res_name(0) + "=" + UiKit::multiplier(0.8)}));

        // Differs from the empty planet above: the blank screen hides the yield and the buttons
        // too, and the link has no address to open.
        _report->open(33); // in the belt, never scouted
        QCOMPARE(MailWorld::text_of(node("Name")), QString("Не разведано"));
        QVERIFY(!node("Acts")->isVisible());
        QVERIFY(!node("Empty")->isVisible() && !shown("SecYield"));
        auto* link = _w.find<PlaceLink>("Link");
        QCOMPARE(link->address(), PlaceLink::NO_ADDRESS);
        QVERIFY(!link->is_open());
    }

    void the_flights_button_counts_what_the_server_holds_and_the_acts_ask_the_shell()
    {
        _report->open(5);
        QVERIFY(!node("Looks")->isVisible()); // one report, one flight
        bool scoutable = false;
        // The gate refers to this local flag, so the test can change the answer without setting a
        // new gate.
        _report->gate_scout([&scoutable] { return scoutable; });
        _report->open(7);
        QVERIFY(node("Looks")->isVisible());
        // The count is four although the log has not been opened, so it does not depend on its
        // pages being loaded.
        QCOMPARE(MailWorld::text_of(node("Looks")), QString("Вылеты: 4"));
        QVERIFY(!node("Scout")->isVisible());
        scoutable = true;
        // Opened again after the flag flips, so that the button is judged on a report shown under
        // the new answer.
        _report->open(7);
        QSignalSpy scout(_report, &ReportScreen::scout_requested);
        QSignalSpy map(_report, &ReportScreen::map_requested);
        MailWorld::click(node("Scout"));
        MailWorld::click(node("OnMap"));
        MailWorld::click(node("Link"));
        QCOMPARE(scout.size(), 1);
        QCOMPARE(scout.first().first().toInt(), 7);
        // The map button and the place link both raise this signal, hence two from one click each.
        QCOMPARE(map.size(), 2);
        QCOMPARE(_w.find<PlaceLink>("Link")->address(), QString("1:6:0"));
    }

    void the_log_asks_page_after_page_one_at_a_time_and_steps_back_level_by_level()
    {
        // Small pages force the feed to ask several times for a planet with only four reports.
        _w.belt->looks_page_rows = 1;
        QList<qint64> befores;
        int most_at_once = 0;
        // Connected before the log opens, so the first request is counted as well.
        connect(_w.server.get(), &FakeServer::request_received, this, [&](const FakeRequest& request) {
            if (request.method != "world.looks")
                return;
            befores << request.params.at("before").to_number<qint64>();
            // Counts the page requests still unanswered whenever one arrives. A peak of 1 means a
            // page is asked for only after the one before it has been answered.
            int open = 0;
            for (const FakeRequest& waiting : _w.server->held())
                open += waiting.method == "world.looks";
            most_at_once = std::max(most_at_once, open);
        });
        _report->open(7);
        MailWorld::click(node("Looks"));
        QVERIFY(node("Log")->isVisible());
        QVERIFY(_w.pump([&] { return log_rows().size() == 4 && _w.game->net()->waiting() == 0; }));
        // The extra frames give an unwanted further request time to show itself before the list is
        // compared.
        _w.frames(20);
        // The first request has no earlier page to continue from and sends -1; the later ones send
        // 1 and 2. Three pages of one row and the report already held make the four rows.
        QCOMPARE(befores, (QList<qint64>{-1, 1, 2}));
        QCOMPARE(most_at_once, 1);
        QVERIFY(!_w.game->more_looks(7));
        const QList<QQuickItem*> rows = log_rows();
        QCOMPARE(rows.first()->findChild<QQuickItem*>("Mark")->property("color").value<QColor>(), UiKit::DATA);
        // The mark is there but fully transparent, so it is told by its alpha and not by its
        // visibility.
        QCOMPARE(rows.last()->findChild<QQuickItem*>("Mark")->property("color").value<QColor>().alpha(), 0);
        QCOMPARE(MailWorld::text_of(rows.last()->findChild<QQuickItem*>("Where")), UiKit::text("Никто здесь не живёт"));
        QCOMPARE(MailWorld::text_of(rows.first()->findChild<QQuickItem*>("Where")), UiKit::text("Флот") + ": 0");

        // A report chosen, then Back to the list at its top, then the log closed, then the screen.
        const double second = _w.game->reports_of(7)[1]->at;
        MailWorld::click(rows[1]);
        // The click need not take effect at once, so the comparison is retried for a while.
        QTRY_COMPARE(_report->log_at(), second);
        QTRY_VERIFY(node("LogDoc")->isVisible());
        QCOMPARE(MailWorld::text_of(node("When")), UiKit::moment(second));
        QVERIFY(!node("LookList")->isVisible());
        QSignalSpy closed(_report, &ReportScreen::closed);
        // The log covers the screen's Back, which the cancel key still presses.
        auto press_back = [this] { QMetaObject::invokeMethod(node("Back"), "clicked"); };
        press_back();
        // A value of -1 means that no report of the log is chosen and the list is in view.
        QCOMPARE(_report->log_at(), -1.0);
        QVERIFY(node("LookList")->isVisible() && node("Log")->isVisible());
        QCOMPARE(_w.find<TouchScroll>("LogScroll")->scroll_y(), 0);
        // The rows are fetched again here, since the list was hidden and shown in between.
        MailWorld::click(log_rows()[2]);
        QTRY_VERIFY(node("LogDoc")->isVisible());
        // From a chosen report, Close goes back one level just as Back does, and leaves the log
        // open.
        MailWorld::click(node("Close"));
        QVERIFY(node("LookList")->isVisible() && node("Log")->isVisible());
        press_back();
        QVERIFY(!node("Log")->isVisible());
        // None of the steps inside the log may close the screen; only the Back that follows, with
        // the log gone, does.
        QCOMPARE(closed.size(), 0);
        MailWorld::click(node("Back"));
        QCOMPARE(closed.size(), 1);
    }

    void a_page_that_adds_no_report_ends_the_feed()
    {
        std::vector<FakeRequest> held;
        // The handler keeps the request without replying, so the page stays under way until the
        // test answers it.
        _w.server->on("world.looks", [&held](const FakeRequest& request) { held.push_back(request); });
        _report->open(7);
        MailWorld::click(node("Looks"));
        QVERIFY(_w.pump([&] { return held.size() == 1; }));
        // While the page is under way, scrolling asks for nothing more.
        _w.find<TouchScroll>("LogScroll")->set_scroll_y(30);
        _w.frames(10);
        QCOMPARE(held.size(), size_t(1));
        // The page repeats the report held and still claims more.
        json::object same = FakeBelt::report_row(7, 9, _w.game->report_of(7)->at);
        // Has to be announced before the answer arrives. Qt Test also fails the test if the
        // warning never comes, so this checks that the feed gave up aloud.
        QTest::ignoreMessage(QtWarningMsg, "screens: a page of reports on planet 7 added none; the flight log stops asking");
        QSignalSpy loaded(_w.game.get(), &Game::looks_loaded);
        _w.server->answer(held.front(), json::object{{"planet", 7}, {"looks", json::array{same}}, {"next", 0}, {"count", 9}});
        QVERIFY(_w.pump([&] { return loaded.size() == 1; }));
        // The game still believes there is more, as the reply said, so the stopping is done by the
        // screen and not by the game running out.
        QVERIFY(_w.game->more_looks(7));
        // Thirty frames give the feed ample chances to ask again; the count of requests must stay
        // at one.
        _w.frames(30);
        QCOMPARE(held.size(), size_t(1));
    }

    void the_report_and_its_log_in_russian_and_english()
    {
        for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
            TextTables::set_locale(language);
            // The first language leaves the log open over the report, so the second pass has to
            // close it before its own picture.
            _report->close_log();
            _report->open(7);
            MailWorld::settle_layout(_w.window);
            QVERIFY(_w.window->grabWindow().save(MailWorld::screenshots() + "/report_" + language + ".png"));
            MailWorld::click(node("Looks"));
            QVERIFY(_w.pump([&] { return log_rows().size() == 4 && _w.game->net()->waiting() == 0; }));
            MailWorld::settle_layout(_w.window);
            QVERIFY(_w.window->grabWindow().save(MailWorld::screenshots() + "/report_log_" + language + ".png"));
            // Rows handed out again show their whole gists, lined up in one column.
            QList<double> starts;
            for (QQuickItem* row : log_rows()) {
                const QQuickItem* gist = row->findChild<QQuickItem*>("Where");
                // A width below the natural one would mean a cut gist, and one above it a
                // stretched column; less than a pixel is put down to rounding.
                QVERIFY2(qAbs(gist->width() - gist->implicitWidth()) < 1.0, qPrintable(MailWorld::text_of(gist)));
                starts << gist->x();
            }
            // Compares the positions with a list of the same length filled with the first one, so
            // every row must start at the same x.
            QCOMPARE(starts, QList<double>(starts.size(), starts.first()));
        }
    }
};

QTEST_MAIN(TestGuiReportScreen)
#include "test_gui_report_screen.moc"
