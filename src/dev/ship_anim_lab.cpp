/*
 * Builds a row of ship stands in a Quick 3D scene, one for each class read, and sets the camera so
 * that the row fills the picture. ready() lights the room and then builds the row; a changed knob
 * that shapes the row throws it away and builds it again. _restand() puts each ship together from
 * its meshes and passes the row's size to _frame(), whose returned rotation turns the captions to
 * the eye. The lights follow the shared studio's signal without a rebuild.
 */
#include "dev/ship_anim_lab.h"

#include "dev/scene_parts.h"
#include "dev/ship_fx_lab.h"
#include "dev/ship_lab.h"

#include "core/ship_def.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/mesh_file.h"
#include "ui/looks/packed_mesh.h"
#include "ui/looks/ship_material.h"
#include "ui/looks/ship_parts.h"
#include "ui/looks/ship_studio.h"
#include "ui/looks/ship_view.h"

#include <boost/json.hpp>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuick3DGeometry>
#include <QQuick3DObject>
#include <QQuickItem>

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

ShipAnimLab::ShipAnimLab(QObject* parent) : Bench(parent) { }

void ShipAnimLab::ready()
{
    _relight();
    ShipStudio* studio = ShipStudio::studio();
    // Should ready() run again, the remembered studio keeps the signal from being connected twice.
    // It is held in a QPointer, which reads null once the studio is deleted, so a new one gets
    // connected.
    if (studio && _listened != studio) {
        _listened = studio;
        connect(studio, &ShipStudio::changed, this, &ShipAnimLab::_relight);
    }
    _restand();
}

void ShipAnimLab::knob_changed(const QString& knob)
{
    // These knobs are built into the row: gap into the stands' places, thrust into the flame
    // material, named into whether captions exist. So a change of one means a rebuild.
    if (knob == QLatin1String("gap") || knob == QLatin1String("thrust") || knob == QLatin1String("named"))
        _restand();
}

void ShipAnimLab::_relight()
{
    QQuick3DObject* room = node("Room");
    ShipStudio* studio = ShipStudio::studio();
    if (!room || !studio)
        return;
    studio->apply({node("Key"), node("Fill"), node("Rim")}, room, true);
    studio->apply_ground(room);
}

void ShipAnimLab::_restand()
{
    QQuick3DObject* row = node("Row");
    if (!row)
        return;
    for (QQuick3DObject* child : row->childItems())
        SceneParts::drop(child);
    const QList<std::shared_ptr<ShipDef>> classes = ShipFxLab::read_classes();
    if (classes.isEmpty()) {
        qWarning("ship_anim_lab: no classes in %s", "data/ships/");
        return;
    }
    double longest = 0.0;
    for (const auto& def : classes)
        longest = std::max(longest, def->hull_length);
    // The row is centred on z = 0, which _frame() relies on. With a longest hull of 10, a gap of
    // 0.6 and four classes, the step is 6 and the stands are at -9, -3, 3 and 9.
    const double step = longest * gap;
    const double first = -0.5 * step * double(classes.size() - 1);
    QQmlEngine* engine = qmlEngine(row);
    QQmlComponent stand_part(engine, QUrl(QString::fromLatin1(STAND)));
    QList<QQuick3DObject*> captions;
    for (qsizetype i = 0; i < classes.size(); ++i) {
        const ShipDef& def = *classes[i];
        auto* stand = qobject_cast<QQuick3DObject*>(stand_part.create());
        if (!stand) {
            qCritical("ship_anim_lab: the stand does not build: %s", qPrintable(stand_part.errorString()));
            return;
        }
        stand->setObjectName(QStringLiteral("Stand_%1").arg(def.id));
        stand->setProperty("position", QVector3D(0.0f, 0.0f, float(first + step * double(i))));
        SceneParts::put(stand, row);
        QQuick3DObject* model = stand->findChild<QQuick3DObject*>(QStringLiteral("Model"));
        // The box starts inside out, so the first part sets both corners wherever it lies. A ship
        // that got no part keeps low above high, and the check before the centring then skips it.
        QVector3D low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        QVector3D high = -low;
        auto add_part = [&](const ShipParts::Mesh& mesh, QQuick3DObject* paint, const QVector3D& at) {
            QQuick3DObject* part = mesh ? SceneParts::make(row, "Model {}") : nullptr;
            if (!part)
                return;
            auto* geometry = new BodyGeometry(part);
            geometry->set_mesh(*mesh);
            part->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
            part->setProperty("position", at);
            if (paint) {
                // The material belongs to its part, not to the row it was made under.
                paint->setParentItem(nullptr);
                // The item parent and the QObject parent are separate. Clearing the first takes
                // the paint out of the row's child items; setting the second ties its lifetime to
                // the part.
                paint->setParent(part);
                SceneParts::set_material(part, paint);
            }
            SceneParts::put(part, model);
            low = QVector3D(std::min(low.x(), mesh->bounds_min().x() + at.x()), std::min(low.y(), mesh->bounds_min().y() + at.y()),
                            std::min(low.z(), mesh->bounds_min().z() + at.z()));
            high = QVector3D(std::max(high.x(), mesh->bounds_max().x() + at.x()), std::max(high.y(), mesh->bounds_max().y() + at.y()),
                             std::max(high.z(), mesh->bounds_max().z() + at.z()));
        };
        const ShipParts::Dress dress = ShipParts::dress_of(def);
        if (dress.material)
            add_part(dress.mesh, dress.material->make(engine, row), {});
        else
            add_part(dress.mesh, SceneParts::make(row, QStringLiteral("PrincipledMaterial { baseColor: Qt.rgba(%1, %2, %3, 1);"
                " roughness: %4 }").arg(ShipLab::BOX_PAINT.x()).arg(ShipLab::BOX_PAINT.y()).arg(ShipLab::BOX_PAINT.z())
                .arg(ShipLab::BOX_ROUGHNESS).toUtf8()), {});
        if (!def.flame.isEmpty() && !def.flame_material.isEmpty()) {
            // The bench's own thrust, whatever the class's idle flame.
            ShipParts::MaterialStore flames;
            const ShipParts::Material lit = ShipParts::lit_flame(def, thrust, flames);
            if (lit)
                add_part(MeshFile::load(def.flame), lit->make(engine, row), {});
        }
        if (!def.crate.isEmpty() && !def.crate_material.isEmpty()) {
            const ShipParts::Mesh crate = MeshFile::load(def.crate);
            const auto crate_paint = ShipMaterial::load(def.crate_material);
            const ShipParts::Mesh ore = def.ore.isEmpty() ? nullptr : MeshFile::load(def.ore);
            const auto ore_paint = def.ore_material.isEmpty() ? nullptr : ShipMaterial::load(def.ore_material);
            // Slots are offsets added to where the crate mesh already stands. A class without
            // slots therefore gets one crate, as modelled, through a single zero offset.
            const QList<QVector3D> places = def.crate_slots.isEmpty() ? QList<QVector3D> {QVector3D()} : def.crate_slots;
            for (const QVector3D& place : places) {
                // Each place needs a paint of its own, because add_part() gives the paint to the
                // one part it dresses.
                if (crate_paint)
                    add_part(crate, crate_paint->make(engine, row), place);
                if (ore && ore_paint) {
                    const QVector4D shut = ShipView::CRATE_SHUT;
                    const ShipMaterial closed = ore_paint->with("ore_flat", boost::json::array {shut.x(), shut.y(), shut.z(), shut.w()});
                    add_part(ore, closed.make(engine, row), place);
                }
            }
        }
        // Every ship centred on its stand in all three axes.
        if (high.x() >= low.x())
            model->setProperty("position", -(low + high) * 0.5f);
        if (named) {
            if (QQuick3DObject* says = SceneParts::make(row, QStringLiteral(
                    "Node { objectName: \"Says\"; property alias text: says_text.text; y: %1; scale: Qt.vector3d(0.0014, 0.0014, 0.0014)\n"
                    " Text { id: says_text; x: -width / 2; y: -height / 2; textFormat: Text.PlainText;"
                    " font.pixelSize: 96; color: \"#d8e2e9\" } }").arg(longest * 0.35).toUtf8())) {
                says->setProperty("text", QStringLiteral("%1 — %2").arg(def.id).arg(def.hull_length, 0, 'f', 1));
                SceneParts::put(says, stand);
                // Kept for the end, since the rotation that faces the eye is known only after
                // _frame().
                captions.append(says);
            }
        }
    }
    const QQuaternion eye = _frame(step * double(classes.size() - 1) + longest * 0.5, longest);
    for (QQuick3DObject* says : captions)
        says->setProperty("rotation", eye);
}

QQuaternion ShipAnimLab::_frame(double length, double longest)
{
    // A three-quarter view from ahead, a little above the row: every hull shows its length and
    // the row runs across the picture, shortest on the left.
    const double p = qDegreesToRadians(EYE_PITCH);
    const double y = qDegreesToRadians(EYE_YAW);
    const QVector3D d(float(std::cos(p) * std::cos(y)), float(std::sin(p)), float(std::cos(p) * std::sin(y)));
    // fromDirection() points the local z axis along d, away from the row. A Quick 3D camera looks
    // down its negative z, so it sees the row, and captions given the same rotation face it.
    const QQuaternion eye = QQuaternion::fromDirection(d, QVector3D(0.0f, 1.0f, 0.0f));
    QQuick3DObject* camera = node("Camera");
    if (!camera)
        return eye;
    // The row's box: the hulls along x, the stands along z, the captions above.
    const QVector3D high(float(longest * 0.5), float(longest * 0.42), float(length * 0.5));
    // The box reaches 0.42 of the longest hull up, past the captions at 0.35, but only 0.2 down,
    // so the camera aims 0.11 of that hull above the ships' centres.
    const QVector3D low(-high.x(), float(-longest * 0.2), -high.z());
    const QVector3D centre = (low + high) * 0.5f;
    double across = 0.0, up = 0.0, deep = 0.0;
    for (int c = 0; c < 8; ++c) {
        const QVector3D corner((c & 1) ? high.x() : low.x(), (c & 2) ? high.y() : low.y(), (c & 4) ? high.z() : low.z());
        const QVector3D local = eye.conjugated().rotatedVector(corner - centre);
        across = std::max(across, double(std::abs(local.x())));
        up = std::max(up, double(std::abs(local.y())));
        deep = std::max(deep, double(std::abs(local.z())));
    }
    const auto* view = property("preview").value<QQuickItem*>();
    // Without a preview item, or while it has no height, 16:9 stands in. The floor of 0.1 keeps a
    // preview of no width from causing a division by zero below.
    const double aspect = view && view->height() > 0.0 ? std::max(view->width() / view->height(), 0.1) : 16.0 / 9.0;
    const double t = std::tan(qDegreesToRadians(camera->property("fieldOfView").toDouble()) / 2.0);
    // Height and width each ask for a distance and the larger wins; deep is added so that the near
    // corners fit too. With up 4, across 12, deep 5, a 60 degree field and 16:9 this is max(6.93,
    // 11.69) * 1.08 + 5, about 17.6.
    const double distance = std::max(up / t, across / (t * aspect)) * FRAME_MARGIN + deep;
    camera->setProperty("position", centre + d * float(distance));
    camera->setProperty("rotation", eye);
    return eye;
}
