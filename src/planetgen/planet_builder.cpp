/*
 * Turns a profile and a seed into a finished body. build() sets up the field and the sea colours,
 * _sample() fills the per-vertex and per-face lists, a mesher makes surface and ocean from them,
 * and props come last because welding appends to the surface. Faces are stored counter-clockwise
 * and emitted clockwise, with three corners of their own per triangle. The thread_local lists are
 * scratch space: each call sets their contents anew.
 */
#include "planetgen/planet_builder.h"

#include "planetgen/coast_mesher.h"
#include "planetgen/edge_index.h"
#include "planetgen/planet_icosphere.h"
#include "planetgen/planet_profile.h"
#include "planetgen/planet_props.h"
#include "planetgen/profile_read.h"
#include "planetgen/seeded_random.h"

#include <QString>
#include <QDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bj = boost::json;

namespace {
// More rounds than this only pile points along the coast without showing.
constexpr int REFINE_ROUNDS_LIMIT = 8;
// The masks in land_normals() hold one bit per corner in 32 bits, so this must stay below 32.
constexpr int SMOOTH_CORNERS = 16;
constexpr int SHADES_TABLED = 256;
}

// The stages depend on their order: the field before sampling, sampling before the meshes, the
// meshes before the props. Keys that a profile leaves out fall back to the defaults given in the
// calls.
PlanetBuilder PlanetBuilder::build(const bj::object& profile, std::int64_t seed)
{
    PlanetBuilder body;
    body.profile = profile;
    body._seed = seed;
    body.field = std::make_unique<PlanetField>(body.profile, seed);
    const auto& sea = ProfileRead::section(body.profile, "sea");
    body._shallow = PlanetProfile::color_of(ProfileRead::text(sea, "color_shallow", "#4EA8DC"));
    body._deep = PlanetProfile::color_of(ProfileRead::text(sea, "color_deep", "#123E7A"));
    body._steps = std::max(1, ProfileRead::integer(sea, "steps", 4));
    // Every wet face asks for one of these; a table only for step counts a sea really uses.
    if (body._steps <= SHADES_TABLED) {
        // Makes steps + 1 shades from shallow to deep: with 4 steps the mixes are 0, 0.25, 0.5,
        // 0.75 and 1.
        for (int n = 0; n <= body._steps; ++n)
            body._shades.push_back(body._shallow.mixed(body._deep, static_cast<float>(static_cast<double>(n) / body._steps)));
    }

    std::string mesher = ProfileRead::text(body.profile, "mesher", PlanetProfile::MESHER_SIMPLE);
    if (!PlanetProfile::is_mesher(mesher)) {
        qWarning().noquote() << QStringLiteral("planetgen: no mesher named %1, cutting %2 instead")
                                    .arg(QString::fromStdString(mesher), QLatin1String(PlanetProfile::MESHER_SIMPLE));
        mesher = PlanetProfile::MESHER_SIMPLE;
    }
    body._sample();
    if (mesher == PlanetProfile::MESHER_COAST) {
        CoastMesher::cut(body);
    } else {
        body.surface = body.simple_land();
        body.ocean = body._simple_ocean();
    }
    // Welded props become part of the surface and `props` is left as it was; otherwise the surface
    // stays bare and `props` takes what scatter() returns.
    if (ProfileRead::flag(ProfileRead::section(body.profile, "props"), "weld", false))
        body._weld_props();
    else
        body.props = PlanetProps::scatter(body);
    return body;
}

// Fills the lists the meshers read. Refinement comes before elevations, positions and bands, since
// those are worked out from the final vertices and faces.
void PlanetBuilder::_sample()
{
    const auto& shape = ProfileRead::section(profile, "shape");
    int level = ProfileRead::integer(shape, "subdivisions", 4);
    if (level > PlanetProfile::SUBDIVISIONS_MAX) {
        qWarning().noquote() << QStringLiteral("planetgen: level %1 is above %2, cutting %2").arg(level).arg(PlanetProfile::SUBDIVISIONS_MAX);
        level = PlanetProfile::SUBDIVISIONS_MAX;
    }
    const auto sample = field->at(std::max(level, 0));
    // These are copies, so refinement grows this body's lists and leaves the field's sample as it
    // is.
    unit = sample->sphere.vertices;
    faces = sample->sphere.faces;
    caps = sample->caps;
    heights = sample->heights;
    const int rounds = std::min(ProfileRead::integer(shape, "refine_levels", 0), REFINE_ROUNDS_LIMIT);
    if (rounds > 0)
        _refine(rounds);

    elevations = field->elevation(heights);
    positions.resize(unit.size());
    for (std::size_t i = 0; i < unit.size(); ++i)
        positions[i] = unit[i] * (1.0f + elevations[i]);

    // A face's band follows the mean of its corner heights: -0.1, 0.2 and 0.5 give 0.2.
    std::vector<float> means(faces.size() / 3);
    for (std::size_t f = 0; f < means.size(); ++f) {
        means[f] = (heights[static_cast<std::size_t>(faces[3 * f])] + heights[static_cast<std::size_t>(faces[3 * f + 1])]
                    + heights[static_cast<std::size_t>(faces[3 * f + 2])]) / 3.0f;
    }
    face_bands = field->bands_at(means, {});
    const int cap_band = field->cap_band();
    if (!caps.empty() && cap_band >= 0) {
        // A face with two or three capped corners takes the cap band over the one its height gave.
        for (std::size_t f = 0; f < face_bands.size(); ++f) {
            const int capped = caps[static_cast<std::size_t>(faces[3 * f])] + caps[static_cast<std::size_t>(faces[3 * f + 1])]
                + caps[static_cast<std::size_t>(faces[3 * f + 2])];
            if (capped >= 2)
                face_bands[f] = cap_band;
        }
    }
}

// Each round halves the edges of faces that straddle the coast or a cap's border, adds one vertex
// per halved edge and rebuilds the face list. A neighbour that shares a halved edge is divided
// too, or the new vertex would leave a crack along it. The next round looks at the smaller faces,
// so detail gathers along the border.
void PlanetBuilder::_refine(int rounds)
{
    const bool with_caps = !caps.empty();
    for (int round = 0; round < rounds; ++round) {
        EdgeIndex place(faces.size() / 12);
        std::vector<std::uint64_t> order;
        for (std::size_t f = 0; f + 2 < faces.size(); f += 3) {
            const std::int32_t v[3] = {faces[f], faces[f + 1], faces[f + 2]};
            const int wet = (heights[static_cast<std::size_t>(v[0])] < 0.0f) + (heights[static_cast<std::size_t>(v[1])] < 0.0f)
                + (heights[static_cast<std::size_t>(v[2])] < 0.0f);
            bool split = wet != 0 && wet != 3;
            if (!split && with_caps) {
                const int capped = caps[static_cast<std::size_t>(v[0])] + caps[static_cast<std::size_t>(v[1])] + caps[static_cast<std::size_t>(v[2])];
                split = capped != 0 && capped != 3;
            }
            if (!split)
                continue;
            for (int e = 0; e < 3; ++e) {
                const std::uint64_t key = EdgeIndex::key(v[e], v[(e + 1) % 3]);
                // An edge's value is its place in `order`, and an edge shared by two split faces
                // is entered once.
                if (place.try_emplace(key, static_cast<std::int32_t>(order.size())))
                    order.push_back(key);
            }
        }
        if (order.empty())
            return;
        const auto base = static_cast<std::int32_t>(unit.size());
        std::vector<Vec3> fresh;
        fresh.reserve(order.size());
        for (const std::uint64_t key : order) {
            // The key holds the lower vertex index in its upper half. The midpoint is pushed back
            // out to the unit sphere, and its height is sampled afresh below, not averaged.
            const auto a = static_cast<std::size_t>(key >> 32);
            const auto b = static_cast<std::size_t>(key & 0xffffffffu);
            fresh.push_back((unit[a] + unit[b]).normalized());
        }
        // The cap flags feed the heights too: draw the cap noise once for both.
        const std::vector<std::uint8_t> fresh_caps = field->capped(fresh);
        const std::vector<float> fresh_heights = field->height(fresh, fresh_caps);
        // Appending in `order` gives the edge numbered i the vertex base + i.
        unit.insert(unit.end(), fresh.begin(), fresh.end());
        heights.insert(heights.end(), fresh_heights.begin(), fresh_heights.end());
        caps.insert(caps.end(), fresh_caps.begin(), fresh_caps.end());

        std::vector<std::int32_t> next;
        next.reserve(faces.size() * 2);
        for (std::size_t f = 0; f + 2 < faces.size(); f += 3) {
            const std::int32_t corner[3] = {faces[f], faces[f + 1], faces[f + 2]};
            // mid[e] is the new vertex on the edge from corner e to the next, or -1 for an edge
            // left whole.
            std::int32_t mid[3];
            int split = 0;
            for (int e = 0; e < 3; ++e) {
                const std::int32_t at = place.find(EdgeIndex::key(corner[e], corner[(e + 1) % 3]), -1);
                mid[e] = at < 0 ? -1 : base + at;
                split += mid[e] >= 0;
            }
            // Turns the face so that one pattern serves three cases: a single halved edge comes
            // first, or with two halved edges the whole one does. With just edge 1 halved, turn is
            // 1 and a, b, c are corners 1, 2, 0.
            int turn = 0;
            if (split == 1)
                turn = mid[0] >= 0 ? 0 : mid[1] >= 0 ? 1 : 2;
            else if (split == 2)
                turn = mid[0] < 0 ? 0 : mid[1] < 0 ? 1 : 2;
            const std::int32_t a = corner[turn], b = corner[(turn + 1) % 3], c = corner[(turn + 2) % 3];
            const std::int32_t m0 = mid[turn], m1 = mid[(turn + 1) % 3], m2 = mid[(turn + 2) % 3];
            // The patterns keep the face's winding. With two halved edges, m1, c, m2 is the tip
            // and the quad a, b, m1, m2 is split from a to m1; with three, the midpoints form a
            // middle face between three corner ones.
            switch (split) {
            case 0: next.insert(next.end(), {a, b, c}); break;
            case 1: next.insert(next.end(), {a, m0, c, m0, b, c}); break;
            case 2: next.insert(next.end(), {m1, c, m2, a, b, m1, a, m1, m2}); break;
            default: next.insert(next.end(), {a, m0, m2, m0, b, m1, m2, m1, c, m0, m1, m2}); break;
            }
        }
        faces = std::move(next);
    }
}

std::vector<Vec3> PlanetBuilder::land_normals(const std::vector<Vec3>& face_normals) const
{
    return land_normals(face_normals, {});
}

std::vector<Vec3> PlanetBuilder::land_normals(const std::vector<Vec3>& face_normals, const std::vector<std::uint8_t>& kept) const
{
    std::vector<Vec3> out;
    land_normals(face_normals, kept, out);
    return out;
}

// Writes one normal per face corner, at 3 * face + corner. Around a vertex, a corner averages the
// normals of the faces that lie within `smooth_angle` of its own, so gentle slopes look round and
// sharper folds stay creased. `face_normals` needs one entry per face; `kept` is empty or has one
// flag per face.
void PlanetBuilder::land_normals(const std::vector<Vec3>& face_normals, const std::vector<std::uint8_t>& kept, std::vector<Vec3>& out) const
{
    out.resize(faces.size());
    const double angle = ProfileRead::real(ProfileRead::section(profile, "shape"), "smooth_angle", 6.0);
    if (angle <= 0.0) {
        for (std::size_t c = 0; c < faces.size(); ++c)
            out[c] = face_normals[c / 3];
        return;
    }
    // Flat incidence lists: per vertex its face corners in face order. They live only for this
    // call, so each worker keeps its own lists warm instead of faulting in fresh pages per body.
    thread_local std::vector<std::uint32_t> start, corners, fill;
    // Counts go in one place late so that the running sum turns them into starts: vertices with 2,
    // 3 and 1 corners give 0, 2, 5, 6, and vertex v owns start[v] up to start[v + 1].
    start.assign(unit.size() + 1, 0);
    for (const std::int32_t v : faces)
        ++start[static_cast<std::size_t>(v) + 1];
    for (std::size_t v = 0; v < unit.size(); ++v)
        start[v + 1] += start[v];
    corners.resize(faces.size());
    fill.assign(start.begin(), start.end() - 1);
    for (std::size_t c = 0; c < faces.size(); ++c)
        corners[fill[static_cast<std::size_t>(faces[c])]++] = static_cast<std::uint32_t>(c);

    const double radians = angle * std::numbers::pi / 180.0;
    const float limit = static_cast<float>(std::cos(radians));
    // Two normals within half the angle of the mean are within the whole angle of each other, so a
    // vertex that passes this test needs no pair tests.
    const float near = static_cast<float>(std::cos(radians * 0.5));
    Vec3 scratch[SMOOTH_CORNERS];
    std::uint32_t masks[SMOOTH_CORNERS];
    for (std::size_t v = 0; v < unit.size(); ++v) {
        const std::uint32_t first = start[v];
        // Corners left unsmoothed (beyond the first SMOOTH_CORNERS, or all of a vertex that
        // only cut faces share) keep their face's normal.
        const std::uint32_t count = std::min<std::uint32_t>(start[v + 1] - first, SMOOTH_CORNERS);
        for (std::uint32_t k = first + count; k < start[v + 1]; ++k)
            out[corners[k]] = face_normals[corners[k] / 3];
        if (!kept.empty()) {
            bool shown = false;
            for (std::uint32_t k = first; !shown && k < start[v + 1]; ++k)
                shown = kept[corners[k] / 3] != 0;
            if (!shown) {
                for (std::uint32_t k = first; k < first + count; ++k)
                    out[corners[k]] = face_normals[corners[k] / 3];
                continue;
            }
        }
        Vec3 sum;
        for (std::uint32_t k = 0; k < count; ++k) {
            scratch[k] = face_normals[corners[first + k] / 3];
            sum += scratch[k];
        }
        const Vec3 mean = sum.normalized();
        // A zero mean gives no direction to compare with, so such a vertex goes on to the pair
        // tests.
        bool coplanar = !(mean == Vec3 {});
        for (std::uint32_t k = 0; coplanar && k < count; ++k)
            coplanar = scratch[k].dot(mean) >= near;
        if (coplanar) {
            for (std::uint32_t k = 0; k < count; ++k)
                out[corners[first + k]] = mean;
            continue;
        }
        // Which faces lie near which: the dot product is symmetric to the last bit, so each
        // pair is compared once. A corner always counts its own face: its normal's dot product
        // with itself may round below a limit of cos(angle) that rounds to 1.
        for (std::uint32_t k = 0; k < count; ++k)
            masks[k] = std::uint32_t {1} << k;
        // Nearness does not carry over: at 6 degrees, three faces tilted 0, 5 and 10 degrees about
        // one axis get the masks 011, 111 and 110, and their corners get three different normals.
        for (std::uint32_t k = 1; k < count; ++k) {
            for (std::uint32_t j = 0; j < k; ++j) {
                const auto near_pair = static_cast<std::uint32_t>(scratch[j].dot(scratch[k]) >= limit);
                masks[k] |= near_pair << j;
                masks[j] |= near_pair << k;
            }
        }
        // A corner's normal depends only on which of the vertex's faces lie near its own, and
        // most corners see all of them (that sum, in that order, is `sum`) or the same set as
        // the corner before: those reuse the normal instead of adding and dividing again.
        std::uint32_t last_mask = (std::uint32_t {1} << count) - 1;
        Vec3 last = mean;
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t mask = masks[k];
            if (mask != last_mask) {
                Vec3 near_sum;
                for (std::uint32_t j = 0; j < count; ++j) {
                    if (mask & (std::uint32_t {1} << j))
                        near_sum += scratch[j];
                }
                last = near_sum.normalized();
                last_mask = mask;
            }
            out[corners[first + k]] = last;
        }
    }
}

// A paint's index is its band number, so an entry that is not an object still adds one, from the
// defaults. Alpha carries `emissive`, not opacity.
std::vector<Rgba> PlanetBuilder::palette() const
{
    std::vector<Rgba> out;
    for (const auto& entry : ProfileRead::list(profile, "bands")) {
        const auto& band = entry.is_object() ? entry.get_object() : ProfileRead::empty_map();
        Rgba color = PlanetProfile::color_of(ProfileRead::text(band, "color", "#808080"));
        color.a = static_cast<float>(std::clamp(ProfileRead::real(band, "emissive", 0.0), 0.0, 1.0));
        out.push_back(color);
    }
    // A profile without bands still needs one paint for its faces.
    if (out.empty())
        out.push_back({0.5f, 0.5f, 0.5f, 0.0f});
    return out;
}

bool PlanetBuilder::sea_on() const
{
    return ProfileRead::flag(ProfileRead::section(profile, "sea"), "enabled", false);
}

std::vector<Vec3> PlanetBuilder::sea_surface(const std::vector<Vec3>& directions) const
{
    return sea_surface(directions, {});
}

// Moves unit directions in or out by about `relief` at most: noise of 0.5 at relief 0.004 gives
// radius 1.002. The noise depends on the body's seed and profile alone, so separate calls for
// vertices and shore points fit one surface. An empty `needed` asks for every direction; otherwise
// it has one flag per direction, and unflagged ones come back unchanged.
std::vector<Vec3> PlanetBuilder::sea_surface(const std::vector<Vec3>& directions, const std::vector<std::uint8_t>& needed) const
{
    const auto& sea = ProfileRead::section(profile, "sea");
    const double relief = ProfileRead::real(sea, "relief", 0.004);
    if (relief <= 0.0)
        return directions;
    const GradientNoise ripple = PlanetField::make_noise(SeededRandom::offset(_seed, SEED_SEA), ProfileRead::real(sea, "frequency", 6.0), 2, false);
    std::vector<Vec3> out(directions.size());
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const Vec3& d = directions[i];
        out[i] = needed.empty() || needed[i] ? d * static_cast<float>(1.0 + ripple.sample(d.x, d.y, d.z) * relief) : d;
    }
    return out;
}

// Rounds a depth of 0..1 to a step: 0.6 with 4 steps gives 2, the half-way shade. The mix at the
// end serves step counts too large for the table.
Rgba PlanetBuilder::ocean_color(double depth) const
{
    const double n = std::round(depth * _steps);
    if (n >= 0.0 && n < static_cast<double>(_shades.size()))
        return _shades[static_cast<std::size_t>(n)];
    return _shallow.mixed(_deep, static_cast<float>(n / _steps));
}

// Normals are flat per triangle, or averaged over the triangles that share a source. For
// smoothing, `sources` needs one number below `source_count` per emitted corner.
std::vector<Vec3> PlanetBuilder::sea_normals(const std::vector<Vec3>& emitted, const std::vector<std::int32_t>& sources,
                                             std::size_t source_count) const
{
    const bool smooth = ProfileRead::flag(ProfileRead::section(profile, "sea"), "smooth", true);
    // Per-call lists: each worker reuses its own.
    thread_local std::vector<Vec3> flat, sum;
    flat.resize(emitted.size() / 3);
    for (std::size_t t = 0; t < flat.size(); ++t) {
        const Vec3& p0 = emitted[3 * t];
        // The corners are already clockwise, so their cross product points inward and is negated.
        flat[t] = -((emitted[3 * t + 1] - p0).cross(emitted[3 * t + 2] - p0)).normalized();
    }
    std::vector<Vec3> out(emitted.size());
    if (!smooth) {
        for (std::size_t c = 0; c < out.size(); ++c)
            out[c] = flat[c / 3];
        return out;
    }
    sum.assign(source_count, Vec3 {});
    // Unit normals are summed, so a small triangle weighs as much as a large one.
    for (std::size_t c = 0; c < emitted.size(); ++c)
        sum[static_cast<std::size_t>(sources[c])] += flat[c / 3];
    // Each source is shared by about six corners: normalise its sum once, in place.
    for (Vec3& n : sum)
        n = n.normalized();
    for (std::size_t c = 0; c < emitted.size(); ++c) {
        const Vec3& n = sum[static_cast<std::size_t>(sources[c])];
        // A sum that cancelled out falls back to the direction from the body's centre.
        out[c] = n == Vec3 {} ? emitted[c].normalized() : n;
    }
    return out;
}

// An empty mesh becomes no value, so callers test the optional and not the lists. The three lists
// must already match corner for corner.
std::optional<BodyMesh> PlanetBuilder::pack(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Rgba> colors)
{
    if (positions.empty())
        return std::nullopt;
    BodyMesh mesh;
    mesh.positions = std::move(positions);
    mesh.normals = std::move(normals);
    mesh.colors = std::move(colors);
    return mesh;
}

// Emits whole faces without cutting them at the coast. With the sea on, faces sunk entirely below
// its ripples are left out; one corner above that floor keeps the face, so the land dips under the
// water at the coast.
std::optional<BodyMesh> PlanetBuilder::simple_land() const
{
    const std::vector<Rgba> paint = palette();
    const bool cut = sea_on();
    // The sea's surface reaches down to about 1 - relief, so with 0.004 a face is dropped when its
    // three elevations are below -0.004.
    const float floor = cut ? -static_cast<float>(ProfileRead::real(ProfileRead::section(profile, "sea"), "relief", 0.004)) : 0.0f;
    // Faces sunk below the sea are cut, so their corners need no smoothing.
    std::vector<std::uint8_t> kept;
    if (cut) {
        kept.resize(faces.size() / 3);
        for (std::size_t f = 0; f < kept.size(); ++f) {
            kept[f] = !(elevations[static_cast<std::size_t>(faces[3 * f])] < floor && elevations[static_cast<std::size_t>(faces[3 * f + 1])] < floor
                        && elevations[static_cast<std::size_t>(faces[3 * f + 2])] < floor);
        }
    }
    // Read only below, for the kept faces: each worker reuses its own list.
    thread_local std::vector<Vec3> corner_normals;
    land_normals(PlanetIcosphere::normals(positions, faces), kept, corner_normals);
    const std::size_t shown = cut ? static_cast<std::size_t>(std::count(kept.begin(), kept.end(), std::uint8_t {1})) : faces.size() / 3;
    std::vector<Vec3> out_positions(3 * shown), out_normals(3 * shown);
    std::vector<Rgba> out_colors(3 * shown);
    std::size_t at = 0;
    for (std::size_t f = 0; f < faces.size() / 3; ++f) {
        if (cut && !kept[f])
            continue;
        const Rgba& color = paint[std::min(static_cast<std::size_t>(std::max(face_bands[f], 0)), paint.size() - 1)];
        for (const std::size_t corner : {std::size_t {0}, std::size_t {2}, std::size_t {1}}) {
            out_positions[at] = positions[static_cast<std::size_t>(faces[3 * f + corner])];
            out_normals[at] = corner_normals[3 * f + corner];
            out_colors[at] = color;
            ++at;
        }
    }
    return pack(std::move(out_positions), std::move(out_normals), std::move(out_colors));
}

// Emits whole faces that have at least one wet corner, so the water runs on to their dry corners
// and the coast shows where the two surfaces cross.
std::optional<BodyMesh> PlanetBuilder::_simple_ocean() const
{
    if (!sea_on())
        return std::nullopt;
    // The ripple is drawn only at corners of wet faces; dry land never shows the sea's surface.
    thread_local std::vector<std::uint8_t> wet;
    wet.assign(unit.size(), 0);
    std::size_t wet_faces = 0;
    for (std::size_t f = 0; f + 2 < faces.size(); f += 3) {
        const auto a = static_cast<std::size_t>(faces[f]), b = static_cast<std::size_t>(faces[f + 1]), c = static_cast<std::size_t>(faces[f + 2]);
        if (heights[a] < 0.0f || heights[b] < 0.0f || heights[c] < 0.0f) {
            wet[a] = wet[b] = wet[c] = 1;
            ++wet_faces;
        }
    }
    if (wet_faces == 0)
        return std::nullopt;
    const std::vector<Vec3> sea = sea_surface(unit, wet);
    std::vector<Vec3> out_positions(3 * wet_faces);
    std::vector<Rgba> out_colors(3 * wet_faces);
    thread_local std::vector<std::int32_t> sources;
    sources.resize(3 * wet_faces);
    std::size_t at = 0;
    for (std::size_t f = 0; f < faces.size() / 3; ++f) {
        const float ha = heights[static_cast<std::size_t>(faces[3 * f])];
        const float hb = heights[static_cast<std::size_t>(faces[3 * f + 1])];
        const float hc = heights[static_cast<std::size_t>(faces[3 * f + 2])];
        // This must be the same test as in the counting pass, or `at` would not match the size of
        // the lists.
        if (!(ha < 0.0f || hb < 0.0f || hc < 0.0f))
            continue;
        // Dry corners count with their height: -0.6, -0.3 and 0.3 give a depth of 0.2, and a mean
        // above 0 gives the shallowest shade.
        const Rgba color = ocean_color(std::clamp(-(static_cast<double>(ha) + hb + hc) / 3.0, 0.0, 1.0));
        for (const std::size_t corner : {std::size_t {0}, std::size_t {2}, std::size_t {1}}) {
            const std::int32_t v = faces[3 * f + corner];
            out_positions[at] = sea[static_cast<std::size_t>(v)];
            out_colors[at] = color;
            sources[at] = v;
            ++at;
        }
    }
    std::vector<Vec3> normals = sea_normals(out_positions, sources, unit.size());
    return pack(std::move(out_positions), std::move(normals), std::move(out_colors));
}

// Appends a transformed copy of a kind's shape to the surface for each of its placements. With no
// surface, as when the coast mesher finds no dry vertex, nothing is welded.
void PlanetBuilder::_weld_props()
{
    if (!surface)
        return;
    const PropPlacements placed = PlanetProps::place(*this);
    if (placed.empty())
        return;
    BodyMesh grown = *surface;
    for (const auto& kind : placed.kinds) {
        const auto shape = PlanetProps::shape(kind.kind);
        if (!shape)
            continue;
        // The loop below reads a normal for each position, so a shorter normal list would be read
        // past its end.
        if (shape->positions.size() != shape->normals.size()) {
            qWarning().noquote() << QStringLiteral("planetgen: prop %1 has %2 normals for %3 vertices, not welding it")
                                        .arg(QString::fromStdString(kind.kind))
                                        .arg(shape->normals.size())
                                        .arg(shape->positions.size());
            continue;
        }
        for (std::size_t p = 0; p < kind.transforms.size(); ++p) {
            const PropTransform& t = kind.transforms[p];
            Rgba tint = kind.colors[p];
            // Alpha is the surface's `emissive` channel, so welded props do not glow.
            tint.a = 0.0f;
            for (std::size_t v = 0; v < shape->positions.size(); ++v) {
                grown.positions.push_back(t.apply(shape->positions[v]));
                grown.normals.push_back(t.basis(shape->normals[v]).normalized());
                grown.colors.push_back(tint);
            }
        }
    }
    surface = pack(std::move(grown.positions), std::move(grown.normals), std::move(grown.colors));
}
