#include "net/frame_unpack.h"

#include <climits>
#include <zlib.h>

std::size_t FrameUnpack::inflate(const char* data, std::size_t size, std::string& buffer, std::size_t cap)
{
    if (size == 0 || size > std::size_t(UINT_MAX) || cap >= std::size_t(UINT_MAX))
        return 0;
    // One byte of room past the cap tells "exactly the cap" from "more than the cap".
    if (buffer.size() < cap + 1)
        buffer.resize(cap + 1);
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = uInt(cap + 1);
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0)
        status = ::inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = std::size_t(stream.total_out);
    inflateEnd(&stream);
    // Bytes after the end of the stream would be lost without a word, so the frame is refused.
    if (status != Z_STREAM_END || produced > cap || stream.avail_in != 0)
        return 0;
    return produced;
}
