#include "dev/ring_lab.h"

#include "bench_stage.h"
#include "lab_log.h"

#include "planetgen/planet_presets.h"
#include "ui/map/card_reveal.h"
#include "ui/map/card_veil.h"
#include "ui/map/selection_ring.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace {
// A ring look of the documented sizes, tied to no file.
SelectionRing* sized_ring(QObject* parent)
{
    auto* ring = new SelectionRing(parent);
    ring->set_radius_ratio(1.6f);
    ring->set_min_screen_radius(16.0f);
    return ring;
}

QStringList ring_lines()
{
    QStringList out;
    for (const QString& line : LabLog::of("info"))
        if (line.startsWith(QLatin1String("ring_lab: zoom")))
            out.append(line);
    return out;
}
}

class TestRingLab : public QObject {
    Q_OBJECT
private slots:
    void the_ring_keeps_its_pixels_at_every_zoom()
    {
        LabLog log;
        RingLab lab;
        lab.ring = sized_ring(&lab);
        lab.shown = RingLab::NONE;
        BenchStage stage(lab);
        QVERIFY(std::abs(lab.world_per_pixel() - 0.1445) < 0.0005);
        QVERIFY2(ring_lines().value(0).startsWith(QStringLiteral("ring_lab: zoom 165 · object 9.0 · ring 14.40 world (100 screen) · ")),
                 qPrintable(ring_lines().value(0)));
        QVERIFY(lab.node("Ring"));
        // No body, yet the ring and the card stand as if one were there.
        QVERIFY(!lab.node("Body") && !lab.node("Planet"));
        QVERIFY(lab.node("CardPlate"));
        QVERIFY2(lab.card_item(), qPrintable(LabLog::lines().join(QLatin1Char('\n'))));
        // Far out the smallest ring on screen wins: 16 pixels.
        QVERIFY(lab.set_knob(QStringLiteral("zoom"), 1650.0));
        const double w = lab.world_per_pixel();
        QVERIFY2(ring_lines().last().contains(QString::asprintf("ring %.2f world (16 screen)", 16.0 * w)), qPrintable(ring_lines().last()));
        // The card's left edge stands INFO_GAP pixels beyond the ring's edge.
        const float x = lab.node("CardPlate")->property("position").value<QVector3D>().x();
        const float expected = float(16.0 * w + RingLab::INFO_GAP * w + lab.card_item()->width() * w / 2.0);
        QVERIFY2(std::abs(x - expected) < 1e-3f, qPrintable(QStringLiteral("%1 %2 %3").arg(x).arg(expected).arg(lab.card_item()->width())));
    }

    void the_card_reveals_and_hides_in_a_loop()
    {
        RingLab lab;
        lab.ring = sized_ring(&lab);
        lab.shown = RingLab::NONE;
        lab.loop_pause = 0.0;
        BenchStage stage(lab);
        CardVeil* veil = lab.veil();
        QVERIFY(veil && veil->is_playing());
        QVERIFY(lab.moving());
        auto* look = qobject_cast<CardReveal*>(lab.card);
        // With no pause the veil turns back as soon as it stops: it never stands, and it
        // reaches both ends, again and again.
        int shown = 0, hidden = 0;
        for (int i = 0; i < 300; ++i) {
            lab.frame(0.02);
            QVERIFY(veil->is_playing());
            shown += veil->clock() >= look->total_seconds() - 0.03;
            hidden += veil->clock() <= 0.03;
        }
        QVERIFY2(shown >= 2 && hidden >= 2, qPrintable(QStringLiteral("%1 %2").arg(shown).arg(hidden)));
        // "Play out" on a hidden card jumps to shown and plays out from there.
        lab.loop = false;
        veil->settle(false);
        QVERIFY(lab.press(QStringLiteral("Play out")));
        QVERIFY(veil->is_playing() && veil->is_shown());
        lab.frame(0.02);
        QVERIFY(veil->clock() < look->total_seconds());
        // A restyle keeps the running reveal; a ring change builds the card anew, hidden.
        lab.loop = false;
        look->set_fill_seconds(look->fill_seconds() + 0.1);
        QCOMPARE(lab.veil(), veil);
        QVERIFY(lab.set_knob(QStringLiteral("weight"), int(SelectionRing::THIN)));
        QVERIFY(lab.veil() != veil);
        QCOMPARE(lab.veil()->clock(), 0.0);
    }

    void empty_slots_and_copies_are_named()
    {
        LabLog log;
        RingLab lab;
        lab.ring = sized_ring(&lab);
        auto* copy = new CardReveal(&lab);
        lab.card = copy;
        lab.ground = 987654;
        BenchStage stage(lab);
        QVERIFY(LabLog::of("warning").contains(QStringLiteral(
            "ring_lab: the card slot holds a copy, but the map plays data/card_reveal — tuning this one does not reach the game")));
        // Opened on a ground the project does not have, the bench shows the project's first;
        // a ground chosen on the bench that has no preset draws no body.
        QCOMPARE(lab.ground, PlanetPresets::planet_ids().front());
        QVERIFY(lab.node("Planet"));
        QVERIFY(lab.set_knob(QStringLiteral("ground"), 987654));
        QVERIFY(LabLog::of("warning").contains(QStringLiteral("ring_lab: there is no terrain preset with id 987654")));
        QVERIFY(!lab.node("Planet"));
        QVERIFY(lab.veil());
        QVERIFY(lab.set_knob(QStringLiteral("ring"), QVariant::fromValue<QObject*>(nullptr)));
        QVERIFY(LabLog::of("warning").contains(QStringLiteral("ring_lab: the ring slot is empty — put data/selection_ring into it")));
        QVERIFY(!lab.node("Ring"));
        // The cheap sphere of an unknown ground is drawn without a word.
        const qsizetype warned = LabLog::of("warning").size();
        QVERIFY(lab.set_knob(QStringLiteral("shown"), int(RingLab::CHEAP)));
        QVERIFY(lab.node("Body"));
        for (const QString& line : LabLog::of("warning").mid(warned))
            QVERIFY2(line.startsWith(QLatin1String("ring_lab: the card slot")) || line.startsWith(QLatin1String("ring_lab: the ring slot")),
                     qPrintable(line));
    }
};

QTEST_MAIN(TestRingLab)
#include "test_ring_lab.moc"
