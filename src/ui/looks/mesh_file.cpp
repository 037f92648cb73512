/*
 * Turns a JSON mesh into a plain triangle list and packs it for drawing. load() resolves the path,
 * has the object read, passes it to parse() and keeps the outcome in a cache for the process.
 * parse() reads the palette, points and normals before the faces, because each face is checked
 * against their sizes. Every face corner becomes a vertex of its own, so neighbouring faces can
 * differ in colour and normal along a shared edge.
 */
#include "ui/looks/mesh_file.h"

#include "core/wire_read.h"
#include "planetgen/planet_profile.h"
#include "ui/looks/asset_path.h"

#include <boost/json.hpp>
#include <QHash>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace json = boost::json;

namespace {

// One palette entry: ["#rrggbb", glow] or a bare "#rrggbb"; glow is clamped to 0..1.
std::optional<Rgba> paint_of(const json::value& entry)
{
    // A bare colour leaves this at the entry itself with no glow; a list moves it to the first
    // element. Elements after the second are ignored.
    const json::value* hex = &entry;
    double glow = 0.0;
    if (const json::array* pair = WireRead::list_of(&entry)) {
        if (pair->empty())
            return std::nullopt;
        hex = &(*pair)[0];
        if (pair->size() > 1)
            glow = WireRead::real_of(&(*pair)[1], 0.0);
    }
    if (!hex->is_string())
        return std::nullopt;
    const json::string& text = hex->get_string();
    Rgba color = PlanetProfile::color_of(std::string_view(text.data(), text.size()));
    // Alpha carries glow here, not opacity. The finite test must come first, since clamp lets a
    // NaN through; 1.7 is stored as 1.
    color.a = float(std::clamp(std::isfinite(glow) ? glow : 0.0, 0.0, 1.0));
    return color;
}

bool is_finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The outward unit normal of a face wound clockwise seen from outside ((c − a) × (b − a)), or
// none for a face without area.
std::optional<Vec3> face_normal(const Vec3& a, const Vec3& b, const Vec3& c)
{
    // With a (0,0,0), b (0,1,0) and c (1,0,0), clockwise seen from +z, the product is (0,0,1),
    // toward the viewer. A face without area has a zero product, and the test below refuses it
    // whether normalizing leaves zero or something not finite.
    const Vec3 normal = (c - a).cross(b - a).normalized();
    if (normal.length() == 0.0f || !is_finite(normal))
        return std::nullopt;
    return normal;
}

} // namespace

bool MeshFile::add_face(BodyMesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Rgba& color)
{
    // Settled before anything is pushed, so a refused face leaves the mesh's lists equally long.
    const std::optional<Vec3> normal = face_normal(a, b, c);
    if (!normal)
        return false;
    for (const Vec3& corner : {a, b, c}) {
        mesh.positions.push_back(corner);
        mesh.normals.push_back(*normal);
        mesh.colors.push_back(color);
    }
    return true;
}

std::optional<BodyMesh> MeshFile::parse(const json::object& file, QString* error)
{
    // Every refusal goes through here, so `error` is written only on failure and the caller never
    // gets a half-built mesh.
    auto refuse = [error](const QString& why) -> std::optional<BodyMesh> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    std::vector<Rgba> palette;
    if (const json::array* entries = WireRead::list_of(WireRead::at(file, "palette"))) {
        for (const json::value& entry : *entries) {
            const std::optional<Rgba> paint = paint_of(entry);
            if (!paint)
                return refuse(QStringLiteral("palette entry %1 is not a colour").arg(palette.size()));
            palette.push_back(*paint);
        }
    }
    // A file without a palette gets one white entry without glow, so its faces may name only
    // colour 0.
    if (palette.empty())
        palette.push_back(Rgba{1, 1, 1, 0});

    const QVector<double> coords = WireRead::reals(WireRead::at(file, "points"));
    if (coords.size() % 3 != 0)
        return refuse(QStringLiteral("points do not come in threes"));
    std::vector<Vec3> points;
    for (qsizetype i = 0; i < coords.size(); i += 3)
        points.push_back(Vec3{float(coords[i]), float(coords[i + 1]), float(coords[i + 2])});
    // Tested after narrowing to float, so a coordinate that is finite as a double but too large
    // for a float is refused too.
    if (!std::all_of(points.begin(), points.end(), is_finite))
        return refuse(QStringLiteral("a point is not finite"));

    // Baked parts carry a normal per point (smooth shading); hand-made ones are flat.
    std::vector<Vec3> normals;
    const QVector<double> normal_coords = WireRead::reals(WireRead::at(file, "normals"));
    // Normals count only when there is one per point. A wrong count, or a single normal that is
    // zero or not finite, drops the whole list and the mesh is shaded flat instead of being
    // refused.
    if (!normal_coords.isEmpty() && normal_coords.size() == coords.size()) {
        for (qsizetype i = 0; i < normal_coords.size(); i += 3)
            normals.push_back(Vec3{float(normal_coords[i]), float(normal_coords[i + 1]), float(normal_coords[i + 2])}.normalized());
        if (!std::all_of(normals.begin(), normals.end(), [](const Vec3& n) { return is_finite(n) && n.length() > 0.0f; }))
            normals.clear();
    }

    const QVector<double> faces = WireRead::reals(WireRead::at(file, "faces"));
    if (faces.size() % 4 != 0)
        return refuse(QStringLiteral("faces do not come in fours"));
    auto index = [](double number, std::size_t size) -> std::optional<std::size_t> {
        // Written as a negated comparison so that NaN is refused as well. Of 8 points, 7 passes
        // while 8, -1 and 2.5 do not; the cast comes only after these tests.
        if (!(number >= 0.0) || number >= double(size) || number != std::floor(number))
            return std::nullopt;
        return std::size_t(number);
    };
    BodyMesh mesh;
    for (qsizetype f = 0; f < faces.size(); f += 4) {
        const auto a = index(faces[f], points.size());
        const auto b = index(faces[f + 1], points.size());
        const auto c = index(faces[f + 2], points.size());
        const auto p = index(faces[f + 3], palette.size());
        if (!a || !b || !c || !p)
            return refuse(QStringLiteral("face %1 names a point or colour it does not have").arg(f / 4));
        // A face without area is left out; the others are shaded flat or by their points' normals.
        const std::optional<Vec3> flat = face_normal(points[*a], points[*b], points[*c]);
        // The indices were checked first, so a bad index refuses the file even on a face that
        // would be skipped.
        if (!flat)
            continue;
        for (const std::size_t corner : {*a, *b, *c}) {
            mesh.positions.push_back(points[corner]);
            mesh.normals.push_back(normals.empty() ? *flat : normals[corner]);
            mesh.colors.push_back(palette[*p]);
        }
    }
    // Also reached when faces were listed but none of them had any area.
    if (mesh.positions.empty())
        return refuse(QStringLiteral("it has no faces"));
    return mesh;
}

std::shared_ptr<const PackedMesh> MeshFile::load(const QString& path)
{
    // Meshes are read-only assets: one read per path serves every view for the run, and a file
    // that failed is not retried (its line was written once).
    static QHash<QString, std::shared_ptr<const PackedMesh>> loaded;
    // The cache is keyed by the resolved path, so spellings that resolve alike share one entry. It
    // has no lock, so calls must not overlap between threads.
    const QString file = AssetPath::of(path);
    if (const auto it = loaded.constFind(file); it != loaded.cend())
        return it.value();
    std::shared_ptr<const PackedMesh> mesh;
    if (const std::optional<json::object> object = AssetPath::read(path, "mesh")) {
        QString why;
        if (const std::optional<BodyMesh> body = parse(*object, &why))
            mesh = std::make_shared<const PackedMesh>(PackedMesh::of(*body));
        else
            qWarning().noquote() << QStringLiteral("looks: mesh %1 is refused: %2").arg(path, why);
    }
    // A null result is stored too; that is what keeps a failed file from being read again.
    loaded.insert(file, mesh);
    return mesh;
}
