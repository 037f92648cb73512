#pragma once

#include <boost/json/value.hpp>

#include <string>

// Writes JSON the way the project's data files are kept by hand: one tab per level, one member
// or element per line, keys in the object's own order, reals always with a "." or an exponent
// (so they read back as reals, to the last digit), empty containers as {} and [], and a
// final newline. A file read and printed again differs from its source only where values changed.
class JsonPrinter {
public:
    JsonPrinter() = delete;

    static std::string print(const boost::json::value& value);
};
