#include "planetgen/mesh_checks.h"

#include "planetgen/coast_mesher.h"
#include "planetgen/planet_builder.h"
#include "planetgen/planet_field.h"
#include "planetgen/planet_icosphere.h"
#include "planetgen/planet_profile.h"
#include "planetgen/planet_props.h"

#include <QtTest>

#include <limits>

#include <set>

namespace bj = boost::json;

namespace {
bj::object with(bj::object profile, const char* section, const char* key, bj::value value)
{
    profile[section].as_object()[key] = std::move(value);
    return profile;
}

bj::object no_caps(bj::object profile) { return with(std::move(profile), "caps", "enabled", false); }

bj::object level(bj::object profile, int subdivisions, int refine = 0)
{
    profile = with(std::move(profile), "shape", "subdivisions", subdivisions);
    return with(std::move(profile), "shape", "refine_levels", refine);
}

bj::object coast(bj::object profile)
{
    profile["mesher"] = "coast";
    return profile;
}

// An asteroid-like rock: dry, cratered, props welded.
bj::object rock()
{
    bj::object p = PlanetProfile::defaults();
    p = with(p, "shape", "ocean_fraction", 0.0);
    p = with(p, "shape", "relief_land", 0.34);
    p = with(p, "craters", "count", 14);
    p = with(p, "craters", "land_only", false);
    p = with(p, "sea", "enabled", false);
    p = with(p, "caps", "enabled", false);
    return p;
}

int wet_count(const std::vector<float>& heights)
{
    return static_cast<int>(std::count_if(heights.begin(), heights.end(), [](float h) { return h < 0.0f; }));
}

std::set<std::tuple<float, float, float, float>> shades(const BodyMesh& mesh)
{
    std::set<std::tuple<float, float, float, float>> out;
    for (const Rgba& c : mesh.colors)
        out.insert({c.r, c.g, c.b, c.a});
    return out;
}
}

class TestPlanetBuilder : public QObject {
    Q_OBJECT

private slots:
    void icosphere_levels_and_winding();
    void field_shares_heights_across_levels();
    void field_edge_profiles();
    void craters_without_vertices_never_carve();
    void capped_ground_stands_above_the_sea();
    void real_noise_invariants_data();
    void real_noise_invariants();
    void unknown_mesher_cuts_simple();
    void sea_off_and_dry_bodies();
    void level_four_keeps_the_calibration_lists();
    void refinement_without_coast_changes_nothing();
    void refinement_adds_points_only_at_coasts();
    void shading_and_ocean_switches();
    void smoothing_angles_at_the_ends_data();
    void smoothing_angles_at_the_ends();
    void welding_props();
    void props_placement();
    void prop_shape_library();
    void extreme_seeds_and_crater_counts();
    void coast_edge_cases();
};

void TestPlanetBuilder::icosphere_levels_and_winding()
{
    const int vertices[] = {12, 42, 162, 642, 2562, 10242, 40962};
    for (int l = 0; l <= 6; ++l) {
        const PlanetIcosphere sphere = PlanetIcosphere::build(l);
        QCOMPARE(static_cast<int>(sphere.vertices.size()), vertices[l]);
        QCOMPARE(static_cast<int>(sphere.faces.size() / 3), 20 << (2 * l));
        for (const Vec3& v : sphere.vertices)
            QVERIFY(std::abs(v.length() - 1.0f) < 1e-5f);
        const auto normals = PlanetIcosphere::normals(sphere.vertices, sphere.faces);
        for (std::size_t f = 0; f < normals.size(); ++f)
            QVERIFY2(normals[f].dot(sphere.vertices[static_cast<std::size_t>(sphere.faces[3 * f])]) > 0.75f, "face winds inward");
    }
    QCOMPARE(PlanetIcosphere::build(-3).vertices.size(), std::size_t {12});
    // Level 0 is the icosahedron itself: its first face is (0, 11, 5).
    const auto base = PlanetIcosphere::build(0);
    QCOMPARE(base.faces[0], 0);
    QCOMPARE(base.faces[1], 11);
    QCOMPARE(base.faces[2], 5);
    const auto areas = PlanetIcosphere::areas(base.vertices, base.faces);
    double total = 0.0;
    for (const float a : areas)
        total += a;
    QVERIFY(total > 9.5 && total < 4.0 * M_PI);
}

void TestPlanetBuilder::field_shares_heights_across_levels()
{
    const bj::object profile = PlanetProfile::defaults();
    const PlanetField field(profile, 4242);
    const auto calibration = field.at(4);
    QCOMPARE(field.at(4).get(), calibration.get());
    const auto coarse = field.at(2);
    const auto fine = field.at(6);
    for (std::size_t i = 0; i < coarse->heights.size(); ++i)
        QCOMPARE(coarse->heights[i], calibration->heights[i]);
    for (std::size_t i = 0; i < calibration->heights.size(); ++i)
        QCOMPARE(fine->heights[i], calibration->heights[i]);
    QCOMPARE(coarse->caps, std::vector<std::uint8_t>(calibration->caps.begin(), calibration->caps.begin() + 162));
    // The pure pipeline on arbitrary points agrees with the sample.
    QCOMPARE(field.height(calibration->sphere.vertices), calibration->heights);
    // Tallest land is exactly 1 at calibration.
    QCOMPARE(*std::max_element(calibration->heights.begin(), calibration->heights.end()), 1.0f);

    // A second field of the same profile and seed is the same body; another seed is not.
    const PlanetField again(profile, 4242);
    QCOMPARE(again.at(3)->heights, field.at(3)->heights);
    QCOMPARE(again.bands_at(again.at(3)->heights, again.at(3)->caps), field.bands_at(field.at(3)->heights, field.at(3)->caps));
    QVERIFY(PlanetField(profile, 4243).at(3)->heights != field.at(3)->heights);
}

void TestPlanetBuilder::field_edge_profiles()
{
    // Without caps the wet share of the calibration sphere is the ocean fraction.
    for (const double fraction : {0.3, 0.62, 0.9}) {
        const PlanetField field(with(no_caps(PlanetProfile::defaults()), "shape", "ocean_fraction", fraction), 77);
        const double share = wet_count(field.at(4)->heights) / 2562.0;
        QVERIFY2(std::abs(share - fraction) < 0.002, qPrintable(QString::number(share)));
    }
    // Fraction 0: nothing below the sea at calibration.
    const PlanetField dry(with(no_caps(PlanetProfile::defaults()), "shape", "ocean_fraction", 0.0), 5);
    QCOMPARE(wet_count(dry.at(4)->heights), 0);
    // Fraction 1: the scale above stays at its floor and nothing rises above the sea anywhere.
    const PlanetField drowned(with(no_caps(PlanetProfile::defaults()), "shape", "ocean_fraction", 1.0), 5);
    QCOMPARE(drowned.scale_above(), PlanetField::EPS);
    const auto drowned_fine = drowned.at(5);
    for (const float h : drowned_fine->heights)
        QVERIFY(h <= 0.0f);
    // Falloff 0 lets mountains rise under the sea too.
    bj::object flat = no_caps(PlanetProfile::defaults());
    flat = with(flat, "shape", "terraces", 0);
    const PlanetField plain(with(flat, "shape", "mountain_amplitude", 0.0), 9);
    const PlanetField ridged(with(flat, "shape", "mountain_falloff", 0.0), 9);
    QVERIFY(wet_count(ridged.at(4)->heights) < wet_count(plain.at(4)->heights) / 2);
    // Elevation: land at the shore already stands shore_lift x relief_land high.
    QCOMPARE(plain.elevation({0.0f, 1.0f, -1.0f}), (std::vector<float> {static_cast<float>(0.09 * 0.09), 0.09f, -0.07f}));
}

void TestPlanetBuilder::craters_without_vertices_never_carve()
{
    bj::object profile = no_caps(PlanetProfile::defaults());
    const PlanetField plain(profile, 31);
    profile = with(profile, "craters", "count", 40);
    profile = with(profile, "craters", "radius_min", 0.0001);
    profile = with(profile, "craters", "radius_max", 0.0001);
    const PlanetField pinpricks(profile, 31);
    QCOMPARE(pinpricks.crater_count(), std::size_t {40});
    QCOMPARE(pinpricks.struck_craters(), std::size_t {0});
    QCOMPARE(pinpricks.at(6)->heights, plain.at(6)->heights);

    // Large land-only craters: some strike, those on sea ground do not, and struck ones dig.
    profile = with(profile, "craters", "radius_min", 0.2);
    profile = with(profile, "craters", "radius_max", 0.3);
    const PlanetField cratered(profile, 31);
    QVERIFY(cratered.struck_craters() > 0);
    QVERIFY(cratered.struck_craters() < 40);
    QVERIFY(cratered.at(4)->heights != plain.at(4)->heights);
}

void TestPlanetBuilder::capped_ground_stands_above_the_sea()
{
    bj::object profile = with(PlanetProfile::defaults(), "caps", "spread", 0.0);
    profile = with(profile, "caps", "start", 0.6);
    const PlanetField field(profile, 2024);
    QCOMPARE(field.cap_start(), 0.6);
    const auto sample = field.at(4);
    int capped = 0;
    for (std::size_t i = 0; i < sample->caps.size(); ++i) {
        if (sample->caps[i]) {
            ++capped;
            QVERIFY(sample->heights[i] > 0.0f);
        }
    }
    QVERIFY(capped > 100);
    // A spread draws a start within its bounds.
    const PlanetField spread(with(profile, "caps", "spread", 2.0), 1);
    QVERIFY(spread.cap_start() >= PlanetField::CAP_START_MIN && spread.cap_start() <= PlanetField::CAP_START_MAX);
    QVERIFY(spread.cap_start() != 0.6);
    // Caps off: empty masks.
    QVERIFY(PlanetField(no_caps(profile), 1).at(4)->caps.empty());
}

void TestPlanetBuilder::real_noise_invariants_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("subdivisions");
    QTest::addColumn<quint64>("golden");
    // Golden hashes of the whole body, pinned to the CI toolchain (g++ 12, x86-64).
    QTest::newRow("planet, far map") << QByteArray("simple") << 7 << 2 << Q_UINT64_C(0xc6407642fcec0fdd);
    QTest::newRow("planet, near coast") << QByteArray("coast") << 12345 << 4 << Q_UINT64_C(0xdb4a900869a20a19);
    QTest::newRow("planet, fine coast") << QByteArray("coast") << -8 << 5 << Q_UINT64_C(0xe79712d0cb711240);
    QTest::newRow("asteroid, near") << QByteArray("rock") << 3 << 5 << Q_UINT64_C(0x45f6bfc529516f8c);
}

void TestPlanetBuilder::real_noise_invariants()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, seed);
    QFETCH(int, subdivisions);
    QFETCH(quint64, golden);
    bj::object profile = kind == "rock" ? rock() : PlanetProfile::defaults();
    profile = level(profile, subdivisions, kind == "coast" ? 2 : 0);
    if (kind == "coast")
        profile = coast(profile);
    const PlanetBuilder body = PlanetBuilder::build(profile, seed);

    QVERIFY(body.surface);
    const BodyMesh& land = *body.surface;
    QCOMPARE(land.positions.size(), land.normals.size());
    QCOMPARE(land.positions.size(), land.colors.size());
    QCOMPARE(land.positions.size() % 3, std::size_t {0});
    for (std::size_t t = 0; t < land.triangle_count(); ++t) {
        const Vec3& a = land.positions[3 * t];
        // Emitted clockwise from outside: the counter-clockwise cross product is (c - a) x (b - a).
        const Vec3 outward = (land.positions[3 * t + 2] - a).cross(land.positions[3 * t + 1] - a);
        for (int k = 0; k < 3; ++k) {
            const Vec3& n = land.normals[3 * t + static_cast<std::size_t>(k)];
            QVERIFY(std::abs(n.length() - 1.0f) < 1e-4f);
            QVERIFY2(n.dot(outward) > 0.0f, "a normal disagrees with its triangle's winding");
        }
        QVERIFY(land.colors[3 * t].a >= 0.0f && land.colors[3 * t].a <= 1.0f);
    }
    if (body.ocean) {
        for (const Vec3& n : body.ocean->normals)
            QVERIFY(std::abs(n.length() - 1.0f) < 1e-4f);
    }
    if (kind == "coast") {
        QVERIFY(body.ocean);
        QCOMPARE(MeshChecks::open_edges({&land, &*body.ocean}), 0);
        QVERIFY(MeshChecks::signed_volume({&land, &*body.ocean}) > 0.0);
    } else if (kind == "rock") {
        QVERIFY(!body.ocean);
        QCOMPARE(static_cast<int>(land.triangle_count()), body.face_count());
        QCOMPARE(MeshChecks::open_edges({&land}), 0);
        QVERIFY(MeshChecks::signed_volume({&land}) > 0.0);
    }
    // The wet share of the sphere's vertices (refinement crowds the coasts) follows the ocean
    // fraction loosely: caps lift some.
    const std::size_t sphere = PlanetIcosphere::build(subdivisions).vertices.size();
    int open_sea = 0, wet = 0;
    for (std::size_t i = 0; i < sphere; ++i) {
        if (!body.caps.empty() && body.caps[i])
            continue;
        ++open_sea;
        wet += body.heights[i] < 0.0f;
    }
    const double share = static_cast<double>(wet) / open_sea;
    const double fraction = kind == "rock" ? 0.0 : 0.62;
    QVERIFY2(std::abs(share - fraction) < 0.1, qPrintable(QString::number(share)));

    QCOMPARE(MeshChecks::body_hash(body), golden);
}

void TestPlanetBuilder::unknown_mesher_cuts_simple()
{
    bj::object profile = level(PlanetProfile::defaults(), 3);
    const PlanetBuilder simple = PlanetBuilder::build(profile, 11);
    profile["mesher"] = "voxel";
    QTest::ignoreMessage(QtWarningMsg, "planetgen: no mesher named voxel, cutting simple instead");
    const PlanetBuilder odd = PlanetBuilder::build(profile, 11);
    QCOMPARE(MeshChecks::body_hash(odd), MeshChecks::body_hash(simple));
}

void TestPlanetBuilder::sea_off_and_dry_bodies()
{
    // Sea off: no ocean, no face left out, and the coast mesher cuts exactly as the simple one.
    const bj::object dry_sea = with(level(PlanetProfile::defaults(), 3), "sea", "enabled", false);
    const PlanetBuilder simple = PlanetBuilder::build(dry_sea, 4);
    const PlanetBuilder coasted = PlanetBuilder::build(coast(dry_sea), 4);
    QVERIFY(!simple.ocean);
    QCOMPARE(static_cast<int>(simple.surface->triangle_count()), simple.face_count());
    QCOMPARE(MeshChecks::body_hash(coasted), MeshChecks::body_hash(simple));

    // No wet vertex: no ocean, and the coast mesher emits every face whole.
    const bj::object dry = with(no_caps(level(PlanetProfile::defaults(), 3)), "shape", "ocean_fraction", 0.0);
    for (const bj::object& p : {dry, coast(dry)}) {
        const PlanetBuilder body = PlanetBuilder::build(p, 4);
        QCOMPARE(wet_count(body.heights), 0);
        QVERIFY(!body.ocean);
        QCOMPARE(static_cast<int>(body.surface->triangle_count()), body.face_count());
    }

    // Sea relief 0: the sea is the unit sphere, and all-negative faces leave the land.
    const PlanetBuilder flat_sea = PlanetBuilder::build(with(level(PlanetProfile::defaults(), 3), "sea", "relief", 0.0), 4);
    for (const Vec3& p : flat_sea.ocean->positions)
        QVERIFY(std::abs(p.length() - 1.0f) < 1e-6f);
    int left_out = 0;
    for (int f = 0; f < flat_sea.face_count(); ++f) {
        bool all_low = true;
        for (int k = 0; k < 3; ++k)
            all_low = all_low && flat_sea.elevations[static_cast<std::size_t>(flat_sea.faces[3 * f + k])] < 0.0f;
        left_out += all_low;
    }
    QVERIFY(left_out > 0);
    QCOMPARE(static_cast<int>(flat_sea.surface->triangle_count()), flat_sea.face_count() - left_out);
}

void TestPlanetBuilder::level_four_keeps_the_calibration_lists()
{
    const bj::object profile = PlanetProfile::defaults();
    const PlanetBuilder body = PlanetBuilder::build(profile, 99);
    const auto calibration = body.field->at(4);
    QCOMPARE(body.unit, calibration->sphere.vertices);
    QCOMPARE(body.faces, calibration->sphere.faces);
    QCOMPARE(body.heights, calibration->heights);
    QCOMPARE(body.caps, calibration->caps);
    QCOMPARE(body.planet_seed(), std::int64_t {99});
    // Three vertices per kept triangle, and the face count includes the faces left out.
    QVERIFY(static_cast<int>(body.surface->triangle_count()) < body.face_count());
    QCOMPARE(body.face_count(), 5120);
}

void TestPlanetBuilder::refinement_without_coast_changes_nothing()
{
    const bj::object dry = with(no_caps(PlanetProfile::defaults()), "shape", "ocean_fraction", 0.0);
    const PlanetBuilder body = PlanetBuilder::build(level(dry, 4, 3), 6);
    QCOMPARE(body.faces, PlanetIcosphere::build(4).faces);
    QCOMPARE(body.unit.size(), std::size_t {2562});
}

void TestPlanetBuilder::refinement_adds_points_only_at_coasts()
{
    const bj::object profile = no_caps(PlanetProfile::defaults());
    const PlanetBuilder plain = PlanetBuilder::build(level(profile, 4, 0), 21);
    const PlanetBuilder refined = PlanetBuilder::build(level(profile, 4, 2), 21);
    QVERIFY(refined.unit.size() > plain.unit.size());
    QVERIFY(refined.face_count() < 4 * plain.face_count());
    // New points lie on the sphere between their ends and carry the field's own heights.
    const std::vector<Vec3> added(refined.unit.begin() + 2562, refined.unit.end());
    const std::vector<float> expected = refined.field->height(added);
    QCOMPARE(std::vector<float>(refined.heights.begin() + 2562, refined.heights.end()), expected);
    // Every refined face still winds outward.
    const auto normals = PlanetIcosphere::normals(refined.unit, refined.faces);
    for (std::size_t f = 0; f < normals.size(); ++f)
        QVERIFY(normals[f].dot(refined.unit[static_cast<std::size_t>(refined.faces[3 * f])]) > 0.5f);
}

void TestPlanetBuilder::shading_and_ocean_switches()
{
    bj::object profile = level(PlanetProfile::defaults(), 3);
    // Flat shading: all three normals of a land triangle are its face normal.
    const PlanetBuilder flat = PlanetBuilder::build(with(profile, "shape", "smooth_angle", 0.0), 8);
    for (std::size_t t = 0; t < flat.surface->triangle_count(); ++t) {
        const auto& n = flat.surface->normals;
        const auto& p = flat.surface->positions;
        const Vec3 face = (p[3 * t + 2] - p[3 * t]).cross(p[3 * t + 1] - p[3 * t]).normalized();
        QVERIFY(n[3 * t] == n[3 * t + 1] && n[3 * t] == n[3 * t + 2]);
        QVERIFY((n[3 * t] - face).length() < 1e-5f);
    }
    // Steps of 0 or less count as 1: the sea has only its shallow and deep shades.
    const PlanetBuilder stepped = PlanetBuilder::build(with(profile, "sea", "steps", -2), 8);
    const auto two = shades(*stepped.ocean);
    QCOMPARE(two.size(), std::size_t {2});
    QVERIFY(shades(*PlanetBuilder::build(profile, 8).ocean).size() > 2);
    // Smooth off: each sea triangle carries one normal.
    const PlanetBuilder faceted = PlanetBuilder::build(with(profile, "sea", "smooth", false), 8);
    const auto& sea = faceted.ocean->normals;
    for (std::size_t t = 0; t < sea.size() / 3; ++t)
        QVERIFY(sea[3 * t] == sea[3 * t + 1] && sea[3 * t] == sea[3 * t + 2]);
}

void TestPlanetBuilder::smoothing_angles_at_the_ends_data()
{
    QTest::addColumn<QByteArray>("mesher");
    QTest::addColumn<double>("angle");
    // Angles whose cosine rounds to 1 in 32-bit reals, at both ends of the useful range.
    for (const char* mesher : {"simple", "coast"}) {
        for (const double angle : {1e-6, 0.01, 0.05, 360.0, 719.99, 720.0}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 deg").arg(mesher).arg(angle)))
                << QByteArray(mesher) << angle;
        }
    }
}

void TestPlanetBuilder::smoothing_angles_at_the_ends()
{
    QFETCH(QByteArray, mesher);
    QFETCH(double, angle);
    bj::object profile = with(level(PlanetProfile::defaults(), 3, 1), "shape", "smooth_angle", angle);
    profile["mesher"] = mesher.toStdString();
    const PlanetBuilder body = PlanetBuilder::build(profile, 31);
    QVERIFY(body.surface);
    // Every corner counts at least its own face, so no land normal is ever the zero vector.
    const auto& normals = body.surface->normals;
    for (std::size_t i = 0; i < normals.size(); ++i) {
        if (std::abs(normals[i].length() - 1.0f) >= 1e-4f)
            QFAIL(qPrintable(QStringLiteral("corner %1 of %2 has a normal of length %3")
                                 .arg(i).arg(normals.size()).arg(normals[i].length())));
    }
}

void TestPlanetBuilder::welding_props()
{
    bj::object profile = with(level(PlanetProfile::defaults(), 3), "props", "density", 4.0);
    const PlanetBuilder scattered = PlanetBuilder::build(profile, 15);
    QVERIFY(!scattered.props.empty());
    std::size_t instance_vertices = 0;
    for (const PropBuffer& buffer : scattered.props)
        instance_vertices += buffer.transforms.size() * buffer.shape->positions.size();

    profile = with(profile, "props", "weld", true);
    const PlanetBuilder welded = PlanetBuilder::build(profile, 15);
    QVERIFY(welded.props.empty());
    QCOMPARE(welded.surface->positions.size(), scattered.surface->positions.size() + instance_vertices);
    // Welded props carry their tint with alpha 0 and unit normals.
    for (std::size_t i = scattered.surface->positions.size(); i < welded.surface->positions.size(); ++i) {
        QCOMPARE(welded.surface->colors[i].a, 0.0f);
        QVERIFY(std::abs(welded.surface->normals[i].length() - 1.0f) < 1e-4f);
    }
    // Welding with props off welds nothing.
    const PlanetBuilder off = PlanetBuilder::build(with(profile, "props", "enabled", false), 15);
    QVERIFY(off.props.empty());
    QCOMPARE(off.surface->positions, scattered.surface->positions);
}

void TestPlanetBuilder::props_placement()
{
    // A linear land curve leaves enough high ground for the rock band's props.
    bj::object profile = with(level(no_caps(PlanetProfile::defaults()), 4), "shape", "land_gamma", 1.0);
    const PlanetBuilder body = PlanetBuilder::build(profile, 52);
    const PropPlacements placed = PlanetProps::place(body);
    QCOMPARE(placed.kinds.size(), std::size_t {2});
    QCOMPARE(placed.kinds[0].kind, std::string("tree_cone"));
    QCOMPARE(placed.kinds[1].kind, std::string("rock"));
    const PropPlacements again = PlanetProps::place(PlanetBuilder::build(profile, 52));
    QCOMPARE(again.kinds[0].transforms, placed.kinds[0].transforms);
    QCOMPARE(again.kinds[1].colors, placed.kinds[1].colors);
    for (const auto& kind : placed.kinds) {
        for (const Rgba& c : kind.colors)
            QCOMPARE(c.a, 1.0f);
    }

    // An entry of an unknown kind draws nothing: the entries after it place as before.
    bj::object odd = profile;
    auto& grass = odd["bands"].as_array()[3].as_object()["props"].as_array();
    grass.insert(grass.begin(), bj::object {{"kind", "palm"}, {"density", 5.0}});
    const PropPlacements skipped = PlanetProps::place(PlanetBuilder::build(odd, 52));
    QCOMPARE(skipped.kinds[0].transforms, placed.kinds[0].transforms);
    QCOMPARE(skipped.kinds[1].transforms, placed.kinds[1].transforms);

    // A density that covers every triangle gives each triangle of the band exactly one prop.
    bj::object crowded = profile;
    crowded["bands"].as_array()[5].as_object()["props"].as_array()[0].as_object()["density"] = 1e6;
    const PlanetBuilder dense = PlanetBuilder::build(crowded, 52);
    const auto rocks = PlanetProps::place(dense).kinds[1];
    QCOMPARE(static_cast<int>(rocks.transforms.size()),
             static_cast<int>(std::count(dense.face_bands.begin(), dense.face_bands.end(), 5)));

    // Crowd 0 or props off: nothing.
    QVERIFY(PlanetProps::place(PlanetBuilder::build(with(profile, "props", "density", 0.0), 52)).empty());
    QVERIFY(PlanetProps::scatter(PlanetBuilder::build(with(profile, "props", "enabled", false), 52)).empty());

    // About as many props at level 6 as at level 4.
    const auto fine = PlanetProps::place(PlanetBuilder::build(level(profile, 6), 52));
    const double ratio = static_cast<double>(fine.kinds[0].transforms.size()) / placed.kinds[0].transforms.size();
    QVERIFY2(ratio > 0.75 && ratio < 1.33, qPrintable(QString::number(ratio)));
}

void TestPlanetBuilder::prop_shape_library()
{
    const std::pair<const char*, std::size_t> kinds[] = {
        {"tree_cone", 10}, {"tree_blob", 8}, {"rock", 4}, {"spike", 5}, {"crystal", 5}, {"shard", 3}, {"mushroom", 9},
    };
    for (const auto& [kind, triangles] : kinds) {
        const auto shape = PlanetProps::shape(kind);
        QVERIFY2(shape, kind);
        QCOMPARE(shape->triangle_count(), triangles);
        QCOMPARE(shape->normals.size(), shape->positions.size());
        for (std::size_t t = 0; t < shape->triangle_count(); ++t) {
            const Vec3* p = &shape->positions[3 * t];
            const Vec3 ccw = (p[2] - p[0]).cross(p[1] - p[0]);
            QVERIFY(shape->normals[3 * t].dot(ccw) > 0.0f);
        }
    }
    QVERIFY(!PlanetProps::shape("palm"));
    QCOMPARE(PlanetProps::shape("rock").get(), PlanetProps::shape("rock").get());

    // Stands are orthonormal frames scaled by the size, also near the z poles.
    for (const Vec3& point : {Vec3 {0.3f, 0.5f, 0.81f}, Vec3 {0.0f, 0.1f, 0.995f}, Vec3 {0.0f, 0.0f, -1.0f}}) {
        const PropTransform t = PlanetProps::stand(point, 0.5f, 1.0f);
        QVERIFY(std::abs(t.x.length() - 0.5f) < 1e-5f && std::abs(t.y.length() - 0.5f) < 1e-5f);
        QVERIFY(std::abs(t.x.dot(t.y)) < 1e-5f && std::abs(t.x.dot(t.z)) < 1e-5f);
        QVERIFY((t.z.normalized() - point.normalized()).length() < 1e-5f);
    }
}

void TestPlanetBuilder::extreme_seeds_and_crater_counts()
{
    // Every stream of the body (warp, mountain, cap, cap start, craters, sea ripple, props) takes
    // its offset from seeds at both ends of the range, and equal seeds still give equal bodies.
    bj::object busy = level(coast(PlanetProfile::defaults()), 3, 1);
    busy = with(busy, "caps", "spread", 0.2);
    busy = with(busy, "craters", "count", 6);
    busy = with(busy, "props", "density", 4.0);
    std::set<std::uint64_t> bodies;
    for (const std::int64_t seed : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), std::int64_t {-1}}) {
        const std::uint64_t hash = MeshChecks::body_hash(PlanetBuilder::build(busy, seed));
        QCOMPARE(MeshChecks::body_hash(PlanetBuilder::build(busy, seed)), hash);
        bodies.insert(hash);
    }
    QCOMPARE(bodies.size(), std::size_t {3});

    // A count no body could show is cut, said once, and the build still ends.
    const bj::object swarm = with(level(rock(), 2), "craters", "count", std::numeric_limits<int>::max());
    QTest::ignoreMessage(QtWarningMsg, "planetgen: 2147483647 craters asked for, drawing the first 65536");
    const PlanetField field(swarm, 3);
    QCOMPARE(field.crater_count(), std::size_t {PlanetField::CRATERS_MAX});
    QVERIFY(field.struck_craters() > 0);
}

void TestPlanetBuilder::coast_edge_cases()
{
    // Beaches wider than half an edge count as half an edge.
    const bj::object near = coast(no_caps(level(PlanetProfile::defaults(), 3)));
    const auto slope = [&near](double width) { return MeshChecks::body_hash(PlanetBuilder::build(with(near, "shape", "shore_slope", width), 61)); };
    QCOMPARE(slope(0.9), slope(0.5));
    QVERIFY(slope(0.0) != slope(0.35));

    // The mesher cuts whatever heights the body holds; hand-set ones show its edge cases.
    PlanetBuilder body = PlanetBuilder::build(near, 61);
    const auto recut = [&body](float everywhere, std::vector<std::uint8_t> caps, int band) {
        body.heights.assign(body.unit.size(), everywhere);
        body.heights[0] = 0.0f;
        body.elevations = body.field->elevation(body.heights);
        for (std::size_t i = 0; i < body.unit.size(); ++i)
            body.positions[i] = body.unit[i] * (1.0f + body.elevations[i]);
        body.caps = std::move(caps);
        body.face_bands.assign(body.face_bands.size(), band);
        CoastMesher::cut(body);
    };
    // All wet but for one vertex at exactly 0, which counts as dry: a speck of land in a closed sea.
    recut(-0.4f, {}, 0);
    QVERIFY(body.surface && body.ocean);
    QCOMPARE(MeshChecks::open_edges({&*body.surface, &*body.ocean}), 0);
    // Its pieces and beach take the band of their mean height: sand with the default bands.
    const std::vector<Rgba> paint = body.palette();
    const auto only = [](const Rgba& c) { return std::set<std::tuple<float, float, float, float>> {{c.r, c.g, c.b, c.a}}; };
    QCOMPARE(shades(*body.surface), only(paint[2]));
    // Under a cap the pieces keep the cap band.
    recut(-0.4f, std::vector<std::uint8_t>(body.unit.size(), 1), 6);
    QCOMPARE(shades(*body.surface), only(paint[6]));
    // Every vertex wet: no land, and the sea covers every face.
    recut(-0.4f, {}, 0);
    body.heights[0] = -0.4f;
    CoastMesher::cut(body);
    QVERIFY(!body.surface);
    QCOMPARE(static_cast<int>(body.ocean->triangle_count()), body.face_count());
}

QTEST_GUILESS_MAIN(TestPlanetBuilder)
#include "test_planet_builder.moc"
