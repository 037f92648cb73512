/*
 * Builds ship definitions and two-sided battles in memory. counts() makes the id-to-number maps
 * that battle() takes as each side's start and survivors, and ship() makes the definitions those
 * ids refer to; battle() never checks that an id has one.
 */
#pragma once

// Battles and ship definitions made up for the replay's suites.
#include "core/battle.h"
#include "core/battle_side.h"
#include "core/ship_def.h"

#include <QVector3D>
#include <initializer_list>
#include <memory>
#include <utility>

namespace battle_fixture {

inline std::shared_ptr<ShipDef> ship(const QString& id, double length, QList<QVector3D> guns = {})
{
    auto def = std::make_shared<ShipDef>();
    def->id = id;
    def->hull_length = length;
    def->gun_slots = std::move(guns);
    return def;
}

inline IdCounts counts(std::initializer_list<std::pair<const char*, int>> pairs)
{
    IdCounts out;
    for (const auto& [id, n] : pairs)
        out.insert(QString::fromLatin1(id), n);
    return out;
}

inline std::shared_ptr<Battle> battle(qint64 seed, int rounds, IdCounts start0, IdCounts left0, IdCounts start1, IdCounts left1)
{
    auto b = std::make_shared<Battle>();
    b->seed = seed;
    b->rounds = rounds;
    auto ours = std::make_shared<BattleSide>();
    ours->start = std::move(start0);
    ours->survivors = std::move(left0);
    auto theirs = std::make_shared<BattleSide>();
    theirs->start = std::move(start1);
    theirs->survivors = std::move(left1);
    // The order matters: index 0 holds the first pair of maps, index 1 the second.
    b->sides = {ours, theirs};
    return b;
}

}
