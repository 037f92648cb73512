// The replay screen inside the main scene on the fake server's world: Replay on a raid's battle
// card opens it, the film plays to its end, and three moments of it are captured.
#include "../screens/screen_stage.h"

#include "support/render_log.h"
#include "ui/battle/battle_look.h"
#include "ui/battle/battle_screen.h"
#include "ui/battle/battle_stage.h"
#include "ui/screens/battle_report.h"
#include "ui/screens/summary_pane.h"
#include "ui/shell/app_root.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <QDir>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)

namespace {
// How much of a picture is lit in the side colours: cyan-ish for the player's side, red-ish for
// the other; a picture of a dark sky and nothing else has neither.
struct Sides {
    int ours = 0;
    int theirs = 0;
    int bright = 0;
};

Sides sides_in(const QImage& shot)
{
    Sides out;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > 120 && c.green() > 110 && c.red() < c.green() - 40)
                ++out.ours;
            if (c.red() > 140 && c.green() < c.red() - 50 && c.blue() < c.red() - 50)
                ++out.theirs;
            if (c.lightness() > 200)
                ++out.bright;
        }
    }
    return out;
}
}

class TestGuiBattleScreen : public QObject {
    Q_OBJECT

    ScreenStage _stage;

private slots:
    void initTestCase()
    {
        Theme::instance()->load_fonts();
        ScreenStage::Opening opening;
        opening.belt = [] { return std::make_unique<FakeBelt>(); };
        opening.game_data = QStringLiteral(QUIVERN_TEST_DATA_DIR "/game_data.json");
        opening.ships = QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships");
        QVERIFY(_stage.start(opening));
    }

    void replay_from_the_battle_card_plays_the_raid_to_its_end()
    {
        FrameDriver driver;
        AppRoot* root = _stage.open_main_scene();
        QVERIFY(root);
        QQuickWindow* window = _stage.window;
        auto* screen = qobject_cast<BattleScreen*>(root->screen(AppRoot::BATTLE));
        QVERIFY(screen && !screen->isVisible());
        RenderLog::lines().clear();
        RenderLog::install();

        // The raid on the player's planet: its card from the mail, then a real press on Replay.
        int raided = -1;
        for (const auto& event : _stage.game->events()) {
            if (event->battle && event->kind == GameEvent::RAIDED)
                raided = event->id;
        }
        QVERIFY(raided >= 0);
        QQuickItem* base = root->screen(AppRoot::BASE);
        auto* mail = base->findChild<SummaryPane*>();
        auto* card = base->findChild<BattleReport*>();
        QVERIFY(mail && card);
        emit mail->battle_requested(raided);
        QTRY_VERIFY(card->is_open());
        QQuickItem* replay = LayoutNodes::find(card, QStringLiteral("Replay"));
        QVERIFY(replay);
        QTRY_VERIFY(replay->isVisible() && replay->width() > 0);
        qint64 ms = 0;
        screen->field()->set_clock([&ms] { return ms; });
        const QPointF middle = replay->mapToScene(QPointF(replay->width() / 2.0, replay->height() / 2.0));
        QTest::mouseClick(window, Qt::LeftButton, {}, middle.toPoint());
        QTRY_COMPARE(root->current_screen(), int(AppRoot::BATTLE));
        BattleStage* stage = screen->field();
        QVERIFY(stage->running());
        QVERIFY(driver.has(FrameDriver::BATTLE, screen));
        // A raid on the player stands the raiders near the camera and the player's own line far.
        QCOMPARE(stage->near_side(), 1);
        QVERIFY(stage->drawn(0) > 0 && stage->drawn(1) > 0);
        QCOMPARE(screen->round_text(), UiKit::text(QStringLiteral("BATTLE_ROUND")) + QStringLiteral(" 1 / 3"));
        // The backdrop planet lands from its worker and stands behind the far line.
        QTRY_VERIFY_WITH_TIMEOUT((driver.run(0.016), screen->body_shown()), 20000);
        QVERIFY(screen->pending_builds() == 0);

        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        const BattleBolt* first = nullptr;
        for (const BattleBolt& bolt : stage->shots()) {
            if (bolt.lands && (!first || bolt.until < first->until))
                first = &bolt;
        }
        QVERIFY(first);
        const double in_flight = (first->at + first->until) / 2.0;
        const double bursts = first->until + 0.06;
        const double wreckage = stage->wreckage_from() + 0.35;
        const struct {
            const char* name;
            double t;
        } moments[] = {{"battle_volleys", in_flight}, {"battle_bursts", bursts}, {"battle_wreckage", wreckage}};
        for (const auto& moment : moments) {
            ms = qint64(moment.t * 1000.0);
            driver.run(0.016);
            QCOMPARE(stage->moment(), double(ms) / 1000.0);
            const QImage shot = window->grabWindow();
            QVERIFY(shot.save(folder + QLatin1Char('/') + QLatin1String(moment.name) + QStringLiteral(".png")));
            const Sides seen = sides_in(shot);
            // Both lines show in their colours, and the moment's light is drawn.
            QVERIFY2(seen.ours > 40 && seen.theirs > 40, qPrintable(QStringLiteral("%1: %2 ours, %3 theirs")
                .arg(QLatin1String(moment.name)).arg(seen.ours).arg(seen.theirs)));
            QVERIFY2(seen.bright > 10, moment.name);
        }

        // The film runs to its end and holds the last round.
        ms = qint64((stage->length() + 1.0) * 1000.0);
        driver.run(0.016);
        QVERIFY(!stage->running());
        QCOMPARE(stage->moment(), stage->length());
        QCOMPARE(screen->round_text(), UiKit::text(QStringLiteral("BATTLE_ROUND")) + QStringLiteral(" 3 / 3"));

        // Again plays the same film with the same body; Back leads home and releases the stage.
        const int drawn = stage->drawn(0) + stage->drawn(1);
        const int ticket = screen->ticket();
        screen->again();
        QVERIFY(stage->running());
        QCOMPARE(stage->moment(), 0.0);
        QCOMPARE(stage->drawn(0) + stage->drawn(1), drawn);
        QCOMPARE(screen->ticket(), ticket);
        QVERIFY(screen->body_shown());
        emit screen->closed();
        QCOMPARE(root->current_screen(), int(AppRoot::BASE));
        QVERIFY(stage->hulls().empty());
        QVERIFY(!screen->body_shown());
        QCOMPARE(screen->round_text(), QString());
        RenderLog::uninstall();
        for (const QString& line : RenderLog::lines())
            QVERIFY2(!line.contains(QLatin1String("shader"), Qt::CaseInsensitive) && !line.contains(QLatin1String("battle")), qPrintable(line));
        _stage.close_main_scene();
    }

    void only_the_newest_body_is_dressed_and_a_hidden_screen_dresses_none()
    {
        FrameDriver driver;
        AppRoot* root = _stage.open_main_scene();
        QVERIFY(root);
        auto* screen = qobject_cast<BattleScreen*>(root->screen(AppRoot::BATTLE));
        std::shared_ptr<const Battle> fight;
        int event_id = -1;
        for (const auto& event : _stage.game->events()) {
            if (event->battle) {
                fight = event->battle;
                event_id = event->id;
            }
        }
        QVERIFY(fight);
        root->show_replay(event_id);
        QCOMPARE(root->current_screen(), int(AppRoot::BATTLE));
        const auto first = _stage.game->rock(3);
        const auto second = _stage.game->rock(12);
        QVERIFY(first && second);
        // A second battle shown before the first body lands: only the second is dressed.
        QVERIFY(screen->show_battle(fight, first, nullptr, 0));
        QVERIFY(screen->show_battle(fight, second, nullptr, 0));
        QTRY_VERIFY_WITH_TIMEOUT((driver.run(0.016), screen->body_shown() && screen->pending_builds() == 0), 20000);
        QObject* planet = screen->findChild<QObject*>(QStringLiteral("Planet"));
        QVERIFY(planet->findChild<QObject*>(QStringLiteral("Planet%1").arg(second->id)));
        QVERIFY(!planet->findChild<QObject*>(QStringLiteral("Planet%1").arg(first->id)));
        const QString title = second->name.isEmpty() ? second->address() : second->name;
        QCOMPARE(screen->plate_title(), title);
        QTRY_VERIFY(screen->plate_shown());
        // The plate keeps its gap from every edge of the screen.
        const QPointF at = screen->plate_at();
        QVERIFY(at.x() >= BattleScreen::NAME_GAP && at.y() >= BattleScreen::NAME_GAP);

        // Hidden while a build is pending: the result lands and is dropped; nothing is shown.
        QVERIFY(screen->show_battle(fight, first, nullptr, 0));
        QVERIFY(screen->pending_builds() > 0);
        emit screen->closed();
        QCOMPARE(root->current_screen(), int(AppRoot::BASE));
        QVERIFY(!screen->body_shown());
        QTRY_VERIFY_WITH_TIMEOUT((driver.run(0.016), screen->pending_builds() == 0), 20000);
        QVERIFY(!screen->body_shown());
        QVERIFY(!driver.has(FrameDriver::BATTLE, screen)); // a hidden screen runs no frame work
        QVERIFY(!screen->plate_shown());

        // An event without a battle, or none at all: the shell comes straight back.
        root->show_replay(-5);
        QCOMPARE(root->current_screen(), int(AppRoot::BASE));
        _stage.close_main_scene();
    }

    void cleanupTestCase() { _stage.stop(); }
};

QTEST_MAIN(TestGuiBattleScreen)
#include "test_gui_battle_screen.moc"
