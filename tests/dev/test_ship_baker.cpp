/*
 * Checks the ship baker from model to files on disk. A ShipProject supplies the project and a
 * baker set up with a model, a maps folder and a yaw; resolve() finds the parts, turns and scales
 * them and derives the slots, repack() combines a part's maps, and bake() does the whole run and
 * writes meshes, pictures, materials and the class definition. Geometry is checked through the
 * baker's accessors, the rest by reading the written files back. Refusals are checked by their
 * logged words, in several tests together with the files that must stay untouched.
 */
#include "dev/ship_baker.h"
#include "lab_log.h"
#include "ship_project.h"

#include "core/ini_file.h"
#include "core/ship_def.h"
#include "dev/lab_files.h"
#include "ui/looks/mesh_file.h"

#include <boost/json.hpp>

#include <QImage>
#include <algorithm>
#include <ranges>
#include <QTest>

namespace bj = boost::json;

namespace {

QString text(const bj::object& o, const char* key)
{
    // A missing key and a value of another type both read as an empty string, so a comparison
    // fails instead of throwing. It also means that a check against QString() passes for a key
    // that is absent or null.
    const bj::value* v = o.if_contains(key);
    return v && v->is_string() ? QString::fromUtf8(v->get_string().c_str()) : QString();
}

// Positions pass through float, so values are compared within 1e-4 and not for equality.
bool near(double a, double b) { return std::abs(a - b) < 1e-4; }
bool near(const QVector3D& a, const QVector3D& b) { return (a - b).length() < 1e-4f; }

} // namespace

class TestShipBaker : public QObject {
    Q_OBJECT

private slots:
    void the_model_is_turned_and_scaled_into_the_ship_frame_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<double>("yaw");
        QTest::addColumn<double>("hull_length");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QVector3D>("first_gun");
        // Modelled along z with its nose toward +z (and the file's only top-level node being the
        // hull itself): a quarter turn lays it along x with the nose forward.
        QTest::newRow("z-long, yaw 90") << "along_z" << 90.0 << 1.5 << 0.5 << QVector3D(0.75f, 0.0f, 0.0f);
        // Without the turn the length along x is only the model's 0.4 width. The scale becomes 1.5
        // / 0.4 = 3.75, and the gun modelled at z 1.5 lands at 1.5 × 3.75 = 5.625.
        QTest::newRow("z-long, yaw 0") << "along_z" << 0.0 << 1.5 << 1.5 / 0.4 << QVector3D(0.0f, 0.0f, 5.625f);
        // A half turn points the nose back; the scale stays that of no turn.
        QTest::newRow("x-long, yaw 0") << "along_x" << 0.0 << 1.0 << 0.5 << QVector3D(0.4f, 0.25f, -0.15f);
        // Guns are ordered by z after the turn, so another gun comes first here: the one modelled
        // at (0.8, 0.5, 0.3). Halved and turned about, it stands at (-0.4, 0.25, -0.15).
        QTest::newRow("x-long, yaw 180") << "along_x" << 180.0 << 1.0 << 0.5 << QVector3D(-0.4f, 0.25f, -0.15f);
    }
    void the_model_is_turned_and_scaled_into_the_ship_frame()
    {
        QFETCH(QString, model);
        QFETCH(double, yaw);
        QFETCH(double, hull_length);
        QFETCH(double, factor);
        QFETCH(QVector3D, first_gun);
        ShipProject project(hull_length);
        ShipBaker baker = project.baker(model, {}, yaw);
        baker.resolve();
        QVERIFY(baker.mesh(ShipBaker::HULL));
        const auto [lo, hi] = ShipBaker::box_of(*baker.mesh(ShipBaker::HULL));
        // The scale is taken along x after the turn, so the hull has the asked length in each row,
        // even where the model lies across.
        QVERIFY2(near(hi.x() - lo.x(), hull_length), qPrintable(QString::number(hi.x() - lo.x())));
        QVERIFY(near(baker.factor(), factor));
        QVERIFY(!baker.gun_slots().isEmpty());
        const QVector3D gun = baker.gun_slots().first();
        QVERIFY2(near(gun, first_gun), qPrintable(QStringLiteral("%1 %2 %3").arg(gun.x()).arg(gun.y()).arg(gun.z())));
        // Normals are turned with the model and stay unit length.
        for (const QVector3D& n : baker.mesh(ShipBaker::HULL)->front().normals)
            QVERIFY(near(n.length(), 1.0));
    }

    void slot_markers_are_named_by_the_prefix_and_a_number_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marker");
        // A marker is the prefix, at most one dot or underscore, and then a whole number that may
        // carry a sign; the bare prefix counts too. Case must match. This keeps the crate and the
        // ore, whose names begin with the same prefix, from being taken for slots.
        QTest::newRow("bare") << "Cargo" << true;
        QTest::newRow("dot number") << "Cargo.001" << true;
        QTest::newRow("underscore number") << "Cargo_2" << true;
        QTest::newRow("number") << "Cargo7" << true;
        QTest::newRow("signed") << "Cargo_-3" << true;
        QTest::newRow("the crate") << "Cargo_box" << false;
        QTest::newRow("the ore") << "Cargo_ore" << false;
        QTest::newRow("dot alone") << "Cargo." << false;
        QTest::newRow("two separators") << "Cargo__2" << false;
        QTest::newRow("other prefix") << "cargo_1" << false;
    }
    void slot_markers_are_named_by_the_prefix_and_a_number()
    {
        QFETCH(QString, name);
        QFETCH(bool, marker);
        // No project or class is loaded: the baker's default settings already hold the prefix.
        ShipBaker baker;
        QCOMPARE(baker.is_slot_name(name), marker);
    }

    void slots_come_nose_first_guns_by_z_and_the_flame_from_its_root()
    {
        ShipProject project(2.0); // the hull is 2 long: the model keeps its size
        ShipBaker baker = project.baker(QStringLiteral("along_x"));
        baker.resolve();
        // Markers at x 0.5 and -0.3 and the crate at 0.1: offsets from the crate, nose first.
        QCOMPARE(baker.crate_slots().size(), 3);
        // 0.5 - 0.1 = 0.4, 0.1 - 0.1 = 0 and -0.3 - 0.1 = -0.4. The crate's own place is a slot as
        // well, which is why two markers give three.
        QVERIFY(near(baker.crate_slots()[0], QVector3D(0.4f, 0.0f, 0.0f)));
        QVERIFY(near(baker.crate_slots()[1], QVector3D(0.0f, 0.0f, 0.0f)));
        QVERIFY(near(baker.crate_slots()[2], QVector3D(-0.4f, 0.0f, 0.0f)));
        // Parts keep their modelled place, the parent's lift included; the nested gun counts.
        const auto [lo, hi] = ShipBaker::box_of(*baker.mesh(ShipBaker::CRATE));
        // The slots are offsets, but the crate's mesh is not moved to the origin: its box is still
        // centred on x 0.1.
        QVERIFY(near((lo + hi) * 0.5f, QVector3D(0.1f, 0.8f, 0.0f)));
        QCOMPARE(baker.gun_slots().size(), 3);
        QVERIFY(baker.gun_slots()[0].z() < 0.0f && baker.gun_slots()[1].z() < 0.0f);
        QVERIFY(near(baker.gun_slots()[2], QVector3D(0.8f, 0.5f, 0.3f)));
        // Summing the heights covers both guns on the negative side without fixing which of them
        // comes first.
        QVERIFY(near(baker.gun_slots()[0].y() + baker.gun_slots()[1].y(), 0.5 + 0.6));
        // The flame runs from -1.0 (the end nearer the hull's centre) back to -1.6.
        QVERIFY(near(baker.flame_axis().root_x, -1.0));
        // The span is signed: -1.6 - (-1.0) = -0.6, so a flame toward the tail is negative.
        QVERIFY(near(baker.flame_axis().span, -0.6));
    }

    void a_flame_across_the_hull_is_dropped_and_ore_without_crate_refuses()
    {
        ShipProject project;
        LabLog log;
        ShipBaker baker = project.baker(QStringLiteral("across"), QStringLiteral("maps_full"));
        baker.resolve();
        QVERIFY(baker.mesh(ShipBaker::HULL) && baker.mesh(ShipBaker::ORE));
        // A bad flame costs only its own slot; the hull and the ore found in the same run stay.
        QVERIFY(!baker.mesh(ShipBaker::FLAME));
        QCOMPARE(LabLog::of("error"), QStringList {QStringLiteral(
            "ship_lab: \"fire\" has no length along the hull's axis — it is not a flame, and the slot is left empty. "
            "Check it is modelled along the hull, not across it")});
        // Emptied so that the checks below see only what bake() logs.
        LabLog::lines().clear();
        const QByteArray before = project.read(QStringLiteral("data/ships/barge.json"));
        // The ore wears the crate's maps, so without a crate there is nothing to dress it in. The
        // refusal comes before the first write, which is why the definition is compared byte for
        // byte and the hull's mesh must not exist.
        QVERIFY(!baker.bake());
        QVERIFY(LabLog::of("error").contains(
            QStringLiteral("ship_lab: Cargo_ore is dressed by crate, and the model has no Cargo_box to bake it from")));
        QCOMPARE(project.read(QStringLiteral("data/ships/barge.json")), before);
        QVERIFY(!QFile::exists(project.path(QStringLiteral("assets/ships/hulls/barge_hull.json"))));
    }

    void the_first_node_named_like_the_hull_must_have_the_mesh()
    {
        ShipProject project;
        LabLog log;
        ShipBaker baker = project.baker(QStringLiteral("hull_empty"));
        baker.resolve();
        // The search ends at the first node of the right name. If that one has no mesh, no later
        // node is tried and the hull stays empty, because the scale of the whole model is taken
        // from it.
        QVERIFY(!baker.mesh(ShipBaker::HULL));
        QCOMPARE(LabLog::of("error"), QStringList {QStringLiteral("ship_lab: the file has no hull called \"body\" to take the scale from")});
    }

    void a_colour_only_part_bakes_stand_ins_and_says_so()
    {
        ShipProject project(1.5);
        LabLog log;
        ShipBaker baker = project.baker(QStringLiteral("along_z"), QStringLiteral("maps_colour_only"), 90.0);
        // Neither resolve() nor repack() is called first; bake() does their work itself.
        QVERIFY(baker.bake());
        // Five missing maps do not stop the bake. Each is filled with a fixed value and named in
        // the log as part/map.
        QVERIFY(LabLog::of("info").contains(QStringLiteral(
            "ship_lab: barge baked — hull\n  stood in for: hull/paint, hull/ao, hull/rough, hull/metal, hull/glow")));
        // What the game loads: the pictures on disk.
        const QImage albedo(project.path(QStringLiteral("assets/ships/hulls/barge_hull_albedo.png")));
        const QImage orm(project.path(QStringLiteral("assets/ships/hulls/barge_hull_orm.png")));
        QCOMPARE(albedo.size(), QSize(4, 4));
        // Red, green and blue come from the colour map; alpha 0 is what the missing paint map is
        // filled with.
        QCOMPARE(albedo.pixelColor(2, 1), QColor(200, 120, 40, 0));
        // The channels hold ao, rough, metal and glow in that order: 255, 153 (153 / 255 = 0.6), 0
        // and 0.
        QCOMPARE(orm.pixelColor(3, 3), QColor(255, 153, 0, 0));
        IniFile import;
        QCOMPARE(import.read(project.path(QStringLiteral("assets/ships/hulls/barge_hull_orm.png.import"))), IniFile::Status::READ);
        QCOMPARE(import.text(QStringLiteral("remap"), QStringLiteral("importer")), QStringLiteral("texture"));
        // The sidecar has to name the very picture it lies beside, by its path inside the project.
        QCOMPARE(import.text(QStringLiteral("deps"), QStringLiteral("source_file")), QStringLiteral("assets/ships/hulls/barge_hull_orm.png"));
        QCOMPARE(import.integer(QStringLiteral("params"), QStringLiteral("compress/channel_pack")), 1);
        QVERIFY(import.flag(QStringLiteral("params"), QStringLiteral("mipmaps/generate")));
        // The definition, written whole with the keys it does not own kept.
        const bj::object def = project.json(QStringLiteral("data/ships/barge.json"));
        QCOMPARE(text(def, "hull"), QStringLiteral("assets/ships/hulls/barge_hull.json"));
        QCOMPARE(text(def, "hull_material"), QStringLiteral("assets/materials/ship_barge_hull.json"));
        QCOMPARE(text(def, "flame"), QString());
        QCOMPARE(text(def, "note"), QStringLiteral("kept"));
        // Parts the model lacks still leave their keys in the definition: crate_slots is an empty
        // array and flame_idle is 0.
        QVERIFY(def.at("crate_slots").as_array().empty());
        QCOMPARE(def.at("gun_slots").as_array().size(), std::size_t(1));
        QCOMPARE(def.at("flame_idle").to_number<double>(), 0.0);
        const bj::object material = project.json(QStringLiteral("assets/materials/ship_barge_hull.json"));
        QCOMPARE(text(material, "type"), QStringLiteral("ship_hull"));
        QCOMPARE(text(material, "albedo_map"), QStringLiteral("assets/ships/hulls/barge_hull_albedo.png"));
        QCOMPARE(material.at("paint_flat").to_number<double>(), 0.35);
    }

    void maps_that_do_not_pack_leave_the_part_without_maps()
    {
        ShipProject project;
        LabLog log;
        ShipBaker baker = project.baker(QStringLiteral("along_z"), QStringLiteral("maps_two_sizes"));
        // repack() works by itself here; the maps can be judged without resolving the model first.
        baker.repack();
        QVERIFY(!baker.packed(ShipBaker::HULL));
        // One picture takes its channels from several maps, pixel by pixel, so their sizes have to
        // agree. 4x4 and 8x8 are refused and not rescaled.
        QCOMPARE(LabLog::of("error"), QStringList {QStringLiteral("ship_lab: color is 4x4 and rough is 8x8 — pack them at one size")});
        QVERIFY(!baker.bake());
        // The failed pack shows up in the bake as a part without maps, and the bake stops there
        // instead of writing a material that names no texture.
        QVERIFY(LabLog::of("error").contains(QStringLiteral(
            "ship_lab: body has no maps in maps/maps_two_sizes. A material saved with no texture draws black and nothing anywhere says why")));
        LabLog::lines().clear();
        // The folder is taken from the settings at the time of repack(), so the same baker can be
        // pointed at another one. This time the colour file itself cannot be read, and the message
        // gives its path.
        baker.settings.maps_dir = QStringLiteral("maps/maps_broken");
        baker.repack();
        QVERIFY(!baker.packed(ShipBaker::HULL));
        QCOMPARE(LabLog::of("error"), QStringList {QStringLiteral("ship_lab: cannot read maps/maps_broken/body_color.png")});
    }

    void the_bake_refuses_in_order_data()
    {
        QTest::addColumn<QString>("ship_class");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("maps");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("words");
        QTest::newRow("no class") << "tug" << false << "" << "" << "ship_lab: no class in the slot — there is nothing to bake for";
        // An id with path parts in it counts as no class, although maps and model are given. The
        // id becomes part of written file names such as barge_hull.json, so "../barge" would lead
        // out of the folder.
        QTest::newRow("no plain id") << "../barge" << false << "maps_full" << "along_x"
                                     << "ship_lab: no class in the slot — there is nothing to bake for";
        QTest::newRow("a copy") << "barge" << true << "" << ""
                                << "ship_lab: the slot holds a copy of ShipDef, not a file. Put data/ships/barge.json in it, "
                                   "or the bake writes into nothing";
        QTest::newRow("no maps folder") << "barge" << false << "" << "along_x"
                                        << "ship_lab: `barge` has no maps folder — point `maps_dir` at its own one. Sharing a "
                                           "folder makes two classes write the same body_*.png over each other";
        QTest::newRow("no model") << "barge" << false << "maps_full" << ""
                                  << "ship_lab: no hull — put the .glb in the slot and name the part it is called by";
    }
    void the_bake_refuses_in_order()
    {
        QFETCH(QString, ship_class);
        QFETCH(bool, copy);
        QFETCH(QString, maps);
        QFETCH(QString, model);
        QFETCH(QString, words);
        ShipProject project;
        LabLog log;
        ShipBaker baker = project.baker(model, maps);
        baker.settings.ship_class = ship_class;
        // The definition has to be loaded again once the class name has changed. Only then is the
        // copy put in: a new ShipDef that came from no file, so there is no place to save it to.
        baker.load_class();
        if (copy)
            baker.ship = std::make_shared<ShipDef>();
        QVERIFY(!baker.bake());
        // On failure the whole log is printed, since another refusal may have spoken in place of
        // the expected one.
        QVERIFY2(LabLog::of("error").contains(words), qPrintable(LabLog::lines().join('\n')));
        // Not even the output folder is made, so the refusal comes ahead of all writing.
        QVERIFY(!QFile::exists(project.path(QStringLiteral("assets/ships/hulls"))));
    }

    void a_bake_writes_every_part_and_a_second_keeps_the_identifiers()
    {
        ShipProject project;
        LabLog log;
        ShipBaker baker = project.baker(QStringLiteral("along_x"), QStringLiteral("maps_full"));
        // This setting ends up in the definition as flame_idle, checked below.
        baker.settings.thrust = 0.4;
        QVERIFY(baker.bake());
        QVERIFY(LabLog::of("info").contains(QStringLiteral("ship_lab: barge baked — hull, flame, crate, ore")));
        bj::object def = project.json(QStringLiteral("data/ships/barge.json"));
        QCOMPARE(def.at("crate_slots").as_array().size(), std::size_t(3));
        QVERIFY(near(def.at("flame_idle").to_number<double>(), 0.4));
        QCOMPARE(text(def, "ore_material"), QStringLiteral("assets/materials/ship_barge_ore.json"));
        const bj::object ore = project.json(QStringLiteral("assets/materials/ship_barge_ore.json"));
        // The ore has a material of its own but no pictures of its own: it names the crate's
        // albedo.
        QCOMPARE(text(ore, "albedo_map"), QStringLiteral("assets/ships/hulls/barge_crate_albedo.png"));
        const bj::object flame = project.json(QStringLiteral("assets/materials/ship_barge_flame.json"));
        // The same root that flame_axis() reports, handed on to the flame's material.
        QVERIFY(near(flame.at("root_x").to_number<double>(), -1.0));
        QCOMPARE(flame.at("flame_ramp").at("stops").as_array().size(), std::size_t(3));
        // The game reads the baked hull: twelve smooth-shaded triangles, two units long on x.
        QString why;
        const std::optional<BodyMesh> hull_mesh = MeshFile::parse(project.json(QStringLiteral("assets/ships/hulls/barge_hull.json")), &why);
        QVERIFY2(hull_mesh, qPrintable(why));
        // Twelve triangles of three corners each, with no corner shared, make 36 positions.
        QCOMPARE(hull_mesh->positions.size(), std::size_t(36));
        const auto x_of = [](const Vec3& p) { return p.x; };
        QVERIFY(near(std::ranges::max(hull_mesh->positions | std::views::transform(x_of)), 1.0));
        const QImage crate_orm(project.path(QStringLiteral("assets/ships/hulls/barge_crate_orm.png")));
        // Four different values, so two channels swapped in the packing would show at once.
        QCOMPARE(crate_orm.pixelColor(0, 0), QColor(95, 75, 55, 35));

        // The identifiers are copied out, because uids refers into def and def is assigned again
        // after the second bake.
        QHash<QString, QString> first;
        const bj::object& uids = def.at("uids").as_object();
        QCOMPARE(uids.size(), std::size_t(8));
        for (const auto& member : uids) {
            const QString path = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
            first.insert(path, QString::fromUtf8(member.value().as_string().c_str()));
            // The keys of uids are file paths, and the file at each path carries the same
            // identifier. Both ends have to agree.
            QCOMPARE(text(project.json(path), "uid"), first.value(path));
        }
        // A file that came to carry another identifier gets the one the definition names it by.
        bj::object hull = project.json(QStringLiteral("assets/ships/hulls/barge_hull.json"));
        hull["uid"] = "uid://someoneelse";
        project.write(QStringLiteral("assets/ships/hulls/barge_hull.json"), QByteArray::fromStdString(bj::serialize(hull)));
        // The definition wins over the file, so the foreign uid just written is replaced. An
        // identifier made anew at each bake would break whatever refers to the file by it.
        QVERIFY(baker.bake());
        def = project.json(QStringLiteral("data/ships/barge.json"));
        for (auto it = first.cbegin(); it != first.cend(); ++it) {
            QCOMPARE(QString::fromUtf8(def.at("uids").at(it.key().toStdString()).as_string().c_str()), it.value());
            QCOMPARE(text(project.json(it.key()), "uid"), it.value());
        }
    }

    void a_failed_bake_leaves_what_it_did_not_reach_and_says_what_it_wrote()
    {
        ShipProject project;
        LabLog log;
        const QByteArray def = project.read(QStringLiteral("data/ships/barge.json"));
        QDir().mkpath(project.path(QStringLiteral("assets/ships/hulls")));
        // An old crate mesh shows how far the bake got: the hull is baked first, so a stop there
        // must leave these bytes alone.
        project.write(QStringLiteral("assets/ships/hulls/barge_crate.json"), "{\"old\": true}\n");
        // A folder where the hull's material goes: that write cannot be done.
        QDir().mkpath(project.path(QStringLiteral("assets/materials/ship_barge_hull.json")));
        ShipBaker baker = project.baker(QStringLiteral("along_x"), QStringLiteral("maps_full"));
        QVERIFY(!baker.bake());
        // The list gives the order of writing: albedo, then orm, each followed by its sidecar,
        // then the material, where this run stops. Files already written are not rolled back, so
        // the second message names them.
        QCOMPARE(LabLog::of("error"), (QStringList {
            QStringLiteral("ship_lab: could not write assets/materials/ship_barge_hull.json"),
            QStringLiteral("ship_lab: the bake stopped after writing assets/ships/hulls/barge_hull_albedo.png, "
                           "assets/ships/hulls/barge_hull_albedo.png.import, assets/ships/hulls/barge_hull_orm.png, "
                           "assets/ships/hulls/barge_hull_orm.png.import; every other file is as it was")}));
        // The definition is written after the hull's files, so a bake that stops among them leaves
        // the class naming what it named before.
        QCOMPARE(project.read(QStringLiteral("data/ships/barge.json")), def);
        QCOMPARE(project.read(QStringLiteral("assets/ships/hulls/barge_crate.json")), QByteArray("{\"old\": true}\n"));
        QVERIFY(!QFile::exists(project.path(QStringLiteral("assets/ships/hulls/barge_hull.json"))));
    }
};

// No window or QML scene is opened, so a core application is enough; QImage reads and writes files
// without a GUI one.
QTEST_GUILESS_MAIN(TestShipBaker)
#include "test_ship_baker.moc"
