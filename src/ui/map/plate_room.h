#pragma once

#include <QRectF>
#include <QSizeF>

#include <vector>

// The room the plates of one frame take over the map: a plate that gives way asks whether its
// rectangle is still free and, when it is, takes it. The rectangles are filed by the square
// cells of the screen they cover, so a question looks only at its neighbours. Off the screen
// there is room for everything: nothing there is seen.
class PlateRoom {
public:
    static constexpr double CELL = 64.0;
    // Cells across a side at most.
    static constexpr int MOST_CELLS = 64;

    // Empties the room and fits its cells to a screen of this size.
    void clear(QSizeF screen);
    bool free(const QRectF& rect) const;
    // Whether any of the rectangle lies on the screen.
    bool seen(const QRectF& rect) const;
    void take(const QRectF& rect);
    int taken() const { return int(_boxes.size()); }

private:
    // Edges in plain numbers: the test runs a few thousand times a frame.
    struct Box {
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
        bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    };
    struct Span {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Span _span(const QRectF& rect) const;

    QSizeF _screen;
    int _columns = 1;
    int _rows = 1;
    std::vector<Box> _boxes;
    // Per cell, the indices in _boxes of the rectangles that cover it.
    std::vector<std::vector<int>> _cells;
};
