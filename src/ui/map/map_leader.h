#pragma once

#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The short straight line that joins the selected body's ring to the info card, drawn over the
// whole overlay in the colour of the selection's role. It never takes the pointer, and it
// redraws only when it is aimed anew or the ring look's colours change.
class MapLeader : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr double WIDTH = 2.0; // line width in pixels

    explicit MapLeader(QQuickItem* parent = nullptr);

    // Shows the line between two overlay points in the colour of a SelectionRing role; aiming
    // it again where it already stands, in the same role, changes nothing.
    void aim(QPointF from, QPointF to, int role);
    void clear();

    QPointF from() const { return _from; }
    QPointF to() const { return _to; }
    int role() const { return _role; }
    // How many times the line asked to be drawn anew.
    int redraws() const { return _redraws; }

    void paint(QPainter* painter) override;

private:
    void _redraw();

    QPointF _from;
    QPointF _to;
    int _role;
    int _redraws = 0;
};
