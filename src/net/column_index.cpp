/*
 * Sorts (column, position) pairs and cuts the sorted run wherever the column changes, so a lookup
 * is a binary search over the distinct keys.
 */
#include "net/column_index.h"

#include <algorithm>
#include <utility>

void ColumnIndex::build(int rows, const std::function<bool(int position, qint64& column)>& column_of)
{
    std::vector<std::pair<qint64, int>> placed;
    placed.reserve(std::size_t(rows));
    for (int position = 0; position < rows; ++position) {
        qint64 column = 0;
        if (column_of(position, column))
            placed.emplace_back(column, position);
    }
    std::sort(placed.begin(), placed.end());
    _keys.clear();
    _starts.clear();
    _positions.clear();
    _positions.reserve(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (i == 0 || placed[i].first != placed[i - 1].first) {
            _keys.push_back(placed[i].first);
            _starts.push_back(int(i));
        }
        _positions.push_back(placed[i].second);
    }
    // The closing bound lets the last column end like the others: columns 5, 9, 5 for positions 0,
    // 1, 2 give keys 5, 9, starts 0, 2, 3 and positions 0, 2, 1.
    _starts.push_back(int(placed.size()));
    _keys.shrink_to_fit();
    _starts.shrink_to_fit();
}

int ColumnIndex::find(qint64 key) const
{
    const auto found = std::lower_bound(_keys.begin(), _keys.end(), key);
    return found != _keys.end() && *found == key ? int(found - _keys.begin()) : -1;
}
