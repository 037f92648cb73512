#pragma once

#include "core/quivern.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <optional>

class Offer;
class PriceTag;
class ShipDef;

// One ship class in the shipyard's list: a checkable button with the class's name, the ships of
// it at home, its unit price and time. Its layout (screens/ShipRow.qml) holds the button
// "Button" whose content is the box "Box" with "Name", "Count", "Price0".."Price2" and "Time";
// the row claims the width its box needs plus the button's side paddings.
class ShipRow : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShipRowItem)
    Q_PROPERTY(QString ship READ ship NOTIFY shown)
    Q_PROPERTY(bool chosen READ chosen NOTIFY shown)
public:
    explicit ShipRow(QQuickItem* parent = nullptr);

    void show_class(const ShipDef& def, const Offer* offer, bool chosen, const ResList& stocks, int at_home);
    QString ship() const { return _ship; }
    bool chosen() const { return _chosen; }
    QQuickItem* button() const { return _button; }
    // Puts the row's button into an exclusive button group shared with the other rows, so that
    // pressing one releases the rest.
    void join(QObject* group);

signals:
    void pressed();
    void shown();

protected:
    void componentComplete() override;

private:
    QPointer<QQuickItem> _button;
    QPointer<QQuickItem> _name;
    QPointer<QQuickItem> _count;
    std::array<QPointer<PriceTag>, Quivern::RES_COUNT> _prices;
    QPointer<QQuickItem> _time;
    QString _ship;
    bool _chosen = false;
    struct Shown {
        QString id;
        bool chosen = false;
        int at_home = 0;
        bool offered = false;
        ResList cost{};
        std::array<bool, Quivern::RES_COUNT> short_of{};
        double seconds = 0.0;
        QString locale;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> _shown;
};
