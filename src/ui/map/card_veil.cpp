/*
 * Runs one clock, `_t`, between 0 and the look's total time, and derives everything on screen from
 * it. The play calls only choose a direction; step then moves the clock, _apply writes the
 * opacities of the card's background and content, and paint draws the cells for the same moment.
 * Bind must supply the panel and look first, as step and paint do nothing without them. A settle
 * jumps straight to either end.
 */
#include "ui/map/card_veil.h"

#include "ui/map/card_reveal.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr double TOLERANCE = 1e-6;

QColor faded(QColor colour, double alpha)
{
    colour.setAlphaF(float(std::clamp(colour.alphaF() * alpha, 0.0, 1.0)));
    return colour;
}
}

CardVeil::CardVeil(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
    setAntialiasing(false);
}

double CardVeil::_total() const
{
    return _look ? _look->total_seconds() : 0.0;
}

bool CardVeil::is_shown() const
{
    // Answers by the nearer end, even in mid-play: with a total of 0.52 s it turns true at 0.26 s.
    return _t * 2.0 >= _total();
}

void CardVeil::bind(QQuickItem* panel, QQuickItem* content, CardReveal* look)
{
    _panel = panel;
    _content = content;
    _look = look;
    // The new look may have a shorter total, so the clock is pulled back inside it.
    _t = std::clamp(_t, 0.0, _total());
    _apply();
    update();
}

void CardVeil::restyle(CardReveal* look)
{
    _look = look;
    _t = std::clamp(_t, 0.0, _total());
    _apply();
    update();
}

void CardVeil::play_in()
{
    // Only the direction changes, so a call during the exit turns it round from where the clock
    // stands.
    if (_look && _t < _total() - TOLERANCE)
        _direction = 1;
}

void CardVeil::play_out()
{
    if (_look && _t > 0.0)
        _direction = -1;
}

void CardVeil::settle(bool shown)
{
    _direction = 0;
    _t = shown ? _total() : 0.0;
    _apply();
    update();
}

void CardVeil::step(double seconds)
{
    if (!_panel || !_look)
        return;
    // Following the panel comes before the rest check, so the veil stays over a card that moves
    // while nothing plays.
    setPosition(_panel->position());
    setSize(_panel->size());
    if (_direction == 0 || !std::isfinite(seconds))
        return;
    const double total = _total();
    _t = std::clamp(_t + seconds * _direction, 0.0, total);
    // Landing sets the clock exactly on its end and clears the direction, so later steps ask for
    // no repaint.
    if ((_direction > 0 && _t >= total - TOLERANCE) || (_direction < 0 && _t <= 0.0)) {
        _t = _direction > 0 ? total : 0.0;
        _direction = 0;
    }
    _apply();
    update();
}

void CardVeil::_apply()
{
    if (!_look)
        return;
    // The panel's own drawing alone takes the background's alpha; what it holds keeps its own.
    if (_panel) {
        // A panel without a `background` item gives null here and is passed over.
        if (auto* background = qvariant_cast<QQuickItem*>(_panel->property("background")))
            background->setOpacity(_look->panel_alpha(_t));
    }
    if (_content)
        _content->setOpacity(_look->content_alpha(_t));
}

void CardVeil::paint(QPainter* painter)
{
    if (!_panel || !_look)
        return;
    const double w = width();
    const double h = height();
    if (!(w > 0.0) || !(h > 0.0))
        return;
    // The floor of one pixel keeps a zero or tiny cell size from producing an endless grid.
    const double step = std::max(_look->cell(), 1.0);
    const int cols = int(std::ceil(w / step));
    const int rows = int(std::ceil(h / step));
    const QColor fill = _look->color();
    const QColor edge = _look->edge_color();
    const double edge_width = _look->edge_width();
    painter->setPen(Qt::NoPen);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const double when = _look->when_of(col, row, cols, rows);
            const double a = _look->cell_alpha(when, _t);
            if (a <= FAINT)
                continue;
            const double x = col * step;
            const double y = row * step;
            // The last column and row are cut at the card's edge: a width of 100 with cells of 22
            // gives 5 columns, the last starting at 88 and only 12 wide.
            const double bw = std::min(step, w - x);
            const double bh = std::min(step, h - y);
            const double scale = _look->cell_scale(when, _t);
            // The cell grows about its own centre: 22 wide at scale 0.45 gives a box of 9.9 with
            // 6.05 free on either side.
            const QRectF box(x + bw * (1.0 - scale) / 2.0, y + bh * (1.0 - scale) / 2.0, bw * scale, bh * scale);
            painter->fillRect(box, faded(fill, a));
            if (edge_width <= 0.0)
                continue;
            const double edge_alpha = a * _look->cell_edge(when, _t);
            const QColor lit = faded(edge, edge_alpha);
            if (lit.alphaF() <= FAINT)
                continue;
            // Half the shorter side is the limit, so opposite edges can touch but not overlap.
            const double e = std::min(edge_width, std::min(box.width(), box.height()) / 2.0);
            if (e <= 0.0)
                continue;
            painter->fillRect(QRectF(box.left(), box.top(), box.width(), e), lit);
            painter->fillRect(QRectF(box.left(), box.bottom() - e, box.width(), e), lit);
            // The side strips run between the top and bottom ones, because painting a translucent
            // corner twice would make it stronger. They are left out when those two already fill
            // the box.
            if (box.height() > 2.0 * e) {
                painter->fillRect(QRectF(box.left(), box.top() + e, e, box.height() - 2.0 * e), lit);
                painter->fillRect(QRectF(box.right() - e, box.top() + e, e, box.height() - 2.0 * e), lit);
            }
        }
    }
}
