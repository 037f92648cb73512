#include "ui/map/march_fleet.h"

#include "core/ship_def.h"
#include "singletons/game.h"
#include "ui/looks/ship_parts.h"

#include <algorithm>
#include <cmath>

namespace {
struct Kept {
    std::shared_ptr<ShipDef> def;
    int count = 0;
};

// The stack's classes that have a definition, in definition order, with their counts.
QVector<Kept> kept_of(const IdCounts& ships, const MarchFleet::Defs& defs, int& total)
{
    QVector<Kept> kept;
    total = 0;
    for (const std::shared_ptr<ShipDef>& def : defs) {
        if (!def)
            continue;
        const int count = ships.value(def->id);
        if (count <= 0)
            continue;
        kept.append(Kept {def, count});
        total += count;
    }
    return kept;
}
}

const MarchFleet::Defs& MarchFleet::_game_defs()
{
    static const Defs none;
    const Game* game = Game::instance();
    return game ? game->data().ships : none;
}

QList<QString> MarchFleet::compose(const IdCounts& ships, int cap)
{
    return compose(ships, cap, _game_defs());
}

QList<QString> MarchFleet::compose(const IdCounts& ships, int cap, const Defs& defs)
{
    int total = 0;
    QVector<Kept> kept = kept_of(ships, defs, total);
    // The replay's seeded draws walk this order: longest hull first, ties in definition order.
    std::stable_sort(kept.begin(), kept.end(),
        [](const Kept& a, const Kept& b) { return a.def->hull_length > b.def->hull_length; });
    QList<QString> squad;
    if (kept.isEmpty())
        return squad;
    cap = std::min(std::max(cap, 1), total);
    const int classes = int(kept.size());
    if (classes >= cap) {
        for (int i = 0; i < cap; ++i)
            squad.append(kept[i].def->id);
        return squad;
    }
    const int spare = cap - classes;
    QVector<int> models(classes, 1);
    QVector<double> rest(classes, 0.0);
    int handed = 0;
    for (int i = 0; i < classes; ++i) {
        const double share = double(spare) * kept[i].count / total;
        const double whole = std::floor(share);
        models[i] += int(whole);
        rest[i] = share - whole;
        handed += int(whole);
    }
    while (handed < spare) {
        // The largest remainder gets the next model; the earlier class wins a tie.
        int best = 0;
        for (int i = 1; i < classes; ++i) {
            if (rest[i] > rest[best])
                best = i;
        }
        ++models[best];
        rest[best] = -1.0;
        ++handed;
    }
    for (int i = 0; i < classes; ++i) {
        for (int k = 0; k < models[i]; ++k)
            squad.append(kept[i].def->id);
    }
    return squad;
}

std::shared_ptr<ShipDef> MarchFleet::lead_of(const IdCounts& ships)
{
    return lead_of(ships, _game_defs());
}

std::shared_ptr<ShipDef> MarchFleet::lead_of(const IdCounts& ships, const Defs& defs)
{
    std::shared_ptr<ShipDef> lead;
    for (const std::shared_ptr<ShipDef>& def : defs) {
        if (def && ships.value(def->id) > 0 && (!lead || def->hull_length > lead->hull_length))
            lead = def;
    }
    return lead;
}

QList<QVector3D> MarchFleet::formation(int count, double unit)
{
    QList<QVector3D> offsets;
    for (const QVector2D& place : ShipParts::rows(count, SQUAD_COLUMNS)) {
        offsets.append(QVector3D(float(-place.y() * unit * GAP_ALONG), 0.0f, float(place.x() * unit * GAP_ACROSS)));
    }
    return offsets;
}
