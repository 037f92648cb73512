/*
 * Holds one feed entry as a flat record that serves every kind, with `kind` telling the entries
 * apart. from_view() builds one from a JSON row and returns it in a shared pointer, and
 * loot_total() works on the loot that it stored.
 */
#pragma once

#include "core/battle.h"
#include "core/quivern.h"

#include <boost/json/fwd.hpp>
#include <QPoint>
#include <QString>
#include <memory>

// One entry of the player's news feed. Its `kind` is one of the constants below, each equal to
// its wire name.
class GameEvent {
public:
    static inline const QString MODULE = QStringLiteral("module");
    static inline const QString SHIPS = QStringLiteral("ships");
    static inline const QString RESEARCH = QStringLiteral("research");
    static inline const QString REPAIR = QStringLiteral("repair");
    static inline const QString LANDED = QStringLiteral("landed");
    static inline const QString RUN_DRY = QStringLiteral("run_dry");
    static inline const QString AMBUSH = QStringLiteral("ambush");
    static inline const QString SETTLED = QStringLiteral("settled");
    static inline const QString SCANNED = QStringLiteral("scanned");
    static inline const QString SCAN_GONE = QStringLiteral("scan_gone");
    static inline const QString RAID = QStringLiteral("raid");
    static inline const QString RAIDED = QStringLiteral("raided");
    static inline const QString RAID_GONE = QStringLiteral("raid_gone");

    int id = 0; // below 1: no event
    bool starred = false;
    double at = 0.0;
    QString kind;
    // From here on, -1 marks an index or a cell that was not given, as 0 may be a real one;
    // from_view() uses the same values as fallbacks.
    int base_index = -1;
    int planet_id = -1;
    QPoint place{-1, -1};
    int raider_planet = -1;
    QString what;
    int level = 0;
    int amount = 0;
    int res = 0;
    double value = 0.0;
    int lost = 0;
    int hurt = 0;
    ResList loot = Quivern::zero_res();
    int won = 0; // above 0 won, below 0 lost, 0 neither
    // Null until from_view() stores what Battle::from_view() returns.
    std::shared_ptr<Battle> battle;

    static std::shared_ptr<GameEvent> from_view(const boost::json::object& row);

    // Needs at least three entries in loot: 10, 5 and 2 give 17.
    double loot_total() const { return loot[0] + loot[1] + loot[2]; }
};
