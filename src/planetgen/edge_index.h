#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Edge keys (two vertex indices, lower one high) to a number, in one flat open-addressed table:
// the refinement and the coast look up every edge of every face, and a node per entry cost an
// allocation each, which worker threads then fought over in the allocator.
class EdgeIndex {
public:
    static std::uint64_t key(std::int32_t a, std::int32_t b)
    {
        const auto lo = static_cast<std::uint32_t>(std::min(a, b));
        const auto hi = static_cast<std::uint32_t>(std::max(a, b));
        return (static_cast<std::uint64_t>(lo) << 32) | hi;
    }

    // Room for about `expected` entries before the table grows.
    explicit EdgeIndex(std::size_t expected = 0) { _resize(expected * 2); }

    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }

    // Adds the key with that value unless it is there; true when it was added.
    bool try_emplace(std::uint64_t key, std::int32_t value)
    {
        if (2 * (_count + 1) > _keys.size())
            _grow();
        std::size_t slot = _slot(key);
        while (_keys[slot] != EMPTY) {
            if (_keys[slot] == key)
                return false;
            slot = (slot + 1) & _mask;
        }
        _keys[slot] = key;
        _values[slot] = value;
        ++_count;
        return true;
    }

    // The value of the key, `missing` when it is not there.
    std::int32_t find(std::uint64_t key, std::int32_t missing) const
    {
        const std::int32_t* value = _lookup(key);
        return value ? *value : missing;
    }

    bool contains(std::uint64_t key) const { return _lookup(key) != nullptr; }

private:
    // No edge joins vertex 0xffffffff to itself.
    static constexpr std::uint64_t EMPTY = ~std::uint64_t {0};

    std::size_t _slot(std::uint64_t key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & _mask; }

    const std::int32_t* _lookup(std::uint64_t key) const
    {
        for (std::size_t slot = _slot(key); _keys[slot] != EMPTY; slot = (slot + 1) & _mask) {
            if (_keys[slot] == key)
                return &_values[slot];
        }
        return nullptr;
    }

    void _resize(std::size_t wanted)
    {
        std::size_t capacity = 16;
        while (capacity < wanted)
            capacity *= 2;
        _keys.assign(capacity, EMPTY);
        _values.assign(capacity, 0);
        _mask = capacity - 1;
        _count = 0;
    }

    void _grow()
    {
        const std::vector<std::uint64_t> keys = std::move(_keys);
        const std::vector<std::int32_t> values = std::move(_values);
        _resize(keys.size() * 2);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != EMPTY)
                try_emplace(keys[i], values[i]);
        }
    }

    std::vector<std::uint64_t> _keys;
    std::vector<std::int32_t> _values;
    std::size_t _mask = 0;
    std::size_t _count = 0;
};
