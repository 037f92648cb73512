/*
 * Decides from a property's meta data and its range hint whether it is a slider, and puts every
 * write through the same test, so that set() refuses whatever range_of() refuses.
 */
#include "dev/look_knobs.h"

#include <QMetaProperty>
#include <QObject>
#include <QString>

#include <cmath>

std::optional<LookFile::Range> LookKnobs::range_of(const QMetaObject* meta, const QMetaProperty& property)
{
    if (!property.isDesignable() || (property.typeId() != QMetaType::Double && property.typeId() != QMetaType::Int))
        return std::nullopt;
    const std::optional<LookFile::Range> range = LookFile::range_hint(meta, property.name());
    return range && range->stepped ? range : std::nullopt;
}

bool LookKnobs::set(QObject* look, const QString& name, double value)
{
    const QMetaObject* meta = look->metaObject();
    const int at = meta->indexOfProperty(name.toLatin1().constData());
    if (at < 0 || !std::isfinite(value) || !range_of(meta, meta->property(at)))
        return false;
    const QMetaProperty property = meta->property(at);
    // The variant carries the property's own type: for an integer 2.9 is written as 2 and -2.9 as
    // -2. The range serves only as the test for a knob; the value is not held to it here.
    property.write(look, property.typeId() == QMetaType::Int ? QVariant(int(std::trunc(value))) : QVariant(value));
    return true;
}
