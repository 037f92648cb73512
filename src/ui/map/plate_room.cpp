/*
 * Tests rectangles for overlap through a grid of screen cells. `clear` must come first in each
 * frame, as it sizes the grid that `free` and `take` index; `take` does not test for overlap
 * itself, so callers ask `free` before it.
 */
#include "ui/map/plate_room.h"

#include <algorithm>
#include <cmath>

namespace {
int cells_for(double length)
{
    // Written as a negation so that NaN gives one cell too. A length of 1080 gives 17 cells; past
    // 4096 the count stays at 64.
    if (!(length > 0.0))
        return 1;
    return std::clamp(int(std::ceil(length / PlateRoom::CELL)), 1, PlateRoom::MOST_CELLS);
}

int cell_of(double at, int cells)
{
    if (!(at > 0.0))
        return 0; // NaN lands here too
    // The last cell also takes everything beyond it, so a rectangle reaching off the grid still
    // gets a valid index.
    return std::min(int(at / PlateRoom::CELL), cells - 1);
}
}

void PlateRoom::clear(QSizeF screen)
{
    _screen = screen;
    _columns = cells_for(screen.width());
    _rows = cells_for(screen.height());
    _boxes.clear();
    const std::size_t cells = std::size_t(_columns) * std::size_t(_rows);
    // Equal counts may hide another shape, such as 30 × 17 turned to 17 × 30; that does no harm,
    // since every cell is emptied and indexed by the new `_columns`.
    if (_cells.size() != cells)
        _cells.assign(cells, {});
    else {
        // Cleared, not freed: a steady map allocates nothing per frame.
        for (std::vector<int>& cell : _cells)
            cell.clear();
    }
}

PlateRoom::Span PlateRoom::_span(const QRectF& rect) const
{
    return {cell_of(rect.left(), _columns), cell_of(rect.top(), _rows), cell_of(rect.right(), _columns),
        cell_of(rect.bottom(), _rows)};
}

bool PlateRoom::seen(const QRectF& rect) const
{
    return rect.isValid() && rect.right() > 0.0 && rect.bottom() > 0.0 && rect.left() < _screen.width()
        && rect.top() < _screen.height();
}

bool PlateRoom::free(const QRectF& rect) const
{
    if (!seen(rect))
        return true;
    const Box box {rect.left(), rect.top(), rect.right(), rect.bottom()};
    const Span s = _span(rect);
    for (int y = s.y0; y <= s.y1; ++y) {
        for (int x = s.x0; x <= s.x1; ++x) {
            for (const int i : _cells[std::size_t(y) * std::size_t(_columns) + std::size_t(x)]) {
                if (_boxes[std::size_t(i)].meets(box))
                    return false;
            }
        }
    }
    return true;
}

void PlateRoom::take(const QRectF& rect)
{
    if (!seen(rect))
        return;
    const int index = int(_boxes.size());
    _boxes.push_back({rect.left(), rect.top(), rect.right(), rect.bottom()});
    const Span s = _span(rect);
    // A rectangle from x 100 to 200 is filed in columns 1 to 3.
    for (int y = s.y0; y <= s.y1; ++y) {
        for (int x = s.x0; x <= s.x1; ++x)
            _cells[std::size_t(y) * std::size_t(_columns) + std::size_t(x)].push_back(index);
    }
}
