#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MarchStrip;
class Minimap;
class SendPanel;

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

    // The march strip "Marches" below the top bar, when the layout has one: the mission of the
    // row under a point of the map, and whether the point lies on the strip.
    Q_INVOKABLE int march_at(QPointF at) const;
    Q_INVOKABLE bool marches_at(QPointF at) const;

    // The send panel "Send": opens it for that ask (SendPanel::Ask), and whether it could.
    Q_INVOKABLE void compose(int ask);
    Q_INVOKABLE bool can_compose(int ask) const;
    SendPanel* send_panel() const { return _send; }

signals:
    // The back button: the player leaves the map.
    void closed();
    // A place link of the overlay: the map focuses that cell.
    void place_requested(int cx, int cy);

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
    QPointer<MarchStrip> _marches;
    QPointer<Minimap> _minimap;
    QPointer<SendPanel> _send;
};
