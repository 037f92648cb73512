#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

// A load shown as a row of cells taken out of a cap: lit cells in the data colour, the last one
// green when the load fills the cap, the rest dark and outlined. It redraws only when its load
// or cap changes, and never catches the pointer. Its painter also draws the sliders' cells.
class CapacityBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CapacityBarItem)
    Q_PROPERTY(int taken READ taken NOTIFY load_changed)
    Q_PROPERTY(int cap READ cap NOTIFY load_changed)
public:
    static constexpr double CELL_WANT = 22.0;
    static constexpr double GAP = 2.0;
    static constexpr double EDGE = 1.0;

    explicit CapacityBar(QQuickItem* parent = nullptr);

    // The cap becomes max(0, cap) and the load is held between 0 and it.
    Q_INVOKABLE void show_load(int taken, int cap);
    int taken() const { return _taken; }
    int cap() const { return _cap; }

    // Draws the cells of `taken` out of `cap` into `room`; nothing for a cap of 0 or less or a
    // room of no width.
    static void paint(QPainter* painter, const QRectF& room, int taken, int cap);
    // How many cells a room of that width holds.
    static int cells_for(double width);

    void paint(QPainter* painter) override;

signals:
    void load_changed();

private:
    int _taken = 0;
    int _cap = 0;
};
