#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

// Row positions grouped by the belt column they are drawn in: the occupied columns in order,
// and each column's positions ascending, in one list. Four bytes a row and twelve an occupied
// column.
class ColumnIndex {
public:
    // `column_of` gives a position's column, or false to leave the position out.
    void build(int rows, const std::function<bool(int position, qint64& column)>& column_of);

    int columns() const { return int(_keys.size()); }
    qint64 key(int column) const { return _keys[std::size_t(column)]; }
    // The positions of one occupied column (by its place in the index) or of a column by key.
    template <class F>
    void each_of(int column, F&& take) const
    {
        for (int i = _starts[std::size_t(column)]; i < _starts[std::size_t(column) + 1]; ++i)
            take(_positions[std::size_t(i)]);
    }
    int find(qint64 key) const;

private:
    std::vector<qint64> _keys;
    std::vector<int> _starts; // one more than the keys
    std::vector<int> _positions;
};
