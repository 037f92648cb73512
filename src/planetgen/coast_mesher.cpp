/*
 * Builds the land and ocean meshes of a sampled body so that they meet at height 0. One pass over
 * the faces finds a shore point for each edge with one wet and one dry end and stores it under the
 * edge's key. The land pass and the ocean pass then look up the same points, so the beach's lower
 * row and the ocean's rim share their positions. Both passes treat a face by how many of its
 * corners are wet, and take corners counter-clockwise but emit them clockwise.
 */
#include "planetgen/coast_mesher.h"

#include "planetgen/planet_builder.h"
#include "planetgen/planet_icosphere.h"
#include "planetgen/profile_read.h"
#include "planetgen/shoreline.h"

#include <algorithm>

namespace {
// A height of exactly 0 is dry, so a cut edge has one end below 0 and the other at or above it.
bool wet(float h) { return h < 0.0f; }

// Numbers the crossed edges in the order the faces meet them; the lists of the result are indexed
// by that number, and an edge shared by two faces gets one point.
Shoreline shoreline_of(const PlanetBuilder& body)
{
    Shoreline shore;
    const double slope = std::clamp(ProfileRead::real(ProfileRead::section(body.profile, "shape"), "shore_slope", 0.35), 0.0, 0.5);
    const auto& h = body.heights;
    const auto& u = body.unit;
    for (std::size_t f = 0; f + 2 < body.faces.size(); f += 3) {
        for (int e = 0; e < 3; ++e) {
            std::int32_t x = body.faces[f + static_cast<std::size_t>(e)];
            std::int32_t y = body.faces[f + static_cast<std::size_t>((e + 1) % 3)];
            if (wet(h[static_cast<std::size_t>(x)]) == wet(h[static_cast<std::size_t>(y)]))
                continue;
            const std::uint64_t key = Shoreline::key(x, y);
            if (shore.at.contains(key))
                continue;
            // Measuring from the lower vertex index gives the same t whichever face meets the edge
            // first.
            if (x > y)
                std::swap(x, y);
            const double hx = h[static_cast<std::size_t>(x)];
            const double hy = h[static_cast<std::size_t>(y)];
            const Vec3& ux = u[static_cast<std::size_t>(x)];
            const Vec3& uy = u[static_cast<std::size_t>(y)];
            // One end is below 0 and the other is not, so hx - hy cannot be 0. From 0.2 to -0.6
            // the crossing is at t = 0.25. The clamp keeps the point off both vertices; a vertex
            // at height 0 would otherwise collapse the pieces cut beside it.
            const double t = std::clamp(hx / (hx - hy), CoastMesher::SHORE_HELD_OFF, 1.0 - CoastMesher::SHORE_HELD_OFF);
            // The beach's upper edge lies the share `slope` of the way from the waterline to the
            // dry end: with t = 0.25 and slope 0.35, back is 0.1625 and the height there is 0.2 -
            // 0.8 * 0.1625 = 0.07. When y is the dry end, the step goes towards 1 instead.
            const double back = hx >= 0.0 ? t * (1.0 - slope) : t + slope * (1.0 - t);
            shore.at.try_emplace(key, static_cast<std::int32_t>(shore.dirs.size()));
            shore.dirs.push_back((ux + (uy - ux) * static_cast<float>(t)).normalized());
            shore.inland.push_back((ux + (uy - ux) * static_cast<float>(back)).normalized());
            shore.inland_height.push_back(static_cast<float>(hx + (hy - hx) * back));
        }
    }
    shore.land.resize(shore.dirs.size());
    for (std::size_t i = 0; i < shore.dirs.size(); ++i)
        shore.land[i] = shore.inland[i] * (1.0f + body.field->elevation_of(shore.inland_height[i]));
    shore.sea = body.sea_surface(shore.dirs);
    return shore;
}

// The corner whose wetness differs from the other two, for faces with one or two wet corners.
int odd_corner(const bool w[3])
{
    if (w[0] != w[1] && w[0] != w[2])
        return 0;
    if (w[1] != w[0] && w[1] != w[2])
        return 1;
    return 2;
}

// Parallel corner lists of one mesh under construction. Land fills `normals` and leaves `sources`
// empty; the ocean does the reverse, as its normals are worked out once its triangles are known.
struct Lists {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Rgba> colors;
    std::vector<std::int32_t> sources;

    // Room for the most corners the faces can emit, indexed by their wet corner count, so the
    // lists never regrow (each regrowth copied them and touched fresh pages).
    void reserve_for(const PlanetBuilder& body, const std::size_t (&corners_by_wet)[4], bool with_normals, bool with_sources)
    {
        std::size_t most = 0;
        const auto& h = body.heights;
        for (std::size_t f = 0; f + 2 < body.faces.size(); f += 3) {
            const int wet_count = wet(h[static_cast<std::size_t>(body.faces[f])]) + wet(h[static_cast<std::size_t>(body.faces[f + 1])])
                + wet(h[static_cast<std::size_t>(body.faces[f + 2])]);
            most += corners_by_wet[wet_count];
        }
        positions.reserve(most);
        colors.reserve(most);
        if (with_normals)
            normals.reserve(most);
        if (with_sources)
            sources.reserve(most);
    }

    // A flat triangle listed counter-clockwise, emitted clockwise; dropped when degenerate.
    void flat(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Rgba& color)
    {
        const Vec3 cross = (p1 - p0).cross(p2 - p0);
        if (cross.length() == 0.0f)
            return;
        // Taken from the counter-clockwise order, so it points outward although the corners are
        // pushed the other way round.
        const Vec3 n = cross.normalized();
        for (const Vec3* p : {&p0, &p2, &p1}) {
            positions.push_back(*p);
            normals.push_back(n);
            colors.push_back(color);
        }
    }

    // Each corner carries the number of the point it came from, in the same swapped order, so
    // sea_normals() can sum over the triangles that share the point.
    void sea(const Vec3& p0, const Vec3& p1, const Vec3& p2, std::int32_t s0, std::int32_t s1, std::int32_t s2, const Rgba& color)
    {
        if ((p1 - p0).cross(p2 - p0).length() == 0.0f)
            return;
        positions.insert(positions.end(), {p0, p2, p1});
        sources.insert(sources.end(), {s0, s2, s1});
        colors.insert(colors.end(), {color, color, color});
    }
};

std::optional<BodyMesh> coast_land(const PlanetBuilder& body, const Shoreline& shore)
{
    const std::vector<Rgba> paint = body.palette();
    const std::vector<double>& limits = body.field->band_limits();
    const int cap_band = body.caps.empty() ? -1 : body.field->cap_band();
    // Read only here: each worker keeps its own list warm across bodies.
    thread_local std::vector<Vec3> corner_normals;
    body.land_normals(PlanetIcosphere::normals(body.positions, body.faces), {}, corner_normals);
    const auto paint_of = [&](int band) -> const Rgba& {
        return paint[std::min(static_cast<std::size_t>(std::max(band, 0)), paint.size() - 1)];
    };
    // Picks the first band whose limit is at least the mean height, else the last one; a face in
    // the cap band stays there whatever the mean. With no limits the result is -1, which
    // paint_of() raises to 0.
    const auto piece_band = [&](std::size_t face, double mean) {
        if (cap_band >= 0 && body.face_bands[face] == cap_band)
            return cap_band;
        for (std::size_t b = 0; b < limits.size(); ++b) {
            if (limits[b] >= mean)
                return static_cast<int>(b);
        }
        return static_cast<int>(limits.size()) - 1;
    };
    Lists out;
    // A dry face is one triangle; a coast face two land pieces or one, and two of beach.
    out.reserve_for(body, {3, 12, 9, 0}, true, false);
    const auto& h = body.heights;
    for (std::size_t f = 0; f < body.faces.size() / 3; ++f) {
        const std::int32_t v[3] = {body.faces[3 * f], body.faces[3 * f + 1], body.faces[3 * f + 2]};
        const bool w[3] = {wet(h[static_cast<std::size_t>(v[0])]), wet(h[static_cast<std::size_t>(v[1])]), wet(h[static_cast<std::size_t>(v[2])])};
        const int wet_count = w[0] + w[1] + w[2];
        if (wet_count == 3)
            continue;
        if (wet_count == 0) {
            const Rgba& color = paint_of(body.face_bands[f]);
            for (const std::size_t corner : {std::size_t {0}, std::size_t {2}, std::size_t {1}}) {
                out.positions.push_back(body.positions[static_cast<std::size_t>(v[corner])]);
                out.normals.push_back(corner_normals[3 * f + corner]);
                out.colors.push_back(color);
            }
            continue;
        }
        const int odd = odd_corner(w);
        // Turning the face so that the odd corner is A keeps its winding and leaves one crossing
        // on AB and one on CA.
        const std::int32_t A = v[odd], B = v[(odd + 1) % 3], C = v[(odd + 2) % 3];
        const std::int32_t ab = shore.of(A, B);
        const std::int32_t ca = shore.of(C, A);
        const auto at = [&](std::int32_t i) -> const Vec3& { return body.positions[static_cast<std::size_t>(i)]; };
        std::int32_t from = 0, to = 0;
        if (wet_count == 2) {
            // The two cut corners count as height 0, so a dry corner at 0.3 gives a mean of 0.1.
            const Rgba& color = paint_of(piece_band(f, h[static_cast<std::size_t>(A)] / 3.0));
            out.flat(at(A), shore.land[static_cast<std::size_t>(ab)], shore.land[static_cast<std::size_t>(ca)], color);
            from = ab;
            to = ca;
        } else {
            const Rgba& color = paint_of(piece_band(f, (static_cast<double>(h[static_cast<std::size_t>(B)]) + h[static_cast<std::size_t>(C)]) / 3.0));
            // The quad ab, B, C, ca is split from ab to C. The beach then runs from ca to ab, the
            // reverse of the case above, since the land lies on the other side of the cut.
            out.flat(shore.land[static_cast<std::size_t>(ab)], at(B), at(C), color);
            out.flat(shore.land[static_cast<std::size_t>(ab)], at(C), shore.land[static_cast<std::size_t>(ca)], color);
            from = ca;
            to = ab;
        }
        const Rgba& sand = paint_of(piece_band(f, 0.0));
        const auto F = static_cast<std::size_t>(from), G = static_cast<std::size_t>(to);
        // Two triangles join the upper edge to the waterline, with the winding of the land piece
        // beside them.
        out.flat(shore.land[F], shore.sea[F], shore.sea[G], sand);
        out.flat(shore.land[F], shore.sea[G], shore.land[G], sand);
    }
    return PlanetBuilder::pack(std::move(out.positions), std::move(out.normals), std::move(out.colors));
}

std::optional<BodyMesh> coast_ocean(const PlanetBuilder& body, const Shoreline& shore)
{
    const auto& h = body.heights;
    // Only wet vertices carry sea triangles; the shore points stand in for the dry ones.
    std::vector<std::uint8_t> wet_vertex(h.size());
    for (std::size_t i = 0; i < h.size(); ++i)
        wet_vertex[i] = wet(h[i]);
    const std::vector<Vec3> sea = body.sea_surface(body.unit, wet_vertex);
    // Shore points are numbered after the vertices: source V + i is shore point i.
    const auto V = static_cast<std::int32_t>(body.unit.size());
    // Takes the sum of a face's heights, with shore points as 0: -0.3, -0.6 and -0.9 give a depth
    // of 0.6, and a lone wet corner at -0.3 gives 0.1.
    const auto shade = [&](double s) { return body.ocean_color(std::clamp(-s / 3.0, 0.0, 1.0)); };
    Lists out;
    out.reserve_for(body, {0, 3, 6, 3}, false, true);
    for (std::size_t f = 0; f < body.faces.size() / 3; ++f) {
        const std::int32_t v[3] = {body.faces[3 * f], body.faces[3 * f + 1], body.faces[3 * f + 2]};
        const bool w[3] = {wet(h[static_cast<std::size_t>(v[0])]), wet(h[static_cast<std::size_t>(v[1])]), wet(h[static_cast<std::size_t>(v[2])])};
        const int wet_count = w[0] + w[1] + w[2];
        if (wet_count == 0)
            continue;
        const auto at = [&](std::int32_t i) -> const Vec3& { return sea[static_cast<std::size_t>(i)]; };
        const auto height = [&](std::int32_t i) { return static_cast<double>(h[static_cast<std::size_t>(i)]); };
        if (wet_count == 3) {
            out.sea(at(v[0]), at(v[1]), at(v[2]), v[0], v[1], v[2], shade(height(v[0]) + height(v[1]) + height(v[2])));
            continue;
        }
        const int odd = odd_corner(w);
        const std::int32_t A = v[odd], B = v[(odd + 1) % 3], C = v[(odd + 2) % 3];
        const std::int32_t ab = shore.of(A, B);
        const std::int32_t ca = shore.of(C, A);
        const Vec3& sea_ab = shore.sea[static_cast<std::size_t>(ab)];
        const Vec3& sea_ca = shore.sea[static_cast<std::size_t>(ca)];
        if (wet_count == 1) {
            out.sea(at(A), sea_ab, sea_ca, A, V + ab, V + ca, shade(height(A)));
        } else {
            const Rgba color = shade(height(B) + height(C));
            out.sea(sea_ab, at(B), at(C), V + ab, B, C, color);
            out.sea(sea_ab, at(C), sea_ca, V + ab, C, V + ca, color);
        }
    }
    if (out.positions.empty())
        return std::nullopt;
    std::vector<Vec3> normals = body.sea_normals(out.positions, out.sources, body.unit.size() + shore.dirs.size());
    return PlanetBuilder::pack(std::move(out.positions), std::move(normals), std::move(out.colors));
}
}

// Needs a body whose heights, faces, positions and face bands are already filled. Either mesh may
// end without a value, as the land does when no vertex is dry.
void CoastMesher::cut(PlanetBuilder& body)
{
    if (!body.sea_on()) {
        body.surface = body.simple_land();
        body.ocean = std::nullopt;
        return;
    }
    const Shoreline shore = shoreline_of(body);
    body.surface = coast_land(body, shore);
    body.ocean = coast_ocean(body, shore);
}
