#pragma once

#include "dev/bench_knob.h"

#include <boost/json/value.hpp>

#include <QVariant>

#include <array>
#include <string_view>

// The planet lab's section knobs: each ties a knob to a section and key of the ground preset,
// shown as stored ("raw") or times 100 ("percent"), with its own inspector range.
class PlanetKnobs {
public:
    PlanetKnobs() = delete;

    enum Shown { RAW, PERCENT, COLOUR };

    struct Row {
        std::string_view section;
        std::string_view key;
        std::string_view knob;
        BenchKnob::Kind kind;
        double min;
        double max;
        double step;
        Shown shown;
        std::string_view suffix;
    };

    static constexpr int COUNT = 43;
    static const std::array<Row, COUNT>& rows();
    // The row of a section and key, or of a knob name; none when there is no such row.
    static const Row* row_of(std::string_view section, std::string_view key);
    static const Row* row_for(std::string_view knob);
    // The knobs whose values come from the presets or the layer table, besides the rows.
    static bool external(std::string_view knob);

    // The profile default of a section key; null when the defaults lack it.
    static boost::json::value default_of(std::string_view section, std::string_view key);
    // The knob's value as the knob shows it, from what the preset stores.
    static QVariant shown_of(const Row& row, const boost::json::value& stored);
    // What the preset stores for a knob value: percent rows divided by 100, colours as "#RRGGBB".
    // A real within half the knob's step of the default is the default's own value, so the
    // sparse save erases it and the file never holds a float's rounding noise.
    static boost::json::value stored_of(const Row& row, const QVariant& knob);
    // The knob's default value, as the knob shows it.
    static QVariant knob_default(const Row& row);
};
