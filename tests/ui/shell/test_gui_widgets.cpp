// The shared widgets with their layouts loaded, driven through real mouse and touch events.

#include "core/data_paths.h"
#include "core/game_data.h"
#include "core/ship_def.h"
#include "core/settings.h"
#include "core/text_tables.h"
#include "singletons/game.h"
#include "ui/looks/ship_view.h"
#include "ui/shell/capacity_bar.h"
#include "ui/shell/mail_mark.h"
#include "ui/shell/news_dot.h"
#include "ui/shell/place_link.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/resource_chip.h"
#include "ui/shell/theme.h"
#include "ui/shell/touch_scroll.h"
#include "ui/shell/touch_slider.h"
#include "ui/shell/ui_kit.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

#include <cmath>
#include <memory>

// Static plugins again have to be named to be linked in. The second module brings the ship view
// that the fixture places inside the scroll.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace json = boost::json;

namespace {
// Serves both as the time in a view and as the reading of the game's clock. With no time between
// the two, a stock stays exactly as it was sent and does not grow by its rate.
const double T0 = 1000000.0;
const QString FIXTURE = QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/shell/fixtures/widgets.qml");

// Milliseconds that pass only when a test says so. Speeds worked out from it are exact, however
// slow the machine is.
qint64 fake_ms = 0;

// A state with one base in which just the first resource has any stock, rate or cap. A test thus
// sets all that the first chip reads by three numbers.
json::object view_of(double stock, double rate, double cap)
{
    return json::object{{"now", T0},
        {"bases", json::array{json::object{{"stocks", json::array{stock, 0.0, 0.0}},
                      {"rates", json::array{rate, 0.0, 0.0}}, {"caps", json::array{cap, 0.0, 0.0}}}}}};
}

// Items of that class and name anywhere below `node`, rows that a repeater made included.
template <typename T>
QList<T*> items_named(QQuickItem* node, const QString& name)
{
    QList<T*> found;
    // Walks the visual children and not the QObject children. A repeater gives its rows a visual
    // parent, and findChildren() does not follow that link. The result keeps the order of the
    // tree, parents before what lies in them.
    for (QQuickItem* child : node->childItems()) {
        if (auto* item = qobject_cast<T*>(child); item && child->objectName() == name)
            found << item;
        // Goes on below a match as well, so an item nested in another of the same name is found
        // too.
        found << items_named<T>(child, name);
    }
    return found;
}

QColor font_color(QObject* label)
{
    return label->property("color").value<QColor>();
}
}

// Each test gets the fixture scene anew, along with an empty user folder, English texts and a
// clock at 0. The touch device and the scroll's clock are set up once for the run.
class TestGuiWidgets : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _user;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    // Belongs to the engine and is valid until cleanup() resets that.
    QQuickWindow* _window = nullptr;
    QPointingDevice* _touch = nullptr;

    // Looks an item up by its object name and by type. It gives null when either does not match,
    // so a wrong type shows up just like a missing item.
    template <typename T = QQuickItem>
    T* _find(const char* name) const
    {
        return _window->findChild<T*>(QString::fromLatin1(name));
    }
    // Events take whole window pixels, so a local position is mapped to the scene and rounded. A
    // fraction such as 100.4 may not survive the trip.
    QPoint _at(QQuickItem* item, QPointF local) const { return item->mapToScene(local).toPoint(); }
    QPoint _centre(QQuickItem* item) const { return _at(item, QPointF(item->width() / 2, item->height() / 2)); }

    // The event sequence is a temporary that sends what it has gathered when it is destroyed, at
    // the end of the statement. Each helper therefore delivers one touch event before it returns.
    void _down(QPoint p, int finger = 0) { QTest::touchEvent(_window, _touch).press(finger, p, _window); }
    void _move(QPoint p, int finger = 0) { QTest::touchEvent(_window, _touch).move(finger, p, _window); }
    void _up(QPoint p, int finger = 0) { QTest::touchEvent(_window, _touch).release(finger, p, _window); }
    // A finger from `from` straight up by `rise` px, in steps of `step` px every `ms` milliseconds
    // of the fake clock, and lifted where it stopped.
    void _drag_up(QPoint from, int rise, int step, qint64 ms)
    {
        _down(from);
        QPoint at = from;
        for (int done = 0; done < rise;) {
            // The last step is cut to what is left: a rise of 17 in steps of 5 moves by 5, 5, 5
            // and 2, and so ends exactly at 17.
            const int now = std::min(step, rise - done);
            done += now;
            at.ry() -= now;
            // The clock moves on before the touch does, so the widget reads the later time for the
            // new place. It does not move before the lift, so the finger leaves at full speed and
            // not after a rest.
            fake_ms += ms;
            _move(at);
        }
        _up(at);
    }

private slots:
    // The suites see the client's own fonts and no others, so that a layout checked here is
    // the one a player gets on any machine; a text with no family of its own is drawn in them.
    void only_the_bundled_fonts_are_seen()
    {
        // The database would also list the fonts installed on the machine. Any of them here would
        // mean that layouts measured in these tests depend on where they run.
        const QStringList families = QFontDatabase::families();
        // Without a family the loop below would check nothing and pass.
        QVERIFY(!families.isEmpty());
        // Generic names ("Sans Serif") stand for whatever they resolve to.
        for (const QString& family : families) {
            // Asks what font is really drawn for the name, since a request for a missing family is
            // quietly met by another.
            const QString drawn = QFontInfo(QFont(family)).family();
            QVERIFY2(drawn.startsWith(QStringLiteral("Liberation")), qPrintable(family + QStringLiteral(" draws in ") + drawn));
        }
    }

    // Runs before init() makes the first window, so the setting for touch events is in the
    // environment by the time any are delivered.
    void initTestCase()
    {
        // Every move is delivered as it comes, not merged into the next frame, so that the
        // fake clock reads the moment of each.
        qputenv("QML_NO_TOUCH_COMPRESSION", "1");
        QGuiApplication::setQuitOnLastWindowClosed(false);
        _touch = QTest::createTouchDevice();
        // Holds for the whole run. The lambda reads a variable of the file, not of a test, so it
        // stays valid between tests; a test that puts in another clock has to bring this one back.
        TouchScroll::set_clock([] { return fake_ms; });
    }
    void init()
    {
        _user = std::make_unique<QTemporaryDir>();
        DataPaths::set_user_dir(_user->path());
        Settings::forget();
        // Set for each test, because several compare English wording. A test that changes the
        // language therefore need not restore it.
        TextTables::set_locale(QStringLiteral("en"));
        fake_ms = 0;
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->addImportPath(QStringLiteral("qrc:/"));
        _engine->load(QUrl::fromLocalFile(FIXTURE));
        // A failed check in init() makes Qt Test skip the test itself, so the tests can use the
        // window without asking again.
        QCOMPARE(_engine->rootObjects().size(), 1);
        _window = qobject_cast<QQuickWindow*>(_engine->rootObjects().first());
        QVERIFY(_window);
        QVERIFY(QTest::qWaitForWindowExposed(_window));
    }
    void cleanup()
    {
        // Destroys the scene before the settings and folder it may use are reset.
        _engine.reset();
        _window = nullptr;
        Settings::forget();
        DataPaths::set_user_dir({});
    }

    // The item beneath counts the taps that reach it. Together with the two spies it tells apart a
    // press that leads somewhere, one that is heard but leads nowhere, and one that passes
    // through.
    void a_place_link_asks_for_its_cell_when_it_leads_and_lets_presses_through_when_not()
    {
        auto* link = _find<PlaceLink>("Link");
        auto* beneath = _find("Beneath");
        QVERIFY(link && beneath);
        QQuickItem* text = link->findChild<QQuickItem*>("Text");
        QQuickItem* line = link->findChild<QQuickItem*>("Line");
        QQuickItem* row = link->findChild<QQuickItem*>("Row");
        QQuickItem* button = link->findChild<QQuickItem*>("Button");
        QSignalSpy asked(link, &PlaceLink::place_requested);
        // Counts the presses the link takes, whether or not they name a cell, while the other spy
        // counts those that ask for a place. The third click below raises this one alone.
        QSignalSpy pressed(link, &PlaceLink::pressed);

        link->show_address("1:4:7");
        link->leads_to(QPoint(4, 7));
        QCOMPARE(text->property("text").toString(), QString("1:4:7"));
        QVERIFY(line->isVisible());
        QCOMPARE(line->property("color").value<QColor>(), UiKit::TEXT_SECONDARY);
        // Layouts settle in a later polish step, so the width is polled. It has to be the row and
        // the button's padding, with no spare area that would take presses meant for what lies
        // beneath.
        QTRY_COMPARE(link->implicitWidth(),
            row->implicitWidth() + button->property("leftPadding").toReal() + button->property("rightPadding").toReal());
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(link));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.takeFirst(), (QVariantList{4, 7}));
        QCOMPARE(beneath->property("taps").toInt(), 0);

        // The cell (0, 0) is a real place. A test for "not zero" in the link would lose it, so it
        // is checked next to one that is no cell.
        link->leads_to(QPoint(0, 0));
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(link));
        QCOMPARE(asked.takeFirst(), (QVariantList{0, 0}));
        link->leads_to(QPoint(-1, 5));
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(link));
        // Each earlier request was taken out of the spy, so 0 means that this last click added
        // none.
        QCOMPARE(asked.count(), 0); // no cell: nothing asked, though the press itself is heard
        QCOMPARE(pressed.count(), 3);

        // Plain text: an address that does not lead, and no address at all, whatever `leads` says.
        link->leads_to(QPoint(4, 7));
        link->show_address("1:4:7", false);
        QCOMPARE(text->property("text").toString(), QString("1:4:7"));
        QVERIFY(!line->isVisible());
        QVERIFY(!link->is_open());
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(link));
        // A link that does not lead has to let the press go: the item beneath gets its first tap,
        // and the link's own count stays at three.
        QCOMPARE(beneath->property("taps").toInt(), 1);
        // Asking it to lead does not help without an address. The text shows the placeholder and
        // the button is disabled, so the second tap falls through as well.
        link->show_address(QString(), true);
        QCOMPARE(text->property("text").toString(), PlaceLink::NO_ADDRESS);
        QVERIFY(!line->isVisible());
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(link));
        QCOMPARE(beneath->property("taps").toInt(), 2);
        QCOMPARE(asked.count(), 0);
        QCOMPARE(pressed.count(), 3);
    }

    // Covers a caller that sets the address while the component is still being built, as happens
    // when an owner fills in its parts early. The link has to keep the address and show it later.
    void a_place_link_addressed_before_it_is_complete_shows_the_address_once_it_is()
    {
        QQmlComponent component(_engine.get(), QUrl(QStringLiteral("qrc:/Quivern/widgets/PlaceLink.qml")));
        // Stops halfway: the object exists, but its completion has not run. It belongs to the
        // caller from here on, hence the delete at the end.
        QObject* made = component.beginCreate(_engine->rootContext());
        auto* link = qobject_cast<PlaceLink*>(made);
        QVERIFY2(link, qPrintable(component.errorString()));
        link->show_address("1:-3:12");
        component.completeCreate();
        QCOMPARE(link->findChild<QQuickItem*>("Text")->property("text").toString(), QString("1:-3:12"));
        QVERIFY(link->is_open());
        delete made;
    }

    // One tag goes through all the cases in turn, so each also checks that the state of the one
    // before is gone. The dark backing of the second, for example, must be off again in the third.
    void a_price_tag_shows_the_amount_in_its_tone()
    {
        auto* tag = _find<PriceTag>("Tag");
        QQuickItem* value = tag->findChild<QQuickItem*>("Value");
        QQuickItem* icon = tag->findChild<QQuickItem*>("Icon");
        struct Case {
            int res;
            double amount;
            bool is_short;
            PriceTag::Tone tone;
            QString text;
            QColor colour;
            bool backed; // on a dark pill of its own
        };
        // A short price on a bright plate keeps the danger colour and reads on its dark pill.
        const Case cases[] = {
            {1, 12500.0, true, PriceTag::RESOURCE, "12.5K", UiKit::DANGER, false},
            {1, 12500.0, true, PriceTag::INK, "12.5K", UiKit::DANGER, true},
            {0, 900.0, false, PriceTag::RESOURCE, "900", UiKit::RES_COLORS[0], false},
            {2, 9999.9, false, PriceTag::INK, QStringLiteral("9\u00A0999"), UiKit::BG_DEEP, false},
            {2, 10.0, false, PriceTag::RESOURCE, "10", UiKit::RES_COLORS[2], false},
        };
        QQuickItem* backing = tag->findChild<QQuickItem*>("Backing");
        QVERIFY(backing);
        for (const Case& c : cases) {
            tag->set_tone(c.tone);
            // Amounts are cut and not rounded: 9999.9 shows as 9 999, with a no-break space, so a
            // player is not shown more than there is. From the thousands in the other case, 12500
            // becomes 12.5K.
            tag->show_amount(c.res, c.amount, c.is_short);
            QVERIFY(tag->isVisible());
            QCOMPARE(value->property("text").toString(), c.text);
            // Being short outranks the tone: both tones give the danger colour then. Otherwise the
            // resource tone takes the colour of its resource and the ink tone the dark one.
            QCOMPARE(font_color(value), c.colour);
            QCOMPARE(backing->isVisible(), c.backed);
            QCOMPARE(icon->property("source").toUrl(), UiKit::res_icon(c.res));
        }
        // Nothing to pay hides the tag and leaves what it showed.
        for (double nothing : {0.0, -5.0, std::nan("")}) {
            // Shown anew in each pass, so that the hiding is a real change. The text "1" left from
            // this call proves that the next one wrote nothing.
            tag->show_amount(0, 1.0, false);
            // NaN is among the values. It is neither above 0 nor at or below it, so a check
            // written as "amount <= 0" would let it through and show it.
            tag->show_amount(1, nothing, true);
            QVERIFY(!tag->isVisible());
            QCOMPARE(value->property("text").toString(), QString("1"));
        }
    }

    // Paints into a plain image without a window, so single pixels can be compared exactly.
    void a_capacity_bar_paints_the_cells_of_its_load()
    {
        // Cells of a 240 px bar are 22.2 px wide with 2 px between them: the sample points are
        // each cell's middle, and a point in the first gap.
        auto paint = [](int taken, int cap, int width = 240) {
            QImage image(width, 20, QImage::Format_RGB32);
            // A colour the bar does not use. Wherever it remains, nothing was painted.
            image.fill(Qt::magenta);
            QPainter painter(&image);
            CapacityBar::paint(&painter, QRectF(0, 0, width, 20), taken, cap);
            return image;
        };
        auto cell_colours = [](const QImage& image) {
            QList<QColor> colours;
            // Ten cells of 22.2 px and nine gaps of 2 px fill the 240 px, so a cell begins every
            // 24.2 px and its middle lies 11.1 px further on.
            for (int i = 0; i < 10; ++i)
                colours << image.pixelColor(int(i * 24.2 + 11.1), 10);
            return colours;
        };
        struct Case {
            int taken;
            int cap;
            int lit;
            bool full;
        };
        // A started cell counts as lit: 1 of 1000 is 0.01 of a cell and lights one. 999 of 1000
        // lights all ten, yet is not full. A load above the cap looks like a full one.
        for (const Case c : {Case{3, 10, 3, false}, Case{1, 1000, 1, false}, Case{999, 1000, 10, false},
                 Case{10, 10, 10, true}, Case{12, 10, 10, true}, Case{0, 10, 0, false}}) {
            const QImage image = paint(c.taken, c.cap);
            const QList<QColor> colours = cell_colours(image);
            for (int i = 0; i < 10; ++i) {
                // Dark from the first unlit cell on. The last cell turns green at a full load,
                // which is how 999 of 1000 and 10 of 10 differ although both light ten.
                const QColor want = i >= c.lit ? UiKit::BG_DEEP : (c.full && i == 9 ? UiKit::OK : UiKit::DATA);
                QVERIFY2(colours[i] == want, qPrintable(QString("%1 of %2, cell %3: %4").arg(c.taken).arg(c.cap).arg(i).arg(colours[i].name())));
            }
            QCOMPARE(image.pixelColor(23, 10), QColor(Qt::magenta)); // the gap stays unpainted
            if (c.lit < 10)
                QCOMPARE(image.pixelColor(int(9 * 24.2 + 11), 0), UiKit::LINE); // an empty cell's outline
        }
        // 7 of 25 in 25 cells is 7 ÷ 25 × 25 = 7.000000000000001 in floating point: still 7 cells.
        const QImage wide = paint(7, 25, 600);
        // At 600 px the bar has 25 cells. Rounding 7.000000000000001 straight up would give 8, so
        // the seventh cell has to be lit and the eighth dark.
        QCOMPARE(CapacityBar::cells_for(600), 25);
        QCOMPARE(wide.pixelColor(int(6 * 24 + 11), 10), UiKit::DATA);
        QCOMPARE(wide.pixelColor(int(7 * 24 + 11), 10), UiKit::BG_DEEP);
        // A cap of 0 leaves no share to work out, so the bar paints nothing instead of dividing by
        // it.
        const QImage none = paint(5, 0);
        QCOMPARE(none.pixelColor(120, 10), QColor(Qt::magenta));
        // Too narrow for two cells, the bar still keeps one. Half a load fills it whole, since a
        // started cell is lit.
        const QImage narrow = paint(1, 2, 10);
        QCOMPARE(narrow.pixelColor(2, 10), UiKit::DATA);
        QCOMPARE(narrow.pixelColor(7, 10), UiKit::DATA); // one cell, the whole width
        QCOMPARE(CapacityBar::cells_for(240), 10);

        CapacityBar bar;
        // The load is held within its bounds: 5 of 3 becomes 3 of 3, and negative numbers become 0
        // of 0.
        bar.show_load(5, 3);
        QCOMPARE(std::pair(bar.taken(), bar.cap()), std::pair(3, 3));
        bar.show_load(-2, -1);
        QCOMPARE(std::pair(bar.taken(), bar.cap()), std::pair(0, 0));
        QSignalSpy changed(&bar, &CapacityBar::load_changed);
        // The comparison is made after the numbers are brought into bounds: (0, -7) becomes (0,
        // 0), which the bar already holds.
        bar.show_load(0, -7);
        QCOMPARE(changed.count(), 0); // the same held load asks for no redraw
    }

    // Pushes whole states through a real game and reads what the chip shows. A stock near its cap
    // counts as wasted only as long as something is produced.
    void a_resource_chip_warns_while_production_is_wasted()
    {
        // Declared before the chip, and so destroyed after it. The chip draws its numbers from
        // this game and must not outlive it.
        Game game;
        game.clock().set_unix_seconds([] { return T0; });
        // The chip of the fixture was made before this game: a fresh one finds it.
        QQmlComponent component(_engine.get(), QUrl(QStringLiteral("qrc:/Quivern/widgets/ResourceChip.qml")));
        std::unique_ptr<QObject> made(component.create(_engine->rootContext()));
        auto* chip = qobject_cast<ResourceChip*>(made.get());
        QVERIFY2(chip, qPrintable(component.errorString()));
        // The chip has to be in a window to count as visible, and it recomputes only while it is.
        chip->setParentItem(_window->contentItem());
        QQuickItem* value = chip->findChild<QQuickItem*>("Value");
        QQuickItem* cap = chip->findChild<QQuickItem*>("Cap");
        QQuickItem* bar = chip->findChild<QQuickItem*>("Bar");
        QQuickItem* title = chip->findChild<QQuickItem*>("Title");
        QCOMPARE(title->property("text").toString(), QString("Metal"));

        // At 2 a second the missing 0.0005 is made up in 0.00025 s, so the store counts as full.
        // The number is still cut to 999, not rounded to 1000.
        game.take_push(std::make_shared<json::object>(view_of(999.9995, 2.0, 1000.0)));
        QCOMPARE(value->property("text").toString(), QString("999"));
        QCOMPARE(cap->property("text").toString(), UiKit::text("впустую"));
        QVERIFY(chip->wasted());
        QCOMPARE(font_color(value), Theme::instance()->color_of("NumberWarn", "font_color"));
        QCOMPARE(font_color(cap), Theme::instance()->color_of("NumberSmallWarn", "font_color"));
        // The fill is a grouped palette value, which a plain property() call does not resolve;
        // QQmlProperty follows the dotted name.
        QCOMPARE(QQmlProperty::read(bar, "palette.dark").value<QColor>(), Theme::instance()->color_of("BarWarn", "fill"));
        // The bar runs in percent: 999.9995 ÷ 1000 × 100 = 99.99995.
        QCOMPARE(bar->property("value").toDouble(), 99.99995);

        // The same stock without production. Nothing is lost, so the cap's text and the normal
        // colours have to come back.
        game.take_push(std::make_shared<json::object>(view_of(999.9995, 0.0, 1000.0)));
        QCOMPARE(cap->property("text").toString(), UiKit::text("CHIP_CAP", {UiKit::amount(1000.0)}));
        QCOMPARE(cap->property("text").toString(), QStringLiteral("store 1\u00A0000"));
        QCOMPARE(font_color(value), Theme::instance()->color_of("Number", "font_color"));
        QCOMPARE(QQmlProperty::read(bar, "palette.dark").value<QColor>(), Theme::instance()->color_of("Bar", "fill"));

        // The share of a cap of 0 is shown as 0 and not worked out, since 50 ÷ 0 is no position on
        // a bar.
        game.take_push(std::make_shared<json::object>(view_of(50.0, 1.0, 0.0)));
        QCOMPARE(bar->property("value").toDouble(), 0.0);
        QVERIFY(chip->wasted()); // a cap of 0 is already reached

        // Hidden, the chip does not recompute; shown again, it catches up.
        chip->setVisible(false);
        game.take_push(std::make_shared<json::object>(view_of(300.0, 1.0, 600.0)));
        // The push of 300 has arrived in the game, but the hidden chip still shows the 50 from
        // before.
        QCOMPARE(value->property("text").toString(), QString("50"));
        chip->setVisible(true);
        QCOMPARE(value->property("text").toString(), QString("300"));
        // 300 of 600 is 50 percent. It is there on the next line after the chip is shown, without
        // waiting for another state.
        QCOMPARE(bar->property("value").toDouble(), 50.0);

        // Texts follow the language.
        TextTables::set_locale("ru");
        QCOMPARE(title->property("text").toString(), QString("Металл"));
        QCOMPARE(cap->property("text").toString(), QStringLiteral("склад 600"));
        chip->set_resource_index(2);
        QCOMPARE(title->property("text").toString(), QString("Изотоп"));
        // The chip takes the indices 0 to 2. A 3 is refused with a warning and the last good one
        // stays, so the title cannot ask for a resource that does not exist.
        QTest::ignoreMessage(QtWarningMsg, "shell: a stock chip was given the resource 3; it keeps 2");
        chip->set_resource_index(3);
        QCOMPARE(chip->resource_index(), 2);
    }

    // The pulse keeps the window drawing, so it has to stop whenever the dot cannot be seen.
    void a_news_dot_pulses_only_while_on_screen()
    {
        auto* dot = _find<NewsDot>("Dot");
        QQuickItem* holder = _find("DotHolder");
        QVERIFY(dot->pulsing());
        QTRY_VERIFY(dot->opacity() < 0.9);
        // The opacity comes out of an animation in floating point, so its lowest value is given a
        // millionth of slack.
        QVERIFY(dot->opacity() >= NewsDot::DIM - 1e-6);
        holder->setVisible(false);
        // The dot itself was not hidden, but its parent was: what counts is whether it can be seen
        // at all. The opacity returns to 1, so the dot is not left dim.
        QVERIFY(!dot->pulsing());
        QCOMPARE(dot->opacity(), 1.0);
        holder->setVisible(true);
        QVERIFY(dot->pulsing());
        // The dot lies on top of buttons it marks, so it accepts no mouse button and leaves the
        // press to them.
        QCOMPARE(dot->acceptedMouseButtons(), Qt::NoButton);
    }

    // The glyph depends on two things, the shape and whether the mark is on. Setting the state
    // from code is silent, while a press flips it and tells the new state.
    void a_mail_mark_shows_the_glyph_of_its_state_and_a_blank_lets_presses_through()
    {
        auto* mark = _find<MailMark>("Mark");
        auto* beneath = _find("Beneath");
        QQuickItem* button = mark->findChild<QQuickItem*>("Button");
        // The icon is a grouped property of the button, so it is read by its dotted name.
        auto icon = [button] { return QQmlProperty::read(button, "icon.source").toUrl(); };
        auto tint = [button] { return QQmlProperty::read(button, "icon.color").value<QColor>(); };
        QSignalSpy toggled(mark, &MailMark::toggled);

        mark->carry(true);
        QCOMPARE(icon(), UiKit::icon(UiKit::ICON_PICK_ON));
        QCOMPARE(tint(), UiKit::DATA);
        QCOMPARE(toggled.count(), 0); // carried, not toggled
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(mark));
        QCOMPARE(toggled.count(), 1);
        // The mark was carried on, so the first press turns it off. The signal brings the state
        // after the press, not the one before.
        QCOMPARE(toggled.takeFirst().first().toBool(), false);
        QCOMPARE(icon(), UiKit::icon(UiKit::ICON_PICK));
        QCOMPARE(tint(), UiKit::TEXT_MUTED);

        // The new shape takes over the state, which is off by now, so the empty glyph of this
        // shape shows and the next press turns it on.
        mark->set_shape(MailMark::KEEP);
        QCOMPARE(icon(), UiKit::icon(UiKit::ICON_KEEP));
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(mark));
        QCOMPARE(toggled.takeFirst().first().toBool(), true);
        QCOMPARE(icon(), UiKit::icon(UiKit::ICON_KEEP_ON));
        QCOMPARE(tint(), UiKit::ACTION);

        // A blank mark keeps its place in a row but holds no state: it is off, without a glyph,
        // and its press goes to the item beneath.
        mark->stand_blank();
        QVERIFY(!mark->is_on());
        QVERIFY(icon().isEmpty());
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(mark));
        QCOMPARE(toggled.count(), 0);
        QCOMPARE(beneath->property("taps").toInt(), 1);
        // Carrying a state ends the blank. The mark takes presses again, so the count of taps
        // beneath stays at 1.
        mark->carry(false);
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(mark));
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(beneath->property("taps").toInt(), 1);
    }

    // While the finger is down the value follows it, and the settled signal comes once at the end.
    // Whoever acts on the signal is thus not called for each step of a drag.
    void a_touch_slider_jumps_to_the_finger_and_settles_on_release()
    {
        auto* slider = _find<TouchSlider>("LoneSlider");
        QSignalSpy settled(slider, &TouchSlider::settled);
        const double y = slider->height() / 2;
        _down(_at(slider, QPointF(100.4, y)));
        // The slider jumps to where the finger lands, without having to be caught by its grabber:
        // 100 ÷ 400 of the range is 25.
        QCOMPARE(slider->value(), 25.0); // a quarter of 400 px, under the step of 1
        // 321 of 400 px is 80.25, which the step brings to 80. The finger is 60 px above the
        // middle by now and still moves the slider it went down on.
        _move(_at(slider, QPointF(321, y - 60)));
        QCOMPARE(slider->value(), 80.0);
        _move(_at(slider, QPointF(520, y)));
        QCOMPARE(slider->value(), 100.0); // past the end: held at the end
        QCOMPARE(settled.count(), 0);
        _up(_at(slider, QPointF(520, y)));
        QCOMPARE(settled.count(), 1);

        // The mouse is the slider's own: a drag of the grabber moves it and settles at its end.
        QQuickItem* inner = slider->findChild<QQuickItem*>("Slider");
        auto* handle = qvariant_cast<QQuickItem*>(inner->property("handle"));
        // The value is 100 here, so the grabber is at the right end and the drag has to go left.
        const QPoint grip = _centre(handle);
        QTest::mousePress(_window, Qt::LeftButton, {}, grip);
        QTest::mouseMove(_window, grip - QPoint(150, 0));
        // The first move takes the mouse past the distance at which a drag begins, and this one
        // carries it on. The exact value depends on that threshold, so the test only asks that it
        // fell.
        QTest::mouseMove(_window, grip - QPoint(200, 0));
        QTest::mouseRelease(_window, Qt::LeftButton, {}, grip - QPoint(200, 0));
        QCOMPARE(settled.count(), 2);
        QVERIFY(slider->value() < 100.0);

        // Cells: the band lies between the grabber's halves and shows the whole value of the top.
        auto* cells = slider->findChild<CapacityBar*>("Cells");
        QVERIFY(!cells->isVisible());
        slider->set_cells(true);
        slider->set_value(37.6);
        QVERIFY(cells->isVisible());
        // The band shows whole units: 37.6 lights as 37 of 100.
        QCOMPARE(std::pair(cells->taken(), cells->cap()), std::pair(37, 100));
        // The middle of the grabber travels from half its width to half its width before the end.
        // The band covers that same stretch, so its lit edge and the grabber agree.
        QCOMPARE(cells->x(), handle->width() / 2);
        QCOMPARE(cells->width(), slider->width() - handle->width());
        QCOMPARE(cells->height(), std::min(TouchSlider::BAND, slider->height()));
    }

    // The limit lies between the two drags used: 15 px still belong to the control, 17 px go to
    // the scroll.
    void a_touch_scroll_leaves_short_drags_to_the_controls_and_takes_longer_ones()
    {
        auto* scroll = _find<TouchScroll>("Scroll");
        auto* first = _find("First");
        QSignalSpy clicked(first, SIGNAL(clicked()));
        const QPoint on_first = _centre(first);

        _drag_up(on_first, 15, 5, 16);
        QCOMPARE(scroll->scroll_y(), 0);
        QCOMPARE(clicked.count(), 1); // inside the dead zone the press is the button's

        _drag_up(on_first, 17, 17, 16);
        // Once the scroll takes the drag, the whole 17 px count and not just the part past the
        // limit, so the list is right under the finger.
        QCOMPARE(scroll->scroll_y(), 17);
        QCOMPARE(clicked.count(), 1); // the release of a drag presses nothing
        QVERIFY(!first->property("pressed").toBool()); // the button heard its press cancelled
        QVERIFY(!scroll->dragging());

        // A control that knows only the mouse hears the finger as Qt's mouse: the same rules hold.
        QQuickItem* tappable = _find("Tappable");
        scroll->set_scroll_y(0);
        // The same gestures on an item that has no touch handling of its own. The scroll has to
        // withhold the tap in this case as well.
        _drag_up(_centre(tappable), 15, 5, 16);
        QCOMPARE(tappable->property("taps").toInt(), 1);
        QCOMPARE(scroll->scroll_y(), 0);
        _drag_up(_centre(tappable), 40, 10, 16);
        QCOMPARE(tappable->property("taps").toInt(), 1);
        QCOMPARE(scroll->scroll_y(), 40);
        QVERIFY(!tappable->property("pressed").toBool());
        // Back to a known place, so that the wheel's step and the mouse click below can be checked
        // against 17.
        scroll->set_scroll_y(17);

        // The wheel scrolls; the mouse is no finger: it presses the button and scrolls nothing.
        const QPointF over = _centre(scroll);
        // An angle of -120 is one notch of a common wheel, turned towards the user. It is sent
        // straight to the window, which passes it to the item under that point.
        QWheelEvent down_a_notch(over, _window->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(_window, &down_a_notch);
        QCOMPARE(scroll->scroll_y(), 17 + TouchScroll::WHEEL_STEP);
        scroll->set_scroll_y(17);
        QTest::mouseClick(_window, Qt::LeftButton, {}, _centre(first));
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(scroll->scroll_y(), 17);
    }

    // The speed at release decides whether the list moves on. The coasting is stepped by hand with
    // coast(), so each distance can be worked out beforehand.
    void a_touch_scroll_coasts_only_after_a_fast_release()
    {
        auto* scroll = _find<TouchScroll>("Scroll");
        const QPoint start = _at(scroll, QPointF(200, 350));

        // 2 px every 100 ms: 20 px per second, under the still speed.
        _drag_up(start, 20, 2, 100);
        // The list has moved with the finger, 20 px, although the release is too slow to coast.
        QCOMPARE(scroll->scroll_y(), 20);
        QCOMPARE(scroll->speed(), 20.0);
        QVERIFY(!scroll->coasting());

        // 10 px every 10 ms: 1000 px per second down the list.
        _drag_up(start, 60, 10, 10);
        QCOMPARE(scroll->scroll_y(), 80);
        QCOMPARE(scroll->speed(), 1000.0);
        QVERIFY(scroll->coasting());
        scroll->coast(0.1);
        // The step moves at the speed it began with and slows afterwards: 80 + 1000 × 0.1 = 180,
        // then the speed falls to 500. The next step adds 50 and gives 230.
        QCOMPARE(scroll->scroll_y(), 180);
        QCOMPARE(scroll->speed(), 500.0); // a share of FRICTION × t of the speed is lost
        scroll->coast(0.1);
        QCOMPARE(scroll->scroll_y(), 230);
        // The speed halves at each step of 0.1 s, so the loop comes to an end once it is at or
        // under the still speed.
        while (scroll->coasting())
            scroll->coast(0.1);
        QVERIFY(std::abs(scroll->speed()) <= TouchScroll::STILL);
        const int rest = scroll->scroll_y();
        scroll->coast(0.1);
        QCOMPARE(scroll->scroll_y(), rest); // idle again

        // A fast drag down the screen coasts back up the list.
        scroll->set_scroll_y(1000);
        // Begins 200 px above the usual point and moves down by 60 px in steps of 10, which
        // _drag_up() cannot do.
        _down(start - QPoint(0, 200));
        for (int step = 1; step <= 6; ++step) {
            fake_ms += 10;
            _move(start - QPoint(0, 200 - 10 * step));
        }
        _up(start - QPoint(0, 140));
        QCOMPARE(scroll->speed(), -1000.0);
        QVERIFY(scroll->coasting());
        scroll->coast(0.1);
        // The finger pulled the list back by 60 px, and one step of 0.1 s at -1000 px per second
        // takes another 100: 840.
        QCOMPARE(scroll->scroll_y(), 1000 - 60 - 100);
        scroll->stop_motion();

        // A finger that rests before lifting leaves the list still.
        _down(start);
        fake_ms += 10;
        _move(start - QPoint(0, 40));
        // The move alone would be fast, 40 px in 10 ms. The pause of 300 ms before the lift has to
        // cancel it, so the time of the release counts and not just that of the last move.
        fake_ms += 300;
        _up(start - QPoint(0, 40));
        QVERIFY(!scroll->coasting());

        // A new finger stops the coasting at once.
        _drag_up(start, 60, 10, 10);
        QVERIFY(scroll->coasting());
        const int coasted_from = scroll->scroll_y();
        // A touch on a moving list catches it. The lift that follows has no motion of its own, so
        // the coasting must not come back.
        _down(start);
        QVERIFY(!scroll->coasting());
        _up(start);
        scroll->coast(0.1);
        QCOMPARE(scroll->scroll_y(), coasted_from);
    }

    void a_touch_scroll_judges_the_release_speed_without_a_time_step()
    {
        // Moves that all come at one moment tell no speed: no division by a zero step.
        auto* scroll = _find<TouchScroll>("Scroll");
        // With 0 ms between the moves the clock stands still for the whole drag. The distance
        // still counts, so the list follows by 60 px, but the speed has to stay finite and start
        // no coasting.
        _drag_up(_at(scroll, QPointF(200, 350)), 60, 10, 0);
        QCOMPARE(scroll->scroll_y(), 60);
        QVERIFY(std::isfinite(scroll->speed()));
        QVERIFY(!scroll->coasting());
    }

    // Here nobody calls coast(): the window's frames have to drive it until the list rests.
    void a_touch_scroll_coasts_on_the_windows_frames()
    {
        auto* scroll = _find<TouchScroll>("Scroll");
        _drag_up(_at(scroll, QPointF(200, 350)), 60, 10, 10);
        QVERIFY(scroll->coasting());
        // From here each frame reads the clock 16 ms later.
        TouchScroll::set_clock([] { return fake_ms += 16; });
        QTRY_VERIFY(!scroll->coasting());
        // The stepping clock would add 16 ms at each reading in later tests as well, so the still
        // one comes back as soon as the list rests.
        TouchScroll::set_clock([] { return fake_ms; });
        // The speed of 1000 falls by a share of 5 a second, as its halving in 0.1 s shows above,
        // which makes about 200 px in all, less the tail cut off at the still speed. More than 100
        // is asked for, to leave room.
        QVERIFY(scroll->scroll_y() > 60 + 100);
    }

    // Some items inside the scroll need the whole gesture for themselves. They keep it while they
    // can use it, and give it up when they cannot.
    void a_keeper_under_the_finger_keeps_it_from_the_scroll()
    {
        auto* scroll = _find<TouchScroll>("Scroll");
        auto* inner = _find<TouchSlider>("InnerSlider");
        auto* portrait = _find<ShipView>("Portrait");
        QSignalSpy settled(inner, &TouchSlider::settled);

        // An upward drag of 40 px is well past the scroll's limit, so without the slider's claim
        // the list would have moved.
        _drag_up(_at(inner, QPointF(300, 44)), 40, 10, 10);
        QCOMPARE(scroll->scroll_y(), 0);
        QCOMPARE(settled.count(), 1); // the slider had the whole gesture
        QVERIFY(inner->value() > 5.0);

        const auto ship = [](const char* id) {
            return GameData::load_ship(QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships/%1.json").arg(QLatin1String(id)));
        };
        // The answer tells whether there is a model to turn. It is checked here because the drag
        // that follows means something only if there is.
        QVERIFY(portrait->show_class(ship("scout")));
        _drag_up(_centre(portrait), 40, 10, 10);
        QCOMPARE(scroll->scroll_y(), 0);

        // A portrait without a model (the hauler shows its box) turns nothing: the list scrolls over it.
        QVERIFY(!portrait->show_class(ship("hauler")));
        _drag_up(_centre(portrait), 40, 10, 10);
        QCOMPARE(scroll->scroll_y(), 40);
        // The drag ended fast enough to coast, which would shift the list before the next check.
        scroll->stop_motion();

        // A slider that cannot be edited keeps nothing either.
        inner->setEnabled(false);
        // Slower this time, 10 px every 100 ms. The drag adds its 40 px to the 40 from before,
        // which makes 80.
        _drag_up(_at(inner, QPointF(300, 44)), 40, 10, 100);
        QCOMPARE(scroll->scroll_y(), 80);
    }

    // Fills the gallery with a sample of each state, saves a picture for each language, and checks
    // a few pixels and texts of what the window really drew.
    void the_gallery_shows_every_widget_whole_in_russian_and_english()
    {
        // Lives outside the loop, so that the chips of both engines find it and are gone before it
        // is.
        Game game;
        game.clock().set_unix_seconds([] { return T0; });
        json::object view{{"now", T0},
            {"bases", json::array{json::object{{"stocks", json::array{999.9995, 41250.0, 120.0}},
                          {"rates", json::array{3.0, 1.0, 0.5}}, {"caps", json::array{1000.0, 80000.0, 5000.0}}}}}};
        game.take_push(std::make_shared<json::object>(std::move(view)));
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
            // Set before the gallery is loaded, so its texts are made in this language from the
            // start.
            TextTables::set_locale(language);
            // A new engine for each language: its window closes at the end of the pass, and
            // nothing set in one picture carries over into the next.
            QQmlApplicationEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/"));
            engine.load(QUrl(QStringLiteral("qrc:/Quivern/widgets/gallery.qml")));
            QCOMPARE(engine.rootObjects().size(), 1);
            auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
            QVERIFY(QTest::qWaitForWindowExposed(window));
            auto find = [window](const char* name) { return window->findChild<QQuickItem*>(QString::fromLatin1(name)); };
            qobject_cast<PriceTag*>(find("TagMetal"))->show_amount(0, 900.0, false);
            qobject_cast<PriceTag*>(find("TagShort"))->show_amount(1, 12500.0, true);
            qobject_cast<PriceTag*>(find("TagIsotope"))->show_amount(2, 1234567.0, false);
            qobject_cast<PriceTag*>(find("TagInk"))->show_amount(1, 12500.0, true);
            auto* open = qobject_cast<PlaceLink*>(find("LinkOpen"));
            open->show_address("1:4:7");
            open->leads_to(QPoint(4, 7));
            qobject_cast<PlaceLink*>(find("LinkPlain"))->show_address("1:12:-3", false);
            qobject_cast<PlaceLink*>(find("LinkNone"))->show_address(QString());
            qobject_cast<MailMark*>(find("PickOff"))->carry(false);
            qobject_cast<MailMark*>(find("PickOn"))->carry(true);
            qobject_cast<MailMark*>(find("KeepOff"))->carry(false);
            qobject_cast<MailMark*>(find("KeepOn"))->carry(true);
            qobject_cast<MailMark*>(find("Blank"))->stand_blank();
            // A button without text dressed with an icon alone shows just the icon.
            QQuickItem* tab = find("MailTab");
            UiKit::mark_alone(tab, UiKit::icon(UiKit::ICON_TAB_NEWS));
            // The property's enumeration belongs to a class that is not public, so its value is
            // looked up by name through the meta-object.
            const QMetaProperty display = tab->metaObject()->property(tab->metaObject()->indexOfProperty("display"));
            QCOMPARE(display.read(tab).toInt(), display.enumerator().keyToValue("IconOnly"));
            qobject_cast<CapacityBar*>(find("BarThree"))->show_load(3, 10);
            qobject_cast<CapacityBar*>(find("BarFull"))->show_load(12, 10);
            qobject_cast<CapacityBar*>(find("BarOne"))->show_load(1, 1000);
            qobject_cast<CapacityBar*>(find("BarNone"))->show_load(4, 0);
            // The rows come from repeaters, so they are gathered by the walk over visual children.
            // The exact count guards the loops below, which would pass over missing rows in
            // silence.
            QCOMPARE(items_named<PriceTag>(window->contentItem(), "RowTag").size(), 24);
            int row = 0;
            for (auto* tag : items_named<PriceTag>(window->contentItem(), "RowTag")) {
                ++row;
                // Goes round the three resources and marks every fourth price as short: row 4
                // shows 1000 of resource 1 in the danger colour.
                tag->show_amount(row % 3, 250.0 * row, row % 4 == 0);
            }
            row = 0;
            for (auto* link : items_named<PlaceLink>(window->contentItem(), "RowLink")) {
                ++row;
                // Gives addresses of growing length, with a negative last part: row 2 reads
                // 1:6:-2.
                link->show_address(QStringLiteral("1:%1:%2").arg(row * 3).arg(-row));
            }
            row = 0;
            for (auto* mark : items_named<MailMark>(window->contentItem(), "RowMark"))
                mark->carry(++row % 3 == 0);
            auto* scroll = window->findChild<TouchScroll*>("Scroll");
            scroll->set_scroll_y(40);

            // Let the news dot's pulse reach full opacity before the picture is taken.
            auto* dot = window->findChild<NewsDot*>("Dot");
            QVERIFY(dot->pulsing());
            // The pulse changes the opacity all the time, so the picture is taken near its peak.
            // The two pictures then differ by language and not by the moment.
            QTRY_VERIFY(dot->opacity() > 0.97);
            const QImage shot = window->grabWindow();
            QVERIFY(shot.save(folder + QStringLiteral("/widgets_%1.png").arg(language)));

            // The cells as the window drew them: 3 of 10 lit, then all lit with the last green.
            auto pixel = [&shot](QQuickItem* item, double x, double y) {
                // Takes a point in the item's own coordinates, so the checks need not know where
                // the gallery places it.
                return shot.pixelColor(item->mapToScene(QPointF(x, y)).toPoint());
            };
            QQuickItem* three = find("BarThree");
            QCOMPARE(pixel(three, 11, 9), UiKit::DATA);
            QCOMPARE(pixel(three, 2 * 24.2 + 11, 9), UiKit::DATA);
            // Index 3 is the fourth cell, the first one unlit at 3 of 10.
            QCOMPARE(pixel(three, 3 * 24.2 + 11, 9), UiKit::BG_DEEP);
            QQuickItem* full = find("BarFull");
            QCOMPARE(pixel(full, 8 * 24.2 + 11, 9), UiKit::DATA);
            QCOMPARE(pixel(full, 9 * 24.2 + 11, 9), UiKit::OK);
            QQuickItem* none = find("BarNone");
            QCOMPARE(pixel(none, 120, 9), window->color()); // a cap of 0 draws nothing
            // The stock chip's texts came through the tables of this language.
            QQuickItem* chip = find("ChipMetal");
            // The first stock is 999.9995 of 1000 with production running, so the chip shows its
            // warning text here. The comparison goes through the tables and so holds in both
            // languages.
            QCOMPARE(chip->findChild<QQuickItem*>("Cap")->property("text").toString(), UiKit::text("впустую"));
            QCOMPARE(chip->findChild<QQuickItem*>("Title")->property("text").toString(),
                language == "ru" ? QString("Металл") : QString("Metal"));
        }
    }
};

// This test class also lives in a source file, so its generated code is included here as well,
// after the class it describes.
QTEST_MAIN(TestGuiWidgets)
#include "test_gui_widgets.moc"
