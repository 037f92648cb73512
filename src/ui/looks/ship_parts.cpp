/*
 * Supplies the meshes, materials and numbers that ship views share. A class is dressed in its own
 * hull when both mesh and material load, and otherwise in a plain box that is cached by class id.
 * Lit flames are cached in a store the caller owns, so callers with different thrusts need
 * separate stores. The remaining functions are pure calculations.
 */
#include "ui/looks/ship_parts.h"

#include "core/ship_def.h"
#include "ui/looks/mesh_file.h"

#include <QtGlobal>

#include <cmath>

namespace {

double linear_channel(double c)
{
    // The sRGB curve is a straight line near black and a power above it: 0.5 gives (0.555 /
    // 1.055)^2.4, about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

ShipParts::Mesh ShipParts::box_of(double length)
{
    // A NaN fails both tests and infinity fails the first, so either one falls back to the minimum
    // just as a too short length does.
    const double sound = std::isfinite(length) && length >= BOX_LENGTH_MIN ? length : BOX_LENGTH_MIN;
    // Half extents, since the box is centred: a length of 10 gives x = 5, y = 1.2 and z = 2.1.
    const float x = float(sound * 0.5), y = float(sound * BOX_HEIGHT * 0.5), z = float(sound * BOX_WIDTH * 0.5);
    // Corners by sign: bit 0 x, bit 1 y, bit 2 z.
    auto corner = [&](int i) { return Vec3{i & 1 ? x : -x, i & 2 ? y : -y, i & 4 ? z : -z}; };
    // Each side as four corners running clockwise seen from outside.
    static constexpr int SIDES[6][4] = {
        {1, 5, 7, 3}, // +x
        {0, 2, 6, 4}, // -x
        {2, 3, 7, 6}, // +y
        {0, 4, 5, 1}, // -y
        {4, 6, 7, 5}, // +z
        {0, 1, 3, 2}, // -z
    };
    BodyMesh mesh;
    const Rgba white{1, 1, 1, 0};
    // Each side is cut along its first-to-third diagonal into two triangles that keep the corner
    // order, so both face outward. Corner 5 is binary 101: +x, -y, +z.
    for (const auto& side : SIDES) {
        MeshFile::add_face(mesh, corner(side[0]), corner(side[1]), corner(side[2]), white);
        MeshFile::add_face(mesh, corner(side[0]), corner(side[2]), corner(side[3]), white);
    }
    return std::make_shared<const PackedMesh>(PackedMesh::of(mesh));
}

ShipParts::Dress ShipParts::dress_of(const ShipDef& def)
{
    // Hull and material count only together; if either fails to load, the class gets the box.
    if (!def.hull.isEmpty() && !def.hull_material.isEmpty()) {
        Mesh hull = MeshFile::load(def.hull);
        Material material = ShipMaterial::load(def.hull_material);
        if (hull && material)
            return {hull, material};
    }
    // Touched on the main thread only; a class keeps one box, remade when its length changes.
    static QHash<QString, std::pair<double, Mesh>> boxes;
    // Replacing the entry does not disturb views that still hold the old box, as meshes are shared
    // pointers.
    auto it = boxes.find(def.id);
    if (it == boxes.end() || !qFuzzyCompare(float(it->first), float(def.hull_length)))
        it = boxes.insert(def.id, {def.hull_length, box_of(def.hull_length)});
    return {it->second, nullptr};
}

double ShipParts::lift_of(const PackedMesh& mesh)
{
    // A mesh whose lowest point is y = -1.5 has to rise by 1.5.
    return -double(mesh.bounds_min().y());
}

ShipParts::Material ShipParts::lit_flame(const ShipDef& def, double thrust, MaterialStore& store)
{
    // The first thrust stored for a class wins: a later call with another value gets the stored
    // material back.
    if (const auto it = store.constFind(def.id); it != store.cend())
        return it.value();
    Material flame = def.flame_material.isEmpty() ? nullptr : ShipMaterial::load(def.flame_material);
    if (!flame || !flame->is_shader())
        return flame;
    Material lit = std::make_shared<const ShipMaterial>(flame->with("thrust_flat", thrust));
    store.insert(def.id, lit);
    return lit;
}

QList<QVector2D> ShipParts::rows(int count, int columns)
{
    QList<QVector2D> places;
    if (count <= 0 || columns <= 0)
        return places;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // The last row may be short and is centred by its own width. With 5 places in columns of
        // 3, row 0 has x = -1, 0, 1 and row 1 has x = -0.5, 0.5.
        const int wide = std::min(columns, count - row * columns);
        places.append(QVector2D(float(i % columns - (wide - 1) / 2.0), float(row)));
    }
    return places;
}

QVector4D ShipParts::linear(const QColor& color)
{
    // Alpha is coverage, not light, so it is passed on without the curve.
    return QVector4D(float(linear_channel(color.redF())), float(linear_channel(color.greenF())),
                     float(linear_channel(color.blueF())), float(color.alphaF()));
}
