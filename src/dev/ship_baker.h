#pragma once

#include "dev/ship_scene.h"
#include "ui/looks/flame_ramp.h"

#include <boost/json/object.hpp>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QVector4D>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class ShipDef;

// Turns one ship class's source model and painted maps into the game's ship assets: four part
// meshes in the ship frame (x along the ship, nose +x, y up; the hull as long on x as the class's
// hull_length), the packed albedo and ORM pictures of the hull and the crate with their import
// settings, one material per part, and the slots and idle thrust written into data/ships/<id>.
// Headless: the ship lab shows what it reads and presses "Bake".
//
// Every file goes through a save file. A bake that fails leaves the files it had not reached as
// they were, says which it wrote, and writes the definition only after every part is written.
class ShipBaker {
public:
    enum Slot { HULL = 0, FLAME = 1, CRATE = 2, ORE = 3 };
    static constexpr int NOTHING = -1;
    static constexpr std::array<Slot, 4> ALL {HULL, FLAME, CRATE, ORE};
    static constexpr std::array<const char*, 4> SLOT_NAMES {"hull", "flame", "crate", "ore"};
    // The slot whose packed maps a slot wears.
    static constexpr std::array<int, 4> WEARS {HULL, NOTHING, CRATE, CRATE};
    static constexpr int CHANNEL_COUNT = 6;
    static constexpr std::array<const char*, CHANNEL_COUNT> CHANNELS {"color", "paint", "ao", "rough", "metal", "glow"};
    enum Channel { COLOR = 0, PAINT, AO, ROUGH, METAL, GLOW };
    static constexpr int NO_OCCLUSION = 255;
    static constexpr int NO_GLOW = 0;
    static constexpr const char* HULL_SHADER = "ship_hull";
    static constexpr const char* FLAME_SHADER = "ship_flame";
    static constexpr const char* ORE_SHADER = "ship_ore";
    static constexpr const char* SHIPS_DIR = "data/ships";
    static constexpr const char* MESH_DIR = "assets/ships/hulls";
    static constexpr const char* MATERIAL_DIR = "assets/materials";
    static constexpr const char* FILE_SUFFIX = ".json";

    struct Settings {
        QString ship_class = QStringLiteral("barge");
        QString source; // the model file, project-relative or absolute
        QString part_hull = QStringLiteral("body");
        QString part_flame = QStringLiteral("fire");
        QString part_crate = QStringLiteral("Cargo_box");
        QString part_ore = QStringLiteral("Cargo_ore");
        QString part_slots = QStringLiteral("Cargo");
        QString part_guns = QStringLiteral("gun_end");
        double yaw_degrees = 0.0;
        QString maps_dir;
        double rough_flat = 0.6;
        double metal_flat = 0.0;
        double paint_flat = 0.35;
        QColor engine_color = Qt::white;
        double engine_energy = 2.0;
        std::optional<FlameRamp> flame_gradient; // none: FlameRamp::standard()
        double flame_energy = 1.0;
        double flame_flicker = 0.22;
        double flame_flicker_hz = 6.0;
        double thrust = 1.0;
    };

    using Mesh = std::vector<ShipScene::Surface>;
    struct Packed {
        QImage albedo; // RGBA8888 at the source size
        QImage orm;
        std::array<bool, CHANNEL_COUNT> found {}; // which source maps existed
    };
    struct FlameAxis {
        double root_x = 0.0;
        double span = 1.0;
    };
    // What the preview asks of a material on top of the baked form.
    struct Preview {
        QVector4D march_tint {1.0f, 1.0f, 1.0f, 1.0f};
        double thrust = 0.0;
        QVector4D ore_flat {1.0f, 1.0f, 1.0f, 1.0f};
    };

    Settings settings;

    // The definition of settings.ship_class from data/ships, kept with its file's path; none
    // when the id is not a plain file id ([a-z0-9_]) or has no file.
    std::shared_ptr<ShipDef> ship;
    void load_class();
    static bool plain_id(const QString& id);

    // Reads the model: part meshes in the ship frame, crate and gun slots, flame axis.
    void resolve();
    // Reads and packs the source maps of the hull and the crate.
    void repack();
    // Writes every asset and the definition; false after the first refusal or failure.
    bool bake();

    const std::optional<Mesh>& mesh(Slot slot) const { return _meshes[slot]; }
    const std::optional<Packed>& packed(Slot slot) const { return _packed[slot]; }
    const QList<QVector3D>& crate_slots() const { return _crate_slots; }
    const QList<QVector3D>& gun_slots() const { return _gun_slots; }
    FlameAxis flame_axis() const { return _flame_axis; }
    double factor() const { return _factor; }
    // Box of a remade mesh: min, max.
    static std::pair<QVector3D, QVector3D> box_of(const Mesh& mesh);

    // A packing part that has packed maps lacks the source of `channel`.
    bool stands_in(Slot slot, int channel) const;
    // "" or "\n  stood in for: hull/paint, ...".
    QString invented() const;
    // The node name of a slot's part.
    QString part_name(int slot) const;
    bool is_slot_name(const QString& name) const;

    // The slot's material as a recipe ("type" and parameters), the baked form without `preview`;
    // the preview form leaves the texture parameters out (the caller puts live textures there).
    boost::json::object material(Slot slot, const Preview* preview = nullptr) const;

    // Project-relative paths.
    QString mesh_path(Slot slot) const;
    QString material_path(Slot slot) const;
    QString picture_path(Slot slot, const char* kind) const;
    QString definition_path() const;

private:
    struct Found {
        const ShipScene::Node* node = nullptr;
        QMatrix4x4 placement;
    };
    std::optional<Found> _find(const ShipScene& scene, const QString& name) const;
    QVector3D _place(const QMatrix4x4& placement, const QVector3D& p) const;
    Mesh _remade(const Found& part) const;
    void _read_slots(const ShipScene& scene, const Found& crate);
    void _read_guns(const ShipScene& scene);
    void _flame_axis_of();
    std::optional<Packed> _read_sources(const QString& part) const;

    bool _bake_slot(Slot slot, const QHash<QString, QString>& uids);
    bool _write_picture(const QImage& picture, const QString& path, bool albedo);
    bool _write_resource(const QString& path, boost::json::object file, const QHash<QString, QString>& uids);
    bool _save_definition();
    QHash<QString, QString> _named_uids() const;
    void _keep_named_uids(const QHash<QString, QString>& uids);
    bool _stop();
    void _put(Slot slot, const QString& mesh, const QString& material);

    std::array<std::optional<Mesh>, 4> _meshes;
    std::array<std::optional<Packed>, 4> _packed;
    QList<QVector3D> _crate_slots;
    QList<QVector3D> _gun_slots;
    FlameAxis _flame_axis;
    double _factor = 1.0;
    QMatrix4x4 _turn;
    QStringList _written;
    // The identifier each resource written by this bake carries, by its project path.
    QHash<QString, QString> _written_uids;
};
