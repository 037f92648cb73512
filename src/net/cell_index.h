#pragma once

#include <QtGlobal>
#include <vector>

// Which body lies in each cell: every planet and mine by its (cx, cy), sorted by cell, twelve
// bytes a body. Within a cell the bodies keep the order they were added in, so the last one
// added that still stands is the one shown.
class CellIndex {
public:
    struct Entry {
        qint32 cx;
        qint32 cy;
        qint32 body; // a planet's row position, or -1 - a mine's
    };

    void reserve(std::size_t bodies) { _entries.reserve(bodies); }
    void add(int cx, int cy, int body) { _entries.push_back(Entry { cx, cy, body }); }
    void finish();
    bool empty() const { return _entries.empty(); }

    // The last body of the cell for which `stands` holds, or `none`.
    template <class F>
    int find(int cx, int cy, F&& stands, int none) const
    {
        auto [first, last] = _range(cx, cy);
        while (last != first) {
            --last;
            if (stands(last->body))
                return last->body;
        }
        return none;
    }

private:
    std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator> _range(int cx, int cy) const;

    std::vector<Entry> _entries;
};
