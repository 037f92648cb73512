// The one frame driver: its stages run in their fixed order, work goes with its owner, and work
// added or removed during a frame takes effect cleanly.

#include "ui/shell/frame_driver.h"

#include <QTest>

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
};

QTEST_MAIN(TestFrameDriver)
#include "test_frame_driver.moc"
