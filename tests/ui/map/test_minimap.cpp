/*
 * Checks the minimap's drawing arithmetic and its bake against pixels and rectangles worked out by
 * hand. dot_side turns a sector share into a dot's pixel side, put_dot paints such a square at a
 * place given as fractions of the picture, and frame_of maps the camera's view onto the field.
 * bake makes a dust layer from the belt's records and then a picture with the marks on top. The
 * belt joins at its left and right edges, so frames repeat across that seam, while dots stop at
 * it.
 */
#include "ui/map/minimap.h"

#include <QTest>
#include <boost/json.hpp>

Q_DECLARE_METATYPE(QVector<QRectF>)

class TestMinimap : public QObject {
    Q_OBJECT

private slots:
    void dots_scale_with_the_picture_and_stop_at_their_floor_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("sectors");
        QTest::addColumn<int>("floor");
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("side");
        // A sector column is 400 / 100 = 4 pixels wide, and 0.4 of that is 1.6.
        QTest::newRow("dust, 400 px over 100 columns: 1.6 rounds to 2") << 400 << 100 << 1 << 0.4 << 2;
        QTest::newRow("marks, 400 px: 3.2 rounds to 3") << 400 << 100 << 2 << 0.8 << 3;
        // A column is 1 pixel wide here, so 0.4 would round to 0 and the dot would vanish without
        // the floor.
        QTest::newRow("dust, 100 px: the floor") << 100 << 100 << 1 << 0.4 << 1;
        QTest::newRow("marks, 100 px: the floor") << 100 << 100 << 2 << 0.8 << 2;
        QTest::newRow("halves away from zero") << 500 << 100 << 1 << 0.5 << 3;
        // With no columns there is no width to take a share of, and dividing by 0 must not reach
        // the result.
        QTest::newRow("no sector columns: the floor alone") << 400 << 0 << 2 << 0.8 << 2;
    }
    void dots_scale_with_the_picture_and_stop_at_their_floor()
    {
        QFETCH(int, width);
        QFETCH(int, sectors);
        QFETCH(int, floor);
        QFETCH(double, share);
        QFETCH(int, side);
        QCOMPARE(Minimap::dot_side(width, sectors, floor, share), side);
    }

    void a_dot_at_the_far_edge_stays_inside_the_picture()
    {
        QImage image(40, 10, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so the checks for 0 below need this fill.
        image.fill(0);
        Minimap::put_dot(image, QPointF(1.0, 0.5), 3, 0xffff0000);
        QCOMPARE(image.pixel(39, 5), 0xffff0000u);
        // Three pixels centred on the right edge would run out of the picture, so the dot shifts
        // inwards to columns 37 to 39, and rows 4 to 6.
        QCOMPARE(image.pixel(37, 4), 0xffff0000u);
        QCOMPARE(image.pixel(36, 5), 0u);
        QCOMPARE(image.pixel(0, 5), 0u); // not across the seam
        Minimap::put_dot(image, QPointF(0.0, 0.0), 3, 0xff00ff00);
        QCOMPARE(image.pixel(0, 0), 0xff00ff00u);
        QCOMPARE(image.pixel(2, 2), 0xff00ff00u);
        Minimap::put_dot(image, QPointF(qQNaN(), 0.5), 3, 0xff0000ffu); // nothing, no crash
    }

    void the_camera_frame_wraps_the_seam_and_keeps_its_least_size_data()
    {
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<QVector<QRectF>>("frames");
        const QRectF field(0, 0, 400, 100);
        // Belt 1000 × 250: 0.4 pixels a unit across and down.
        QTest::newRow("inside: its copy one field to the left misses the field")
            << QRectF(400, 50, 100, 50) << QVector<QRectF> {QRectF(160, 20, 40, 20), QRectF(-240, 20, 40, 20)};
        // The view maps to 380 to 420 on a field that ends at 400. The 20 pixels beyond the edge
        // show at the left, in the piece from -20 to 20.
        QTest::newRow("across the right seam: a piece at the left")
            << QRectF(950, 50, 100, 50) << QVector<QRectF> {QRectF(-20, 20, 40, 20), QRectF(380, 20, 40, 20)};
        // The view maps to 4 by 4 pixels about (200, 50), and grows to 10 by 10 around that same
        // centre.
        QTest::newRow("a small view still draws ten by ten")
            << QRectF(495, 120, 10, 10) << QVector<QRectF> {QRectF(195, 45, 10, 10), QRectF(-205, 45, 10, 10)};
        // The top would be at -16. The frame moves down to 0 and keeps its height of 20 instead of
        // being cut.
        QTest::newRow("kept inside the field vertically")
            << QRectF(400, -40, 100, 50) << QVector<QRectF> {QRectF(160, 0, 40, 20), QRectF(-240, 0, 40, 20)};
    }
    void the_camera_frame_wraps_the_seam_and_keeps_its_least_size()
    {
        QFETCH(QRectF, view);
        QFETCH(QVector<QRectF>, frames);
        // The order of the pieces counts too, since whole lists are compared.
        QCOMPARE(Minimap::frame_of(view, 1000.0, 250.0, QRectF(0, 0, 400, 100)), frames);
    }

    void a_bake_lays_dust_then_territory_then_marks_in_order()
    {
        Minimap::Bake in;
        // With the belt of 100 by 10 set below, a belt unit is 1 pixel across and 2 down, so the
        // planet at (50, 5) lands on pixel (50, 10).
        in.size = QSize(100, 20);
        in.sectors_x = 10;
        in.ground = 0xff101010;
        in.planet = 0xff202020;
        in.asteroid = 0xff303030;
        in.dust_floor = 1;
        // Each of the 10 sector columns is 10 pixels wide, so dust is 1 pixel and a mark, at 0.2,
        // is 2.
        in.dust_share = 0.1;
        in.mark_floor = 2;
        in.mark_share = 0.2;
        auto records = std::make_shared<BeltRecords>();
        records->add_planet(boost::json::object {{"id", 1}, {"x", 50.0}, {"y", 5.0}});
        records->add_mine(boost::json::object {{"id", 7}, {"x", 25.0}, {"y", 5.0}});
        records->add_mine(boost::json::object {{"id", 8}, {"x", 75.0}, {"y", 5.0}});
        records->finish({});
        in.records = records;
        in.belt_width = 100.0;
        in.belt_height = 10.0;
        // A scanned asteroid's ore over its dust; the base's mark last, over a raider's.
        in.marks = {{QPointF(0.25, 0.5), 0xff0000ff}, {QPointF(0.5, 0.5), 0xffff0000}, {QPointF(0.5, 0.5), 0xff00ff00}};
        const Minimap::Baked baked = Minimap::bake(in);
        QCOMPARE(baked.dust.pixel(50, 10), 0xff202020u);
        QCOMPARE(baked.dust.pixel(75, 10), 0xff303030u);
        QCOMPARE(baked.dust.pixel(10, 3), 0xff101010u);
        QCOMPARE(baked.picture.pixel(25, 10), 0xff0000ffu);
        QCOMPARE(baked.picture.pixel(50, 10), 0xff00ff00u);
        QCOMPARE(baked.picture.pixel(75, 10), 0xff303030u); // unscanned: dust alone
        // A kept dust is used as it is, not made again.
        in.dust = baked.dust;
        in.records.reset();
        // QImage copies that share their pixels have the same cacheKey, so equal keys show that
        // the dust was passed on unpainted. With the records gone, it could not have been rebuilt
        // from them either.
        QCOMPARE(Minimap::bake(in).dust.cacheKey(), baked.dust.cacheKey());
    }
};

QTEST_MAIN(TestMinimap)
#include "test_minimap.moc"
