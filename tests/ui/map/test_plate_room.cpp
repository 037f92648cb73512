// The room of one frame's plates: what a plate that gives way may take, on and off the screen.

#include "ui/map/plate_room.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestPlateRoom : public QObject {
    Q_OBJECT
private slots:
    void a_plate_is_refused_only_where_it_covers_one_taken_before_data()
    {
        QTest::addColumn<QRectF>("asked");
        QTest::addColumn<bool>("free");
        // Taken: (100, 100) to (160, 122), straddling the first cell's edges.
        QTest::newRow("the same place") << QRectF(100, 100, 60, 22) << false;
        QTest::newRow("overlapping a corner") << QRectF(150, 115, 60, 22) << false;
        QTest::newRow("inside it") << QRectF(120, 105, 10, 5) << false;
        QTest::newRow("over it whole, from three cells away") << QRectF(10, 10, 300, 200) << false;
        QTest::newRow("edge to edge on the right") << QRectF(160, 100, 60, 22) << true;
        QTest::newRow("edge to edge below") << QRectF(100, 122, 60, 22) << true;
        QTest::newRow("in a far cell") << QRectF(900, 600, 60, 22) << true;
        QTest::newRow("off the screen") << QRectF(-300, 100, 60, 22) << true;
        QTest::newRow("empty") << QRectF(120, 105, 0, 0) << true;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("not a number") << QRectF(nan, nan, 60, 22) << true;
    }

    void a_plate_is_refused_only_where_it_covers_one_taken_before()
    {
        QFETCH(QRectF, asked);
        QFETCH(bool, free);
        PlateRoom room;
        room.clear({1280, 720});
        room.take({100, 100, 60, 22});
        QCOMPARE(room.free(asked), free);
    }

    void nothing_is_kept_off_the_screen_or_from_the_last_frame()
    {
        PlateRoom room;
        room.clear({1280, 720});
        // Plates beyond the edges take no room: far off-screen anchors would pile up there.
        for (int i = 0; i < 50; ++i)
            room.take({-500.0 - i, 300, 60, 22});
        room.take({1400, 300, 60, 22});
        QCOMPARE(room.taken(), 0);
        QVERIFY(!room.seen({-70, 300, 60, 22}));
        QVERIFY(room.seen({-30, 300, 60, 22}));
        // Half on the screen still takes its room.
        room.take({-30, 300, 60, 22});
        QVERIFY(!room.free({20, 310, 60, 22}));
        // A new frame starts empty, on a screen of its own size.
        room.clear({640, 360});
        QVERIFY(room.free({-30, 300, 60, 22}));
        room.take({600, 340, 100, 40});
        QVERIFY(!room.free({630, 350, 5, 5}));
        QVERIFY(!room.seen({700, 300, 60, 22}));
    }
};

QTEST_GUILESS_MAIN(TestPlateRoom)
#include "test_plate_room.moc"
