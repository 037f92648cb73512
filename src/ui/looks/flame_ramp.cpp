/*
 * Holds a colour ramp as a list of positioned stops, samples it by linear interpolation, and bakes
 * it into a one-pixel-high RGBA texture. Sampling walks the stops in order and relies on ascending
 * positions, which reading from JSON ensures by sorting. The JSON form is one row of five numbers
 * per stop: position, then the four colour components.
 */
#include "ui/looks/flame_ramp.h"

#include <boost/json.hpp>
#include <QQuick3DTextureData>

#include <algorithm>
#include <cmath>

FlameRamp FlameRamp::standard()
{
    return FlameRamp{{{0.0, QVector4D(1.0f, 1.0f, 1.0f, 1.0f)},
                      {0.22, QVector4D(0.55f, 0.82f, 1.0f, 0.85f)},
                      {1.0, QVector4D(0.12f, 0.38f, 1.0f, 0.0f)}}};
}

// Positions outside the stops take the nearest end colour, and a ramp without stops is opaque
// white.
QVector4D FlameRamp::at(double t) const
{
    if (stops.empty())
        return QVector4D(1.0f, 1.0f, 1.0f, 1.0f);
    // Written as a negation so that a NaN position also takes the first colour instead of falling
    // through to the last.
    if (!(t > stops.front().first))
        return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const Stop& a = stops[i - 1];
        const Stop& b = stops[i];
        if (t <= b.first) {
            const double span = b.first - a.first;
            // With the standard ramp, t = 0.61 lies between 0.22 and 1.0, so w = 0.39 / 0.78 = 0.5
            // and alpha is halfway from 0.85 to 0, 0.425. The zero-span guard avoids a division by
            // zero.
            const float w = span > 0.0 ? float((t - a.first) / span) : 1.0f;
            return a.second + (b.second - a.second) * w;
        }
    }
    return stops.back().second;
}

QByteArray FlameRamp::texels(int steps) const
{
    QByteArray out;
    const int n = std::max(steps, 1);
    out.reserve(n * 4);
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the first texel at exactly 0 and the last at exactly 1; a single
        // texel samples 0, as the division would be by zero.
        const QVector4D c = at(n > 1 ? double(i) / double(n - 1) : 0.0);
        for (int k = 0; k < 4; ++k)
            out.append(char(std::lround(std::clamp(double(c[k]), 0.0, 1.0) * 255.0)));
    }
    return out;
}

QQuick3DTextureData* FlameRamp::texture(QQuick3DObject* owner) const
{
    auto* data = new QQuick3DTextureData();
    // The QObject parent deletes the texture data along with its owner, while the parent item
    // places it in the owner's scene.
    data->setParent(owner);
    data->setParentItem(owner);
    data->setSize(QSize(RAMP_STEPS, 1));
    data->setFormat(QQuick3DTextureData::RGBA8);
    data->setTextureData(texels(RAMP_STEPS));
    return data;
}

boost::json::value FlameRamp::to_json() const
{
    boost::json::array rows;
    for (const Stop& stop : stops)
        rows.push_back(boost::json::array{stop.first, double(stop.second.x()), double(stop.second.y()),
                                          double(stop.second.z()), double(stop.second.w())});
    return boost::json::object{{"stops", std::move(rows)}};
}

// One malformed row rejects the whole ramp, but an empty list is accepted and gives a ramp without
// stops.
std::optional<FlameRamp> FlameRamp::from_json(const boost::json::value& value)
{
    const boost::json::object* object = value.if_object();
    const boost::json::value* list = object ? object->if_contains("stops") : nullptr;
    if (!list || !list->is_array())
        return std::nullopt;
    FlameRamp ramp;
    for (const boost::json::value& row : list->get_array()) {
        const boost::json::array* numbers = row.if_array();
        if (!numbers || numbers->size() != 5)
            return std::nullopt;
        double v[5];
        for (int k = 0; k < 5; ++k) {
            const boost::json::value& n = (*numbers)[std::size_t(k)];
            if (!n.is_number())
                return std::nullopt;
            v[k] = n.to_number<double>();
            if (!std::isfinite(v[k]))
                return std::nullopt;
        }
        ramp.stops.push_back({v[0], QVector4D(float(v[1]), float(v[2]), float(v[3]), float(v[4]))});
    }
    // A stable sort keeps stops at equal positions in file order, which matters because such a
    // pair forms a hard step from the first colour to the second.
    std::stable_sort(ramp.stops.begin(), ramp.stops.end(), [](const Stop& a, const Stop& b) { return a.first < b.first; });
    return ramp;
}
