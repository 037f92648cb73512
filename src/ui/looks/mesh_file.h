#pragma once

#include "planetgen/body_mesh.h"
#include "ui/looks/packed_mesh.h"

#include <boost/json/fwd.hpp>
#include <QString>
#include <memory>
#include <optional>

// Our own small mesh format for hand-made and baked ship parts: a JSON object with
//   "palette": list of ["#rrggbb", glow] (sRGB colour, glow share 0 to 1 carried in alpha),
//   "points":  flat list of x, y, z,
//   "faces":   flat list of a, b, c, p: three point indices clockwise seen from outside (the
//              generator's winding) and a palette index;
//   "normals": optional, flat list of x, y, z, one per point: the faces are then shaded smooth;
//   "uvs", "surfaces": optional, kept for the painted maps (texture coordinates per point, faces
//              per source surface); drawing does not read them yet.
// Without normals, faces are flat-shaded, as the low-poly ships are drawn. A face of no area is skipped; an index
// outside its list makes the whole file refused rather than drawn half.
class MeshFile {
public:
    MeshFile() = delete;

    // The mesh at an asset path, read once per path for the run; none, with one log line, when
    // the file cannot be read or holds no usable mesh.
    static std::shared_ptr<const PackedMesh> load(const QString& path);
    // The mesh in a parsed object; none, with `error` saying why, when it is not usable.
    static std::optional<BodyMesh> parse(const boost::json::object& file, QString* error = nullptr);
    // One flat triangle, clockwise seen from outside; false (nothing added) when it has no area.
    static bool add_face(BodyMesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Rgba& color);
};
