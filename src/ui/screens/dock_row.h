#pragma once

#include "core/quivern.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <array>

class Offer;
class PriceTag;
class ShipDef;

// One damaged ship class in the dock: a button with the class's icon, the damaged count, the
// repair's price and time, or why it cannot be repaired. Its layout (screens/DockRow.qml) holds
// the button "Button" with "Glyph", the class's "Name", "Count", the row "Cost" of "Price0".."Price2", "Time" and
// "Fault". A row that was never given an offer repairs nothing.
class DockRow : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(DockRowItem)
    Q_PROPERTY(QString ship READ ship NOTIFY shown)
public:
    explicit DockRow(QQuickItem* parent = nullptr);

    void show_repair(const ShipDef& def, int amount, const Offer& offer, const ResList& stocks, const QString& blocked);
    QString ship() const { return _ship; }

signals:
    // A press of a row that shows a class; a row without one keeps quiet.
    void pressed();
    void shown();

protected:
    void componentComplete() override;

private slots:
    void _on_clicked();

private:
    QPointer<QQuickItem> _button;
    QPointer<QQuickItem> _glyph;
    QPointer<QQuickItem> _name;
    QPointer<QQuickItem> _count;
    QPointer<QQuickItem> _cost;
    std::array<QPointer<PriceTag>, Quivern::RES_COUNT> _prices;
    QPointer<QQuickItem> _time;
    QPointer<QQuickItem> _fault;
    QString _ship;
};
