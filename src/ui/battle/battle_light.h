#pragma once

#include "ui/battle/battle_flare.h"
#include "ui/battle/battle_look.h"
#include "ui/battle/battle_mesh.h"

#include <QObject>
#include <QPointer>
#include <QQuaternion>
#include <QVector3D>
#include <vector>

// The replay's effects: camera-facing streaks for bolts and debris and seven additive sprite
// layers, all written as plain corners into one mesh per drawn moment (a thin geometry node
// uploads them), and the flat ring the marks under the models stand on. The ship effects bench
// drives it alone with bolt lists of its own.
class BattleLight : public QObject {
    Q_OBJECT
public:
    using Bolts = std::vector<BattleBolt>;

    static constexpr int MARK_SEGMENTS = 24;
    static constexpr const char* BEAM = "shot_bolt"; // the picture of every streak
    // The sprite pictures under assets/effects, each an additive material of its own.
    static constexpr const char* PICTURES[] = {"burst_core", "burst_ring", "burst_spark", "burst_smoke",
        "shot_muzzle", "shot_bolt", "shot_tick", "shot_glow"};

    explicit BattleLight(QObject* parent = nullptr);

    BattleLook* look() const;
    void set_look(BattleLook* look) { _look = look; }

    double lead = 1.0;
    QVector3D eye_at;
    QQuaternion eye_basis;
    std::vector<BattleFlare> flares;
    double burst_life = 0.0;

    // The seven layers over the caller's lists, which it keeps by reference and refills in place.
    void lay(const Bolts& bursts, const Bolts& ticks, const Bolts& muzzles, const Bolts& wrecks);
    BattleFlare flare(const QString& picture, const Bolts& over, bool head, BattleFlare::Turn turn,
        const QString& knobs = {}, double scale = 1.0) const;
    // The look's field "<named>_<part>"; 0 with one error line when the look has none.
    double dial(const QString& named, const QString& part) const;
    // Adds the streaks of `bolts` at moment t, opening the streak surface unless `began` says it
    // is open; answers whether it is open now.
    bool draw_streaks(BattleMesh& mesh, double t, const Bolts& bolts, bool dims, bool began) const;
    // Adds the lit sprites of one layer as a surface of its own, only when one is lit.
    void draw_flare(BattleMesh& mesh, double t, const BattleFlare& layer) const;
    // A flat ring of outer radius 1 in the ground plane, its hole a share `hole` of it: triangles
    // of positions only.
    static std::vector<QVector3D> ring_mesh(double hole);

private:
    QPointer<BattleLook> _look;
};
