#pragma once

#include "ui/looks/packed_mesh.h"
#include "ui/looks/ship_material.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector2D>
#include <QVector4D>
#include <memory>

class ShipDef;

// What every view that draws ships shares: the box that stands for a class without a hull, the
// lift that sets a model on the ground plane, the flame lit to a fixed thrust, the places of a
// formation and interface colours turned linear for shaders.
class ShipParts {
public:
    ShipParts() = delete;

    static constexpr double BOX_WIDTH = 0.42;  // share of the hull length
    static constexpr double BOX_HEIGHT = 0.24; // share of the hull length
    // A class whose hull length is 0, negative or not a number still gets a box one can see.
    static constexpr double BOX_LENGTH_MIN = 0.1;

    using Mesh = std::shared_ptr<const PackedMesh>;
    using Material = std::shared_ptr<const ShipMaterial>;
    // A caller's own store of lit materials, by class id.
    using MaterialStore = QHash<QString, Material>;

    struct Dress {
        Mesh mesh;
        Material material; // none for the box: the caller paints it
    };

    // A white box centred on the origin: `length` along x, BOX_HEIGHT × it high, BOX_WIDTH × it wide.
    static Mesh box_of(double length);
    // The class's hull and hull material when both are there; else its box (made again only
    // when its hull length changed) and no material.
    static Dress dress_of(const ShipDef& def);
    // The height that sets the mesh on the plane y = 0.
    static double lift_of(const PackedMesh& mesh);
    // The class's flame material lit to `thrust`, kept in `store` under the class id at its
    // first call; a flame material that is no shader comes back as it is and is not kept. None
    // when the class has no usable flame material.
    static Material lit_flame(const ShipDef& def, double thrust, MaterialStore& store);
    // Places of a formation of `count` in rows of `columns`, each row centred on x = 0, rows at
    // y = 0, 1, ...; nothing for a count or width of 0 or less.
    static QList<QVector2D> rows(int count, int columns);
    // The colour with red, green and blue turned from sRGB to linear (IEC 61966-2-1).
    static QVector4D linear(const QColor& color);
};
