#pragma once

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The records of one kind of body, in row order, laid out in fixed blocks with a sorted id
// index: a record costs its own size plus eight bytes, with no allocation or count of its own.
// A handle to a record shares its block, so a selection keeps its record alive after the table
// is rebuilt or gone, and every handle to one record points at the same object.
//
// A table is filled by one thread and then only read as a table; the records' fields that
// change later (live amounts, names) are the caller's to guard.
template <class T>
class RecordTable {
public:
    static constexpr int BLOCK_ROWS = 4096;

    int size() const { return _size; }
    T& at(int position) const { return _blocks[std::size_t(position / BLOCK_ROWS)][position % BLOCK_ROWS]; }
    std::shared_ptr<T> handle(int position) const
    {
        const auto& block = _blocks[std::size_t(position / BLOCK_ROWS)];
        return std::shared_ptr<T>(block, &block[position % BLOCK_ROWS]);
    }
    // The row position of the record with that id, or -1.
    int position_of(int id) const
    {
        const auto found = std::lower_bound(_ids.begin(), _ids.end(), std::pair<int, int>(id, -1));
        return found != _ids.end() && found->first == id ? found->second : -1;
    }

    // Every record in row order with its position, block by block.
    template <class F>
    void each(F&& take) const
    {
        int position = 0;
        for (const auto& block : _blocks) {
            const int rows = std::min(BLOCK_ROWS, _size - position);
            for (int row = 0; row < rows; ++row, ++position)
                take(position, block[row]);
        }
    }
    // For every row of this table the row of the same id in `other`, or -1: one pass over both
    // id indexes, so matching two whole belts costs no search per record. Both tables finished.
    std::vector<int> positions_in(const RecordTable& other) const
    {
        std::vector<int> to(std::size_t(_size), -1);
        auto there = other._ids.begin();
        for (const auto& [id, position] : _ids) {
            while (there != other._ids.end() && there->first < id)
                ++there;
            if (there != other._ids.end() && there->first == id)
                to[std::size_t(position)] = there->second;
        }
        return to;
    }

    // Filling: a record whose id is already held replaces the earlier one in its place.
    void reserve(std::size_t rows)
    {
        _blocks.reserve((rows + BLOCK_ROWS - 1) / BLOCK_ROWS);
        _ids.reserve(rows);
    }
    T& append(int id)
    {
        // Blocks are whole but for the last, which grows by doubling up to a whole block, so a
        // small belt costs what it holds.
        const int in_block = _size % BLOCK_ROWS;
        if (in_block == 0) {
            _last_rows = std::min(BLOCK_ROWS, 16);
            _blocks.push_back(std::make_shared<T[]>(std::size_t(_last_rows)));
        } else if (in_block == _last_rows) {
            _last_rows = std::min(BLOCK_ROWS, _last_rows * 2);
            auto grown = std::make_shared<T[]>(std::size_t(_last_rows));
            std::move(_blocks.back().get(), _blocks.back().get() + in_block, grown.get());
            _blocks.back() = std::move(grown);
        }
        _ids.emplace_back(id, _size);
        return at(_size++);
    }
    // Sorts the id index and folds a later record of an id into the earlier one's place. Call
    // once, after the last append.
    void finish()
    {
        std::stable_sort(_ids.begin(), _ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Equal ids lie together in row order: each run keeps its first position and takes its
        // last record, in one pass.
        std::vector<bool> dropped;
        for (std::size_t first = 0; first < _ids.size();) {
            std::size_t end = first + 1;
            while (end < _ids.size() && _ids[end].first == _ids[first].first)
                ++end;
            if (end - first > 1) {
                if (dropped.empty())
                    dropped.resize(std::size_t(_size), false);
                at(_ids[first].second) = std::move(at(_ids[end - 1].second));
                for (std::size_t later = first + 1; later < end; ++later)
                    dropped[std::size_t(_ids[later].second)] = true;
            }
            first = end;
        }
        if (!dropped.empty())
            _compact(dropped);
        _ids.shrink_to_fit();
        _blocks.shrink_to_fit();
    }

private:
    void _compact(const std::vector<bool>& dropped)
    {
        std::vector<int> moved_to(std::size_t(_size), -1);
        int kept = 0;
        for (int position = 0; position < _size; ++position) {
            if (dropped[std::size_t(position)])
                continue;
            if (kept != position)
                at(kept) = std::move(at(position));
            moved_to[std::size_t(position)] = kept++;
        }
        _size = kept;
        _blocks.resize(std::size_t((kept + BLOCK_ROWS - 1) / BLOCK_ROWS));
        std::vector<std::pair<int, int>> ids;
        ids.reserve(std::size_t(kept));
        for (const auto& [id, position] : _ids) {
            if (moved_to[std::size_t(position)] >= 0)
                ids.emplace_back(id, moved_to[std::size_t(position)]);
        }
        _ids = std::move(ids);
    }

    std::vector<std::shared_ptr<T[]>> _blocks;
    std::vector<std::pair<int, int>> _ids; // (id, row position), by id
    int _size = 0;
    int _last_rows = 0; // room in the last block
};
