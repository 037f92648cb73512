#pragma once

#include "core/id_counts.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QVector3D>
#include <memory>

class ShipDef;

// The squads of the player's fleets under way on the belt map, and the squad rules that every
// view of a fleet shares: which models stand for a stack of ships (`compose`), which class leads
// and sets the spacing (`lead_of`) and where each model stands (`formation`). The battle replay
// builds its lines with the same rules, so a fleet looks alike on the map and in a replay.
class MarchFleet {
public:
    using Defs = QVector<std::shared_ptr<ShipDef>>;

    static constexpr int SQUAD_MAX = 7;      // most models drawn for one fleet on the map
    static constexpr int SQUAD_COLUMNS = 3;  // models per formation row
    static constexpr double GAP_ALONG = 1.4; // between rows, in lead hull lengths
    static constexpr double GAP_ACROSS = 0.7; // between neighbours in a row, in lead hull lengths
    static constexpr int PAINT = 1;  // the part's instances carry a colour
    static constexpr int THRUST = 2; // the part's instances carry a custom value

    // One class id per model, grouped by class, longest hull first (equal lengths in the order of
    // the definitions): at most `cap` models (at least 1), shared out by the classes' counts with
    // one model for every class that fits. Classes without a definition count for nothing.
    static QList<QString> compose(const IdCounts& ships, int cap, const Defs& defs);
    // The same over the game's own definitions.
    static QList<QString> compose(const IdCounts& ships, int cap);
    // The class of the stack with the longest hull (the first defined of equal ones); none when no
    // class of the stack with ships has a definition.
    static std::shared_ptr<ShipDef> lead_of(const IdCounts& ships, const Defs& defs);
    static std::shared_ptr<ShipDef> lead_of(const IdCounts& ships);
    // Offsets of `count` models in the squad's frame (front +x, up +y, across z): rows of
    // SQUAD_COLUMNS, the first on the squad's point, later ones trailing, each row centred.
    static QList<QVector3D> formation(int count, double unit);

private:
    static const Defs& _game_defs();
};
