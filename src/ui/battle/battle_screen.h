#pragma once

#include "planetgen/planet_builder.h"
#include "ui/looks/packed_mesh.h"

#include <boost/json/object.hpp>
#include <QFuture>
#include <QPointer>
#include <QQuickItem>
#include <QVector3D>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class Battle;
class BattleStage;
#include "singletons/game.h"
class Mine;
class Planet;
#include <QQuick3DObject>

// The replay screen: the battle of a news event as a short 3D film over the place it was
// fought, under the belt's sun and sky. The backdrop planet or asteroid is built on the worker
// pool from the same looks as on the belt map; only the newest order is ever dressed. A name
// plate over the planet, the round label, Back and Again complete it. Its layout is
// battle/BattleScreen.qml.
class BattleScreen : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BattleScreenItem)
public:
    static constexpr double NAME_GAP = 14.0;
    static constexpr int STAGE_MSAA = 2;
    static inline const QString NAME_PLATE = QStringLiteral("qrc:/Quivern/Battle/battle/PlanetName.qml");

    explicit BattleScreen(QQuickItem* parent = nullptr);
    ~BattleScreen() override;

    // The shell's entry: replays the battle of news event `event_id`; false when there is no
    // such event, it carries no battle, or nobody of either side can be staged.
    Q_INVOKABLE bool open(int event_id);
    // Shows a battle over a place (a planet, a mine or neither) with side `near` near the camera.
    bool show_battle(const std::shared_ptr<const Battle>& battle, const std::shared_ptr<Planet>& planet,
        const std::shared_ptr<Mine>& mine, int near);
    Q_INVOKABLE void again();

    BattleStage* field() const { return _stage; }
    void set_game(Game* game) { _game = game; }
    // The order most recently dressed or pending; builds of older tickets are dropped.
    int ticket() const { return _ticket; }
    bool body_shown() const { return _body != nullptr; }
    int pending_builds() const { return int(_pending.size()); }
    QString plate_title() const;
    bool plate_shown() const;
    QPointF plate_at() const;
    QString round_text() const;
    // One frame: the planet's turn, the landed builds, the film's clock.
    void frame_step();

signals:
    void closed();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    struct Order {
        int ticket = 0;
        bool rock = true;
        int id = 0;
        std::int64_t seed = 0;
        double spin = 0.0;
        QVector4D spin_data;
        boost::json::object halo;
        boost::json::object water;
        boost::json::object weather;
    };
    struct Landed {
        int ticket = 0;
        std::shared_ptr<PlanetBuilder> planet;
        std::shared_ptr<const PackedMesh> rock;
    };
    struct Pending {
        int ticket = 0;
        QFuture<void> task;
    };

    void _find_nodes();
    void _retext();
    void _enter();
    void _watch();
    void _fit();
    void _drop_body();
    void _order_planet(const Planet& planet);
    void _order_asteroid(const Mine& mine);
    void _start(const Order& order, const boost::json::object& profile, const QString& what);
    void _collect();
    void _dress(const Landed& landed);
    void _place_body();
    void _place_plate();
    void _on_round(int index, int rounds);
    void _on_framed(const QVector3D& anchor, double radius);
    void _schedule();
    QVector3D _sun() const;

    QPointer<Game> _game;
    BattleStage* _stage = nullptr;
    QPointer<QQuickItem> _world;
    QPointer<QQuickItem> _screen;
    QPointer<QObject> _room;
    QPointer<QObject> _sun_node;
    QPointer<QObject> _camera;
    QPointer<QObject> _planet_node;
    QPointer<QObject> _hulls;
    QPointer<QObject> _bolts;
    QPointer<QQuickItem> _name_panel;
    QPointer<QQuickItem> _round;
    QPointer<QQuickItem> _markers;
    QPointer<QQuickItem> _back;
    QPointer<QQuickItem> _again;
    QPointer<QQuickItem> _plate;
    bool _entered = false;
    bool _shown = false;

    std::shared_ptr<const Battle> _battle;
    int _near = 0;
    QVector3D _anchor;
    double _radius = 0.0;

    QPointer<QQuick3DObject> _body;
    QPointer<QQuick3DObject> _turning;
    QPointer<QQuick3DObject> _deck;
    bool _body_is_rock = true;
    double _spin = 0.0;
    double _deck_spin = 0.0;
    double _phase = 0.0;
    int _ticket = 0;
    std::optional<Order> _order;

    std::vector<Pending> _pending;
    std::mutex _landed_lock;
    std::vector<Landed> _landed;
    bool _driven = false;
};
