#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <string>
#include <string_view>

// Lenient reads of profile and preset maps: a missing key or a value of the wrong type gives
// the fallback, numbers of either kind serve as reals, and ints are cut toward zero and
// clamped to range.
class ProfileRead {
public:
    ProfileRead() = delete;

    static const boost::json::object& empty_map();
    // The named section, or an empty map when it is missing or not a map.
    static const boost::json::object& section(const boost::json::object& map, std::string_view key);
    // The named list, or an empty list.
    static const boost::json::array& list(const boost::json::object& map, std::string_view key);

    static bool is_number(const boost::json::value& value);
    static double number(const boost::json::value& value, double fallback);
    static int whole(const boost::json::value& value, int fallback);

    static double real(const boost::json::object& map, std::string_view key, double fallback);
    static int integer(const boost::json::object& map, std::string_view key, int fallback);
    static bool flag(const boost::json::object& map, std::string_view key, bool fallback);
    static std::string text(const boost::json::object& map, std::string_view key, std::string_view fallback);
};
