/*
 * Builds indented JSON text by walking a value recursively. put chooses by the value's kind:
 * put_container lays out objects and arrays and calls back into put for what they hold, put_real
 * spells doubles, and the library's serializer handles the other kinds. All of them append to the
 * one string that print creates, so the order of the calls is the order of the text.
 */
#include "core/json_printer.h"

#include <boost/json/serialize.hpp>

#include <charconv>
#include <cmath>

namespace {
void put_real(std::string& out, double v)
{
    // JSON has no spelling for these; null is what a reader can take back.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[64];
    // Called without a precision, to_chars gives the shortest digits that read back as the same
    // double, which fit well within the buffer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    std::string text(buffer, end);
    // A whole value such as 3.0 comes out as "3" and would read back as an integer; "1e+30"
    // already reads as a real.
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    out += text;
}

void put(std::string& out, const boost::json::value& value, int depth);

// One member or element per line, one tab deeper than the brackets; empty containers stay inline.
template <typename Items, typename PutItem>
void put_container(std::string& out, const Items& items, char open, char close, int depth, PutItem put_item)
{
    out += open;
    if (items.empty()) {
        out += close;
        return;
    }
    out += '\n';
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            out += ",\n";
        first = false;
        // At depth 0 the members get one tab and the closing bracket none.
        out.append(static_cast<std::size_t>(depth + 1), '\t');
        put_item(item);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(depth), '\t');
    out += close;
}

void put(std::string& out, const boost::json::value& value, int depth)
{
    switch (value.kind()) {
    case boost::json::kind::object:
        put_container(out, value.get_object(), '{', '}', depth, [&](const boost::json::key_value_pair& member) {
            // The key goes through the serializer for its quotes and escapes.
            out += boost::json::serialize(boost::json::string_view(member.key()));
            out += ": ";
            put(out, member.value(), depth + 1);
        });
        return;
    case boost::json::kind::array:
        put_container(out, value.get_array(), '[', ']', depth, [&](const boost::json::value& element) { put(out, element, depth + 1); });
        return;
    case boost::json::kind::double_:
        put_real(out, value.get_double());
        return;
    default:
        out += boost::json::serialize(value);
        return;
    }
}
}

std::string JsonPrinter::print(const boost::json::value& value)
{
    std::string out;
    put(out, value, 0);
    out += "\n";
    return out;
}
