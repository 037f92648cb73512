#include "net/inbound_frame.h"

#include <QThreadPool>
#include <mutex>

std::shared_ptr<InboundFrame> InboundFrame::start(LinkFrame frame, std::string& scratch, std::size_t cap)
{
    auto inbound = std::make_shared<InboundFrame>();
    if (!read_on_worker(frame)) {
        inbound->_parsed = ParsedFrame::read(frame, scratch, cap);
        inbound->_ready.store(true, std::memory_order_release);
        return inbound;
    }
    // The worker holds the frame and its slot only; a link that is gone, or has dropped the
    // frame, leaves the result to be freed with the slot. The frame passes under a standard
    // lock, taken by the worker only once the main thread has queued it, so the hand-over is
    // plain to a race checker too.
    const std::lock_guard<std::mutex> queued(inbound->_handover);
    QThreadPool::globalInstance()->start([inbound, frame = std::move(frame), cap] {
        const std::lock_guard<std::mutex> working(inbound->_handover);
        thread_local std::string worker_scratch;
        inbound->_parsed = ParsedFrame::read(frame, worker_scratch, cap);
        inbound->_ready.store(true, std::memory_order_release);
    });
    return inbound;
}
