/*
 * Checks how ship classes get their meshes and materials, how mesh files are parsed, how far the
 * view's camera stands and how the studio lights a ship. The slots call static functions of the
 * looks code directly and compare against numbers worked out by hand, reading real assets and
 * small fixtures from the source tree. Some of those functions remember results between calls, so
 * the slots that use dress_of give each definition its own id. The studio slots replace or
 * announce log output before they make the calls that could print it.
 */
#include "core/ship_def.h"
#include "ui/looks/look_file.h"
#include "ui/looks/mesh_file.h"
#include "ui/looks/ship_parts.h"
#include "ui/looks/ship_studio.h"
#include "ui/looks/ship_view.h"

#include <boost/json.hpp>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace json = boost::json;

namespace {

// Holds what keep_line catches. A Qt message handler is a plain function that cannot capture a
// local, so the list has to be reachable from outside the test; whoever installs the handler
// clears it first.
QStringList& lines()
{
    static QStringList kept;
    return kept;
}

// Stores the text alone and passes nothing on, so messages stay out of the test log while this
// handler is installed.
void keep_line(QtMsgType, const QMessageLogContext&, const QString& text)
{
    lines().append(text);
}

QString fixture(const char* name)
{
    // The directory macro has to be a string literal, as it is joined to its neighbour at compile
    // time.
    return QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/looks/fixtures/") + QLatin1String(name);
}

QString asset(const char* name)
{
    return QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/assets/ships/") + QLatin1String(name);
}

// Every triangle has area and its normal points away from the mean of the corners (inside a
// convex mesh).
bool closed_outward(const PackedMesh& mesh)
{
    // The packed bytes are read as interleaved floats, with the position in the first three of
    // each vertex.
    const auto* f = reinterpret_cast<const float*>(mesh.vertices().constData());
    QVector3D centre;
    for (int i = 0; i < mesh.vertex_count(); ++i)
        centre += QVector3D(f[i * PackedMesh::FLOATS_PER_VERTEX], f[i * PackedMesh::FLOATS_PER_VERTEX + 1],
                            f[i * PackedMesh::FLOATS_PER_VERTEX + 2]);
    // The max keeps a mesh without vertices from dividing by zero; such a mesh returns true, as
    // there is no triangle to fail. Corners shared by several triangles count several times in the
    // mean, which still lies inside a convex body.
    centre /= float(std::max(1, mesh.vertex_count()));
    for (int t = 0; t < mesh.vertex_count() / 3; ++t) {
        QVector3D corner[3];
        for (int k = 0; k < 3; ++k) {
            const float* v = f + (t * 3 + k) * PackedMesh::FLOATS_PER_VERTEX;
            corner[k] = QVector3D(v[0], v[1], v[2]);
        }
        // Packed counter-clockwise, Qt's front faces.
        const QVector3D n = QVector3D::crossProduct(corner[1] - corner[0], corner[2] - corner[0]);
        const QVector3D mid = (corner[0] + corner[1] + corner[2]) / 3.0f;
        // A triangle without area has a zero normal and fails on the first half, before its
        // direction is looked at.
        if (n.length() <= 0.0f || QVector3D::dotProduct(n, mid - centre) <= 0.0f)
            return false;
    }
    return true;
}

// Both steps throw on bad input: parse on text that is not JSON, as_object on a value that is not
// an object.
json::object parsed(const char* text)
{
    return json::parse(text).as_object();
}

} // namespace

class TestShipParts : public QObject {
    Q_OBJECT
private slots:
    void rows_centre_every_row()
    {
        using Places = QList<QVector2D>;
        // Five in rows of three leave two for the last row. That row is centred by its own count,
        // so its columns 0 and 1 move left by half a place to -0.5 and 0.5, while y is the row's
        // number.
        QCOMPARE(ShipParts::rows(5, 3), (Places{{-1, 0}, {0, 0}, {1, 0}, {-0.5f, 1}, {0.5f, 1}}));
        QCOMPARE(ShipParts::rows(3, 3), (Places{{-1, 0}, {0, 0}, {1, 0}}));
        // The row is centred on the two it holds, not on the five it could hold.
        QCOMPARE(ShipParts::rows(2, 5), (Places{{-0.5f, 0}, {0.5f, 0}}));
        QCOMPARE(ShipParts::rows(4, 1), (Places{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
        // A row length of zero or less gives an empty list instead of a division by zero or an
        // endless run of rows.
        QVERIFY(ShipParts::rows(4, 0).isEmpty());
        QVERIFY(ShipParts::rows(4, -2).isEmpty());
        QVERIFY(ShipParts::rows(0, 3).isEmpty());
    }

    void a_box_is_sized_by_the_hull_length_and_rests_on_its_lift()
    {
        const ShipParts::Mesh box = ShipParts::box_of(2.0);
        // Six sides of two triangles with three corners each; corners are not shared.
        QCOMPARE(box->vertex_count(), 36);
        // The other sides scale with the length: 0.24 of it in height and 0.42 in width, so length
        // 2 gives 0.48 and 0.84, half on either side of the origin.
        QCOMPARE(box->bounds_min(), QVector3D(-1.0f, -0.24f, -0.42f));
        QCOMPARE(box->bounds_max(), QVector3D(1.0f, 0.24f, 0.42f));
        QCOMPARE(float(ShipParts::lift_of(*box)), 0.24f);
        QVERIFY(closed_outward(*box));
    }

    void a_hull_length_of_no_size_still_gets_a_box_one_can_see()
    {
        // NaN is in the list because it compares false with everything, so a plain "smaller than
        // the minimum" test would let it through. 0.01 is positive yet still raised to the
        // minimum.
        for (const double length : {0.0, -3.0, double(NAN), 0.01}) {
            const ShipParts::Mesh box = ShipParts::box_of(length);
            QCOMPARE(box->bounds_max().x() - box->bounds_min().x(), float(ShipParts::BOX_LENGTH_MIN));
            QVERIFY(closed_outward(*box));
        }
        ShipDef def;
        def.id = QStringLiteral("flat");
        def.hull_length = 0.0;
        QVERIFY(ShipParts::dress_of(def).mesh->bounds_max().y() > 0.0f);
    }

    void a_class_keeps_its_box_until_its_hull_length_changes()
    {
        ShipDef def;
        def.id = QStringLiteral("boxed");
        def.hull_length = 1.5;
        const ShipParts::Dress first = ShipParts::dress_of(def);
        QVERIFY(!first.material);
        QCOMPARE(ShipParts::dress_of(def).mesh, first.mesh);
        // The id stays the same, so a box kept by id alone would come back too short. The new
        // length gives 1.8 / 2 = 0.9 at the nose.
        def.hull_length = 1.8;
        const ShipParts::Mesh longer = ShipParts::dress_of(def).mesh;
        QVERIFY(longer != first.mesh);
        QCOMPARE(longer->bounds_max().x(), 0.9f);
        QCOMPARE(ShipParts::dress_of(def).mesh, longer);
    }

    void only_a_hull_with_its_material_is_a_model()
    {
        ShipDef def;
        def.id = QStringLiteral("half");
        def.hull = asset("scout_hull.json");
        const ShipParts::Dress bare = ShipParts::dress_of(def);
        QVERIFY(!bare.material);
        QCOMPARE(bare.mesh->bounds_max().x(), 0.5f); // the box of the default length 1
        // The same definition has just been answered with a box; that answer must not stick once
        // the material is named.
        def.hull_material = asset("scout_hull_material.json");
        const ShipParts::Dress whole = ShipParts::dress_of(def);
        QVERIFY(whole.material);
        QCOMPARE(whole.material->type, QStringLiteral("ship_hull"));
        QCOMPARE(whole.mesh->bounds_max().x(), 0.4f); // the scout's nose
        QVERIFY(whole.mesh->vertex_count() > 100);
    }

    void a_missing_hull_file_is_told_once_and_gives_the_box()
    {
        ShipDef def;
        def.id = QStringLiteral("lost");
        def.hull = fixture("no_such_hull.json");
        // The material does exist, so the missing hull alone is what brings the box.
        def.hull_material = asset("scout_hull_material.json");
        // Announced before the call that prints it; QTest fails the test if the message does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("looks: mesh %1 is missing").arg(def.hull)));
        QVERIFY(!ShipParts::dress_of(def).material);
        QVERIFY(!ShipParts::dress_of(def).material); // no second line
    }

    void a_lit_flame_is_kept_per_class_at_its_first_thrust()
    {
        ShipDef def;
        def.id = QStringLiteral("scout");
        def.flame_material = asset("scout_flame_material.json");
        ShipParts::MaterialStore store;
        const ShipParts::Material lit = ShipParts::lit_flame(def, 0.35, store);
        QVERIFY(lit);
        QCOMPARE(lit->fields.at("thrust_flat").as_double(), 0.35);
        // The file's material still reads 0, so the lit flame is a copy and the thrust was not
        // written into the loaded one. to_number also accepts a number written as an integer,
        // where as_double would throw.
        QCOMPARE(ShipMaterial::load(def.flame_material)->fields.at("thrust_flat").to_number<double>(), 0.0);
        // The second thrust is ignored: the store already holds this class's flame, lit at 0.35.
        QCOMPARE(ShipParts::lit_flame(def, 0.9, store), lit);
        QCOMPARE(store.size(), 1);
        // What is kept belongs to the store, so an empty one lights the flame anew at 0.9.
        ShipParts::MaterialStore other;
        QCOMPARE(ShipParts::lit_flame(def, 0.9, other)->fields.at("thrust_flat").as_double(), 0.9);
    }

    void a_flame_that_is_no_shader_comes_back_unchanged_and_unkept()
    {
        ShipDef def;
        def.id = QStringLiteral("plain");
        def.flame_material = fixture("principled_flame.json");
        ShipParts::MaterialStore store;
        const ShipParts::Material flame = ShipParts::lit_flame(def, 0.5, store);
        QVERIFY(flame);
        QVERIFY(!flame->is_shader());
        QCOMPARE(flame, ShipMaterial::load(def.flame_material));
        QVERIFY(!flame->fields.contains("thrust_flat"));
        QVERIFY(store.isEmpty());
    }

    void a_material_of_an_unknown_type_is_refused()
    {
        QString why;
        QVERIFY(!ShipMaterial::from(parsed(R"({"type": "ship_glass"})"), QStringLiteral("x"), &why));
        QCOMPARE(why, QStringLiteral("type \"ship_glass\" is no material of ours"));
        // A type with a path in it is refused like any other unknown name.
        QVERIFY(!ShipMaterial::from(parsed(R"({"type": "../ShipHull"})"), QStringLiteral("x")));
        QVERIFY(!ShipMaterial::from(parsed(R"({})"), QStringLiteral("x")));
        for (const char* type : {"ship_hull", "ship_flame", "ship_ore"}) {
            const auto made = ShipMaterial::from(json::object{{"type", type}}, QStringLiteral("x"));
            // The type is taken out of the fields once it has chosen the material. The message
            // prints which of the three failed.
            QVERIFY2(made && made->is_shader() && !made->fields.contains("type"), type);
        }
    }

    void linear_follows_the_srgb_transfer_function()
    {
        QCOMPARE(ShipParts::linear(QColor::fromRgbF(0, 1, 0.5f, 0.25f)).x(), 0.0f);
        QCOMPARE(ShipParts::linear(QColor::fromRgbF(0, 1, 0.5f, 0.25f)).y(), 1.0f);
        // By the curve's upper part, ((0.5 + 0.055) / 1.055) ^ 2.4 is about 0.21404. Alpha is no
        // colour and passes through unchanged.
        QVERIFY(std::abs(ShipParts::linear(QColor::fromRgbF(0, 1, 0.5f, 0.25f)).z() - 0.21404f) < 1e-4f);
        QVERIFY(std::abs(ShipParts::linear(QColor::fromRgbF(0, 1, 0.5f, 0.25f)).w() - 0.25f) < 1e-4f); // QColor keeps 16 bits
        // The straight segment near black.
        QVERIFY(std::abs(ShipParts::linear(QColor::fromRgbF(0.04f, 0, 0)).x() - 0.04f / 12.92f) < 1e-6f);
    }

    void a_mesh_file_is_flat_shaded_and_refused_when_it_names_what_it_lacks()
    {
        // A tetrahedron, clockwise seen from outside, one face glowing.
        const json::object tetra = parsed(R"({"palette": [["#ffffff", 0], ["#ff8000", 2.5]],)"
                                          R"("points": [0,0,0, 1,0,0, 0,1,0, 0,0,1],)"
                                          R"("faces": [0,1,2,0, 0,3,1,0, 0,2,3,0, 1,3,2,1, 0,0,1,0]})");
        QString why;
        const std::optional<BodyMesh> mesh = MeshFile::parse(tetra, &why);
        QVERIFY2(mesh, qPrintable(why));
        QCOMPARE(mesh->triangle_count(), std::size_t(4)); // the face of no area is skipped
        QVERIFY(closed_outward(PackedMesh::of(*mesh)));
        // Three corners per face put the glowing fourth face at corners 9 to 11.
        QCOMPARE(mesh->colors[9].a, 1.0f);              // glow clamped to 1
        QCOMPARE(mesh->colors[9].r, 1.0f);
        QVERIFY(std::abs(mesh->colors[9].g - 0.2158605f) < 1e-4f); // 0x80 turned linear

        // With a normal per point the corners take the points' normals; the face of no area
        // is skipped all the same.
        json::object smooth = tetra;
        smooth["normals"] = json::array{-1, -1, -1, 1, 0, 0, 0, 2, 0, 0, 0, 1};
        const std::optional<BodyMesh> rounded = MeshFile::parse(smooth, &why);
        QVERIFY2(rounded, qPrintable(why));
        QCOMPARE(rounded->triangle_count(), std::size_t(4));
        QVERIFY((rounded->normals[0] - Vec3{-1, -1, -1}.normalized()).length() < 1e-6f);
        // Point 2 was given (0,2,0), so normals are brought to length 1 on the way in.
        QVERIFY((rounded->normals[2] - Vec3{0, 1, 0}).length() < 1e-6f);

        json::object bad = tetra;
        // The points are numbered 0 to 3, so 4 is the first number out of range.
        bad["faces"] = json::array{0, 1, 4, 0};
        QVERIFY(!MeshFile::parse(bad, &why));
        QCOMPARE(why, QStringLiteral("face 0 names a point or colour it does not have"));
        bad["faces"] = json::array{0, 1, 2, 7};
        QVERIFY(!MeshFile::parse(bad));
        bad["faces"] = json::array{0, 1, 2};
        QVERIFY(!MeshFile::parse(bad, &why));
        QCOMPARE(why, QStringLiteral("faces do not come in fours"));
        // The numbers are all valid, but the only face has no area; once it is skipped nothing is
        // left to draw.
        bad["faces"] = json::array{0, 0, 1, 0};
        QVERIFY(!MeshFile::parse(bad, &why));
        QCOMPARE(why, QStringLiteral("it has no faces"));
        bad = tetra;
        bad["points"] = json::array{0, 0};
        QVERIFY(!MeshFile::parse(bad));
    }

    void the_framing_fits_every_turn()
    {
        const QVector3D size(2.0f, 0.5f, 1.0f);
        QVERIFY(std::abs(ShipView::frame_distance(size, QSizeF(400, 300), 1.0) - 3.380) < 5e-4);
        QVERIFY(std::abs(ShipView::frame_distance(size, QSizeF(400, 300), 2.0) - 1.690) < 5e-4);
        // A zoom of zero counts as 1, as dividing by it would send the camera to infinity.
        QCOMPARE(ShipView::frame_distance(size, QSizeF(400, 300), 0.0), ShipView::frame_distance(size, QSizeF(400, 300), 1.0));
        // A tall narrow view is fitted by its width.
        QVERIFY(ShipView::frame_distance(size, QSizeF(100, 300), 1.0) > 3.380 * 2.5);
        QCOMPARE(ShipView::frame_distance(size, QSizeF(0, 300), 1.0), 0.0);
        QCOMPARE(ShipView::frame_distance(QVector3D(), QSizeF(400, 300), 1.0), 0.0);
    }

    void the_studio_without_its_file_is_one_silent_default()
    {
        lines().clear();
        const QtMessageHandler before = qInstallMessageHandler(keep_line);
        ShipStudio* first = ShipStudio::studio_at(fixture("no_such_studio.json"));
        ShipStudio* second = ShipStudio::studio_at(fixture("no_such_studio.json"));
        // Put back before the first QCOMPARE: a failed comparison returns at once and would leave
        // the handler swallowing the output of later tests.
        qInstallMessageHandler(before);
        QCOMPARE(first, second);
        QCOMPARE(first, ShipStudio::fallback());
        QCOMPARE(lines(), QStringList());
        const ShipStudio& d = *first;
        QCOMPARE(d.key_pitch, -38.0);
        QCOMPARE(d.key_yaw, -50.0);
        QCOMPARE(d.key_energy, 1.35);
        QCOMPARE(d.key_color, QVector3D(1.0f, 0.97f, 0.92f));
        QVERIFY(d.key_shadow);
        QCOMPARE(d.fill_pitch, -12.0);
        QCOMPARE(d.fill_yaw, 125.0);
        QCOMPARE(d.fill_energy, 0.45);
        QCOMPARE(d.fill_color, QVector3D(0.8f, 0.87f, 1.0f));
        QCOMPARE(d.rim_pitch, -58.0);
        QCOMPARE(d.rim_yaw, -170.0);
        QCOMPARE(d.rim_energy, 0.75);
        QCOMPARE(d.rim_color, QVector3D(0.92f, 0.95f, 1.0f));
        QCOMPARE(d.ambient_color, QVector3D(0.55f, 0.6f, 0.68f));
        QCOMPARE(d.ambient_energy, 0.18);
        QCOMPARE(d.ground_color, QVector3D(0.09f, 0.1f, 0.12f));
        // The project's own file holds the same values.
        ShipStudio* project = ShipStudio::studio();
        QVERIFY(project != first);
        // Comparing the serialized fields covers all that LookFile lists, so a default changed in
        // code but not in the project's file shows up here.
        QCOMPARE(json::serialize(LookFile::fields_of(project)), json::serialize(LookFile::fields_of(first)));
    }

    void the_studio_file_is_looked_at_on_every_call()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ship_studio.json"));
        // The QFile is destroyed at the end of each call, which flushes and closes it before
        // studio_at reads the path.
        auto write = [&](const QByteArray& text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        };
        write(R"({"key_energy": 2.5, "rim_yaw": 10})");
        ShipStudio* look = ShipStudio::studio_at(path);
        QVERIFY(look != ShipStudio::fallback());
        QCOMPARE(look->key_energy, 2.5);
        QCOMPARE(look->rim_yaw, 10.0);
        // Made after the first read, so it counts only the second one's changes: key_energy from
        // 2.5 to 3.25 and rim_yaw from 10 to -170.
        QSignalSpy changed(look, &ShipStudio::changed);
        write(R"({"key_energy": 3.25})");
        QCOMPARE(ShipStudio::studio_at(path), look); // the views keep the instance they hold
        QCOMPARE(look->key_energy, 3.25);
        QCOMPARE(look->rim_yaw, -170.0); // a field the file dropped is back at its default
        QCOMPARE(changed.count(), 2); // one notice per field that changed
        write("not json");
        // Text that cannot be parsed gives the shared default, not the instance read earlier from
        // this path.
        QCOMPARE(ShipStudio::studio_at(path), ShipStudio::fallback());
    }

    void the_studio_holds_its_numbers_to_their_ranges_in_lines_that_name_it()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ship_studio.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\xEF\xBB\xBF") + R"({"key_energy": 1e300, "rim_yaw": -400, "fill_pitch": "up", "ambient_energy": 1.5})");
        // Closed by hand because the object lives to the end of the test, and unflushed text would
        // not be seen by the read.
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ship_studio: .*ship_studio\\.json: field \"key_energy\" is .*held to 8$"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ship_studio: .*ship_studio\\.json: field \"rim_yaw\" is .*held to -180$"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ship_studio: .*ship_studio\\.json: field \"fill_pitch\" is not a usable double"));
        ShipStudio* look = ShipStudio::studio_at(path);
        QVERIFY(look != ShipStudio::fallback()); // the byte-order mark does not stop the read
        QCOMPARE(look->key_energy, 8.0);
        QCOMPARE(look->rim_yaw, -180.0);
        QCOMPARE(look->fill_pitch, -12.0);
        // Above 1 yet inside its range, so it is taken as written.
        QCOMPARE(look->ambient_energy, 1.5);
    }

    void the_studio_sets_three_lamps_and_the_room()
    {
        // Bare objects stand in for the scene's lights: values set under undeclared names are kept
        // as dynamic properties and read back below. The same four serve each apply, so later
        // calls also have to overwrite what earlier ones left.
        QObject key, fill, rim, room;
        ShipStudio studio;
        studio.apply({&key, &fill, &rim}, &room, true);
        QCOMPARE(key.property("eulerRotation").value<QVector3D>(), QVector3D(-38, -50, 0));
        QCOMPARE(fill.property("eulerRotation").value<QVector3D>(), QVector3D(-12, 125, 0));
        QCOMPARE(rim.property("eulerRotation").value<QVector3D>(), QVector3D(-58, -170, 0));
        QCOMPARE(key.property("brightness").toDouble(), 1.35);
        QCOMPARE(rim.property("brightness").toDouble(), 0.75);
        QVERIFY(key.property("visible").toBool());
        QVERIFY(key.property("castsShadow").toBool());
        QVERIFY(!fill.property("castsShadow").toBool());
        // Qt turns a light's colours linear with this fit of the sRGB curve; what it computes
        // must be the file's linear values.
        auto linear = [](double c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); };
        const QColor ambient = key.property("ambientColor").value<QColor>();
        QVERIFY2(std::abs(linear(ambient.blueF()) - 0.68 * 0.18) < 1e-4, qPrintable(QString::number(ambient.blueF())));
        QVERIFY(std::abs(linear(ambient.redF()) - 0.55 * 0.18) < 1e-4);
        const QColor fill_color = fill.property("color").value<QColor>();
        QVERIFY(std::abs(linear(fill_color.redF()) - 0.8) < 1e-4);
        QVERIFY(std::abs(linear(fill_color.blueF()) - 1.0) < 1e-4);
        QCOMPARE(fill.property("ambientColor").value<QColor>(), QColor(Qt::black));

        // Beyond 1, a lamp's colour hands its excess to the brightness, and the room's light
        // spills onto the next lamp.
        ShipStudio bright;
        // The largest part, 2, moves into the brightness, 2 × 1.35 = 2.7, and the colour is
        // divided by it to (1, 0.5, 0.25).
        bright.key_color = QVector3D(2.0f, 1.0f, 0.5f);
        bright.ambient_color = QVector3D(1.0f, 0.5f, 0.25f);
        // The room's light is (1.6, 0.8, 0.4). The first lamp takes each part up to 1, giving (1,
        // 0.8, 0.4); the second gets the remaining 0.6 of red, and the third nothing.
        bright.ambient_energy = 1.6;
        bright.apply({&key, &fill, &rim}, &room, false);
        QVERIFY(std::abs(key.property("brightness").toDouble() - 2.0 * 1.35) < 1e-6);
        const QColor key_color = key.property("color").value<QColor>();
        QVERIFY(std::abs(linear(key_color.redF()) - 1.0) < 1e-4);
        QVERIFY(std::abs(linear(key_color.blueF()) - 0.25) < 1e-4);
        const QColor first = key.property("ambientColor").value<QColor>();
        const QColor second = fill.property("ambientColor").value<QColor>();
        QVERIFY(std::abs(linear(first.redF()) + linear(second.redF()) - 1.6) < 1e-4);
        QVERIFY(std::abs(linear(first.greenF()) - 0.8) < 1e-4);
        QCOMPARE(second.greenF(), 0.0f);
        QCOMPARE(rim.property("ambientColor").value<QColor>(), QColor(Qt::black));

        // The list may be short or hold null, and the room may be null. Without a room the key
        // lamp's ambient colour goes back to black, clearing what the bright studio set.
        studio.apply({&key, nullptr}, nullptr, false);
        QVERIFY(!key.property("castsShadow").toBool());
        QCOMPARE(key.property("ambientColor").value<QColor>(), QColor(Qt::black));
        // A shadow needs both the studio's key_shadow and the caller's flag; here the flag is true
        // and the studio says no.
        studio.key_shadow = false;
        studio.apply({&key}, &room, true);
        QVERIFY(!key.property("castsShadow").toBool());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included after the class
// because a Q_OBJECT class in a .cpp file needs its definition in view.
QTEST_GUILESS_MAIN(TestShipParts)
#include "test_ship_parts.moc"
