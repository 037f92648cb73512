#pragma once

#include "core/ship_fx.h"

#include <boost/json/fwd.hpp>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector3D>
#include <optional>

// The look of one ship class, keyed by the server's class id; its numbers come from the price
// list. Meshes, materials and pictures are paths relative to the project folder (for example
// "assets/ships/scout_hull.json"), empty when the class has none.
class ShipDef : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString display_name MEMBER display_name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString portrait MEMBER portrait)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString hull MEMBER hull)
    Q_PROPERTY(double hull_length MEMBER hull_length)
    Q_PROPERTY(double card_zoom MEMBER card_zoom)
    Q_PROPERTY(double card_yaw MEMBER card_yaw)
    Q_PROPERTY(QString hull_material MEMBER hull_material)
    Q_PROPERTY(QString flame MEMBER flame)
    Q_PROPERTY(QString flame_material MEMBER flame_material)
    Q_PROPERTY(double flame_idle MEMBER flame_idle)
    Q_PROPERTY(QString crate MEMBER crate)
    Q_PROPERTY(QString crate_material MEMBER crate_material)
    Q_PROPERTY(QList<QVector3D> crate_slots MEMBER crate_slots)
    Q_PROPERTY(QList<QVector3D> gun_slots MEMBER gun_slots)
    Q_PROPERTY(QString ore MEMBER ore)
    Q_PROPERTY(QString ore_material MEMBER ore_material)
public:
    using QObject::QObject;

    static constexpr double CARD_ZOOM_MIN = 0.3;
    static constexpr double CARD_ZOOM_MAX = 2.0;
    static constexpr double CARD_YAW_MAX = 360.0;

    QString id;
    QString display_name; // translation key
    QString description;  // translation key
    QString portrait;
    QString icon;
    QString hull; // none: drawn as a box of hull_length
    double hull_length = 1.0;
    double card_zoom = 1.0;
    double card_yaw = 219.7;
    QString hull_material;
    QString flame;
    QString flame_material;
    double flame_idle = 0.0;
    QString crate;
    QString crate_material;
    QList<QVector3D> crate_slots;
    QList<QVector3D> gun_slots;
    std::optional<ShipFx> fx;
    QString ore;
    QString ore_material;

    // `fx` when set, else the shared plain shares.
    const ShipFx& effects() const { return fx ? *fx : ShipFx::plain(); }

    // Every field in the file's order, `fx` only when set: what the labs write back whole.
    boost::json::object to_json() const;
};
