#include "net/frame_memory.h"

#include <new>

FrameMemory& FrameMemory::instance()
{
    // Never destroyed: frames still held at exit give their blocks back to it.
    static auto* memory = new FrameMemory;
    return *memory;
}

std::size_t FrameMemory::kept() const
{
    const std::lock_guard<std::mutex> held(_lock);
    return _kept;
}

void* FrameMemory::do_allocate(std::size_t size, std::size_t align)
{
    if (size >= KEPT_FROM) {
        const std::lock_guard<std::mutex> held(_lock);
        // Only a block of exactly that size: a frame's arena asks for the same sizes each time,
        // and a block given back is then known by the size it was asked with.
        if (const auto spare = _spare.find(size); spare != _spare.end()) {
            void* block = spare->second;
            _spare.erase(spare);
            _kept -= size;
            return block;
        }
    }
    return ::operator new(size, std::align_val_t(align));
}

void FrameMemory::do_deallocate(void* block, std::size_t size, std::size_t align) noexcept
{
    if (size >= KEPT_FROM) {
        const std::lock_guard<std::mutex> held(_lock);
        if (_kept + size <= KEPT_AT_MOST) {
            _spare.emplace(size, block);
            _kept += size;
            return;
        }
    }
    ::operator delete(block, std::align_val_t(align));
}
