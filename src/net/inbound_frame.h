#pragma once

#include "net/link_transport.h"
#include "net/parsed_frame.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

// A frame between the socket and its delivery. A small one is read at once on the calling
// thread; a large one (a belt page: megabytes to inflate and parse) is read on a worker, so the
// frame loop never stalls on it. The link delivers frames strictly in arrival order, waiting for
// the head of its queue, so reading off the thread changes when a frame is delivered, never the
// order.
class InboundFrame {
public:
    // Frames at least this long on the wire are read on a worker: a text frame that takes the
    // main thread more than about a millisecond to parse (a state view is read at once, a
    // belt page is not), a packed one that may inflate to as much. Below that the trip to a
    // worker and back costs more than the reading.
    static constexpr std::size_t WORKER_FROM_TEXT = 256 * 1024;
    static constexpr std::size_t WORKER_FROM_PACKED = 32 * 1024;
    static bool read_on_worker(const LinkFrame& frame)
    {
        return std::size_t(frame.data.size()) >= (frame.binary ? WORKER_FROM_PACKED : WORKER_FROM_TEXT);
    }

    // scratch is the caller's buffer for the frames read at once.
    static std::shared_ptr<InboundFrame> start(LinkFrame frame, std::string& scratch, std::size_t cap);

    bool ready() const { return _ready.load(std::memory_order_acquire); }
    // Only once ready.
    std::shared_ptr<ParsedFrame> take() { return std::move(_parsed); }

private:
    std::shared_ptr<ParsedFrame> _parsed;
    std::atomic<bool> _ready { false };
    std::mutex _handover;
};
