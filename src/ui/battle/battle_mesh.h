#pragma once

#include <QString>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <vector>

// What one moment of the replay's effects draws: triangles of coloured, textured corners, in
// surfaces that each take one additive material. Cleared and refilled at every drawn moment,
// keeping its memory, so a frame makes no list.
struct BattleMesh {
    struct Corner {
        QVector4D colour; // linear, with its alpha
        QVector2D uv;
        QVector3D position;
    };
    struct Surface {
        QString material; // the picture's name; "" for the rings' plain material
        std::vector<Corner> corners; // three a triangle
    };

    std::vector<Surface> surfaces;
    int open = -1; // the surface being filled, -1 when none

    void clear()
    {
        for (Surface& surface : surfaces)
            surface.corners.clear();
        open = -1;
    }
    // Opens the surface of `material`, reusing the one kept from earlier moments.
    void begin(const QString& material)
    {
        for (size_t i = 0; i < surfaces.size(); ++i) {
            if (surfaces[i].material == material) {
                open = int(i);
                return;
            }
        }
        surfaces.push_back(Surface {material, {}});
        open = int(surfaces.size()) - 1;
    }
    void end() { open = -1; }
    void corner(const QVector4D& colour, const QVector2D& uv, const QVector3D& position)
    {
        surfaces[size_t(open)].corners.push_back(Corner {colour, uv, position});
    }
    const Surface* surface(const QString& material) const
    {
        for (const Surface& surface : surfaces) {
            if (surface.material == material)
                return &surface;
        }
        return nullptr;
    }
};
