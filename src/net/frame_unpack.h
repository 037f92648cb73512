#pragma once

#include <cstddef>
#include <string>

// Inflation of packed frames: a zlib stream (RFC 1950) with a hard cap on what it may give.
class FrameUnpack {
public:
    FrameUnpack() = delete;

    // Inflates data into the start of buffer and gives the number of bytes it made; 0 when the
    // data is not one whole zlib stream, inflates to nothing, or would give more than cap bytes.
    // The buffer is grown to cap + 1 bytes on first use and then reused, so a frame costs no
    // allocation.
    static std::size_t inflate(const char* data, std::size_t size, std::string& buffer, std::size_t cap);
};
