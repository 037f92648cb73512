// The standings screen with its layout, driven against the real game on the fake server.

#include "screen_stage.h"
#include "ui/screens/standing_row.h"
#include "ui/screens/standings_screen.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

// Drives the standings screen through its loaded layout and a running game, then checks the
// requests that reached the server and the rows, texts and colours on show. A test first sets what
// the server will answer, then opens the screen or presses More, and pumps events until the
// request has arrived and the screen has stopped asking. Rows and named parts are looked up afresh
// when needed, because paging and reopening change the list. The stage is started before each test
// and stopped after it, so request counts begin at zero.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;

// Qt Test runs the private slots as tests, with init() and cleanup() around each. The helpers stay
// outside that section, or they would be run as tests too.
class TestGuiStandings : public QObject {
    Q_OBJECT

    ScreenStage _stage;
    // Borrowed from the layout the stage has loaded, and valid only between init() and cleanup().
    StandingsScreen* _screen = nullptr;

    // Returns the rows in the order of the list's children, which the tests index as places. Other
    // children and invisible rows are left out. QML visibility is inherited, so a hidden screen
    // would give an empty list as well.
    QList<StandingRow*> _rows() const
    {
        QList<StandingRow*> rows;
        for (QQuickItem* item : ScreenStage::node(_screen, "Rows")->childItems()) {
            if (auto* row = qobject_cast<StandingRow*>(item); row && row->isVisible())
                rows << row;
        }
        return rows;
    }
    QQuickItem* _part(const char* name) const { return ScreenStage::node(_screen, name); }
    QString _yours() const { return ScreenStage::text_of(_screen, "Yours"); }
    // A running total for the test, not the number since the last step, so callers compare it with
    // an earlier reading.
    int _asked() const { return _stage.sent("world.standings"); }
    // Opens the screen and waits for the first page.
    void _open()
    {
        // The count is read first so that the helper works at any point of a test. Waiting for the
        // count alone would end before the answer is in. A failed QVERIFY here leaves only the
        // helper, and the calling test goes on.
        const int before = _asked();
        _screen->open();
        QVERIFY(_stage.pump([&] { return _asked() == before + 1 && !_screen->asking(); }));
    }
    void _more()
    {
        // Same wait as in _open(), but started by a real press of the button.
        const int before = _asked();
        QVERIFY(ScreenStage::click(_part("More")));
        QVERIFY(_stage.pump([&] { return _asked() == before + 1 && !_screen->asking(); }));
    }

private slots:
    void initTestCase()
    {
        ScreenStage::start_suite();
    }
    void init()
    {
        // The language is set before the layout loads, because some tests compare with English
        // literals.
        TextTables::set_locale("en");
        QVERIFY(_stage.start());
        QVERIFY(_stage.load("standings.qml"));
        _screen = _stage.find<StandingsScreen>("Standings");
        QVERIFY(_screen);
    }
    void cleanup()
    {
        // Cleared before the stage stops, so that no helper can reach a screen that is being taken
        // down.
        _screen = nullptr;
        _stage.stop();
    }

    void pages_of_25_fill_the_table_and_more_hides_at_its_end()
    {
        // 61 rows make two full pages and a short one: 25 + 25 + 11.
        _stage.world->set_standings_rows(61);
        QVERIFY(_rows().isEmpty()); // the layout's sample row is gone
        _screen->open();
        // Read before any event is pumped, so this is the state open() sets at once: the asking
        // line is up and More is hidden until a page lands.
        QCOMPARE(_yours(), UiKit::text("STANDINGS_ASKING"));
        QVERIFY(!_part("More")->isVisible());
        QVERIFY(_stage.pump([&] { return _asked() == 1 && !_screen->asking(); }));
        QCOMPARE(_rows().size(), 25);
        QVERIFY(_part("More")->isVisible() && _part("More")->isEnabled());
        QVERIFY(!_part("Empty")->isVisible());
        // The points fall by 100 a place in this table: 9600 at place 4 below, 9300 at the
        // player's place 7.
        QCOMPARE(_yours(), QString("Your place 7 of 61 · %1 points").arg(UiKit::points(9300)));
        const json::object& asked = _stage.last("world.standings")->params;
        // Places count from 1, not 0, so the first page asks from 1 and the second from 26.
        QCOMPARE(asked.at("from").to_number<int>(), 1);
        QCOMPARE(asked.at("limit").to_number<int>(), StandingsScreen::PAGE);

        // A row: place, "[tag] name", bases, points and the address of its planet.
        StandingRow* fourth = _rows().at(3);
        QCOMPARE(ScreenStage::text_of(fourth, "Place"), QString("4"));
        QCOMPARE(ScreenStage::text_of(fourth, "Name"), QString("[IR] Player 4"));
        QCOMPARE(ScreenStage::text_of(fourth, "Bases"), UiKit::text("STANDING_BASES", {"2"}));
        QCOMPARE(ScreenStage::text_of(fourth, "Points"), UiKit::points(9600));
        auto* link = fourth->findChild<PlaceLink*>("Address");
        // The row's planet is number 4 here, and its address must be the one the game itself works
        // out for that planet.
        const auto rock = _stage.game->rock(4);
        QVERIFY(rock);
        QCOMPARE(link->address(), rock->address());
        QVERIFY(link->is_open());
        QCOMPARE(ScreenStage::node(fourth, "Name")->property("color").value<QColor>(), UiKit::TEXT_PRIMARY);
        QCOMPARE(ScreenStage::node(fourth, "Place")->property("color").value<QColor>(), UiKit::TEXT_MUTED);
        // Index 6 is place 7, the player's own row. Both its name and its place turn green, where
        // the fourth row keeps the ordinary colours.
        StandingRow* own = _rows().at(6);
        QCOMPARE(ScreenStage::node(own, "Name")->property("color").value<QColor>(), UiKit::OK);
        QCOMPARE(ScreenStage::node(own, "Place")->property("color").value<QColor>(), UiKit::OK);

        // Pressing the address hands out the planet's coordinates as a signal; the screen itself
        // goes nowhere.
        QSignalSpy asked_place(_screen, &StandingsScreen::place_requested);
        QVERIFY(ScreenStage::click(ScreenStage::node(link, "Button")));
        QCOMPARE(asked_place.takeFirst(), (QVariantList{rock->cx, rock->cy}));

        _more();
        QCOMPARE(_rows().size(), 50);
        QCOMPARE(_stage.last("world.standings")->params.at("from").to_number<int>(), 26);
        // Index 25 is the first row of the second page. Place 26 there shows that the pages join
        // without a gap or a repeat.
        QCOMPARE(ScreenStage::text_of(_rows().at(25), "Place"), QString("26"));
        QVERIFY(_part("More")->isVisible());
        _more();
        // The last page brings 11 rows, the total of 61 is reached and More goes away.
        QCOMPARE(_rows().size(), 61);
        QVERIFY(!_part("More")->isVisible());
        QCOMPARE(ScreenStage::text_of(_rows().last(), "Place"), QString("61"));
    }

    void a_table_of_exactly_one_page_shows_no_more()
    {
        // The edge case: the page is full, yet 25 of 25 rows are shown. A full page alone must not
        // be taken as a sign that more follow.
        _stage.world->set_standings_rows(25);
        _open();
        QCOMPARE(_rows().size(), 25);
        QVERIFY(!_part("More")->isVisible());
    }

    void an_empty_table_shows_the_empty_line_and_an_unplaced_player()
    {
        // A place of 0 means that the player is not in the table, so the line says so instead of
        // showing "place 0 of 0".
        _stage.world->answer_next("world.standings", json::object{{"rows", json::array()}, {"count", 0}, {"place", 0}, {"points", 0}});
        _open();
        QVERIFY(_rows().isEmpty());
        QVERIFY(_part("Empty")->isVisible());
        QVERIFY(!_part("More")->isVisible());
        QCOMPARE(_yours(), UiKit::text("STANDINGS_UNPLACED"));
    }

    void a_nameless_row_falls_back_to_its_planet_then_to_unknown()
    {
        // The rows cover the choices for a name: none with planet 999, which the game does not
        // know; one with a tag; none with the known planet 6; and one made of markup. Three rows
        // carry no "tag" at all, which must be accepted.
        const json::array rows{
            json::object{{"place", 1}, {"user", 5}, {"name", ""}, {"points", 900}, {"bases", 1}, {"planet", 999}},
            json::object{{"place", 2}, {"user", 6}, {"name", "Vega"}, {"tag", "AB"}, {"points", 800}, {"bases", 2}, {"planet", 5}},
            json::object{{"place", 3}, {"user", 7}, {"name", ""}, {"points", 700}, {"bases", 1}, {"planet", 6}},
            // A name is shown as it came, never read as markup.
            json::object{{"place", 4}, {"user", 8}, {"name", "<b>%1</b>"}, {"points", 1}, {"bases", 1}, {"planet", 7}}};
        _stage.world->answer_next("world.standings", json::object{{"rows", rows}, {"count", 4}, {"place", 2}, {"points", 800}});
        _open();
        QCOMPARE(_rows().size(), 4);
        QCOMPARE(ScreenStage::text_of(_rows().at(0), "Name"), UiKit::text("STANDING_UNKNOWN"));
        auto* nowhere = _rows().at(0)->findChild<PlaceLink*>("Address");
        // The unknown planet also leaves the link without an address, and the link must not be
        // pressable.
        QCOMPARE(nowhere->address(), PlaceLink::NO_ADDRESS);
        QVERIFY(!nowhere->is_open());
        QCOMPARE(ScreenStage::text_of(_rows().at(1), "Name"), QString("[AB] Vega"));
        QCOMPARE(ScreenStage::text_of(_rows().at(2), "Name"), _stage.game->rock(6)->name);
        // The name also holds "%1", which would be replaced if the name itself were used as a
        // pattern for arguments.
        QCOMPARE(ScreenStage::text_of(_rows().at(3), "Name"), QString("<b>%1</b>"));
        QCOMPARE(ScreenStage::node(_rows().at(3), "Name")->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(!_part("More")->isVisible());
    }

    // While online a page that fails says the server could not give it, in the danger colour:
    // "needs a connection" would be wrong, and good news's green misleading.
    void a_failed_page_keeps_the_rows_shown_and_says_why_it_is_missing()
    {
        // The colour is checked before anything has been asked, so the later change to the danger
        // colour is known to come from the failure.
        const QColor good = _part("Yours")->property("color").value<QColor>();
        QCOMPARE(good, UiKit::OK);
        _stage.world->fail_next("world.standings", "internal");
        // _open() serves for failures too, as asking() also ends when the answer is an error.
        _open();
        QCOMPARE(_yours(), UiKit::text("STANDINGS_FAILED"));
        QCOMPARE(_part("Yours")->property("color").value<QColor>(), UiKit::DANGER);
        QVERIFY(_part("Empty")->isVisible());

        // A new opening after the failure must bring the rows and put the line back to green.
        _open();
        QCOMPARE(_rows().size(), 25);
        QCOMPARE(_part("Yours")->property("color").value<QColor>(), UiKit::OK);
        // A refusal ends in the same text as the failure above. The 25 rows stay and More remains
        // enabled, so the player can try again.
        _stage.world->refuse_next("world.standings", "busy");
        _more();
        QCOMPARE(_rows().size(), 25);
        QCOMPARE(_yours(), UiKit::text("STANDINGS_FAILED"));
        QVERIFY(!_part("Empty")->isVisible());
        QVERIFY(_part("More")->isEnabled());

        // Without a link the table waits for one.
        _stage.server->drop();
        // The game has to notice the lost link first; a press made earlier could still count as an
        // online failure.
        QVERIFY(_stage.pump([&] { return !_stage.game->online(); }));
        // _more() is no use here, since it waits for one more request to reach the server.
        QVERIFY(ScreenStage::click(_part("More")));
        QVERIFY(_stage.pump([&] { return !_screen->asking(); }));
        QCOMPARE(_yours(), UiKit::text("STANDINGS_OFFLINE"));
        QCOMPARE(_part("Yours")->property("color").value<QColor>(), UiKit::DANGER);
        QCOMPARE(_rows().size(), 25);
    }

    void a_reopening_drops_the_late_page_of_the_first()
    {
        _screen->open();
        _screen->open(); // before the first page has landed
        // Nothing has been pumped yet, so neither request has reached the server and both are
        // certain to be on their way together.
        QCOMPARE(_asked(), 0);
        // Both answers must be in before the rows are counted. Had both pages been taken, there
        // would be 50 rows or places out of order.
        QVERIFY(_stage.pump([&] { return _asked() == 2 && _stage.game->net()->waiting() == 0; }));
        _stage.settle();
        QCOMPARE(_rows().size(), 25);
        QCOMPARE(ScreenStage::text_of(_rows().first(), "Place"), QString("1"));
        QVERIFY(_part("More")->isEnabled());
    }

    void a_reopening_reads_from_the_top_however_far_the_last_one_scrolled()
    {
        _open();
        _more();
        auto* scroll = _stage.find<TouchScroll>("Scroll");
        // The rows need their layout before the scroll can know how far it may go.
        ScreenStage::polish(_stage.window->contentItem());
        // 1 << 20 is 1048576, far beyond the end of 50 rows. The next check proves that the list
        // did move, or the rest of the test would show nothing.
        scroll->set_scroll_y(1 << 20); // to the end of the list
        QVERIFY(scroll->scroll_y() > 0);
        // A quick server: the new first page lands before a frame has drawn the emptied list.
        _stage.window->hide();
        // With the window hidden no frame is drawn between the emptying of the list and the
        // arrival of the new page.
        _open();
        _stage.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_stage.window));
        ScreenStage::polish(_stage.window->contentItem());
        QCOMPARE(scroll->scroll_y(), 0);
        // The first place shows inside the list's window.
        QQuickItem* first = _rows().first();
        QCOMPARE(ScreenStage::text_of(first, "Place"), QString("1"));
        // A scroll position of 0 does not prove that the row is in sight, so the centre of the
        // first row is also looked for inside the scroll's area, both in scene coordinates.
        const QRectF seen = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
        QVERIFY(seen.contains(first->mapToScene(QPointF(first->width() / 2, first->height() / 2))));
    }

    void a_page_landing_while_hidden_is_dropped_and_more_works_again()
    {
        _screen->open();
        _screen->setVisible(false);
        // The answer still has to end the asking although its rows are dropped. Otherwise More
        // would stay blocked.
        QVERIFY(_stage.pump([&] { return _asked() == 1 && !_screen->asking(); }));
        _screen->setVisible(true);
        QVERIFY(_rows().isEmpty());
        QVERIFY(_part("More")->isEnabled());
        // The line keeps its asking text, since the dropped page changed nothing on show.
        QCOMPARE(_yours(), UiKit::text("STANDINGS_ASKING"));
    }

    void a_double_more_sends_one_request()
    {
        _open();
        QVERIFY(ScreenStage::click(_part("More")));
        QVERIFY(!_part("More")->isEnabled());
        // The second press is a raw mouse click at the button's centre, made while the first
        // request is still under way.
        QTest::mouseClick(_stage.window, Qt::LeftButton, {},
            _part("More")->mapToScene(QPointF(_part("More")->width() / 2, _part("More")->height() / 2)).toPoint());
        QVERIFY(_stage.pump([&] { return !_screen->asking(); }));
        _stage.settle();
        // One request from the opening and one from More; a second page request would make it 3.
        QCOMPARE(_asked(), 2);
        QCOMPARE(_rows().size(), 50);
    }

    void screenshots_in_russian_and_english()
    {
        for (const QString language : {"ru", "en"}) {
            TextTables::set_locale(language);
            _open();
            _more();
            // The key of the title is the Russian word itself, looked up in the current table. The
            // wait gives the layout time to take the new language.
            QTRY_COMPARE(ScreenStage::text_of(_screen, "Title"), UiKit::text("Рейтинг"));
            _stage.find<TouchScroll>("Scroll")->set_scroll_y(0); // the top, with the player's own row
            QVERIFY(_stage.shoot("standings_" + language));
            QCOMPARE(ScreenStage::text_of(_screen, "Title"), UiKit::text("Рейтинг"));
            QCOMPARE(ScreenStage::text_of(_rows().first(), "Bases"), UiKit::text("STANDING_BASES", {"2"}));
        }
        TextTables::set_locale("en");
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it.
QTEST_MAIN(TestGuiStandings)
#include "test_gui_standings.moc"
