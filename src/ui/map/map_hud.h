#pragma once

#include "ui/map/plate_room.h"

#include <QPointF>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CardVeil;
class MapInfo;
class MapLeader;
class MapScreen;
class MarchStrip;
class Minimap;
class PlatePool;
class SendPanel;

// The map's 2D overlay, drawn over the 3D belt (map/MapHud.qml): the top bar "Top" with the
// belt plate "Top/Address" (the belt number in "Top/Address/Row/Value") and the button
// "Top/Back" that leaves the map; the minimap strip "Minimap" centred in the bar with the button
// "Expand" on its left that opens the full-screen map "WideMap"; the march strip "Marches"; the
// info card "Info"; and, when the layout has one, the send panel "Send".
//
// Each frame, right after the map's own step, it fits the strips, places the card beside the
// selected body behind its reveal veil and leader line, a plate above each own base, each
// foreign-held planet and each named planet nearby, and a count badge above each squad. Plates
// lie on the layer "Markers" beneath everything else. The overlay covers the whole map, yet
// only its buttons, links and minimaps take the pointer: the map resolves taps on the card and
// the plates with the hit tests below.
class MapHud : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapHudItem)
public:
    // A foreign-held planet whose holder was seen within this time counts as active.
    static constexpr double HELD_ACTIVE_WITHIN = 8 * 3600.0;
    static inline const QString HELD_ACTIVE = QStringLiteral("MapHeld");
    static inline const QString HELD_IDLE = QStringLiteral("MapHeldIdle");
    static constexpr double LABEL_GAP = 14.0; // a body's top to the plate above it
    static constexpr double COUNT_LIFT = 8.0; // a squad's top to its count badge
    static constexpr double INFO_GAP = 24.0;  // the selection ring's right edge to the card
    static constexpr const char* FLEET_BADGE = "qrc:/Quivern/Map/map/FleetBadge.qml";
    static constexpr const char* BASE_PLATE = "qrc:/Quivern/Map/map/PlanetLabel.qml";
    static constexpr const char* NAME_PLATE = "qrc:/Quivern/Map/map/PlanetNamed.qml";
    static constexpr const char* HELD_PLATE = "qrc:/Quivern/Map/map/PlanetHeld.qml";

    explicit MapHud(QQuickItem* parent = nullptr);
    ~MapHud() override;

    // Once, by the map screen at its entry; a second call changes nothing.
    Q_INVOKABLE void bind(QObject* map);
    bool bound() const;
    // The map screen's frame driving: the overlay runs each frame while the map does.
    Q_INVOKABLE void set_processing(bool on);
    // One frame, after the map's own step: strips, card, badges, plates.
    void frame_step(double delta);

    // Opens the send panel for a fleet order (MapScreen::Ask). Without a panel in the layout
    // the wish is told by `compose_requested`, for whoever hosts the panel.
    Q_INVOKABLE void compose(int ask);
    Q_INVOKABLE bool can_compose(int ask) const;
    SendPanel* send_panel() const;

    bool wide_shown() const;
    // The action "ui_cancel": closes the wide map when it is open. True when it was taken.
    Q_INVOKABLE bool cancel();

    // Hit tests of the map's taps, with points of the map screen's coordinates.
    Q_INVOKABLE bool info_at(QPointF at) const;
    Q_INVOKABLE int march_at(QPointF at) const;
    Q_INVOKABLE bool marches_at(QPointF at) const;
    Q_INVOKABLE int base_plate_at(QPointF at) const;

    MapInfo* info() const;
    CardVeil* veil() const;
    MapLeader* leader() const;
    QQuickItem* markers() const { return _markers; }
    bool card_up() const { return _card_up; }
    PlatePool* badges() const { return _badges.get(); }
    PlatePool* base_plates() const { return _base_plates.get(); }
    PlatePool* name_plates() const { return _name_plates.get(); }
    PlatePool* held_plates() const { return _held_plates.get(); }
    // Items made for plates and badges over the overlay's life.
    int plates_made() const;

public slots:
    // Nothing when the wide map already stands as asked; each opening and closing sounds.
    void open_wide();
    void close_wide();


signals:
    // The back button: the player leaves the map.
    void closed();
    void report_requested(int planet_id);
    // A place link of the overlay: the map focuses that cell.
    void place_requested(int cx, int cy);
    // A fleet order asked for while the layout holds no send panel.
    void compose_requested(int ask);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;

private slots:
    void _retitle();

private:
    void _travel(QPointF at);
    void _fit();
    void _fit_strip();
    void _fit_marches();
    void _fit_wide();
    void _place_card();
    void _place_badges();
    void _place_plates();
    void _make_markers();
    // A plate that gives way stays hidden where it would cover a plate shown before it.
    void _put_plate(PlatePool& pool, int index, QPointF world, double radius, const QString& title,
        bool gives_way = false);
    QPointF _local(QPointF at) const;
    double _gap() const;

    QPointer<MapScreen> _map;
    QPointer<QQuickItem> _top;
    QMetaProperty _spacing; // the top bar's "spacing"
    QPointer<QQuickItem> _address;
    QPointer<QQuickItem> _back;
    QPointer<QQuickItem> _caption;
    QPointer<QQuickItem> _value;
    QPointer<QQuickItem> _expand;
    QPointer<MarchStrip> _marches;
    QPointer<Minimap> _minimap;
    QPointer<SendPanel> _send;
    QPointer<Minimap> _wide;
    QPointer<MapInfo> _info;
    QPointer<QQuickItem> _markers;
    QPointer<MapLeader> _leader;
    QPointer<CardVeil> _veil;
    QVector<int> _badge_counts; // the count each badge shows, -1 for none yet
    QVector<QString> _base_numbers; // "BASE_NUMBER" of each base index, in the current language
    std::unique_ptr<PlatePool> _badges;
    std::unique_ptr<PlatePool> _base_plates;
    std::unique_ptr<PlatePool> _name_plates;
    std::unique_ptr<PlatePool> _held_plates;
    QSet<int> _taken;
    PlateRoom _room; // the rectangles of this frame's plates
    double _pixels_per_unit = 0.0; // on-screen radius of a body of radius 1 this frame
    bool _card_up = false;
    QPair<int, int> _card_key {-1, -1};
};
