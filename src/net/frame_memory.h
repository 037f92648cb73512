#pragma once

#include <boost/json/memory_resource.hpp>

#include <cstddef>
#include <map>
#include <mutex>

// Where the arenas of inbound frames take their large blocks. A frame's blocks are given back
// whole when its last holder lets go, and the next frame of the same shape asks for the same
// sizes: kept instead of returned to the system, they are reused without the page faults and
// unmapping that fresh megabytes cost each frame. What is kept is bounded; small blocks go to
// the ordinary allocator. Any thread may take and give back blocks.
class FrameMemory : public boost::json::memory_resource {
public:
    // Blocks below this size are not kept.
    static constexpr std::size_t KEPT_FROM = 64 * 1024;
    // At most this much is kept in all.
    static constexpr std::size_t KEPT_AT_MOST = 24 * 1024 * 1024;

    static FrameMemory& instance();

    std::size_t kept() const;

private:
    void* do_allocate(std::size_t size, std::size_t align) override;
    void do_deallocate(void* block, std::size_t size, std::size_t align) noexcept override;
    bool do_is_equal(const boost::json::memory_resource& other) const noexcept override { return this == &other; }

    mutable std::mutex _lock;
    std::multimap<std::size_t, void*> _spare; // by size
    std::size_t _kept = 0;
};
