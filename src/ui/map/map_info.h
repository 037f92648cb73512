#pragma once

#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Game;
class MapScreen;
class Mine;
class Planet;
class PlaceLink;

// The card of the selected planet or asteroid on the belt map: what is known of the body and
// the fleet orders that can be given now. Its layout (map/MapInfo.qml) holds the head lines
// "Head", "Title", "Kind", "Icon" and "KindLink", the content "Box" with the groups
// "PlanetFacts" and "MineFacts", and the row "Actions" with "Mine", "Scout", "Settle", "Raid"
// and "OpenReport". Its own drawing is `background`, which the reveal veil fades apart from
// the content.
//
// The card refreshes on every selection of the map and on every state tick while the map is
// shown, so ages, counts and an asteroid's remaining amount move on while it stands. It lets
// the pointer through everywhere but on its buttons and links.
class MapInfo : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapInfoItem)
    Q_PROPERTY(QQuickItem* background READ background WRITE set_background NOTIFY background_changed)
public:
    // Below this share of its capacity an asteroid's remaining amount shows as a warning.
    static constexpr double LOW_SHARE = 0.15;

    explicit MapInfo(QQuickItem* parent = nullptr);

    // Once, by the overlay: the map whose selection the card shows and through which its
    // buttons ask for the send panel.
    void bind(MapScreen* map);
    void refresh();

    bool has_anchor() const { return _has_anchor; }
    QPointF anchor() const { return _anchor; }
    double anchor_radius() const { return _anchor_radius; }
    QQuickItem* background() const { return _background; }
    void set_background(QQuickItem* background);
    QQuickItem* box() const { return _box; }
    QQuickItem* node(const QString& name) const { return _nodes.value(name); }

    // Seconds since the holder of a planet was last seen there: from the holder's record, else
    // the newest report's age, else 0 (a holder nobody has word of counts as active).
    static double holder_idle(const Game& game, int planet_id);

signals:
    void report_requested(int planet_id);
    void place_requested(int cx, int cy);
    void background_changed();

protected:
    void componentComplete() override;

private slots:
    void _on_mine();
    void _on_scout();
    void _on_settle();
    void _on_raid();
    void _on_report();

private:
    void _show_planet(const Planet& planet);
    void _show_mine(const Mine& mine);
    void _show(const char* name, bool on);
    void _text(const char* name, const QString& text);
    void _dress(const char* name, const QString& variation);
    bool _can(int ask) const;

    QPointer<MapScreen> _map;
    QPointer<QQuickItem> _background;
    QPointer<QQuickItem> _box;
    QHash<QString, QPointer<QQuickItem>> _nodes;
    bool _has_anchor = false;
    QPointF _anchor;
    double _anchor_radius = 0.0;
};
