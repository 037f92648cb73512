#pragma once

#include "core/ship_fx.h"
#include "ui/battle/battle_bolt.h"
#include "ui/battle/battle_dice.h"
#include "ui/battle/battle_mesh.h"
#include "ui/looks/ship_parts.h"

#include <QList>
#include <QPointer>
#include <QQuickWindow>
#include <QHash>
#include <QPointF>
#include <QQuaternion>
#include <QSizeF>
#include <QVector2D>
#include <QObject>
#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class Battle;
class BattleLight;
class BattleLook;
class QQmlComponent;
class QQuickWindow;
class BattleSide;
class QQuick3DObject;
class ShipDef;

// The replay's stage. A staging turns a fought battle into plain records — which ship models
// stand for each side and where, which of them die and in which round, who fires at whom and
// when, and what each wreck throws off — from one generator seeded with the battle's seed, so
// the same battle always gives the same film. It uses no hull, shield or gun numbers: the film
// only has to agree with the counts the server reported.
class BattleStage : public QObject {
    Q_OBJECT
public:
    struct Hull {
        QPointer<QObject> node; // the model, once the stage has one to show
        int side = 0;
        QString id;                   // the ship class
        QVector3D home;               // its place on its line before the lines close
        QQuaternion facing;           // its turn about the vertical
        int dies = -1;                // round in which it dies; -1 when it survives
        QVector3D tumble {0.0f, 1.0f, 0.0f}; // unit axis of its death tumble and its drift
        QList<QVector3D> guns;        // gun slots in the model's own frame
        double bolt_long = 0.0;
        double bolt_wide = 0.0;
        ShipFx fx;
        double gone = 0.0;            // how far it had vanished when last placed
        QVector3D at;                 // where it was last placed

        // The model never dies, or dies in round `index` or later.
        bool fights_in(int index) const { return dies < 0 || dies >= index; }
    };
    using Bolts = std::vector<BattleBolt>;
    using Defs = QVector<std::shared_ptr<ShipDef>>;
    using Clock = std::function<qint64()>;

    static constexpr double NEAR_SHARE = 0.02; // near clipping distance, share of the camera distance
    static constexpr double FAR_SHARE = 4.0;   // far clipping distance, share of the camera distance

    explicit BattleStage(QObject* parent = nullptr);
    ~BattleStage() override;

    // The ship definitions the stage stands models from; the game's own when none were given.
    void set_defs(const Defs& defs);
    // A watcher of every draw of the next stagings (tests pin the order of draws with it).
    void set_draw_watch(BattleDice::Watch watch) { _draw_watch = std::move(watch); }

    // Where the stage draws: the camera it frames ("Camera"), the node that holds the ship
    // models ("Hulls") and the node its effect and ring meshes go under ("Bolts").
    void bind(QObject* camera);
    void set_holders(QObject* hulls, QObject* bolts, QQuickWindow* window);
    // The offscreen view's size in pixels, for framing and projection.
    void set_view_size(const QSizeF& pixels);
    // Monotonic milliseconds; tests lend their own.
    void set_clock(Clock clock) { _clock = std::move(clock); }

    // Stages `battle` with side `near` (0 or 1) standing near the camera. False, changing
    // nothing, for a missing battle or one with fewer than two sides; false too when the
    // staging put no model on the field.
    bool stage(const std::shared_ptr<const Battle>& battle, int near);
    // Keeps the battle and its near side, stages it and starts the film: false for a missing or
    // incomplete battle, without a bound camera, or when nobody stands on the field.
    bool play(const std::shared_ptr<const Battle>& battle, int near = 0);
    // Restages the kept battle when the field is empty, then runs the clock from moment 0.
    void restart();
    // Stops the clock and shows moment t as computed (not clamped).
    void seek(double t);
    // Shows the moment the clock has reached; the clock stops at the film's end.
    void step();
    bool running() const { return _running; }
    double moment() const { return _t; }
    // The share of the view's width and height the two lines cover.
    QVector2D fill() const;
    void reframe();
    // Empties the field.
    void strike();

    BattleLight* light() const { return _light; }
    const BattleMesh& effects() const { return _mesh; }
    const BattleMesh& marks() const { return _marks; }
    QVector3D eye_position() const { return _eye_at; }
    QQuaternion eye_rotation() const { return _eye_basis; }
    // A point's place on the view in pixels; NaN for one behind the camera or without a framing.
    QPointF project(const QVector3D& point) const;
    // The round shown at second t of the film.
    int round_at(double t) const;

    int drawn(int side) const;
    double length() const { return _length; }
    double lead() const { return _lead; }
    int rounds() const { return _rounds; }
    int near_side() const { return _near; }
    double wreckage_from() const { return _wreckage_from; }
    double wreckage_until() const { return _wreckage_until; }
    const std::vector<Hull>& hulls() const { return _hulls; }
    const Bolts& shots() const { return _shots; }
    const Bolts& wrecks() const { return _wrecks; }
    const Bolts& debris() const { return _debris; }
    QVector4D side_paint(int side) const { return _paint[side == 1 ? 1 : 0]; }

    // How far the lines have closed at second t of the film, 0 to 1.
    double closing(double t) const;
    // Where a model whose home is `home` stands once the lines have closed by `closed`.
    QVector3D closed_place(const QVector3D& home, double closed) const;
    // The first second of round r.
    double round_start(int r) const;

    // How many of a class's `drawn` models die when it was `sent` ships strong and lost `lost`.
    static int _deaths_drawn(int drawn, int sent, int lost);

signals:
    void round_changed(int index, int rounds);
    // Where the backdrop body's centre belongs behind the far line, and its radius.
    void framed(const QVector3D& anchor, double radius);
    // A moment was drawn (its effects and marks are new).
    void moment_drawn();

private:
    const Defs& _defs() const;
    std::shared_ptr<ShipDef> _def_of(const QString& id) const;
    void _build(BattleDice& dice);
    void _stand(BattleDice& dice, const std::shared_ptr<BattleSide>& side, int which);
    QVector<int> _doomed(BattleDice& dice, const QList<QString>& squad, const BattleSide& side) const;
    static QVector<int> _order(BattleDice& dice, int count);
    void _deal_rounds(BattleDice& dice);
    void _plan_volleys(BattleDice& dice);
    void _shot(BattleDice& dice, const Hull& shooter, const Hull& target, int r, bool lands, Bolts& into) const;
    void _plan_wreckage(BattleDice& dice);
    void _put(double t);
    void _place(double t);
    void _draw_field(double t);
    void _announce(double t);
    void _frame();
    void _upload();
    QObject* _model_of(const ShipDef& def, int side, int slot);
    QObject* _make(const char* source, QObject* under);

    std::shared_ptr<const Battle> _battle;
    int _near = 0;
    Defs _given_defs;
    bool _has_defs = false;
    BattleDice::Watch _draw_watch;

    std::vector<Hull> _hulls;
    Bolts _shots;
    Bolts _wrecks;
    Bolts _debris;
    double _lead = 1.0;
    int _rounds = 1;
    double _length = 0.0;
    double _wreckage_from = std::numeric_limits<double>::infinity();
    double _wreckage_until = -std::numeric_limits<double>::infinity();
    QVector4D _paint[2];

    QPointer<QObject> _camera;
    QPointer<QObject> _hulls_node;
    QPointer<QObject> _bolts_node;
    QPointer<QQuickWindow> _window;
    QSizeF _view;
    Clock _clock;
    qint64 _start_ms = 0;
    bool _running = false;
    bool _ever_played = false;
    double _t = 0.0;
    int _announced = -2;
    QVector3D _eye_at;
    QQuaternion _eye_basis;
    double _fov = 32.0;
    bool _eyed = false;
    BattleLight* _light = nullptr;
    Bolts _live;
    Bolts _bursts;
    Bolts _ticks;
    Bolts _muzzles;
    BattleMesh _mesh;
    BattleMesh _marks;
    std::vector<QVector3D> _ring;
    ShipParts::MaterialStore _flames;
    QHash<QString, QPointer<QObject>> _surface_models; // one effect model per material
    QHash<QString, QQmlComponent*> _components;
};
