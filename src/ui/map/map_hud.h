#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The map's 2D overlay, drawn over the 3D belt: the top bar "Top" with the belt plate
// "Top/Address" (the belt number in "Top/Address/Row/Value") and the button "Top/Back" that
// leaves the map. Its layout is map/MapHud.qml. The overlay covers the whole map, yet only its
// buttons take the pointer: every other touch and click goes through to the map beneath.
class MapHud : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapHudItem)
public:
    explicit MapHud(QQuickItem* parent = nullptr);

    // Once, by the map screen at its entry; a second call changes nothing.
    Q_INVOKABLE void bind(QObject* map);
    bool bound() const { return _map != nullptr; }

signals:
    // The back button: the player leaves the map.
    void closed();

protected:
    void componentComplete() override;

private slots:
    void _retitle();

private:
    QPointer<QObject> _map;
    QPointer<QQuickItem> _top;
    QPointer<QQuickItem> _back;
    QPointer<QQuickItem> _caption;
    QPointer<QQuickItem> _value;
};
