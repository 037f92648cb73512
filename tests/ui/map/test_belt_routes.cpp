// A route runs between the rims of its two bodies, the short way across the belt's seam.

#include "net/layer.h"
#include "ui/map/belt_routes.h"

#include <QTest>

class TestBeltRoutes : public QObject {
    Q_OBJECT

private slots:
    void routes_are_trimmed_to_the_rims()
    {
        Layer layer;
        layer.width = 1000.0;
        layer.height = 80.0;
        struct Case {
            const char* name;
            QPointF from, to;
            double near, far;
            QPointF a, b;
        };
        const Case cases[] = {
            {"plain", {100, 10}, {130, 50}, 5, 10, {103, 14}, {124, 42}},
            // Across the seam the short way, the trimmed points wrapped into the belt.
            {"seam", {995, 40}, {5, 40}, 2, 1, {997, 40}, {4, 40}},
            {"seam back", {3, 40}, {990, 40}, 5, 0, {998, 40}, {990, 40}},
            // Bodies that overlap: both ends meet at one point between them.
            {"overlap", {100, 40}, {104, 40}, 3, 1, {103, 40}, {103, 40}},
            // No length: the two points unchanged.
            {"still", {50, 20}, {50, 20}, 3, 3, {50, 20}, {50, 20}},
        };
        for (const Case& c : cases) {
            const auto [a, b] = BeltRoutes::surfaces(c.from, c.to, c.near, c.far, layer);
            QVERIFY2(std::abs(a.x() - c.a.x()) < 1e-9 && std::abs(a.y() - c.a.y()) < 1e-9, c.name);
            QVERIFY2(std::abs(b.x() - c.b.x()) < 1e-9 && std::abs(b.y() - c.b.y()) < 1e-9, c.name);
        }
    }
};

QTEST_MAIN(TestBeltRoutes)
#include "test_belt_routes.moc"
