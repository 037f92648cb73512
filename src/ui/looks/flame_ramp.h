#pragma once

#include <boost/json/fwd.hpp>

#include <QByteArray>
#include <QVector4D>

#include <optional>
#include <utility>
#include <vector>

class QQuick3DObject;
class QQuick3DTextureData;

// The colour ramp of an engine flame, from its root (0) to its tip (1): stops of linear RGBA,
// sorted by place, blended straight between neighbours and held flat beyond the ends. Materials
// carry it as {"stops": [[at, r, g, b, a], ...]} and the shader reads it as a strip of
// `steps` RGBA8 texels.
class FlameRamp {
public:
    using Stop = std::pair<double, QVector4D>;

    static constexpr int RAMP_STEPS = 128; // texels of the strip the flame shader reads

    std::vector<Stop> stops;

    // White, blue, gone.
    static FlameRamp standard();
    QVector4D at(double t) const;
    // `steps` texels, texel i sampled at i / (steps − 1).
    QByteArray texels(int steps) const;
    // The strip of RAMP_STEPS texels as texture data owned by `owner` (a material).
    QQuick3DTextureData* texture(QQuick3DObject* owner) const;
    boost::json::value to_json() const;
    // None when the value is no object with a list of stops of five finite numbers each.
    static std::optional<FlameRamp> from_json(const boost::json::value& value);

    bool operator==(const FlameRamp& other) const { return stops == other.stops; }
};
