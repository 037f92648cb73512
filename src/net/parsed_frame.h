#pragma once

#include "net/frame_memory.h"
#include "net/link_transport.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
#include <memory>
#include <string>

// One inbound frame read into memory of its own: the arena and the value parsed into it, dropped
// together once no answer, event holder or view points into them any more. Reading touches
// nothing but the frame and the scratch buffer it is given, so any thread may do it.
class ParsedFrame {
public:
    enum class Outcome { OBJECT, NOT_AN_OBJECT, NOT_UNPACKED };
    static constexpr std::size_t ARENA_FIRST_BLOCK = 4 * 1024;

    // A packed frame is inflated into scratch first, to at most cap bytes.
    static std::shared_ptr<ParsedFrame> read(const LinkFrame& frame, std::string& scratch, std::size_t cap);

    Outcome outcome = Outcome::NOT_AN_OBJECT;
    // Before value, so it outlives it; its large blocks come from FrameMemory.
    boost::json::monotonic_resource arena{ARENA_FIRST_BLOCK, boost::json::storage_ptr(&FrameMemory::instance())};
    // In the arena from the start: a value parsed into the arena is moved in without a copy,
    // and nothing in it is freed piece by piece.
    boost::json::value value = boost::json::value(boost::json::storage_ptr(&arena));
};
