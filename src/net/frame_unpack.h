#pragma once

#include <cstddef>
#include <string>

// Inflation of packed frames: a zlib stream (RFC 1950) with a hard cap on what it may give.
class FrameUnpack {
public:
    FrameUnpack() = delete;

    // Inflates data into out (replacing it). False when the data is not one whole zlib stream,
    // inflates to nothing, or would give more than cap bytes.
    static bool inflate(const char* data, std::size_t size, std::string& out, std::size_t cap);
};
