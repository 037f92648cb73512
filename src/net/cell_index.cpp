/*
 * Sorts the added bodies by cell in `finish`, which must run before `_range`, whose binary search
 * needs that order.
 */
#include "net/cell_index.h"

#include <algorithm>

namespace {
bool before(const CellIndex::Entry& a, const CellIndex::Entry& b)
{
    return a.cx != b.cx ? a.cx < b.cx : a.cy < b.cy;
}
}

void CellIndex::finish()
{
    std::stable_sort(_entries.begin(), _entries.end(), before);
    _entries.shrink_to_fit();
}

std::pair<std::vector<CellIndex::Entry>::const_iterator, std::vector<CellIndex::Entry>::const_iterator> CellIndex::_range(int cx, int cy) const
{
    // The 0 is a filler: `before` compares cells, not bodies.
    return std::equal_range(_entries.begin(), _entries.end(), Entry { cx, cy, 0 }, before);
}
