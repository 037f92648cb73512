#include "net/parsed_frame.h"

#include "net/frame_unpack.h"

#include <boost/json/parser.hpp>

std::shared_ptr<ParsedFrame> ParsedFrame::read(const LinkFrame& frame, std::string& scratch, std::size_t cap)
{
    auto parsed = std::make_shared<ParsedFrame>();
    boost::json::string_view text(frame.data.constData(), std::size_t(frame.data.size()));
    if (frame.binary) {
        const std::size_t size = FrameUnpack::inflate(frame.data.constData(), std::size_t(frame.data.size()), scratch, cap);
        if (size == 0) {
            parsed->outcome = Outcome::NOT_UNPACKED;
            return parsed;
        }
        text = boost::json::string_view(scratch.data(), size);
    }
    // One parser per thread, kept: its working stack, megabytes for a long list, stays between
    // frames instead of being taken from the system and given back each time.
    thread_local boost::json::parser parser;
    parser.reset(boost::json::storage_ptr(&parsed->arena));
    boost::json::error_code error;
    parser.write(text.data(), text.size(), error);
    if (!error)
        parsed->value = parser.release();
    parser.reset();
    parsed->outcome = !error && parsed->value.is_object() ? Outcome::OBJECT : Outcome::NOT_AN_OBJECT;
    return parsed;
}
