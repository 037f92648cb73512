#pragma once

#include "core/quivern.h"

#include <QPoint>
#include <QString>
#include <QVector2D>

// One fleet of the player under way. The server fixes every time of the journey when the fleet
// leaves; everything else here is a pure function of the record and the server clock, so the map
// and the lists may ask every frame.
class Mission {
public:
    enum Phase { OUTBOUND = 0, MINING = 1, INBOUND = 2, DONE = 3 };

    static inline const QString KIND_COLONY = QStringLiteral("colony");
    static inline const QString KIND_SCOUT = QStringLiteral("scout");
    static inline const QString KIND_RAID = QStringLiteral("attack");

    int id = 0;
    int base_index = 0;
    int mine_id = -1;
    int planet_id = -1;
    QPoint place{-1, -1};
    QString kind; // empty for mining
    IdCounts ships;
    ResList loot = Quivern::zero_res();
    bool fought = false;
    double departed_at = 0.0;
    double arrive_at = 0.0;
    double mine_until = -1.0;   // -1 while mining has no fixed end
    double return_at = -1.0;    // -1 while unknown
    double recall_until = 0.0;  // below 0: always; 0: never
    int cargo_res = -1;
    double cargo_amount = 0.0;
    double cargo_since = 0.0;
    double cargo_rate = 0.0;
    double cargo_ends = 0.0;
    double mine_until_about = -1.0;
    bool ambushed = false;
    IdCounts damaged;
    IdCounts destroyed;
    double cargo_lost = 0.0;

    Phase phase_at(double now) const;
    double phase_progress(double now) const;
    double phase_ends_at(double now) const;
    bool phase_ends_known(double now) const;
    bool phase_ends_about(double now) const;
    // Share of the route covered at `now`: 0 at home, 1 at the target.
    double route_share(double now) const;
    // The fleet's point on the belt. `layer` gives `wrap_x(x)` and `delta_x(from, to)` of the
    // wrapping belt (the drawn layer), so the route takes the short way across the seam.
    template <class Layer>
    QVector2D point_at(double now, QVector2D home, QVector2D target, const Layer& layer) const;
    Quivern::MarchKind march_kind(double now) const;
    bool facing_home(double now) const;
    double cargo_at(double now) const;
    bool awaiting_battle(double now) const;
    bool can_turn_back(double now) const;
    bool is_colony() const { return kind == KIND_COLONY; }
    bool bound_for_planet() const { return planet_id >= 0; }
    int ship_count() const;
    double loot_total() const { return loot[0] + loot[1] + loot[2]; }

    // Share of the span a..b passed at `now`, 0..1; an empty or unknown span counts as passed.
    static double span_share(double now, double from, double to);
};

template <class Layer>
QVector2D Mission::point_at(double now, QVector2D home, QVector2D target, const Layer& layer) const
{
    const double t = route_share(now);
    const double dx = layer.delta_x(home.x(), target.x());
    const double x = layer.wrap_x(home.x() + dx * t);
    const double y = home.y() + (target.y() - home.y()) * t;
    return QVector2D(static_cast<float>(x), static_cast<float>(y));
}
