#pragma once

#include "dev/bench.h"

#include "ui/battle/battle_bolt.h"
#include "ui/battle/battle_mesh.h"

#include <QHash>
#include <QPointer>
#include <QQuaternion>
#include <QSizeF>
#include <QVector3D>

#include <memory>
#include <vector>

class BattleLight;
class BattleLook;
class QQuickWindow;
class ShipDef;

// The effect bench: every ship class from data/ships in a row, each firing one looping volley
// with the battle replay's own effects (bolts, muzzle flashes, bursts, ticks, wreck smoke and
// debris, hull rings), to tune the classes' effect shares and the shared battle look and save
// both. The picture is a pure function of the moment in the cycle. "ship_fx shot [moment]"
// draws one moment into ship_fx_lab.png in the user data folder and finishes.
class ShipFxLab : public Bench {
    Q_OBJECT
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(int side MEMBER side)
    Q_PROPERTY(double cycle MEMBER cycle)
    Q_PROPERTY(double fire_from MEMBER fire_from)
    Q_PROPERTY(double fire_to MEMBER fire_to)
    Q_PROPERTY(double range_ MEMBER range_)
    Q_PROPERTY(double facing MEMBER facing)
    Q_PROPERTY(bool wrecks MEMBER wrecks)
    Q_PROPERTY(double eye_pitch MEMBER eye_pitch)
    Q_PROPERTY(double eye_yaw MEMBER eye_yaw)
    Q_PROPERTY(double frame_margin MEMBER frame_margin)
    Q_PROPERTY(bool named MEMBER named)
    Q_CLASSINFO("button _read", "Read the classes; icon reload")
    Q_CLASSINFO("button _restand", "Rebuild the row; icon reload")
    Q_CLASSINFO("gap", "group The bench; range 0.3 4.0 0.05")
    Q_CLASSINFO("side", "group The bench; choice")
    Q_CLASSINFO("cycle", "group The bench; range 0.5 8.0 0.05; suffix s")
    Q_CLASSINFO("fire_from", "group The bench; range 0 1 0.01")
    Q_CLASSINFO("fire_to", "group The bench; range 0 1 0.01")
    Q_CLASSINFO("range_", "group The bench; range 0.3 20 0.1")
    Q_CLASSINFO("facing", "group The bench; range 0 180 1; suffix °")
    Q_CLASSINFO("wrecks", "group The bench")
    Q_CLASSINFO("eye_pitch", "group The bench; range 2 80 0.5; suffix °")
    Q_CLASSINFO("eye_yaw", "group The bench; range -60 60 0.5; suffix °")
    Q_CLASSINFO("frame_margin", "group The bench; range 1 2 0.01")
    Q_CLASSINFO("named", "group The bench")
    Q_CLASSINFO("button _save_classes", "Save the classes; icon save; group The fight's own numbers")
    Q_CLASSINFO("button _save_look", "Save the look; icon save; group The fight's own numbers")
public:
    struct Stand {
        std::shared_ptr<ShipDef> def;
        QVector3D point;
        QQuaternion turn;
        QList<QVector3D> guns;
        QPointer<QQuick3DObject> node;
    };
    // What one moment shows, list by list.
    struct Moment {
        std::vector<BattleBolt> live, bursts, ticks, muzzles, wrecks, debris;
    };

    explicit ShipFxLab(QObject* parent = nullptr);
    ~ShipFxLab() override;

    QString name() const override { return QStringLiteral("ship_fx"); }
    QString scene() const override { return QStringLiteral("ship_fx_lab.qml"); }
    QStringList group_order() const override { return {QString(), "The bench", "The fight's own numbers"}; }
    void frame(double seconds) override;
    bool moving() const override { return !_held && !_stands.empty(); }

    double gap = 1.8;
    int side = 0;
    double cycle = 3.0;
    double fire_from = 0.12;
    double fire_to = 0.45;
    double range_ = 1.6;
    double facing = 55.0;
    bool wrecks = true;
    double eye_pitch = 16.0;
    double eye_yaw = 6.0;
    double frame_margin = 1.12;
    bool named = true;

    // The classes on the bench; an empty entry keeps its place in the row and stands nothing.
    QList<std::shared_ptr<ShipDef>> ships;
    BattleLook* look() const;
    void set_look(BattleLook* look);

    // Every definition of data/ships, shortest hull first.
    static QList<std::shared_ptr<ShipDef>> read_classes();
    // The default moment of a shot, and the one the command line asks for.
    double shot_moment(const QStringList& arguments) const;

    double lead() const { return _lead; }
    QVector3D shot_way() const;
    const std::vector<Stand>& stands() const { return _stands; }
    // The plan of moment `now` of the cycle.
    Moment plan(double now) const;
    // Shows a moment: plans it, lays the light's layers and draws them into "Bolts".
    void show(double now);
    // Stops the loop on one moment (shot mode): frames no longer move the picture.
    void hold(double now);
    double shown() const { return _now; }
    const BattleMesh& mesh() const { return _mesh; }
    BattleLight* light() const { return _light; }

    // The size of the view the camera frames for.
    QSizeF view_size {1040.0, 900.0};
    // Shot mode, when the first argument is "shot": holds the moment (the second argument, or
    // cycle × 0.55), saves the next drawn frame as ship_fx_lab.png in the user data folder,
    // prints its line and finishes.
    void shoot(QQuickWindow* window, const QStringList& arguments);

    Q_INVOKABLE void _read();
    Q_INVOKABLE void _restand();
    Q_INVOKABLE void _save_classes();
    Q_INVOKABLE void _save_look();

signals:
    void finished(int code);

protected:
    void adjust(BenchKnob& knob) const override;
    void knob_changed(const QString& name) override;
    void ready() override;

private:
    QVector4D _paint() const;
    QColor _side_colour() const;
    void _wreck(const Stand& stand, double end, Moment& into) const;
    QObject* _camera() const;
    // The eye's turn: looking back along the direction set by eye_pitch and eye_yaw.
    QQuaternion _eye_turn() const;
    void _frame_camera();
    void _upload();

    QPointer<BattleLook> _look;
    BattleLight* _light = nullptr;
    std::vector<Stand> _stands;
    double _lead = 1.0;
    double _now = 0.0;
    double _clock = 0.0;
    bool _held = false;
    BattleMesh _mesh;
    // The lists the light's layers read; refilled in place at every moment.
    Moment _moment;
    QHash<QString, QPointer<QQuick3DObject>> _surface_models;
};
