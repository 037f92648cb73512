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
    // Most points are on the board already, and fmod is slow.
    if (x >= 0.0 && x < width)
        return x;
    // fmod is exact for every finite x; x - floor(x / width) * width is not once x dwarfs width,
    // and lands far outside the board.
    double wrapped = std::fmod(x, width);
    if (wrapped < 0.0)
        wrapped += width;
    // Adding width to a tiny negative remainder can round up to width itself.
    return wrapped >= width ? 0.0 : wrapped;
}

double Layer::delta_x(double from_x, double to_x) const
{
    if (!(width > 0.0))
        return to_x - from_x;
    // Wrapping each end first keeps the difference finite for any two finite positions.
    const double d = wrap_x(wrap_x(to_x) - wrap_x(from_x));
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
