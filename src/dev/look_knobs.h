#pragma once

#include "ui/looks/look_file.h"

#include <optional>

class QMetaProperty;
class QObject;
class QString;
struct QMetaObject;

// The sliders the labs lay over a look: each is a designable real or integer field of the look
// whose range hint names its step.
class LookKnobs {
public:
    LookKnobs() = delete;

    // The knob's range; none when `property` of `meta` is no knob.
    static std::optional<LookFile::Range> range_of(const QMetaObject* meta, const QMetaProperty& property);
    // Sets the knob `name` of `look` to `value`, cut toward zero for an integer; false, the look
    // untouched, when `value` is not finite or `name` is no knob.
    static bool set(QObject* look, const QString& name, double value);
};
