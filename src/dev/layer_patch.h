#pragma once

#include <optional>
#include <string>
#include <string_view>

// In-place edits of the layer table's text for "Save sizes": one number replaced where it
// stands, everything else (other numbers, key order, spacing, line breaks) left byte for byte.
class LayerPatch {
public:
    LayerPatch() = delete;

    // The value written the way the old number was: a whole number when the old one had no ".",
    // "e" or "E"; else at most four decimals, trailing zeros dropped, never an exponent.
    static std::string number_text(double value, std::string_view was);
    // The first number, at any depth, given to the key; none when the key holds no number.
    static std::optional<std::string> patch_number(const std::string& text, std::string_view key, double value);
    // The "radius" at `index` inside the "planet_sizes" list (up to its first "]"); none when the
    // list or the entry is not there.
    static std::optional<std::string> patch_radius(const std::string& text, int index, double value);
};
