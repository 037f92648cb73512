// The send panel's forecast throttle as a state machine: which events send an ask.
#include "ui/map/forecast_throttle.h"

#include <QtTest>

class TestForecastThrottle : public QObject {
    Q_OBJECT

private slots:
    void events_and_asks_data()
    {
        // Events: c changed, s settled, t timer ran out, l landed, r refused. After each event,
        // the asks sent so far and the flags due/cooling/waiting as "dcw" (upper case = set).
        QTest::addColumn<QString>("events");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("a change asks and cools") << "c" << QStringList {"1 dCW"};
        QTest::newRow("changes while waiting are held") << "ccc" << QStringList {"1 dCW", "1 DCW", "1 DCW"};
        QTest::newRow("cooled but still waiting") << "cct" << QStringList {"1 dCW", "1 DCW", "1 DcW"};
        QTest::newRow("the held change goes once both are over")
            << "cctl" << QStringList {"1 dCW", "1 DCW", "1 DcW", "2 dCW"};
        QTest::newRow("landed first, then the timer")
            << "cclt" << QStringList {"1 dCW", "1 DCW", "1 DCw", "2 dCW"};
        QTest::newRow("nothing changed: the timer asks nothing") << "clt" << QStringList {"1 dCW", "1 dCw", "1 dcw"};
        QTest::newRow("a settled fleet asks at once, even waiting")
            << "cs" << QStringList {"1 dCW", "2 dCW"};
        QTest::newRow("a settle clears what was due") << "ccs" << QStringList {"1 dCW", "1 DCW", "2 dCW"};
        QTest::newRow("a refusal ends the wait, the next change asks")
            << "crtc" << QStringList {"1 dCW", "1 dCw", "1 dcw", "2 dCW"};
        QTest::newRow("a refusal lets a held change go after cooling")
            << "ccrt" << QStringList {"1 dCW", "1 DCW", "1 DCw", "2 dCW"};
    }

    void events_and_asks()
    {
        QFETCH(QString, events);
        QFETCH(QStringList, after);
        int asks = 0;
        int timers = 0;
        ForecastThrottle throttle([&asks] { ++asks; return true; }, [&timers] { ++timers; });
        QStringList seen;
        for (QChar event : events) {
            switch (event.toLatin1()) {
            case 'c': throttle.changed(); break;
            case 's': throttle.settled(); break;
            case 't': throttle.timer_ran_out(); break;
            case 'l': throttle.landed(); break;
            case 'r': throttle.refused(); break;
            }
            seen.append(QStringLiteral("%1 %2%3%4").arg(asks).arg(throttle.due() ? 'D' : 'd')
                            .arg(throttle.cooling() ? 'C' : 'c').arg(throttle.waiting() ? 'W' : 'w'));
        }
        QCOMPARE(seen, after);
    }

    void an_ask_that_could_not_go_out_waits_for_nothing()
    {
        // A closed panel, or one whose target is gone: the request is not sent and nothing waits.
        ForecastThrottle throttle([] { return false; }, [] {});
        throttle.changed();
        QVERIFY(!throttle.waiting());
        throttle.timer_ran_out();
        throttle.settled();
        QVERIFY(!throttle.waiting());
    }
};

QTEST_MAIN(TestForecastThrottle)
#include "test_forecast_throttle.moc"
