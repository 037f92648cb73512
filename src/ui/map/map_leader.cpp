/*
 * Draws one straight line and repaints it only when something about it changed. A call to aim
 * stores the ends and the role; paint later reads them back.
 */
#include "ui/map/map_leader.h"

#include "ui/map/selection_ring.h"

#include <QPainter>
#include <QPen>

namespace {
// Ends within a thousandth on both axes count as unmoved, so rounding noise asks for no repaint.
bool near(QPointF a, QPointF b)
{
    return qAbs(a.x() - b.x()) < 1e-3 && qAbs(a.y() - b.y()) < 1e-3;
}
}

MapLeader::MapLeader(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , _role(SelectionRing::NEUTRAL)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
    setAntialiasing(true);
    setVisible(false);
    // A hidden line can skip a colour change, because aim redraws whenever it shows the line
    // again.
    connect(SelectionRing::shared(), &SelectionRing::changed, this, [this] {
        if (isVisible())
            _redraw();
    });
}

void MapLeader::aim(QPointF from, QPointF to, int role)
{
    if (isVisible() && role == _role && near(from, _from) && near(to, _to))
        return;
    _from = from;
    _to = to;
    _role = role;
    setVisible(true);
    _redraw();
}

void MapLeader::clear()
{
    setVisible(false);
}

void MapLeader::_redraw()
{
    ++_redraws;
    update();
}

void MapLeader::paint(QPainter* painter)
{
    // The role's own colour at its own alpha: the quiet rings' alpha is not the leader's.
    QPen pen(SelectionRing::shared()->color_of(_role), WIDTH);
    pen.setCapStyle(Qt::FlatCap);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    painter->drawLine(_from, _to);
}
