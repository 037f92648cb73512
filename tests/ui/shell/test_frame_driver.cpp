// The one frame driver: its stages run in their fixed order, work goes with its owner, and work
// added or removed during a frame takes effect cleanly.

#include "ui/shell/frame_driver.h"

#include <QTest>

#include <cmath>

#include <memory>

class TestFrameDriver : public QObject {
    Q_OBJECT

private slots:
    void stages_run_in_order_whatever_order_they_were_added_in()
    {
        FrameDriver driver;
        QCOMPARE(FrameDriver::instance(), &driver);
        QObject link, map, hud;
        QStringList order;
        QList<double> deltas;
        driver.add(FrameDriver::HUD, &hud, [&](double) { order << "hud"; });
        driver.add(FrameDriver::MAP, &map, [&](double d) {
            order << "map";
            deltas << d;
        });
        driver.add(FrameDriver::LINK, &link, [&](double) { order << "link"; });
        // A second add for the same owner and stage replaces the first.
        driver.add(FrameDriver::LINK, &link, [&](double) { order << "poll"; });
        driver.run(0.016);
        QCOMPARE(order, (QStringList {"poll", "map", "hud"}));
        QCOMPARE(deltas, (QList<double> {0.016}));
        QCOMPARE(driver.frames(), 1);
    }

    void work_ends_with_its_owner_and_changes_during_a_frame_are_safe()
    {
        FrameDriver driver;
        auto screen = std::make_unique<QObject>();
        QObject other;
        int screen_steps = 0;
        int other_steps = 0;
        int late_steps = 0;
        driver.add(FrameDriver::MAP, screen.get(), [&](double) { ++screen_steps; });
        driver.add(FrameDriver::HUD, &other, [&](double) {
            ++other_steps;
            // Removing itself and adding new work inside a frame.
            driver.remove(FrameDriver::HUD, &other);
            driver.add(FrameDriver::BATTLE, &other, [&](double) { ++late_steps; });
        });
        driver.run(0.01);
        QCOMPARE(screen_steps, 1);
        QCOMPARE(other_steps, 1);
        QCOMPARE(late_steps, 0); // added during the frame: from the next one on
        screen.reset();
        driver.run(0.01);
        QCOMPARE(screen_steps, 1); // its owner is gone
        QCOMPARE(other_steps, 1);
        QCOMPARE(late_steps, 1);
        QVERIFY(!driver.has(FrameDriver::HUD, &other));
        QVERIFY(driver.has(FrameDriver::BATTLE, &other));
    }

    void the_idle_pace_runs_only_while_the_window_draws_nothing_data()
    {
        QTest::addColumn<double>("fps");
        QTest::newRow("10 fps") << 10.0;
        QTest::newRow("60 fps") << 60.0;
        QTest::newRow("5 fps") << 5.0;
    }
    void the_idle_pace_runs_only_while_the_window_draws_nothing()
    {
        QFETCH(double, fps);
        FrameDriver driver;
        double now = 0.0;
        driver.set_clock([&now] { return now; });
        QObject map;
        int steps = 0;
        double stepped = 0.0;
        driver.add(FrameDriver::MAP, &map, [&](double delta) {
            ++steps;
            stepped += delta;
        });
        // Before the window draws at all, every beat runs the stages.
        const double beat = FrameDriver::IDLE_MS / 1000.0;
        for (int i = 0; i < 5; ++i, now += beat)
            driver.idle_beat();
        QCOMPARE(steps, 5);
        // The window draws a second of frames, with the beats going on between them.
        steps = 0;
        const double gap = 1.0 / fps;
        const double drawing_from = now;
        int frames = 0;
        double next_frame = now;
        for (; now < drawing_from + 1.0; now += beat / 4.0) {
            if (now >= next_frame) {
                driver.window_frame();
                ++frames;
                next_frame += gap;
            } else if (std::fmod(now - drawing_from, beat) < beat / 8.0) {
                driver.idle_beat();
            }
        }
        QCOMPARE(steps, frames);
        // The window stops drawing: the beats take over within the longest frame, and step
        // the time that passed.
        steps = 0;
        stepped = 0.0;
        const double stopped = now;
        for (; now < stopped + 1.0; now += beat)
            driver.idle_beat();
        QVERIFY(steps > int(0.7 / beat));
        QVERIFY2(stepped > 0.7 && stepped <= 1.0 + gap + 1e-9, qPrintable(QString::number(stepped)));
    }
};

QTEST_MAIN(TestFrameDriver)
#include "test_frame_driver.moc"
