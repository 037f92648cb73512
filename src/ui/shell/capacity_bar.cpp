/*
 * Holds a load and its cap and paints them as a row of equal cells. show_load clamps the pair and
 * asks for a repaint; the item's paint then hands it to the static paint, which reads no member
 * and so serves other callers too. The cell count follows from the width, not the cap.
 */
#include "ui/shell/capacity_bar.h"

#include "ui/shell/ui_kit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

CapacityBar::CapacityBar(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
}

void CapacityBar::show_load(int taken, int cap)
{
    const int held_cap = std::max(0, cap);
    const int held_taken = std::clamp(taken, 0, held_cap);
    if (held_cap == _cap && held_taken == _taken)
        return;
    _cap = held_cap;
    _taken = held_taken;
    update();
    emit load_changed();
}

int CapacityBar::cells_for(double width)
{
    return std::max(1, int(std::lround(width / (CELL_WANT + GAP))));
}

void CapacityBar::paint(QPainter* painter, const QRectF& room, int taken, int cap)
{
    const double w = room.width();
    if (cap <= 0 || !(w > 0.0) || painter == nullptr)
        return;
    const int n = cells_for(w);
    // n cells have n - 1 gaps between them: a width of 240 gives 10 cells of (240 - 18) / 10 =
    // 22.2 each.
    const double cell = (w - GAP * (n - 1)) / n;
    const bool full = taken >= cap;
    // ⌈taken ÷ cap × n⌉ in whole numbers: 3 of 10 must light 3 cells, not 4 for a rounding.
    const qint64 held = std::clamp<qint64>(taken, 0, cap);
    const int lit = full ? n : int((held * n + cap - 1) / cap);
    painter->save();
    painter->setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const QRectF box(room.x() + i * (cell + GAP), room.y(), cell, room.height());
        if (i < lit) {
            // 99 of 100 over 10 cells also rounds up to 10 lit, so the colour of the last cell is
            // what tells full from nearly full.
            painter->fillRect(box, full && i == n - 1 ? UiKit::OK : UiKit::DATA);
            continue;
        }
        // The outline is the cell's own edge, EDGE wide, inside the cell.
        painter->fillRect(box, UiKit::LINE);
        painter->fillRect(box.adjusted(EDGE, EDGE, -EDGE, -EDGE), UiKit::BG_DEEP);
    }
    painter->restore();
}

void CapacityBar::paint(QPainter* painter)
{
    paint(painter, QRectF(0.0, 0.0, width(), height()), _taken, _cap);
}
