/*
 * Looks up keys in parsed JSON maps and turns what it finds into plain C++ values. The keyed
 * readers find the value and hand it to number() or whole(), or test its type themselves.
 * section() and list() return references into the caller's map or to a static empty container, so
 * the result must not outlive that map.
 */
#include "planetgen/profile_read.h"

#include <cmath>
#include <limits>

const boost::json::object& ProfileRead::empty_map()
{
    static const boost::json::object empty;
    return empty;
}

const boost::json::object& ProfileRead::section(const boost::json::object& map, std::string_view key)
{
    const auto* found = map.if_contains(key);
    return found && found->is_object() ? found->get_object() : empty_map();
}

const boost::json::array& ProfileRead::list(const boost::json::object& map, std::string_view key)
{
    static const boost::json::array empty;
    const auto* found = map.if_contains(key);
    return found && found->is_array() ? found->get_array() : empty;
}

bool ProfileRead::is_number(const boost::json::value& value)
{
    return value.is_int64() || value.is_uint64() || value.is_double();
}

double ProfileRead::number(const boost::json::value& value, double fallback)
{
    if (value.is_double())
        return value.get_double();
    if (value.is_int64())
        return static_cast<double>(value.get_int64());
    if (value.is_uint64())
        return static_cast<double>(value.get_uint64());
    return fallback;
}

int ProfileRead::whole(const boost::json::value& value, int fallback)
{
    if (!is_number(value))
        return fallback;
    // All number kinds take one path through double: 2.9 gives 2 and -2.9 gives -2.
    const double v = std::trunc(number(value, 0.0));
    if (std::isnan(v))
        return fallback;
    // The limits are tested before the cast, because casting a double outside the range of int is
    // undefined. 3e9 gives 2147483647, and the infinities land on the limits as well.
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

double ProfileRead::real(const boost::json::object& map, std::string_view key, double fallback)
{
    const auto* found = map.if_contains(key);
    return found ? number(*found, fallback) : fallback;
}

int ProfileRead::integer(const boost::json::object& map, std::string_view key, int fallback)
{
    const auto* found = map.if_contains(key);
    return found ? whole(*found, fallback) : fallback;
}

bool ProfileRead::flag(const boost::json::object& map, std::string_view key, bool fallback)
{
    // Numbers do not pass for booleans: a stored 1 gives the fallback.
    const auto* found = map.if_contains(key);
    return found && found->is_bool() ? found->get_bool() : fallback;
}

std::string ProfileRead::text(const boost::json::object& map, std::string_view key, std::string_view fallback)
{
    const auto* found = map.if_contains(key);
    if (found && found->is_string())
        return std::string(found->get_string());
    return std::string(fallback);
}
