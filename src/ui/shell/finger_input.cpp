#include "ui/shell/finger_input.h"

#include <QMetaMethod>
#include <QPointerEvent>
#include <QQuickItem>

namespace {
// The ship portrait belongs to the looks library, which the shell does not link against for this
// one question: it is recognised by its class name and asked `has_model` by name, as a property
// or as an invokable method, whichever the class gives.
bool shows_model(const QQuickItem* view)
{
    const QVariant property = view->property("has_model");
    if (property.isValid())
        return property.toBool();
    const QMetaObject* meta = view->metaObject();
    const int index = meta->indexOfMethod("has_model()");
    if (index < 0 || meta->method(index).returnType() != QMetaType::Bool)
        return false;
    bool has = false;
    return meta->method(index).invoke(const_cast<QQuickItem*>(view), Qt::DirectConnection, Q_RETURN_ARG(bool, has)) && has;
}
}

bool FingerInput::from_finger(const QEvent* event)
{
    if (event == nullptr || !event->isPointerEvent())
        return false;
    const auto* pointer = static_cast<const QPointerEvent*>(event);
    return pointer->pointingDevice() != nullptr
        && pointer->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}

bool FingerInput::keeps_finger(const QQuickItem* item)
{
    if (item == nullptr || !item->isVisible())
        return false;
    if (item->inherits("TouchSlider") || item->inherits("QQuickSlider") || item->inherits("QQuickRangeSlider"))
        return item->isEnabled();
    if (item->inherits("ShipView"))
        return shows_model(item);
    return false;
}
