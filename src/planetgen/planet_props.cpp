/*
 * Builds a small library of prop meshes and scatters them over the faces of a finished body. place
 * goes through the bands and their prop entries, draws for each face of the band whether a prop
 * stands there, and records a transform and a colour for it; scatter then joins those lists with
 * the mesh of each kind. The draws come from one generator seeded by the planet, so their number
 * and order are part of the result: an extra draw shifts every prop after it. The library is
 * shared between threads and filled under a lock.
 */
#include "planetgen/planet_props.h"

#include "planetgen/planet_builder.h"
#include "planetgen/planet_icosphere.h"
#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"
#include "planetgen/seeded_random.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace bj = boost::json;

namespace {
// Changes in radius, as fractions, for the corners of an uneven ring. The four corners of the rock
// get 0.62 times 1.18, 0.88, 1.09 and 0.8.
constexpr float NUDGE[6] = {0.18f, -0.12f, 0.09f, -0.2f, 0.14f, -0.07f};

using Triangle = std::array<Vec3, 3>;

// Makes the sides only and leaves the bottom open. Shapes that stand on the ground use a base
// below 0, which stand turns into a depth under the surface, so the open end is buried.
void cone(std::vector<Triangle>& out, int sides, float radius, float apex, float base, bool sunk)
{
    const auto ring = [&](int i) {
        // Wraps the last corner to the first, so the closing triangle meets exactly the same
        // point, nudge included.
        const int k = i % sides;
        const double a = 2.0 * std::numbers::pi * k / sides;
        const float r = sunk ? radius * (1.0f + NUDGE[k % 6]) : radius;
        return Vec3 {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), base};
    };
    for (int i = 0; i < sides; ++i)
        out.push_back({Vec3 {0.0f, 0.0f, apex}, ring(i), ring(i + 1)});
}

void octahedron(std::vector<Triangle>& out, float squash, float lift)
{
    const Vec3 unit[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    Vec3 corner[6];
    for (int i = 0; i < 6; ++i)
        corner[i] = {0.6f * unit[i].x, 0.6f * unit[i].y, 0.6f * squash * unit[i].z + lift};
    // Corners run counter-clockwise seen from outside, as in cone, because mesh_of takes the
    // outward normal from this order.
    const int faces[8][3] = {{4, 0, 2}, {4, 2, 1}, {4, 1, 3}, {4, 3, 0}, {5, 2, 0}, {5, 1, 2}, {5, 3, 1}, {5, 0, 3}};
    for (const auto& f : faces)
        out.push_back({corner[f[0]], corner[f[1]], corner[f[2]]});
}

// Corners are not shared between triangles, so each face keeps its own normal and looks flat. The
// normal comes from the incoming order, while the last two corners are stored swapped, which makes
// the stored winding clockwise seen from outside.
std::shared_ptr<const BodyMesh> mesh_of(const std::vector<Triangle>& triangles)
{
    auto mesh = std::make_shared<BodyMesh>();
    for (const Triangle& t : triangles) {
        const Vec3 n = (t[1] - t[0]).cross(t[2] - t[0]).normalized();
        for (const Vec3& p : {t[0], t[2], t[1]}) {
            mesh->positions.push_back(p);
            mesh->normals.push_back(n);
        }
    }
    return mesh;
}

using Library = std::map<std::string, std::shared_ptr<const BodyMesh>>;

const Library& library()
{
    static std::mutex lock;
    static Library shapes;
    std::lock_guard<std::mutex> guard(lock);
    // Tested under the lock, so two first callers cannot both fill the map.
    if (shapes.empty()) {
        std::vector<Triangle> t;
        cone(t, 5, 0.42f, 0.72f, -0.08f, false);
        cone(t, 5, 0.28f, 1.15f, 0.45f, false);
        shapes["tree_cone"] = mesh_of(t);
        // The list is reused, and without clearing it the next shape would contain this one too.
        t.clear();
        octahedron(t, 0.85f, 0.45f);
        shapes["tree_blob"] = mesh_of(t);
        t.clear();
        cone(t, 4, 0.62f, 0.62f, -0.12f, true);
        shapes["rock"] = mesh_of(t);
        t.clear();
        cone(t, 5, 0.34f, 1.0f, -0.08f, false);
        shapes["spike"] = mesh_of(t);
        t.clear();
        cone(t, 5, 0.3f, 1.4f, -0.16f, false);
        shapes["crystal"] = mesh_of(t);
        t.clear();
        cone(t, 3, 0.34f, 1.35f, -0.14f, true);
        shapes["shard"] = mesh_of(t);
        t.clear();
        // The stem comes to a point at 0.62, the height where the cap begins.
        cone(t, 3, 0.13f, 0.62f, -0.06f, false);
        cone(t, 6, 0.62f, 1.05f, 0.62f, false);
        shapes["mushroom"] = mesh_of(t);
    }
    // Filled once and never changed again, so reading after the lock is safe.
    return shapes;
}
}

std::shared_ptr<const BodyMesh> PlanetProps::shape(const std::string& kind)
{
    const Library& shapes = library();
    const auto it = shapes.find(kind);
    return it == shapes.end() ? nullptr : it->second;
}

// Takes the body's centre as the origin, so the direction of the point is up. The three axes are
// at right angles and as long as size, with z pointing away from the body.
PropTransform PlanetProps::stand(const Vec3& point, float size, float spin)
{
    const Vec3 up = point.normalized();
    // Near the poles z is almost parallel to up and their cross product shrinks to nothing, so x
    // serves as the reference there.
    const Vec3 reference = std::abs(up.z) > 0.9f ? Vec3 {1.0f, 0.0f, 0.0f} : Vec3 {0.0f, 0.0f, 1.0f};
    const Vec3 right = reference.cross(up).normalized();
    const Vec3 forward = up.cross(right);
    const float c = std::cos(spin);
    const float s = std::sin(spin);
    PropTransform t;
    // Turns the two ground axes about up: spin 0 leaves x along right, a quarter turn brings it to
    // forward.
    t.x = (right * c + forward * s) * size;
    t.y = (forward * c - right * s) * size;
    t.z = up * size;
    t.origin = point;
    return t;
}

PropPlacements PlanetProps::place(const PlanetBuilder& body)
{
    PropPlacements out;
    const auto& props = ProfileRead::section(body.profile, "props");
    if (!ProfileRead::flag(props, "enabled", true))
        return out;
    const double crowd = ProfileRead::real(props, "density", 1.0);
    if (crowd <= 0.0)
        return out;
    // The offset gives scattering its own sequence, and the same planet seed repeats the same
    // props.
    SeededRandom random(SeededRandom::offset(body.planet_seed(), SEED_SCATTER));
    const std::vector<float> areas = PlanetIcosphere::areas(body.positions, body.faces);
    double total = 0.0;
    for (const float a : areas)
        total += a;
    // The area one face would have if the surface were split into DENSITY_FACES equal parts.
    // Measuring against it keeps the expected number of props independent of how finely the body
    // is divided. The lower bound avoids dividing by zero on a body without area.
    const double quoted = std::max(total / DENSITY_FACES, 1e-12);
    const Library& shapes = library();

    const auto& bands = ProfileRead::list(body.profile, "bands");
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!bands[i].is_object())
            continue;
        const auto& band = bands[i].get_object();
        for (const auto& item : ProfileRead::list(band, "props")) {
            const auto& entry = item.is_object() ? item.get_object() : ProfileRead::empty_map();
            const std::string kind = ProfileRead::text(entry, "kind", "");
            // Skipped before any draw, so an unknown kind does not shift the props of later
            // entries.
            if (!shapes.count(kind))
                continue;
            const double density = ProfileRead::real(entry, "density", 0.0) * crowd;
            double smallest = DEFAULT_SCALE_MIN, largest = DEFAULT_SCALE_MAX;
            const auto& scale = ProfileRead::list(entry, "scale");
            if (scale.size() >= 2) {
                smallest = ProfileRead::number(scale[0], smallest);
                largest = ProfileRead::number(scale[1], largest);
            }
            const Rgba tint = PlanetProfile::color_of(entry.contains("color") ? ProfileRead::text(entry, "color", "")
                                                                             : ProfileRead::text(band, "color", "#808080"));
            const double variation = ProfileRead::real(entry, "variation", DEFAULT_VARIATION);
            for (std::size_t f = 0; f < areas.size(); ++f) {
                if (body.face_bands[f] != static_cast<int>(i))
                    continue;
                // The chance grows with the face's area. With the default grass, 0.55 * 0.25 =
                // 0.1375 for a face of exactly the quoted area. An entry puts at most one prop on
                // a face, even when the chance exceeds 1.
                if (random.uniform(0.0, 1.0) >= density * areas[f] / quoted)
                    continue;
                double u = random.uniform(0.0, 1.0);
                double v = random.uniform(0.0, 1.0);
                // Folds the far half of the square back onto the triangle, which keeps the points
                // evenly spread without drawing again: 0.7 and 0.6 become 0.3 and 0.4, leaving 0.3
                // for the first corner.
                if (u + v > 1.0) {
                    u = 1.0 - u;
                    v = 1.0 - v;
                }
                const Vec3& a = body.positions[static_cast<std::size_t>(body.faces[3 * f])];
                const Vec3& b = body.positions[static_cast<std::size_t>(body.faces[3 * f + 1])];
                const Vec3& c = body.positions[static_cast<std::size_t>(body.faces[3 * f + 2])];
                const Vec3 point = a * static_cast<float>(1.0 - u - v) + b * static_cast<float>(u) + c * static_cast<float>(v);
                const double size = random.uniform(smallest, largest);
                const double spin = random.uniform(0.0, 2.0 * std::numbers::pi);
                // One factor for all three channels, so props differ in brightness and keep their
                // hue.
                const double shade = random.uniform(1.0 - variation, 1.0);
                auto& placed = out.of(kind);
                // Transform and colour are added together, so the same index in both lists means
                // the same prop.
                placed.transforms.push_back(stand(point, static_cast<float>(size), static_cast<float>(spin)));
                placed.colors.push_back({static_cast<float>(tint.r * shade), static_cast<float>(tint.g * shade),
                                         static_cast<float>(tint.b * shade), 1.0f});
            }
        }
    }
    return out;
}

std::vector<PropBuffer> PlanetProps::scatter(const PlanetBuilder& body)
{
    PropPlacements placed = place(body);
    std::vector<PropBuffer> out;
    for (auto& kind : placed.kinds) {
        PropBuffer buffer;
        // Looked up before the name is moved away on the next line. place records only kinds it
        // found in the library, so the mesh is not null.
        buffer.shape = shape(kind.kind);
        buffer.kind = std::move(kind.kind);
        buffer.transforms = std::move(kind.transforms);
        buffer.colors = std::move(kind.colors);
        out.push_back(std::move(buffer));
    }
    return out;
}
