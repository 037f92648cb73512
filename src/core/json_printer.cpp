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
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    std::string text(buffer, end);
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    out += text;
}

void put(std::string& out, const boost::json::value& value, int depth)
{
    const auto indent = [&out](int level) { out.append(static_cast<std::size_t>(level), '\t'); };
    switch (value.kind()) {
    case boost::json::kind::object: {
        const auto& object = value.get_object();
        if (object.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto& member : object) {
            if (!first)
                out += ",\n";
            first = false;
            indent(depth + 1);
            out += boost::json::serialize(boost::json::string_view(member.key()));
            out += ": ";
            put(out, member.value(), depth + 1);
        }
        out += "\n";
        indent(depth);
        out += "}";
        return;
    }
    case boost::json::kind::array: {
        const auto& array = value.get_array();
        if (array.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        bool first = true;
        for (const auto& element : array) {
            if (!first)
                out += ",\n";
            first = false;
            indent(depth + 1);
            put(out, element, depth + 1);
        }
        out += "\n";
        indent(depth);
        out += "]";
        return;
    }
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
