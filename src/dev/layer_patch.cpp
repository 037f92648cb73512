/*
 * Finds one number in JSON text by regular expression and splices a new one into its place,
 * without parsing or rewriting the rest. Both patch methods work out the old number's offset in
 * the whole text and hand it to replaced(), which formats the value in the style of the number it
 * removes.
 */
#include "dev/layer_patch.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <vector>

namespace {
// A key in double quotes, then blanks, a colon, blanks and a number; group 1 is the number.
std::regex number_after(std::string_view key)
{
    // Punctuation is escaped so that a key such as "a.b" matches its dot alone and not any
    // character.
    std::string escaped;
    for (const char c : key) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            escaped += '\\';
        escaped += c;
    }
    return std::regex("\"" + escaped + "\"[ \\t]*:[ \\t]*(-?[0-9][0-9.eE+-]*)");
}

std::string replaced(const std::string& text, std::size_t at, std::size_t length, double value)
{
    const std::string was = text.substr(at, length);
    return text.substr(0, at) + LayerPatch::number_text(value, was) + text.substr(at + length);
}
}

std::string LayerPatch::number_text(double value, std::string_view was)
{
    // Halves round away from zero: 2.5 replacing "7" is written 3.
    if (was.find_first_of(".eE") == std::string_view::npos)
        return std::to_string(static_cast<long long>(std::llround(value)));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string out(buffer);
    // 3.0 goes from "3.0000" to "3." here and gets one zero back below; 1.25 stops at "1.25".
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out += '0';
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0.0", so its sign
    // is dropped.
    return out == "-0.0" ? std::string("0.0") : out;
}

std::optional<std::string> LayerPatch::patch_number(const std::string& text, std::string_view key, double value)
{
    std::smatch found;
    if (!std::regex_search(text, found, number_after(key)))
        return std::nullopt;
    return replaced(text, std::size_t(found.position(1)), std::size_t(found.length(1)), value);
}

std::optional<std::string> LayerPatch::patch_radius(const std::string& text, int index, double value)
{
    const std::size_t key = text.find("\"planet_sizes\"");
    if (key == std::string::npos || index < 0)
        return std::nullopt;
    const std::size_t open = text.find('[', key);
    if (open == std::string::npos)
        return std::nullopt;
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos)
        return std::nullopt;
    const std::regex radius = number_after("radius");
    const auto begin = text.cbegin() + std::ptrdiff_t(open);
    const auto end = text.cbegin() + std::ptrdiff_t(close);
    int n = 0;
    for (std::sregex_iterator it(begin, end, radius), last; it != last; ++it, ++n) {
        // Match positions count from the opening bracket, where the search began, so its offset is
        // added to get a place in the whole text.
        if (n == index)
            return replaced(text, open + std::size_t(it->position(1)), std::size_t(it->length(1)), value);
    }
    return std::nullopt;
}
