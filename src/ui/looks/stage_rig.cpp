/*
 * Puts an offscreen 3D view inside a flat picture item and keeps its render size matched to the
 * screen's pixels. mount() hangs the view in the picture and keeps it scaled to the picture's
 * width, so fit() and release() can change the render size without changing what the picture
 * covers. Sizes are worked out in pixels and divided by the window's pixel ratio when written to
 * the item. Nothing is stored here: state lives in the items and in the connections mount() makes.
 */
#include "ui/looks/stage_rig.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>
#include <QtMath>

#include <algorithm>
#include <cmath>

bool StageRig::set_enum(QObject* object, const char* property, const char* key)
{
    if (!object)
        return false;
    const int index = object->metaObject()->indexOfProperty(property);
    if (index < 0)
        return false;
    const QMetaProperty field = object->metaObject()->property(index);
    bool found = false;
    // For a property that is not an enum the enumerator is invalid, so keyToValue() leaves found
    // false and nothing is written.
    const int value = field.enumerator().keyToValue(key, &found);
    return found && field.write(object, value);
}

void StageRig::mount(QQuickItem* stage, QQuickItem* screen, int msaa)
{
    if (!stage || !screen)
        return;
    if (stage->parentItem() != screen)
        stage->setParentItem(screen);
    stage->setTransformOrigin(QQuickItem::TopLeft);
    stage->setPosition(QPointF(0, 0));
    set_enum(stage, "renderMode", "Offscreen");
    auto* room = stage->property("environment").value<QObject*>();
    const char* quality = msaa == 2 ? "Medium" : msaa == 4 ? "High" : msaa == 8 ? "VeryHigh" : nullptr;
    set_enum(room, "antialiasingMode", quality ? "MSAA" : "NoAA");
    if (quality)
        set_enum(room, "antialiasingQuality", quality);
    // The view's image fills the picture whatever pixel size it renders at.
    auto follow = [stage, screen = QPointer<QQuickItem>(screen)] {
        if (!screen)
            return;
        if (stage->width() > 0 && stage->height() > 0) {
            // A view 250 wide in a picture 100 wide is scaled by 0.4.
            stage->setScale(screen->width() / stage->width());
            // Qt scales uniformly; a rounded-up side may differ by a fraction of a pixel.
        }
    };
    // The view is the context of both connections, so they end with it; the picture may go first,
    // hence the guarded pointer in the lambda.
    QObject::connect(screen, &QQuickItem::widthChanged, stage, follow);
    QObject::connect(stage, &QQuickItem::widthChanged, stage, follow);
    follow();
}

void StageRig::watch(QQuickItem* stage, bool seen)
{
    if (stage)
        stage->setVisible(seen);
}

double StageRig::_ratio(const QQuickItem* item)
{
    const QQuickWindow* window = item ? item->window() : nullptr;
    return window ? window->effectiveDevicePixelRatio() : 1.0;
}

double StageRig::scale_of(const QQuickItem* node)
{
    if (!node || !node->window())
        return 1.0;
    // Subtracting two mapped points cancels the item's position, and the hypotenuse keeps the
    // length right when the item is rotated.
    const QPointF across = node->mapToScene(QPointF(1, 0)) - node->mapToScene(QPointF(0, 0));
    const double scale = std::hypot(across.x(), across.y()) * _ratio(node);
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

QSize StageRig::pixels_of(const QQuickItem* stage)
{
    if (!stage)
        return {};
    const double ratio = _ratio(stage);
    return QSize(int(std::lround(stage->width() * ratio)), int(std::lround(stage->height() * ratio)));
}

void StageRig::_resize(QQuickItem* stage, QSize pixels)
{
    const double ratio = _ratio(stage);
    stage->setSize(QSizeF(pixels.width() / ratio, pixels.height() / ratio));
}

void StageRig::fit(QQuickItem* control, QQuickItem* stage, double most)
{
    if (!control || !stage)
        return;
    // The inner max keeps the upper bound from falling below 1, since std::clamp is undefined when
    // its bounds are reversed.
    const double scale = std::clamp(scale_of(control), 1.0, std::max(1.0, most));
    // A hair of float noise must not add a whole pixel.
    auto side = [scale](double length) { return int(std::ceil(length * scale - 1e-6)); };
    const QSize wanted(side(control->width()), side(control->height()));
    // At scale 1.5 a control of 100.5 by 40 wants 151 by 60 pixels; with a pixel ratio of 2 the
    // item becomes 75.5 by 30.
    if (wanted.width() > 0 && wanted.height() > 0 && wanted != pixels_of(stage))
        _resize(stage, wanted);
}

void StageRig::release(QQuickItem* stage)
{
    if (stage && pixels_of(stage) != IDLE_SIZE)
        _resize(stage, IDLE_SIZE);
}

void StageRig::free_after_sync(QObject* node, QQuickWindow* window)
{
    if (!node)
        return;
    if (auto* item = qobject_cast<QQuickItem*>(node))
        item->setParentItem(nullptr);
    else if (auto* spatial = qobject_cast<QQuick3DObject*>(node))
        spatial->setParentItem(nullptr);
    if (!window) {
        delete node;
        return;
    }
    // Held by the window meanwhile, so that a window closed first still frees it.
    node->setParent(window);
    // The signal comes from the render thread when the scene graph runs on one; the queued
    // connection brings the deletion back to the node's own thread.
    QObject::connect(window, &QQuickWindow::afterSynchronizing, node, &QObject::deleteLater, Qt::QueuedConnection);
}
