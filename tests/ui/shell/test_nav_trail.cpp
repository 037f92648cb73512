/*
 * Drives a NavTrail through screen changes and checks the list of earlier screens it keeps, oldest
 * first. The trail is not asked which screen is shown, so each test tracks that itself and passes
 * it to record() before moving on. One test walks a fixed route, one repeats the shown screen, and
 * the last checks the invariants over a long pseudo-random run.
 */
#include "ui/shell/nav_trail.h"

#include <QTest>

// Screens as the shell numbers them.
enum { BASE = 0, MAP = 1, OPTIONS = 2, REPORT = 3, BATTLE = 4, STANDINGS = 5, ALLIANCE = 6 };

class TestNavTrail : public QObject {
    Q_OBJECT
private slots:
    void worked_trail()
    {
        NavTrail trail;
        int shown = BASE;
        auto go = [&](int to) {
            // Record first: once shown is overwritten, the screen being left is lost.
            trail.record(shown, to);
            shown = to;
        };
        auto back = [&] { shown = trail.back(BASE); };

        go(MAP);
        QCOMPARE(trail.screens(), QList<int>({BASE}));
        go(REPORT);
        QCOMPARE(trail.screens(), QList<int>({BASE, MAP}));
        go(MAP); // the report's map button: a jump back that does not add the report
        QCOMPARE(trail.screens(), QList<int>({BASE}));
        back();
        QCOMPARE(shown, int(BASE));
        QCOMPARE(trail.depth(), 0);
        go(STANDINGS);
        // MAP left the trail at the earlier back(), so this is a plain step forward that adds
        // STANDINGS.
        go(MAP);
        QCOMPARE(trail.screens(), QList<int>({BASE, STANDINGS}));
        back();
        QCOMPARE(shown, int(STANDINGS));
        QCOMPARE(trail.screens(), QList<int>({BASE}));
        back();
        QCOMPARE(shown, int(BASE));
        back(); // an empty trail falls back to the base
        QCOMPARE(shown, int(BASE));
    }

    void switching_to_the_shown_screen_records_nothing()
    {
        NavTrail trail;
        trail.record(BASE, MAP);
        trail.record(MAP, MAP);
        QCOMPARE(trail.screens(), QList<int>({BASE}));
    }

    void never_holds_the_shown_screen_or_a_repeat()
    {
        NavTrail trail;
        int shown = BASE;
        // The fixed seed makes each run take the same steps, so a failure can be repeated.
        quint32 state = 12345;
        for (int i = 0; i < 2000; ++i) {
            state = state * 1664525u + 1013904223u;
            const int to = int((state >> 16) % 7);
            if ((state >> 8) % 5 == 0) {
                shown = trail.back(BASE);
            } else {
                trail.record(shown, to);
                shown = to;
            }
            const QList<int> screens = trail.screens();
            QVERIFY(!screens.contains(shown));
            QCOMPARE(QSet<int>(screens.begin(), screens.end()).size(), screens.size());
            // Seven screens less the shown one leaves at most six distinct entries.
            QVERIFY(trail.depth() <= 6);
        }
    }
};

QTEST_GUILESS_MAIN(TestNavTrail)
#include "test_nav_trail.moc"
