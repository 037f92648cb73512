#include "net/layer.h"

#include <cmath>

namespace {
double entry_or_first(const QVector<double>& list, int index)
{
    if (list.isEmpty())
        return 0.0;
    if (index < 0 || index >= list.size())
        return list.first();
    return list[index];
}
}

QString Layer::address_of(int cx, int cy)
{
    return QStringLiteral("%1:%2:%3").arg(INDEX).arg(cx).arg(cy);
}

std::shared_ptr<Planet> Layer::planet(int id) const
{
    if (_planet_index.size() != planets.size()) {
        _planet_index.clear();
        for (const auto& planet : planets)
            _planet_index.insert(planet->id, planet);
    }
    return _planet_index.value(id);
}

std::shared_ptr<Mine> Layer::mine(int id) const
{
    for (const auto& mine : mines) {
        if (mine->id == id)
            return mine;
    }
    return nullptr;
}

double Layer::wrap_x(double x) const
{
    if (!(width > 0.0) || !std::isfinite(x))
        return x;
    const double wrapped = x - std::floor(x / width) * width;
    // Rounding can land exactly on width for tiny negative x.
    return wrapped >= width ? 0.0 : wrapped;
}

double Layer::delta_x(double from_x, double to_x) const
{
    if (!(width > 0.0))
        return to_x - from_x;
    const double d = wrap_x(to_x - from_x);
    return d > width / 2.0 ? d - width : d;
}

double Layer::distance(double ax, double ay, double bx, double by) const
{
    const double dx = delta_x(ax, bx);
    const double dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

double Layer::planet_radius(int size) const
{
    return entry_or_first(planet_radii, size);
}

double Layer::mine_radius(int level) const
{
    return entry_or_first(mine_radii, level);
}
