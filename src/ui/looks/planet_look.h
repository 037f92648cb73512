#pragma once

#include <boost/json/object.hpp>

#include <QString>
#include <QVector3D>
#include <QVector4D>

#include <cstdint>

class BeltLight;
class BodyGeometry;
class PackedMesh;
class PlanetBuilder;
class QObject;
class QQmlEngine;
class QQuick3DObject;

// Dresses generated bodies for drawing: the shader materials of land, props, water, halo and
// cloud deck with their caches, the drawable nodes of a body, every body's turn on the server
// clock and its start phase, the profile of the map's and the replay's planets, and the shared
// sun. Main thread only; the caches are not locked.
class PlanetLook {
public:
    PlanetLook() = delete;

    static constexpr const char* SURFACE_SHADER = "assets/shaders/planet_surface";
    static constexpr const char* PROPS_SHADER = "assets/shaders/planet_props";
    static constexpr const char* WATER_SHADER = "assets/shaders/planet_water";
    static constexpr const char* ATMOSPHERE_SHADER = "assets/shaders/planet_atmosphere";
    static constexpr const char* CLOUDS_SHADER = "assets/shaders/planet_clouds";
    static constexpr int DEFAULT_WATER = 1;
    static constexpr double SPIN_SECONDS = 300.0;
    static constexpr std::int64_t SALT_PHASE = 37;
    static constexpr const char* DEFAULT_ENVIRONMENT = "assets/textures/refl_map/refl_01";
    static constexpr const char* LIGHT = "data/belt_light";
    static constexpr const char* LIGHT_FILE = "belt_light.json";
    static constexpr int BELT_SUBDIVISIONS = 4;
    static constexpr int BELT_NEAR_REFINE = 2;
    static constexpr double CLOUD_SPIN_SECONDS = 470.0;
    static constexpr double CLOUD_OVERHANG = 0.055;
    static constexpr double CLOUD_SCALE = 1.14;
    static constexpr int CLOUD_SEGMENTS = 48;
    static constexpr int CLOUD_RINGS = 24;

    // The engine whose QML components the materials and nodes come from.
    static void set_engine(QQmlEngine* engine);

    // Materials; those made from a preset are none for an empty preset.
    static QQuick3DObject* surface_of(const QVector3D& sun_direction);
    static QQuick3DObject* props_of(const QVector3D& sun_direction);
    static QQuick3DObject* water_of(const boost::json::object& preset, const QVector3D& sun_direction,
                                    const QString& environment = QString());
    static QQuick3DObject* atmosphere_of(const boost::json::object& preset, float shell_scale, const QVector3D& sun_direction);
    static QQuick3DObject* clouds_of(const boost::json::object& preset, const QVector3D& sun_direction);
    // The sun a material is lit by: the direction as the caller gives it, the sun's light and
    // the ambient light from the sun look (Qt's environment has no ambient term to read).
    static void light_up(QObject* material, const QVector3D& sun_direction);
    static void push_halo_fade(float value);
    // The run-relative seconds that move waves, cloud drift and rock spin (never the server
    // clock: a float cannot hold it).
    static void push_time(float seconds);
    static void forget_materials();
    // Readies the weather ahead of the first cloud deck, as the belt map does when it builds the
    // belt. The decks compute their noise in the shader (Qt Quick 3D has no 3D textures), so
    // what is loaded is the deck material's component; false when it does not load.
    static bool warm_weather();

    // Nodes; they belong to the caller.
    static QQuick3DObject* body_of(const PlanetBuilder& built, const QVector3D& sun_direction,
                                   const boost::json::object& water);
    // The same from land and sea packed beforehand (by a worker): no props; either may be none.
    static QQuick3DObject* body_of(const PackedMesh* surface, const PackedMesh* ocean, const QVector3D& sun_direction,
                                   const boost::json::object& water);
    // A model drawing a packed mesh with one material (none leaves it without): the map's
    // instanced bodies and the parts of body_of.
    static QQuick3DObject* model_of(const PackedMesh& mesh, QQuick3DObject* material);
    // Gives a model another mesh (none: it draws nothing), the old one freed.
    static void reshape(QQuick3DObject* model, const PackedMesh* mesh);
    static QQuick3DObject* halo_of(const boost::json::object& preset, const QVector3D& sun_direction, float scale = 0.0f);
    static BodyGeometry* halo_quad();
    static QQuick3DObject* deck_of(const boost::json::object& preset, int planet_id, const QVector3D& sun_direction,
                                   float spin, float scale = 0.0f);
    // The turn the callers set on a deck every frame.
    static void set_deck_spin(QQuick3DObject* deck, float spin);
    static BodyGeometry* cloud_shell_mesh(float scale);
    static double cloud_scale(const boost::json::object& preset);
    static QVector3D cloud_offset(std::int64_t planet_id);

    // Spin.
    static double turn_at(double now, double period, double phase = 0.0);
    static double phase_of(std::int64_t planet_seed);
    static QVector4D spin_data(double seconds, double lean_degrees, double yaw_degrees, std::int64_t ticket);
    static double cloud_seconds_of(const boost::json::object& preset, double planet_seconds);

    static boost::json::object belt_profile(const boost::json::object& preset, bool near);

    // The sun look, read from its file once and kept; a file that cannot be read gives the
    // defaults without a message. save_light writes a look to that file and the kept one
    // takes its values, so every scene sees what the labs saved.
    static BeltLight* light();
    static bool save_light(const BeltLight& look);
};
