// The ring look's sizes and colours: rings keep their pixel band and smallest radius at every
// zoom, quiet rings show the role colour faded, and a band wider than its ring keeps a hole.

#include "ui/looks/look_file.h"
#include "ui/map/ring_mesh.h"
#include "ui/map/selection_ring.h"
#include "ui/shell/ui_kit.h"

#include <QTest>

class TestSelectionRing : public QObject {
    Q_OBJECT

private slots:
    void sizes_follow_the_body_and_the_screen()
    {
        SelectionRing look;
        struct Case {
            double radius, wpp, outer;
        };
        // Radius ratio 1.6; the smallest ring is 16 pixels.
        for (const Case c : {Case {10.0, 0.1445, 16.0}, Case {10.0, 2.0, 32.0}, Case {0.0, 0.1445, 16.0 * 0.1445}}) {
            QVERIFY(std::abs(look.outer_radius(c.radius, c.wpp) - c.outer) < 1e-5);
        }
        QCOMPARE(look.world_thickness(0.1445), 3.0 * 0.1445);
        QCOMPARE(look.world_thickness(0.1445, SelectionRing::THIN), 1.5 * 0.1445);
        QCOMPARE(look.world_thickness(0.1445, SelectionRing::HAIR), 1.0 * 0.1445);
    }

    void quiet_rings_fade_and_only_the_selection_pulses()
    {
        SelectionRing look;
        QCOMPARE(look.ring_color(SelectionRing::OWN, SelectionRing::FULL), UiKit::OK);
        QCOMPARE(look.ring_color(SelectionRing::FOREIGN, SelectionRing::FULL), UiKit::DANGER);
        const QColor quiet = look.ring_color(SelectionRing::NEUTRAL, SelectionRing::HAIR);
        QCOMPARE(quiet.rgb(), UiKit::TEXT_SECONDARY.rgb());
        QVERIFY(std::abs(quiet.alphaF() - 0.45) < 1e-3);
        QVERIFY(std::abs(look.ring_color(SelectionRing::OWN, SelectionRing::THIN).alphaF() - 0.45) < 1e-3);
        QCOMPARE(SelectionRing::ring_pulse(SelectionRing::FULL), 1.0f);
        QCOMPARE(SelectionRing::ring_pulse(SelectionRing::THIN), 0.0f);
        // A bad edit keeps the value and says nothing.
        int notices = 0;
        connect(&look, &SelectionRing::changed, this, [&] { ++notices; });
        look.set_radius_ratio(std::numeric_limits<float>::quiet_NaN());
        look.set_radius_ratio(1.6f);
        QCOMPARE(notices, 0);
        look.set_radius_ratio(2.0f);
        QCOMPARE(notices, 1);
    }

    void a_ring_mesh_spans_the_band_and_its_feather()
    {
        SelectionRing look;
        const RingMesh ring = look.mesh(16.0, 0.5, 0.1);
        QCOMPARE(ring.positions.size(), size_t(2 * 65)); // 64 segments, first and last spokes coincide
        QCOMPARE(ring.indices.size(), size_t(6 * 64));
        QCOMPARE(ring.outer, 16.1f);
        QCOMPARE(ring.inner, 15.4f);
        QCOMPARE(ring.positions.front(), QVector3D(0.0f, 0.0f, 15.4f));
        QCOMPARE(ring.uvs[1], QVector2D(0.0f, 1.0f));
        QCOMPARE(ring.uvs.back(), QVector2D(1.0f, 1.0f));
        // A band wider than the ring: the hole keeps 2 % of the radius, the drawn one 1 %.
        const RingMesh full = look.mesh(1.0, 5.0, 0.1);
        QCOMPARE(full.outer, 1.1f);
        QCOMPARE(full.inner, 0.011f);
    }

    void the_shipped_look_reads_cleanly_with_the_defaults()
    {
        SelectionRing look;
        QCOMPARE(LookFile::read(&look, QStringLiteral(QUIVERN_TEST_DATA_DIR "/selection_ring.json"), "selection_ring"),
            LookFile::READ);
        const SelectionRing defaults;
        QCOMPARE(look.color_own().rgb(), defaults.color_own().rgb());
        QCOMPARE(look.color_foreign().rgb(), defaults.color_foreign().rgb());
        QCOMPARE(look.color_neutral().rgb(), defaults.color_neutral().rgb());
        QCOMPARE(look.radius_ratio(), defaults.radius_ratio());
        QCOMPARE(look.min_screen_radius(), defaults.min_screen_radius());
        QCOMPARE(look.segments(), defaults.segments());
    }
};

QTEST_MAIN(TestSelectionRing)
#include "test_selection_ring.moc"
