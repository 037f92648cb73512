// The research pane with its layouts, on the real game and the fake server's world: the branch
// tabs fitted to the room, the ladder folded to the levels that speak, the whole-branch switch
// and its scroll a frame later, the level rows' states and tints, the order of the next level and
// the state its answer brings, the science line, and the pane in each language and size.

#include "core/game_data.h"
#include "core/research_def.h"
#include "core/text_tables.h"
#include "ui/screens/tech_pane.h"
#include "ui/screens/tech_row.h"
#include "ui/shell/theme.h"
#include "ui/shell/touch_scroll.h"
#include "ui/shell/ui_kit.h"
#include "ui/screens/screen_view.h"
#include "ui/screens/screen_world.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QTest>
#include <limits>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;
using namespace screen_view;

namespace {
const QString FIXTURE = QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/screens/fixtures/tech_pane.qml");
// The room the base screen gives its panes in a window 1280 wide.
constexpr qreal ROOM = 1280 - 32 - 360 - 16;

json::object job(const char* what, double started, double finishes, int level)
{
    return json::object{{"what", what}, {"started_at", started}, {"finishes_at", finishes}, {"target_level", level}};
}

// The empire's level in a branch, and an idle science queue so that it can be ordered.
std::function<void(FakeWorld&)> at_level(const char* branch, int level)
{
    return [branch, level](FakeWorld& world) {
        world.edit_account([branch, level](json::object& state) {
            state["research"].as_object()[branch] = level;
            state["research_queue"] = json::array();
        });
    };
}

QVector<int> shown_levels(const QVector<TechRow*>& rows)
{
    QVector<int> shown;
    for (TechRow* row : rows) {
        if (row->isVisible())
            shown << row->level();
    }
    return shown;
}
}

class TestGuiTechPane : public QObject {
    Q_OBJECT

    ScreenWorld _w;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow* _window = nullptr;
    QPointer<TechPane> _pane;

    // The game on a new world; `shape` may change the definitions before the pane is made.
    bool _start(const std::function<void(FakeWorld&)>& before = {}, const std::function<void(const GameData&)>& shape = {})
    {
        if (!_w.open(before))
            return false;
        if (shape)
            shape(_w.game->data());
        _engine = std::make_unique<QQmlApplicationEngine>();
        _window = load_window(*_engine, FIXTURE);
        if (!_window)
            return false;
        _pane = _window->findChild<TechPane*>(QStringLiteral("Tech"));
        if (!_pane)
            return false;
        _pane->fit_tabs(ROOM);
        return frame(_window);
    }
    QQuickItem* _node(const char* path) const { return node(_pane, QString::fromLatin1(path)); }
    QString _text(const char* path) const { return text_at(_pane, QString::fromLatin1(path)); }
    TouchScroll* _scroll() const { return qobject_cast<TouchScroll*>(_node("Scroll")); }
    void _choose(const char* branch)
    {
        press(_pane->tab(QString::fromLatin1(branch)));
        QCOMPARE(_pane->branch(), QString::fromLatin1(branch));
        QVERIFY(frame(_window));
    }
    // The row lies whole inside the ladder's scrolling view.
    bool _in_view(QQuickItem* row) const
    {
        const qreal top = row->mapToItem(_scroll(), QPointF(0, 0)).y();
        return top >= -0.5 && top + row->height() <= _scroll()->height() + 0.5;
    }

private slots:
    void initTestCase()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        // The ladder's rows must settle without giving up a layout pass half done.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Polish loop detected")));
        TextTables::set_locale(QStringLiteral("ru"));
    }
    void cleanup()
    {
        _engine.reset();
        _window = nullptr;
        _w.close();
    }

    void the_ladder_folds_to_the_levels_that_speak_and_the_switch_shows_the_whole_branch()
    {
        // Ten levels with unlocks at 3, 5 and 10, reached up to 4.
        QVERIFY(_start(at_level("industry", 4), [](const GameData& data) {
            data.branch("industry")->unlocks = {{3, "RESEARCH_INDUSTRY_UNLOCK_3", "RESEARCH_INDUSTRY_UNLOCK_3_DESC", false},
                {5, "RESEARCH_INDUSTRY_UNLOCK_6", "RESEARCH_INDUSTRY_UNLOCK_6_DESC", false},
                {10, "RESEARCH_INDUSTRY_UNLOCK_10", "RESEARCH_INDUSTRY_UNLOCK_10_DESC", false}};
        }));
        QCOMPARE(_pane->branch(), QString("industry"));
        const QVector<TechRow*> rows = _pane->rows();
        QCOMPARE(rows.size(), 10);
        QCOMPARE(shown_levels(rows), (QVector<int>{3, 5, 10}));
        QVERIFY(_node("Whole")->isVisible());
        QCOMPARE(_text("Whole"), QString("Вся ветка"));
        QCOMPARE(_scroll()->scroll_y(), 0);

        QSignalSpy shown(_pane.data(), &TechPane::next_level_shown);
        press(_node("Whole"));
        QCOMPARE(shown_levels(rows), (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(_text("Whole"), QString("Свернуть"));
        // A frame later the next level, 5, is scrolled just into view.
        QVERIFY(shown.wait(2000));
        QCOMPARE(shown.takeFirst().first().toInt(), 5);
        QVERIFY(frame(_window));
        QVERIFY(_scroll()->scroll_y() > 0);
        QVERIFY(_in_view(rows[4]));
        const qreal bottom = rows[4]->mapToItem(_scroll(), QPointF(0, rows[4]->height())).y();
        QVERIFY2(qAbs(bottom - _scroll()->height()) <= 1.0, "scrolled no further than needed");

        // Folded again, and unfolded and folded before a frame has passed: nothing scrolls.
        press(_node("Whole"));
        QCOMPARE(shown_levels(rows), (QVector<int>{3, 5, 10}));
        QCOMPARE(_text("Whole"), QString("Вся ветка"));
        _scroll()->set_scroll_y(0);
        press(_node("Whole"));
        press(_node("Whole"));
        QVERIFY(frame(_window));
        QVERIFY(frame(_window));
        QCOMPARE(shown.count(), 0);
        QCOMPARE(_scroll()->scroll_y(), 0);
    }

    void the_level_rows_show_taken_next_and_locked_levels()
    {
        // Warfare at 3: its pending unlock at 8 lies above the next level.
        QVERIFY(_start(at_level("warfare", 3)));
        _choose("warfare");
        const QVector<TechRow*> rows = _pane->rows();
        QCOMPARE(shown_levels(rows), (QVector<int>{2, 4, 5, 8}));
        const QColor ink = Theme::instance()->color("text");
        struct Case {
            int level;
            TechRow::State state;
            bool muted;
            double plate;
            bool orders;
        };
        const Case cases[] = {
            {2, TechRow::TAKEN, false, TechRow::TAKEN_OPACITY, false},
            {4, TechRow::NEXT, false, 1.0, true},
            {5, TechRow::LOCKED, true, 1.0, false},
            {8, TechRow::LOCKED, true, 1.0, false},
        };
        for (const Case& c : cases) {
            TechRow* row = rows[c.level - 1];
            QCOMPARE(row->state(), c.state);
            QCOMPARE(text_at(row, "Level"), QString::number(c.level));
            QCOMPARE(row->title_muted(), c.muted);
            const QColor title = node(row, "Title")->property("color").value<QColor>();
            const QColor muted = QColor::fromRgbF(ink.redF() * UiKit::TEXT_MUTED.redF(),
                ink.greenF() * UiKit::TEXT_MUTED.greenF(), ink.blueF() * UiKit::TEXT_MUTED.blueF());
            QCOMPARE(title.rgb(), (c.muted ? muted : ink).rgb());
            // The plate alone is dimmed on a level reached; the row and its texts are not.
            QCOMPARE(node(row, "Plate")->opacity(), c.plate);
            QCOMPARE(row->opacity(), 1.0);
            QCOMPARE(node(row, "Take")->isVisible(), c.orders);
            QCOMPARE(node(row, "Time")->isVisible(), c.orders);
            QCOMPARE(node(row, "Price0")->isVisible(), c.orders);
        }
        // An unlock shows its title and description; a plain level the branch's own text.
        QCOMPARE(text_at(rows[4], "Title"), UiKit::text("RESEARCH_WARFARE_UNLOCK_5"));
        QCOMPARE(text_at(rows[4], "Note"), UiKit::text("RESEARCH_WARFARE_UNLOCK_5_DESC"));
        QVERIFY(node(rows[4], "Note")->isVisible());
        QCOMPARE(text_at(rows[3], "Title"), UiKit::text("RESEARCH_WARFARE_LEVEL"));
        QVERIFY(!node(rows[3], "Note")->isVisible());
        QCOMPARE(text_at(rows[3], "Take"), QString("Изучить"));
        QCOMPARE(text_at(rows[3], "Time"), QString("время 4:00"));
        // The branch's effects now and next make its note.
        QCOMPARE(_text("BranchNote"), UiKit::text("EFFECT_COMBAT", {"30%", "40%"}));
        QCOMPARE(_text("BranchTitle"), QString("Военное дело"));

        // At 9 the pending unlock at 8 lies below the next level, and is muted still.
        _w.world->edit_account([](json::object& state) { state["research"].as_object()["warfare"] = 9; });
        _w.world->set_price_version(_w.world->price_version() + 1);
        QVERIFY(_w.push());
        QCOMPARE(rows[7]->state(), TechRow::TAKEN);
        QVERIFY(rows[7]->title_muted());
        QCOMPARE(rows[9]->state(), TechRow::NEXT);
        QVERIFY(!rows[9]->title_muted());
    }

    void the_last_level_reached_leaves_no_button_and_a_speaking_branch_no_switch()
    {
        QVERIFY(_start(at_level("industry", 10)));
        // Industry unlocks at 3, 6 and 10; at 10 the next level is 10 itself.
        QCOMPARE(shown_levels(_pane->rows()), (QVector<int>{3, 6, 10}));
        for (TechRow* row : _pane->rows()) {
            QCOMPARE(row->state(), TechRow::TAKEN);
            QVERIFY(!node(row, "Take")->isVisible());
        }
        QVERIFY(_node("Whole")->isVisible());
        _w.close();
        _engine.reset();

        // A branch whose every level unlocks something, and one of no levels: nothing to fold.
        QVERIFY(_start({}, [](const GameData& data) {
            auto recon = data.branch("recon");
            recon->max_level = 4;
            recon->unlocks.clear();
            for (int level = 1; level <= 4; ++level)
                recon->unlocks.append({level, "RESEARCH_RECON_UNLOCK_1", "RESEARCH_RECON_UNLOCK_1_DESC", false});
            data.branch("warfare")->max_level = 0;
        }));
        _choose("recon");
        QCOMPARE(shown_levels(_pane->rows()), (QVector<int>{1, 2, 3, 4}));
        QVERIFY(!_node("Whole")->isVisible());
        _choose("warfare");
        QVERIFY(_pane->rows().isEmpty());
        QVERIFY(!_node("Whole")->isVisible());
    }

    void a_level_at_the_largest_int_reads_as_the_last_level_reached()
    {
        // The server's level clamps to the largest int; one more must not wrap round, or the
        // ladder would fold its last level away as if none were next.
        QVERIFY(_start(at_level("industry", std::numeric_limits<int>::max()), [](const GameData& data) {
            data.branch("industry")->unlocks = {{3, "RESEARCH_INDUSTRY_UNLOCK_3", "RESEARCH_INDUSTRY_UNLOCK_3_DESC", false}};
        }));
        QCOMPARE(shown_levels(_pane->rows()), (QVector<int>{3, 10}));
        for (TechRow* row : _pane->rows())
            QCOMPARE(row->state(), TechRow::TAKEN);
    }

    void the_tabs_take_four_columns_only_when_four_of_the_widest_fit()
    {
        QVERIFY(_start());
        QCOMPARE(_pane->tab("industry")->property("text").toString(), QString("Промышленность · 2"));
        QCOMPARE(_pane->tab("industry")->property("font").value<QFont>(), Theme::instance()->font("QuietOn"));
        for (const char* id : {"industry", "logistics", "recon", "warfare"})
            QVERIFY(_pane->tab(id)->height() >= UiKit::TAP_MIN);
        // Each tab needs 200; the grid's gap is 8.
        QCOMPARE(_node("Tabs")->property("columnSpacing").toReal(), 8.0);
        for (const char* id : {"industry", "logistics", "recon", "warfare"})
            QQmlProperty::write(_pane->tab(id), QStringLiteral("implicitWidth"), 200.0);
        _pane->fit_tabs(824);
        QCOMPARE(_pane->tab_columns(), TechPane::TABS_WIDE);
        QCOMPARE(_node("Tabs")->property("columns").toInt(), 4);
        _pane->fit_tabs(823);
        QCOMPARE(_pane->tab_columns(), TechPane::TABS_NARROW);
        QCOMPARE(_node("Tabs")->property("columns").toInt(), 2);
        // No room given yet (or none at all): the grid stays as it is.
        _pane->fit_tabs(0);
        QCOMPARE(_pane->tab_columns(), TechPane::TABS_NARROW);
    }

    void a_research_sends_the_order_and_the_pane_shows_the_running_science()
    {
        QVERIFY(_start(at_level("industry", 4)));
        QCOMPARE(_text("ScienceTitle"), QString("Наука не идёт"));
        QCOMPARE(_text("ScienceTime"), UiKit::NONE);
        QCOMPARE(_node("ScienceBar")->property("value").toReal(), 0.0);
        TechRow* next = _pane->rows()[4];
        QCOMPARE(next->state(), TechRow::NEXT);
        press(node(next, "Take"));
        QVERIFY(_w.until([this] { return _w.last("build.research") != nullptr; }));
        QCOMPARE(QString::fromStdString(std::string(_w.last("build.research")->params.at("id").as_string())), QString("industry"));
        QVERIFY(_w.settle());
        // The answer queues level 5 for five minutes; the new price list says the science is busy.
        QCOMPARE(_text("ScienceTitle"), QString("Промышленность → ур. 5"));
        QCOMPARE(_text("ScienceTime"), QString("5:00"));
        QVERIFY(!node(next, "Take")->isEnabled());
        QCOMPARE(text_at(next, "Take"), QString("Наука занята"));
        // The host's own line of the same name was never touched.
        QCOMPARE(_window->findChild<QQuickItem*>("ScienceTitle")->property("text").toString(), QString("host"));

        _w.tick(150.0);
        QCOMPARE(_node("ScienceBar")->property("value").toReal(), 50.0);
        QCOMPARE(_text("ScienceTime"), QString("2:30"));
    }

    void a_refused_research_changes_nothing_and_an_unknown_branch_shows_as_a_question_mark()
    {
        QVERIFY(_start(at_level("logistics", 1)));
        _choose("logistics");
        QSignalSpy refused(_w.game.get(), &Game::refused);
        _w.world->refuse_next(QStringLiteral("build.research"), QStringLiteral("queue_busy"));
        TechRow* next = _pane->rows()[1];
        press(node(next, "Take"));
        QVERIFY(_w.until([&refused] { return refused.count() == 1; }));
        QCOMPARE(refused.first().mid(0, 2), (QVariantList{"research", "queue_busy"}));
        _w.tick();
        QVERIFY(node(next, "Take")->isEnabled());
        QCOMPARE(text_at(next, "Take"), QString("Изучить"));
        QCOMPARE(_text("ScienceTitle"), QString("Наука не идёт"));

        _w.world->edit_account([](json::object& state) {
            state["research_queue"] = json::array{job("ghost", FakeWorld::START, FakeWorld::START + 60.0, 3),
                job("industry", FakeWorld::START, FakeWorld::START + 90.0, 3)};
        });
        QVERIFY(_w.push());
        // The first entry of the queue, whatever the others.
        QCOMPARE(_text("ScienceTitle"), QString("? → ур. 3"));
        QCOMPARE(_text("ScienceTime"), QString("1:00"));
    }

    void a_hidden_pane_does_nothing_and_catches_up_when_shown()
    {
        QVERIFY(_start(at_level("industry", 4)));
        QSignalSpy refreshed(_pane.data(), &TechPane::refreshed);
        _pane->setVisible(false);
        _w.world->edit_account([](json::object& state) {
            state["research_queue"] = json::array{job("recon", FakeWorld::START, FakeWorld::START + 60.0, 2)};
        });
        QVERIFY(_w.push());
        _w.tick();
        QCOMPARE(refreshed.count(), 0);
        QCOMPARE(_text("ScienceTitle"), QString("Наука не идёт"));
        _pane->setVisible(true);
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(_text("ScienceTitle"), QString("Разведка → ур. 2"));
    }

    void a_language_switch_rebuilds_the_ladder_and_keeps_the_branch_and_the_switch()
    {
        QVERIFY(_start(at_level("logistics", 1)));
        _choose("logistics");
        press(_node("Whole"));
        QVERIFY(_pane->whole());
        const QPointer<TechRow> before = _pane->rows().first();
        QSignalSpy shown(_pane.data(), &TechPane::next_level_shown);
        // The language changes before the frame the scroll waits for: it finds the new rows.
        TextTables::set_locale(QStringLiteral("en"));
        QCOMPARE(_pane->branch(), QString("logistics"));
        QVERIFY(_pane->whole());
        QCOMPARE(_text("Whole"), QString("Fold"));
        QCOMPARE(_text("BranchTitle"), QString("Logistics"));
        QCOMPARE(_pane->tab("logistics")->property("text").toString(), QString("Logistics · 1"));
        QCOMPARE(text_at(_pane->rows()[1], "Take"), QString("Research"));
        QCOMPARE(text_at(_pane->rows()[2], "Title"), QString("Every level enlarges holds and saves fuel."));
        QCOMPARE(_pane->rows().size(), 10);
        QCOMPARE(shown_levels(_pane->rows()).size(), 10);
        QVERIFY(shown.wait(2000));
        QCOMPARE(shown.first().first().toInt(), 2);
        QTRY_VERIFY(before.isNull()); // the old rows are gone
    }

    void without_offers_or_definitions_the_pane_shows_what_it_can()
    {
        // Before any research offer: level 1 is next, with nothing to price or press.
        QVERIFY(_start());
        json::object list = _w.world->price_list();
        list["research_offers"] = json::array();
        QVERIFY(_w.push_offers(list));
        _choose("recon");
        TechRow* first = _pane->rows().first();
        QCOMPARE(first->state(), TechRow::NEXT);
        QVERIFY(!node(first, "Take")->isVisible());
        QVERIFY(!node(first, "Time")->isVisible());
        QVERIFY(!node(first, "Price0")->isVisible());
        QCOMPARE(_text("BranchNote"), UiKit::text("RESEARCH_RECON_LEVEL"));
        _w.close();
        _engine.reset();

        // No branches at all: no tabs, no ladder, no switch; the science line still runs.
        QVERIFY(_start({}, [](const GameData& data) { const_cast<GameData&>(data).research.clear(); }));
        QVERIFY(_pane->branch().isEmpty());
        QVERIFY(_pane->tab("industry") == nullptr);
        QVERIFY(_pane->rows().isEmpty());
        QVERIFY(!_node("Whole")->isVisible());
        QCOMPARE(_text("ScienceTitle"), QString("? → ур. 1"));
    }

    void a_pane_gone_before_its_frame_is_never_touched()
    {
        QVERIFY(_start(at_level("industry", 4)));
        press(_node("Whole"));
        delete _pane.data();
        QVERIFY(frame(_window));
        QVERIFY(frame(_window));
        QVERIFY(_pane.isNull());
    }

    void the_pane_fits_its_room_in_every_language_and_size()
    {
        QVERIFY(_start(at_level("industry", 4)));
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        _w.world->edit_account([](json::object& state) {
            state["research_queue"] = json::array{job("industry", FakeWorld::START - 100.0, FakeWorld::START + 200.0, 5)};
        });
        _w.world->set_price_version(_w.world->price_version() + 1);
        QVERIFY(_w.push());
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            _window->resize(size);
            _pane->fit_tabs(std::max(0, size.width() - 32 - 360 - 16));
            for (const QString& language : {QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("en")}) {
                TextTables::set_locale(language);
                _w.tick();
                QVERIFY(frame(_window));
                QVERIFY(frame(_window));
                QCOMPARE(_pane->tab_columns(), TechPane::TABS_WIDE);
                QTRY_VERIFY2(spills(_pane).isEmpty(), qPrintable(language + ": " + spills(_pane).join(" | ")));
                if (language == QLatin1String("uk"))
                    continue;
                const QString name = QStringLiteral("/research_%1_%2x%3.png").arg(language).arg(size.width()).arg(size.height());
                QVERIFY(_window->grabWindow().save(folder + name));
            }
        }
    }
};

QTEST_MAIN(TestGuiTechPane)
#include "test_gui_tech_pane.moc"
