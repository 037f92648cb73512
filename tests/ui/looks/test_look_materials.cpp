/*
 * Checks against a real QML engine that the look objects reach the shader materials and scene
 * nodes made from the module's components. PlanetLook gets the suite's engine in initTestCase;
 * from then on it and the shared looks hand out kept materials, so many checks hold a pointer,
 * edit a look and read the material's properties back by name. The shared looks and kept materials
 * live on from one slot to the next, so an edit that is not put back is still there in later
 * slots. The slots that write files do so in temporary folders.
 */
#include "ui/looks/asteroid_shine.h"
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/look_file.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/planet_surface.h"
#include "ui/looks/shader_materials.h"

#include "planetgen/planet_builder.h"
#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <boost/json/parse.hpp>

// Names the plugin class of a statically linked QML module, so that the linker keeps it and its
// types are registered. Without it the engine could not make the module's components.
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace bj = boost::json;

namespace {

// Reads a property by its QML name. A name the material does not have gives an invalid variant,
// which converts to 0, so only a comparison with a value other than 0 also proves that the
// property exists.
float real_of(const QObject* material, const char* name)
{
    return material->property(name).toFloat();
}

// The body checks index into this list: the surface is expected at 0, the ocean at 1 and the props
// from 2 on.
QList<QQuick3DObject*> children_of(QQuick3DObject* node)
{
    return node->childItems();
}

// The materials of a model are a QML list property, which a plain property read does not open up,
// hence the list reference. Gives null for a model without materials.
QObject* first_material(QQuick3DObject* model)
{
    QQmlListReference list(model, "materials");
    return list.count() > 0 ? list.at(0) : nullptr;
}

// An atmosphere preset that differs only in its id. Materials are kept by that id, so the slots
// pass different ones (41 and 42) and do not get each other's material back.
bj::object glow(int id)
{
    return bj::object{{"id", id}, {"glow_inner", "#9ED1FF"}, {"glow_outer", "#294D9E"}, {"gradient_power", 3.2},
                      {"strength", 0.45}, {"sun_boost", 0.35}, {"shell_radius", 1.45}};
}

} // namespace

// Materials and nodes made from the module's components, and the looks that dress them.
class TestLookMaterials : public QObject {
    Q_OBJECT

    QQmlEngine _engine;
    // Passed wherever a check does not care about the direction. Slots that do care pass a vector
    // of their own, because dressing a kept material again overwrites its sun_direction.
    const QVector3D _sun{0.0f, 0.0f, -1.0f};

private slots:
    // Qt Test runs this ahead of the other slots. The import path lets the engine find the module
    // in the resources, and it has to be known before PlanetLook makes its first component.
    void initTestCase()
    {
        _engine.addImportPath(QStringLiteral("qrc:/"));
        PlanetLook::set_engine(&_engine);
    }

    // Asking for a land or props material again gives the same object with new values, and the
    // looks that follow it must not enter it in their lists twice. A second entry would dress the
    // same material twice on each edit.
    void a_material_dressed_twice_is_listed_once()
    {
        QObject* land = PlanetLook::surface_of(_sun);
        QVERIFY(land);
        QCOMPARE(PlanetLook::surface_of(QVector3D(1, 0, 0)), land);
        // The second call returned the old object but still moved its sun, so keeping a material
        // does not freeze its arguments.
        QCOMPARE(land->property("sun_direction").value<QVector3D>(), QVector3D(1, 0, 0));
        QCOMPARE(PlanetSurface::shared()->land_materials().size(), 1);
        QCOMPARE(BeltBody::shared()->detailed_materials().size(), 1);
        QObject* props = PlanetLook::props_of(_sun);
        PlanetLook::props_of(_sun);
        QCOMPARE(PlanetSurface::shared()->props_materials().size(), 1);
        QCOMPARE(BeltBody::shared()->props_materials().size(), 1);
        QVERIFY(BeltBody::shared()->props_materials().contains(props));
        QCOMPARE(real_of(land, "emission_gain"), PlanetSurface::shared()->emission_gain());
        QCOMPARE(land->property("belt_glow").toBool(), BeltBody::shared()->on_detailed());
    }

    // One edit of the shared surface look has to arrive in three kinds of material. The sea's
    // value is read inside the changed signal; the start value of -1 would remain if no signal
    // came.
    void editing_the_surface_look_reaches_land_props_and_water_before_the_notice()
    {
        PlanetSurface* look = PlanetSurface::shared();
        QObject* land = PlanetLook::surface_of(_sun);
        QObject* props = PlanetLook::props_of(_sun);
        QObject* sea = PlanetLook::water_of(*PlanetPresets::water(1), _sun);
        QVERIFY(land && props && sea);
        float seen_in_sea = -1.0f;
        const auto link = connect(look, &PlanetSurface::changed, this, [&] { seen_in_sea = real_of(sea, "night_keep"); });
        const float was = look->night_keep();
        look->set_night_keep(0.2f);
        look->set_fill_color(QVector3D(0.1f, 0.2f, 0.3f));
        // Cut before the checks: a failed QCOMPARE leaves the slot at once, and the lambda holds
        // references to locals that would then be gone.
        disconnect(link);
        QCOMPARE(seen_in_sea, 0.2f);
        QCOMPARE(real_of(land, "night_keep"), 0.2f);
        QCOMPARE(real_of(props, "night_keep"), 0.2f);
        QCOMPARE(land->property("fill_color").value<QVector3D>(), QVector3D(0.1f, 0.2f, 0.3f));
        // The props material has no fill_color at all. The look must pass over it there and still
        // set night_keep on the same material.
        QVERIFY(!props->property("fill_color").isValid());
        // The look is shared by the whole process, so both values go back for the slots that
        // follow.
        look->set_night_keep(was);
        look->set_fill_color(QVector3D(0.42f, 0.53f, 0.68f));
    }

    // An empty preset gives no material. A filled one is kept by id until forget_materials, after
    // which the same id gives a new object that starts from fresh values.
    void preset_materials_are_cached_until_forgotten()
    {
        QVERIFY(!PlanetLook::atmosphere_of({}, 1.5f, _sun));
        QVERIFY(!PlanetLook::water_of({}, _sun));
        QVERIFY(!PlanetLook::clouds_of({}, _sun));
        QObject* first = PlanetLook::atmosphere_of(glow(41), 1.5f, _sun);
        QVERIFY(first);
        QCOMPARE(PlanetLook::atmosphere_of(glow(41), 2.0f, _sun), first);
        // The second call passed a radius of 2.0, and the kept material took it over: the edge is
        // 1 / 2.0 = 0.5, where the first call's 1.5 would have given about 0.667.
        QCOMPARE(real_of(first, "halo_edge"), 0.5f);
        // Colour text is split into bytes and divided by 255 with no gamma step: 9E is 158, so red
        // is 158 / 255, about 0.62.
        QCOMPARE(first->property("glow_inner").value<QVector3D>(), QVector3D(0x9E / 255.0f, 0xD1 / 255.0f, 1.0f));
        PlanetLook::push_halo_fade(0.25f);
        QCOMPARE(real_of(first, "halo_fade"), 0.25f);
        PlanetLook::forget_materials();
        QObject* again = PlanetLook::atmosphere_of(glow(41), 1.5f, _sun);
        QVERIFY(again && again != first);
        QCOMPARE(real_of(again, "halo_fade"), 1.0f);
        // The old material is read after it was forgotten, so forgetting may take it out of the
        // cache but must not delete it on the spot. Its fade stays at 0.25 while the new one
        // starts at 1.
        QCOMPARE(real_of(first, "halo_fade"), 0.25f);
    }

    // Preset fields do not all keep their names on the way to the shader: night arrives as
    // night_floor. The overhang and planet_radius checked here are not given by the weather
    // preset, so they have to come from the code that dresses the material.
    void weather_and_sea_materials_take_their_presets()
    {
        const bj::object weather = bj::object{{"id", 5}, {"tint", "#FF8000"}, {"coverage", 0.3}, {"softness", 0.1},
            {"opacity", 0.7}, {"noise_scale", 3.0}, {"limb", 1.2}, {"night", 0.2}};
        QObject* deck = PlanetLook::clouds_of(weather, _sun);
        QVERIFY(deck);
        QCOMPARE(real_of(deck, "overhang"), 0.055f);
        QCOMPARE(real_of(deck, "night_floor"), 0.2f);
        QCOMPARE(real_of(deck, "planet_radius"), 1.0f);
        QCOMPARE(deck->property("tint").value<QVector3D>(), QVector3D(1.0f, 128 / 255.0f, 0.0f));
        const PresetDoc clear = PlanetPresets::water(1);
        QObject* sea = PlanetLook::water_of(*clear, _sun);
        // Compared with the preset document and not with fixed numbers, so retuning the shipped
        // water does not break the check. The cast to float matches the precision the material
        // property is read in.
        QCOMPARE(real_of(sea, "glint_sharpness"), float(clear->at("glint_sharpness").to_number<double>()));
        QCOMPARE(real_of(sea, "wave_scale"), float(clear->at("wave_scale").to_number<double>()));
    }

    // Follows one panorama from its path to the material's map address, for seas and for rocks,
    // and then takes it away. A picture that cannot be loaded must leave an empty map and an
    // environment_on of 0, with one warning for each path.
    void seas_and_rocks_mirror_the_shipped_panorama_and_one_that_cannot_load_is_none()
    {
        // A sea preset without its own panorama takes the default, named without its ending.
        bj::object plain = *PlanetPresets::water(1);
        // An id of its own gives this preset its own kept material; under the id of the shipped
        // water it would redress that one.
        plain["id"] = 90;
        plain.erase("environment");
        QObject* sea = PlanetLook::water_of(plain, _sun);
        QVERIFY(sea);
        const QUrl shipped = sea->property("environment_map_url").toUrl();
        QVERIFY2(shipped.isLocalFile(), qPrintable(shipped.toString()));
        const QImage panorama(shipped.toLocalFile());
        QVERIFY(panorama.width() >= 1024);
        // The map wraps a full turn across and half a turn up and down, so it has to be exactly
        // twice as wide as it is high.
        QCOMPARE(panorama.width(), 2 * panorama.height());
        QCOMPARE(PlanetLook::water_of(*PlanetPresets::water(1), _sun)->property("environment_map_url").toUrl(), shipped);
        // The shipped shine look gives the rocks the same sky; the materials with the shine off
        // keep it too, only their strengths are 0.
        QCOMPARE(BeltBody::shared()->rock_material()->property("environment_map_url").toUrl(), shipped);
        QCOMPARE(BeltBody::shared()->material()->property("environment_map_url").toUrl(), shipped);

        // Nothing there, or a file that is no image: the map is empty, and each path is named
        // once however often it is asked for.
        QTemporaryDir dir;
        const QString damaged = dir.filePath(QStringLiteral("refl_02.png"));
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        QTest::ignoreMessage(QtWarningMsg, "looks: the image assets/textures/none_such cannot be loaded, its map stays empty");
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("looks: the image %1 cannot be loaded, its map stays empty").arg(damaged)));
        // Each ignoreMessage above uses up one matching warning, and also fails the slot if that
        // warning never comes. Any further warning with this text now fails it too, so together
        // they demand exactly one line per path.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("cannot be loaded")));
        // The second pass asks for the same missing path again and must stay silent. The result of
        // the call is not needed, because the preset's id leads back to the material already held
        // in sea.
        for (int i = 0; i < 2; ++i) {
            PlanetLook::water_of(plain, _sun, QStringLiteral("assets/textures/none_such"));
            QVERIFY(sea->property("environment_map_url").toUrl().isEmpty());
            QCOMPARE(sea->property("environment_on").toFloat(), 0.0f);
        }
        AsteroidShine shine;
        QScopedPointer<QQuick3DObject> rock(ShaderMaterials::material(BeltBody::MATERIAL));
        QVERIFY(rock);
        shine.set_environment_map(QStringLiteral("assets/textures/refl_map/refl_01"));
        // Applied twice on purpose: the list must still hold the material once. From here on the
        // setters below reach the rock without another apply.
        shine.apply(rock.data());
        shine.apply(rock.data());
        QCOMPARE(shine.on_materials().size(), 1);
        QCOMPARE(rock->property("environment_map_url").toUrl(), shipped);
        QCOMPARE(rock->property("environment_on").toFloat(), 1.0f);
        shine.set_environment_map(damaged);
        // An edit to another field dresses the rock again while the path is still the damaged one,
        // which must not bring a second warning.
        shine.set_glint_strength(1.0f);
        QVERIFY(rock->property("environment_map_url").toUrl().isEmpty());
        QCOMPARE(rock->property("environment_on").toFloat(), 0.0f);
        // An empty path means no panorama was asked for, so the map is empty and no warning is
        // expected.
        shine.set_environment_map(QString());
        QVERIFY(rock->property("environment_map_url").toUrl().isEmpty());
    }

    // Warming reports whether the material could be made. Without an engine it must say no and log
    // a line, and with the engine back it must work again, so the failure may not be remembered.
    void the_weather_is_warmed_ahead_of_the_first_deck()
    {
        QVERIFY(PlanetLook::warm_weather());
        PlanetLook::set_engine(nullptr);
        QTest::ignoreMessage(QtWarningMsg, "looks: no QML engine to make PlanetCloudsMaterial.qml with");
        QVERIFY(!PlanetLook::warm_weather());
        // Put back at once, since the slots below make their materials with the same engine.
        PlanetLook::set_engine(&_engine);
        QVERIFY(PlanetLook::warm_weather());
    }

    // Builds a planet from the default profile and compares the node tree with the built meshes.
    // The caller owns the returned body, while the materials on it are the kept ones that
    // surface_of, props_of and water_of hand out.
    void a_body_holds_surface_ocean_and_one_instanced_node_per_prop_buffer()
    {
        bj::object profile = PlanetProfile::defaults();
        profile["shape"].as_object()["subdivisions"] = 3;
        const PlanetBuilder built = PlanetBuilder::build(profile, 7);
        QVERIFY(built.surface && built.ocean && !built.props.empty());
        QScopedPointer<QQuick3DObject> body(PlanetLook::body_of(built, _sun, {}));
        QVERIFY(body);
        QCOMPARE(body->objectName(), QStringLiteral("Generated"));
        const QList<QQuick3DObject*> parts = children_of(body.data());
        // A prop buffer without a shape or without transforms gets no node. With five buffers of
        // which two are empty, the body would have 2 + 3 = 5 children.
        std::size_t filled = 0;
        for (const PropBuffer& b : built.props)
            filled += b.shape && !b.transforms.empty() ? 1 : 0;
        QCOMPARE(std::size_t(parts.size()), 2 + filled);
        QCOMPARE(parts[0]->objectName(), QStringLiteral("Surface"));
        QCOMPARE(parts[1]->objectName(), QStringLiteral("Ocean"));
        QCOMPARE(first_material(parts[0]), PlanetLook::surface_of(_sun));
        // An empty sea preset still draws the ocean, in the colours its mesh carries.
        QObject* plain_sea = first_material(parts[1]);
        QVERIFY(plain_sea);
        QVERIFY(plain_sea->property("vertexColorsEnabled").toBool());
        auto* geometry = qobject_cast<BodyGeometry*>(parts[1]->property("geometry").value<QQuick3DGeometry*>());
        QVERIFY(geometry);
        QCOMPARE(geometry->vertex_count(), int(built.ocean->positions.size()));
        for (int i = 2; i < parts.size(); ++i) {
            QVERIFY(parts[i]->objectName().isEmpty());
            // Many copies of one prop are drawn by a single model through its instance table, so
            // the table must be there and must not be empty.
            auto* instances = qobject_cast<BodyInstances*>(parts[i]->property("instancing").value<QQuick3DInstancing*>());
            QVERIFY(instances);
            QVERIFY(instances->count() > 0);
            QCOMPARE(first_material(parts[i]), PlanetLook::props_of(_sun));
        }
        QScopedPointer<QQuick3DObject> wet(PlanetLook::body_of(built, _sun, *PlanetPresets::water(1)));
        QCOMPARE(first_material(children_of(wet.data())[1]), PlanetLook::water_of(*PlanetPresets::water(1), _sun));
    }

    // Halo and cloud deck are sized in different ways: the halo is a shared quad scaled by its
    // node, while the deck's radius is built into its geometry. An empty preset gives no node for
    // either.
    void halo_and_deck_nodes()
    {
        QVERIFY(!PlanetLook::halo_of({}, _sun));
        QVERIFY(!PlanetLook::deck_of({}, 1, _sun, 0.0f));
        QScopedPointer<QQuick3DObject> halo(PlanetLook::halo_of(glow(42), _sun));
        QCOMPARE(halo->objectName(), QStringLiteral("Atmosphere"));
        QCOMPARE(halo->property("scale").value<QVector3D>(), QVector3D(1.45f, 1.45f, 1.45f));
        QCOMPARE(halo->property("castsShadows").toBool(), false);
        QCOMPARE(halo->property("geometry").value<QQuick3DGeometry*>(), PlanetLook::halo_quad());
        // The planet's rim lies at 1 / 1.45 of the halo's radius, about 0.69. The tolerance covers
        // float rounding of the division.
        QVERIFY(qAbs(real_of(first_material(halo.data()), "halo_edge") - 1.0f / 1.45f) < 1e-6f);

        const bj::object weather{{"id", 6}, {"tint", "#FFFFFF"}};
        QScopedPointer<QQuick3DObject> deck(PlanetLook::deck_of(weather, 100, _sun, 0.5f));
        QCOMPARE(deck->objectName(), QStringLiteral("Clouds"));
        auto* shell = qobject_cast<BodyGeometry*>(deck->property("geometry").value<QQuick3DGeometry*>());
        QVERIFY(shell);
        // The count of a sphere grid of 48 by 24 cells: two triangles a cell make 2304, less one
        // for each of the 96 cells that touch a pole, so 2208 triangles or 6624 vertices.
        QCOMPARE(shell->vertex_count(), (2 * 48 * 24 - 2 * 48) * 3);
        QVERIFY(qAbs(shell->boundsMax().y() - 1.14f) < 1e-5f);
        auto* one = qobject_cast<BodyInstances*>(deck->property("instancing").value<QQuick3DInstancing*>());
        QCOMPARE(one->count(), 1);
        // The deck has one instance, whose custom data carries the cloud offset for seed 100 in x,
        // y and z and the spin in w.
        QCOMPARE(one->instances()[0].custom, QVector4D(PlanetLook::cloud_offset(100), 0.5f));
        // Changes only w in the existing table, so turning the deck needs neither a new node nor
        // new geometry.
        PlanetLook::set_deck_spin(deck.data(), 2.0f);
        QCOMPARE(one->instances()[0].custom.w(), 2.0f);
        // The last argument replaces the 1.14 that a preset without a shell_radius gets.
        QScopedPointer<QQuick3DObject> wide(PlanetLook::deck_of(weather, 1, _sun, 0.0f, 1.3f));
        QVERIFY(qAbs(wide->property("geometry").value<QQuick3DGeometry*>()->boundsMax().y() - 1.3f) < 1e-5f);
    }

    // The three belt materials share the look's rim but differ in two ways: only the rock has the
    // shine on, and only the plain one is checked against the albedo ceiling, while the vertex one
    // stays at 1.
    void the_belt_bodies_three_materials_and_the_shine()
    {
        BeltBody* body = BeltBody::shared();
        QObject* plain = body->material();
        QObject* vertex = body->vertex_material();
        QObject* rock = body->rock_material();
        QVERIFY(plain && vertex && rock);
        QCOMPARE(body->material(), plain);
        QCOMPARE(real_of(plain, "albedo_scale"), body->ceiling());
        QCOMPARE(real_of(vertex, "albedo_scale"), 1.0f);
        QCOMPARE(rock->property("shine").toBool(), true);
        QCOMPARE(plain->property("shine").toBool(), false);
        QCOMPARE(real_of(plain, "reflection_base"), AsteroidShine::shared()->reflection_base());

        AsteroidShine::shared()->set_glint_strength(2.5f);
        QCOMPARE(real_of(rock, "glint_strength"), 2.5f);
        // With the shine off the strengths are forced to 0, yet the other shine values, such as
        // reflection_base above, are still handed over.
        QCOMPARE(real_of(plain, "glint_strength"), 0.0f);
        QCOMPARE(real_of(vertex, "glint_strength"), 0.0f);
        QCOMPARE(real_of(plain, "reflection_strength"), 0.0f);

        float rim_at_notice = -1.0f;
        // Reads the rock from inside the notice. If the signal went out before the materials were
        // dressed, this would still see the old rim strength.
        const auto link = connect(body, &BeltBody::changed, this, [&] { rim_at_notice = real_of(rock, "rim_strength"); });
        body->set_rim_strength(1.5f);
        disconnect(link);
        QCOMPARE(rim_at_notice, 1.5f);
        QCOMPARE(real_of(plain, "rim_strength"), 1.5f);
        QCOMPARE(real_of(vertex, "albedo_scale"), 1.0f);
        // The rim also belongs to the detailed ground, so a belt edit has to reach a material that
        // PlanetLook made.
        QCOMPARE(real_of(PlanetLook::surface_of(_sun), "rim_strength"), 1.5f);
        body->set_on_detailed(true);
        QCOMPARE(PlanetLook::props_of(_sun)->property("belt_glow").toBool(), true);
    }

    // Four fields are wrong, each in its own way: a colour with two numbers, a number for a flag,
    // a text for a number and a null. Each must log one line and keep its default, while the good
    // field beside them is still taken and the read as a whole counts as done.
    void a_wrong_field_in_a_look_file_keeps_its_default_with_one_line()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("belt_body.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"rim_color": [1, 2], "on_detailed": 1, "night_floor": "dark", "rim_power": 5, "halo_zoom_full": null})");
        // Closed before the read, so that the buffered text is really in the file.
        file.close();
        BeltBody look;
        for (const char* field : {"night_floor", "on_detailed", "rim_color", "halo_zoom_full"})
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^belt_body: .*field \"%1\"").arg(QLatin1String(field))));
        QCOMPARE(LookFile::read(&look, path, "belt_body"), LookFile::READ);
        // The file holds the whole number 5, which must be accepted for a float field.
        QCOMPARE(look.rim_power(), 5.0f);
        QCOMPARE(look.rim_color(), QVector3D(0.84f, 0.87f, 0.92f));
        QCOMPARE(look.on_detailed(), false);
        QCOMPARE(look.night_floor(), 0.05f);
        QCOMPARE(look.halo_zoom_full(), 640.0f);
    }

    // Ties the defaults in the code to the shipped files: a number changed in only one of the two
    // fails here. Fresh local looks are used, because the shared ones may carry edits from earlier
    // slots.
    void the_shipped_look_files_hold_the_defaults_but_the_shines_panorama()
    {
        BeltLight light;
        PlanetSurface surface;
        BeltBody body;
        AsteroidShine shine;
        const std::pair<QObject*, const char*> looks[] = {
            {&light, "belt_light.json"}, {&surface, "planet_surface.json"}, {&body, "belt_body.json"}, {&shine, "asteroid_shine.json"}};
        // The shine's panorama is none by default; the shipped file names the shipped one.
        shine.set_environment_map(QStringLiteral("assets/textures/refl_map/refl_01"));
        for (const auto& [look, name] : looks) {
            // Has to be taken before the read, which overwrites the fields it records.
            const bj::object defaults = LookFile::fields_of(look);
            QCOMPARE(LookFile::read(look, QStringLiteral(QUIVERN_TEST_DATA_DIR "/") + QLatin1String(name), "test"), LookFile::READ);
            QVERIFY2(PlanetPresets::same(LookFile::fields_of(look), defaults), name);
        }
        QCOMPARE(AsteroidShine().environment_map(), QString());
    }

    // Applies a sun look to a lamp and a scene environment made from plain Qt components, then
    // checks that the lamp shines the way direction() says.
    void the_sun_look_turns_the_lamp_and_colours_the_background()
    {
        QScopedPointer<QQuick3DObject> lamp(ShaderMaterials::node("DirectionalLight"));
        QScopedPointer<QQuick3DObject> world(ShaderMaterials::node("SceneEnvironment"));
        QVERIFY(lamp && world);
        BeltLight look;
        look.set_sun_color(QVector3D(1.0f, 0.5f, 0.25f));
        look.apply(lamp.data(), world.data());
        const QVector3D turn = lamp->property("eulerRotation").value<QVector3D>();
        // The default sun has a pitch of -35 and a yaw of 35 degrees. The lamp keeps its rotation
        // as a quaternion, so the angles read back are only nearly the ones set.
        QVERIFY(qAbs(turn.x() + 35.0f) < 1e-3f && qAbs(turn.y() - 35.0f) < 1e-3f && qAbs(turn.z()) < 1e-3f);
        QCOMPARE(lamp->property("brightness").toFloat(), 2.4f);
        const QColor sun = lamp->property("color").value<QColor>();
        QVERIFY(qAbs(sun.greenF() - 0.5f) < 0.01f && qAbs(sun.blueF() - 0.25f) < 0.01f);
        const QColor clear = world->property("clearColor").value<QColor>();
        QVERIFY(qAbs(clear.redF() - 0.043f) < 0.01f && qAbs(clear.blueF() - 0.071f) < 0.01f);
        // Either target may be absent. The call must do nothing then, and the lamp keeps the turn
        // that is read below.
        look.apply(nullptr, nullptr);
        // Qt's own forward axis agrees with direction().
        const QVector3D forward = lamp->property("forward").value<QVector3D>();
        QVERIFY2((forward - look.direction()).length() < 1e-3f, qPrintable(QStringLiteral("%1 %2 %3").arg(forward.x()).arg(forward.y()).arg(forward.z())));
    }

    // One push of the run time must reach the kept seas, the cloud decks and the belt's rock, so
    // that everything animated reads the same clock.
    void the_run_time_reaches_waves_clouds_and_rocks()
    {
        QObject* sea = PlanetLook::water_of(*PlanetPresets::water(1), _sun);
        QObject* deck = PlanetLook::clouds_of(bj::object{{"id", 8}, {"tint", "#FFFFFF"}}, _sun);
        QObject* rock = BeltBody::shared()->rock_material();
        PlanetLook::push_time(12.5f);
        QCOMPARE(real_of(sea, "time"), 12.5f);
        QCOMPARE(real_of(deck, "time"), 12.5f);
        QCOMPARE(real_of(rock, "time"), 12.5f);
        BeltBody::shared()->set_sun_direction(QVector3D(0, -1, 0));
        QCOMPARE(rock->property("sun_direction").value<QVector3D>(), QVector3D(0, -1, 0));
        QCOMPARE(rock->property("sun_light").value<QVector3D>(), PlanetLook::light()->sun_light());
    }

    // An edit of the kept sun reaches materials already made. Only the light changes; the
    // direction a caller passed for its land stays as it was.
    void an_edited_sun_relights_every_material_made()
    {
        BeltLight* sun = PlanetLook::light();
        QObject* land = PlanetLook::surface_of(QVector3D(0, 0, -1));
        QObject* plain = BeltBody::shared()->material();
        const float was = sun->sun_energy();
        sun->set_sun_energy(was * 2.0f);
        QCOMPARE(land->property("sun_light").value<QVector3D>(), sun->sun_light());
        QCOMPARE(land->property("sun_direction").value<QVector3D>(), QVector3D(0, 0, -1));
        // The ceiling falls as the sun gets stronger, so it is asked for again after each edit and
        // not compared with a stored number.
        QCOMPARE(real_of(plain, "albedo_scale"), BeltBody::shared()->ceiling());
        sun->set_sun_energy(was);
        QCOMPARE(real_of(plain, "albedo_scale"), BeltBody::shared()->ceiling());
    }

    // A table belongs to no model: when its model is deleted it is emptied and becomes free, and
    // the next attach takes it up again. A table still in use must not be handed out twice.
    void an_instance_table_outlives_its_model_and_serves_the_next()
    {
        QQuick3DObject* first = ShaderMaterials::node("Model");
        BodyInstances* table = BodyInstances::attach(first);
        table->set_instances({BodyInstances::Instance{}, BodyInstances::Instance{}});
        QCOMPARE(first->property("instancing").value<QQuick3DInstancing*>(), table);
        delete first;
        // Read through the pointer after the model is gone, which only works because deleting the
        // model does not delete the table.
        QCOMPARE(table->count(), 0);
        QScopedPointer<QQuick3DObject> next(ShaderMaterials::node("Model"));
        QCOMPARE(BodyInstances::attach(next.data()), table);
        QScopedPointer<QQuick3DObject> other(ShaderMaterials::node("Model"));
        QVERIFY(BodyInstances::attach(other.data()) != table);
    }

    // Saving a separately edited sun must write the file and also update the kept one, so that
    // what is on screen follows without a restart.
    void a_saved_sun_reaches_the_kept_one()
    {
        QTemporaryDir dir;
        // Sends the save into the temporary folder, so the real data folder is not written to.
        qputenv("QUIVERN_DATA_DIR", dir.path().toLocal8Bit());
        BeltLight* kept = PlanetLook::light();
        QSignalSpy spy(kept, &BeltLight::changed);
        BeltLight edited;
        edited.set_sun_energy(4.0f);
        QVERIFY(PlanetLook::save_light(edited));
        qunsetenv("QUIVERN_DATA_DIR");
        QCOMPARE(kept->sun_energy(), 4.0f);
        // The whole record arrives as one change: listeners relight once and not once per field.
        QCOMPARE(spy.count(), 1);
        BeltLight read;
        QCOMPARE(LookFile::read(&read, dir.filePath(QStringLiteral("belt_light.json")), "test"), LookFile::READ);
        QCOMPARE(read.sun_energy(), 4.0f);
        QCOMPARE(read.sun_color(), edited.sun_color());
    }
};

int main(int argc, char** argv)
{
    // Has to exist before the suite, which holds a QML engine as a member, and, being declared
    // first, it is also destroyed after it.
    QGuiApplication app(argc, argv);
    TestLookMaterials suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_look_materials.moc"
