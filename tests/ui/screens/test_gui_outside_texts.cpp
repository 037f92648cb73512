// Texts from the server shown on every management screen: planet, base, player and alliance
// names, need ids and refusal arguments holding markup, entities and a name far longer than any
// box. Each screen must show them as they came, as plain text, cut to its room, and never crash
// (a Qt Quick Controls button reads its text as markup, and an <img> there takes Qt down).

#include "screen_stage.h"
#include "screen_view.h"
#include "ui/screens/base_screen.h"
#include "ui/shell/app_root.h"

#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

// Drives the real screens against a fake server whose replies carry one hostile string in names
// and refusal arguments, then inspects the Qt Quick items that result. The helpers recurse through
// the item tree: one gathers visible texts holding the string, the other reports texts that could
// be read as markup. A test row first fills the world, then loads the window, then opens the
// screens in turn and measures what each shows. That order matters, because the screens are built
// with the string already in the game. A second test does the same for absurd stock, rate and cap
// numbers.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;

namespace {
// The planets the player's bases, the alliance's members and the report stand on.
constexpr int NAMED_PLANETS[] = {3, 12, 20, 5, 25, 27};

// The length handed on is counted in UTF-8 bytes, not in QString characters, so a Cyrillic letter
// counts as two. The named byte array keeps the buffer alive while the json string copies it.
json::string wire(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return json::string(bytes.constData(), std::size_t(bytes.size()));
}

// Every visible text under `node` that holds `needle`.
void texts_holding(QQuickItem* node, const QString& needle, QList<QQuickItem*>& found)
{
    // The item passed in is not tested itself, only what hangs below it. Skipping an item skips
    // its whole branch, which matters for opacity: a child of a transparent parent still reports
    // its own opacity as 1.
    for (QQuickItem* child : node->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0.0)
            continue;
        // Eliding changes what is painted, not the text property, so a name cut on screen still
        // matches in full. A label that wraps the name in other words matches too.
        if (child->inherits("QQuickText") && child->property("text").toString().contains(needle))
            found << child;
        texts_holding(child, needle, found);
    }
}

// Visible texts that hold markup and would read it as such.
void markup_read(QQuickItem* node, QStringList& found)
{
    // Unlike the search above, this one does not look at opacity, so a text faded to nothing is
    // still checked for its format.
    for (QQuickItem* child : node->childItems()) {
        if (!child->isVisible())
            continue;
        // An item without a text property yields an empty string here, so it can be asked of every
        // item.
        const QString text = child->property("text").toString();
        // One sign is enough: "&amp;" is caught by its ampersand, "<b>x</b>" by its bracket.
        // Anything but PlainText is reported, including the automatic format, where Qt decides
        // from the content.
        if (child->inherits("QQuickText") && (text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('&')))
            && child->property("textFormat").toInt() != int(Qt::PlainText))
            found << child->objectName() + QStringLiteral(" under ") + child->parentItem()->objectName() + ": " + text.left(60);
        markup_read(child, found);
    }
}
}

class TestGuiOutsideTexts : public QObject {
    Q_OBJECT

    ScreenStage _stage;
    // Belongs to the loaded scene, not to the test; it is set after each load and cleared before
    // the stage stops.
    AppRoot* _root = nullptr;

    // The world with `hostile` in every name and in every offer's refusal, as the client got it.
    bool _name_everything(const QString& hostile)
    {
        json::array renamed;
        for (int planet : NAMED_PLANETS)
            renamed.emplace_back(json::object{{"id", planet}, {"name", wire(hostile)}});
        _stage.belt->push(*_stage.server, _stage.belt->rename(renamed));
        // One push carries all the renames, so planet 3 stands for the rest. The null check lets
        // the wait go on while the game does not hold that planet yet.
        if (!_stage.pump([&] { return _stage.game->rock(3) && _stage.game->rock(3)->name == hostile; }))
            return false;

        // The edits below go into this local list and reach the game only through the push further
        // down.
        json::object list = _stage.world->price_list();
        const json::object needs{{"need", wire(hostile)}, {"level", 3}};
        // The reason stays an ordinary code and the outside text comes in through its arguments.
        // The need asks for level 3 against 1 held, so it is an unmet one.
        for (json::value& row : list["research_offers"].as_array()) {
            row.as_object()["reason"] = "name_too_long";
            row.as_object()["args"] = json::object{{"max", wire(hostile)}};
            row.as_object()["needs"] = json::array{json::object{{"need", wire(hostile)}, {"level", 3}, {"have", 1}}};
        }
        for (json::value& base : list["bases"].as_array()) {
            for (json::value& row : base.as_object()["module_offers"].as_array()) {
                row.as_object()["reason"] = "requirement";
                row.as_object()["args"] = needs;
            }
            for (json::value& row : base.as_object()["ship_offers"].as_array()) {
                row.as_object()["reason"] = "tag_length";
                row.as_object()["args"] = json::object{{"min", wire(hostile)}, {"max", wire(hostile)}};
            }
            for (json::value& row : base.as_object()["repair_offers"].as_array()) {
                row.as_object()["reason"] = "ceiling";
                row.as_object()["args"] = needs;
            }
        }
        json::object view = _stage.world->view();
        view["offers"] = list;
        // The version beside the offers is taken from the list itself, so the two agree in the
        // pushed state.
        view["offers_v"] = list.at("v");
        // Read before the push, so that the wait ends on this state and not on an earlier one.
        const int before = _stage.game->pushes();
        _stage.server->push(QStringLiteral("state.push"), view);
        if (!_stage.pump([&] { return _stage.game->pushes() > before; }))
            return false;

        // Planet 25 is among the renamed ones, so this member's row can meet the hostile text both
        // as a name and as a place.
        const json::object someone{{"user", 2}, {"name", wire(hostile)}, {"rank", "officer"}, {"planet", 25}, {"points", 800}};
        // Set up before any screen is opened, so the reply is ready when the alliance is asked
        // for. Member 1 keeps a plain name, which puts an ordinary row beside the hostile one.
        _stage.world->answer_next("alliance.get",
            json::object{{"alliance", json::object{{"id", 5}, {"name", wire(hostile)}, {"tag", "IR"}, {"rank", "leader"},
                                          {"renames_left", 2},
                                          {"members", json::array{json::object{{"user", 1}, {"name", "Pilot"}, {"rank", "leader"}, {"planet", 3}, {"points", 1200}}, someone}},
                                          {"invited", json::array{json::object{{"user", 9}, {"name", wire(hostile)}}}}}},
                {"invites", json::array()}});
        // Here the tag is hostile as well as the name, so two fields of one row compete for its
        // width.
        _stage.world->answer_next("world.standings",
            json::object{{"rows", json::array{json::object{{"place", 1}, {"user", 2}, {"name", wire(hostile)}, {"tag", wire(hostile)},
                                                  {"points", 800}, {"bases", 2}, {"planet", 25}}}},
                {"count", 1}, {"place", 1}, {"points", 800}});
        return true;
    }

    // What a player sees of the screen in view: `hostile` somewhere, never read as markup, and
    // cut to the box it sits in.
    void _check(const QString& where, QQuickItem* screen, const QString& hostile, bool named_here)
    {
        // Replies still under way would leave the screen half filled. A failure here leaves only
        // this helper, so callers look at currentTestFailed afterwards.
        QVERIFY(_stage.pump([&] { return _stage.game->net()->waiting() == 0; }));
        // A frame has to pass before the widths and positions below are read, since layout settles
        // with it.
        QVERIFY2(screen_view::frame(_stage.window), qPrintable(where));
        QStringList markup;
        markup_read(screen, markup);
        QVERIFY2(markup.isEmpty(), qPrintable(where + ": " + markup.join(QStringLiteral("; "))));
        QList<QQuickItem*> showing;
        texts_holding(screen, hostile, showing);
        // Where the string is not required, any text that does hold it still goes through the
        // measurements below.
        if (named_here)
            QVERIFY2(!showing.isEmpty(), qPrintable(where + QStringLiteral(" shows no outside text")));
        // One pixel of slack on each side allows for rounding: in a window 400 wide a box may end
        // at 401 but not at 402.
        const qreal right_edge = _stage.window->width() + 1.0;
        for (QQuickItem* text : std::as_const(showing)) {
            // Mapped to the scene, because x and width alone are relative to a parent that may
            // itself be shifted.
            const QRectF box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
            // A text that elides or wraps counts as kept to its box; zero is the mode without
            // wrapping.
            const bool cut = text->property("elide").toInt() != int(Qt::ElideNone) || text->property("wrapMode").toInt() != 0;
            // Built from the text upwards and prepended, so a failure reads from the screen down
            // to the text. Items without an object name show their class instead.
            QStringList path;
            for (QQuickItem* up = text; up && up != screen; up = up->parentItem())
                path.prepend(up->objectName().isEmpty() ? QString::fromLatin1(up->metaObject()->className()) : up->objectName());
            QVERIFY2(box.right() <= right_edge && box.left() >= -1.0,
                qPrintable(QStringLiteral("%1: %2 reaches %3").arg(where, path.join(QLatin1Char('/'))).arg(box.right())));
            // Applies to texts that neither elide nor wrap: with a width of 120, content of 121
            // passes and 122 fails.
            QVERIFY2(cut || text->property("contentWidth").toReal() <= text->width() + 1.0,
                qPrintable(QStringLiteral("%1: %2 spills").arg(where, text->objectName())));
        }
        // A long name could also widen the screen itself and so give every box more room; this
        // rules that out.
        QCOMPARE(screen->width(), qreal(_stage.window->width()));
    }

private slots:
    void initTestCase() { ScreenStage::start_suite(); }
    void init()
    {
        TextTables::set_locale(QStringLiteral("en"));
        QVERIFY(_stage.start());
    }
    void cleanup()
    {
        _root = nullptr;
        _stage.stop();
    }

    void every_screen_shows_outside_texts_as_they_came_data()
    {
        // Qt Test runs the test of the same name once for each row, with a fresh stage from init
        // each time.
        QTest::addColumn<QString>("hostile");
        QTest::newRow("bold") << "<b>x</b>";
        QTest::newRow("image") << "<img src=\"a.png\">";
        QTest::newRow("entity") << "&amp;";
        // The phrase has 15 characters, so 20 repeats make 300. It ends in a space, so a trimmed
        // name would no longer match the search.
        QTest::newRow("300 characters") << QString(QStringLiteral("Dust-and-Ember ").repeated(20));
    }
    void every_screen_shows_outside_texts_as_they_came()
    {
        QFETCH(QString, hostile);
        QVERIFY(_name_everything(hostile));
        QVERIFY(_stage.load(QStringLiteral("every_screen.qml")));
        _root = _stage.find<AppRoot>(QStringLiteral("AppRoot"));
        auto* base = _stage.find<BaseScreen>(QStringLiteral("Base"));
        QVERIFY(_root && base);

        _root->show_base();
        // The flag says whether the tab has to show the hostile text or may do without it.
        const std::pair<const char*, bool> tabs[] = {{"TabOverview", true}, {"TabBuildings", true}, {"TabFleet", true},
            {"TabSummary", false}, {"TabTech", true}};
        for (const auto& [tab, named] : tabs) {
            QVERIFY(ScreenStage::click(LayoutNodes::find(base, QString::fromLatin1(tab))));
            _check(QString::fromLatin1(tab), base, hostile, named);
            // A failed check inside the helper does not stop this function by itself; without this
            // the loop would go on clicking after a failure.
            if (QTest::currentTestFailed())
                return;
        }
        _root->show_alliance();
        _check(QStringLiteral("alliance"), _stage.find(QStringLiteral("Alliance")), hostile, true);
        if (QTest::currentTestFailed())
            return;
        _root->show_standings();
        _check(QStringLiteral("standings"), _stage.find(QStringLiteral("Standings")), hostile, true);
        if (QTest::currentTestFailed())
            return;
        // Planet 5 is among the renamed ones, yet the report is not required to show the string.
        _root->show_report(5);
        _check(QStringLiteral("report"), _stage.find(QStringLiteral("Report")), hostile, false);
        if (QTest::currentTestFailed())
            return;
        _root->show_options();
        _check(QStringLiteral("options"), _stage.find(QStringLiteral("Options")), hostile, false);
        if (QTest::currentTestFailed())
            return;
    }

    // Numbers no world holds print short, and the base screen keeps its width for them.
    void hostile_numbers_print_short_on_the_base_screen()
    {
        json::object view = _stage.world->view();
        json::object& home = view["bases"].as_array()[0].as_object();
        // Written plainly, 1e15 takes 16 digits and 1e300 takes 301, so either would trip the
        // limit of eight digits in a row below. The negative values put the sign through the same
        // shortening.
        home["stocks"] = json::array{1e300, -1e300, 1e15};
        home["rates"] = json::array{-1e300, 1e15, 1e300};
        home["caps"] = json::array{1e300, 1e15, -1e15};
        home["solar"] = -7.5;
        home["drills"] = json::array{1e300, -1e300, 1e15};
        const int before = _stage.game->pushes();
        _stage.server->push(QStringLiteral("state.push"), view);
        QVERIFY(_stage.pump([&] { return _stage.game->pushes() > before; }));
        QVERIFY(_stage.load(QStringLiteral("every_screen.qml")));
        auto* base = _stage.find<BaseScreen>(QStringLiteral("Base"));
        QVERIFY(base);
        QVERIFY(screen_view::frame(_stage.window));
        QStringList long_texts;
        // A named std::function lets the lambda call itself; a hidden item ends the walk for
        // everything beneath it.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* node) {
            for (QQuickItem* child : node->childItems()) {
                if (!child->isVisible())
                    continue;
                const QString text = child->property("text").toString();
                // No 300-digit amount, no 1e+300, no "1000000.00G".
                if (child->inherits("QQuickText") && (text.contains(QStringLiteral("e+")) || text.contains(QRegularExpression(QStringLiteral("\\d{8}")))))
                    long_texts << text;
                walk(child);
            }
        };
        walk(base);
        QVERIFY2(long_texts.isEmpty(), qPrintable(long_texts.join(QStringLiteral(" | "))));
        QVERIFY2(screen_view::spills(base).isEmpty(), qPrintable(screen_view::spills(base).join(QStringLiteral("; "))));
        QCOMPARE(base->width(), qreal(_stage.window->width()));
    }
};

QTEST_MAIN(TestGuiOutsideTexts)
#include "test_gui_outside_texts.moc"
