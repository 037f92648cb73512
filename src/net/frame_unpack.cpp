#include "net/frame_unpack.h"

#include <zlib.h>

bool FrameUnpack::inflate(const char* data, std::size_t size, std::string& out, std::size_t cap)
{
    out.clear();
    if (size == 0 || size > std::size_t(UINT_MAX))
        return false;
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(size);

    // One byte of room past the cap tells "exactly the cap" from "more than the cap".
    out.resize(cap + 1);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(cap + 1);
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0)
        status = ::inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = std::size_t(stream.total_out);
    inflateEnd(&stream);

    if (status != Z_STREAM_END || produced == 0 || produced > cap) {
        out.clear();
        return false;
    }
    out.resize(produced);
    return true;
}
