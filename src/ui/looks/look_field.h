#pragma once

#include <QVector3D>

#include <cmath>

// The edit rule every look field shares: a non-finite value is ignored and only a real change
// counts, so a look pushes into its materials and notifies its users only when something moved.
class LookField {
public:
    LookField() = delete;

    static bool take(float& field, float value)
    {
        if (!std::isfinite(value) || field == value)
            return false;
        field = value;
        return true;
    }

    static bool take(bool& field, bool value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    static bool take(QVector3D& field, const QVector3D& value)
    {
        if (!std::isfinite(value.x()) || !std::isfinite(value.y()) || !std::isfinite(value.z()) || field == value)
            return false;
        field = value;
        return true;
    }
};
