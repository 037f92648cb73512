#pragma once

#include "core/id_counts.h"
#include "ui/looks/body_instances.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMatrix4x4>
#include <QPointer>
#include <QQuick3DObject>
#include <QString>
#include <QVector>
#include <QVector3D>
#include <QVector4D>
#include <map>
#include <memory>
#include <vector>

class Mission;
class PackedMesh;
class ShipDef;

// The squads of the player's fleets under way on the belt map, and the squad rules that every
// view of a fleet shares: which models stand for a stack of ships (`compose`), which class leads
// and sets the spacing (`lead_of`) and where each model stands (`formation`). The battle replay
// builds its lines with the same rules, so a fleet looks alike on the map and in a replay.
//
// The node "Fleets" holds one instanced mesh per ship class and part (hull, flame, crate, ore),
// whatever the number of fleets: every frame the map calls `begin`, `add` for each fleet with a
// route, then `finish`, which writes the instance tables. Tables only grow; nothing is made per
// frame or per fleet. Main thread only.
class MarchFleet {
public:
    using Defs = QVector<std::shared_ptr<ShipDef>>;

    static constexpr int SQUAD_MAX = 7;      // most models drawn for one fleet on the map
    static constexpr int SQUAD_COLUMNS = 3;  // models per formation row
    static constexpr double GAP_ALONG = 1.4; // between rows, in lead hull lengths
    static constexpr double GAP_ACROSS = 0.7; // between neighbours in a row, in lead hull lengths
    static constexpr int PAINT = 1;  // the part's instances carry a colour
    static constexpr int THRUST = 2; // the part's instances carry a custom value
    static constexpr const char* BOX_MATERIAL = "ShipBoxMaterial";
    // The vertex stages that draw the ship part shaders from instance tables.
    static constexpr const char* HULL_SHADER = "ship_hull_instanced.vert";
    static constexpr const char* FLAME_SHADER = "ship_flame_instanced.vert";
    static constexpr const char* ORE_SHADER = "ship_ore_instanced.vert";
    // The flames' flicker clock runs on server time folded into this many seconds, which keeps
    // it precise in the shader's floats; every flicker rate the labs offer (steps of 0.5 Hz)
    // turns a whole number of times in it, so the fold shows no jump.
    static constexpr double FLICKER_FOLD = 3600.0;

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
    // The cargo the stack can carry: count × cargo over the classes the price list knows.
    static double fleet_hold(const IdCounts& ships);
    // The flicker phase of model i of a mission's squad, 0 to 1.
    static double flame_phase(int mission_id, int model);
    // How many of a class's crate slots show ore at a cargo share of `fill`.
    static int lit_crates(double fill, int slot_count);

    // The squads' node "Fleets" under `under` (the 3D scene's root).
    explicit MarchFleet(QQuick3DObject* under);
    MarchFleet(const MarchFleet&) = delete;
    MarchFleet& operator=(const MarchFleet&) = delete;
    ~MarchFleet();

    void begin();
    // One mission's squad at `point` (3D, on the belt plane), its front turned by `heading`
    // radians about the up axis, painted in `color`, at server time `now`.
    void add(const Mission& m, const QVector3D& point, double heading, const QColor& color, double now);
    void finish();
    // How far this frame's squad of the mission reaches towards −z (up the screen); 0 when none.
    double rise_of(int mission_id) const { return _rise.value(mission_id, 0.0); }

    // One instanced mesh of one class's part, and what a frame wants it to draw.
    struct Field {
        QPointer<QQuick3DObject> node;
        QPointer<BodyInstances> table;
        QPointer<QQuick3DObject> material; // the node's material
        bool colours = false;
        bool customs = false;
        std::vector<BodyInstances::Instance> held; // grows to the most ever wanted, never shrinks
        std::vector<QMatrix4x4> transforms;
        std::vector<QVector4D> colors;
        std::vector<QVector4D> custom;

        void put(const QMatrix4x4& transform, const QVector4D& color, const QVector4D& value);
        int wanted() const { return int(transforms.size()); }
    };
    // What is drawn of one class; made on its first squad and kept for the node's life.
    struct Rig {
        float lift = 0.0f;
        float reach = 0.0f;
        QList<QVector3D> crate_slots;
        std::unique_ptr<Field> hull;
        std::unique_ptr<Field> flame;
        std::unique_ptr<Field> crate;
        std::unique_ptr<Field> ore;
        QVector<Field*> present; // hull, flame, crate, ore as far as they exist
    };

    QQuick3DObject* node() const { return _node; }
    const Rig* rig_of(const QString& class_id) const;
    int rigs() const { return int(_rigs.size()); }

private:
    static const Defs& _game_defs();
    Rig* _rig(const ShipDef& def);
    std::unique_ptr<Field> _field(const QString& name, const PackedMesh& mesh, int flags, QQuick3DObject* material);
    QQuick3DObject* _box_material();

    QPointer<QQuick3DObject> _node;
    QPointer<QQuick3DObject> _box;
    std::map<QString, std::unique_ptr<Rig>> _rigs;
    QHash<int, double> _rise;
    double _clock = 0.0; // the server time of this frame's squads
};
