#pragma once

#include "dev/bench.h"

#include <QPointer>
#include <QQuaternion>

// The idle bench: every ship class from data/ships in a row under the portraits' studio lamps,
// each rocking with the portraits' idle animation, so that sizes, idle motion and baked looks
// can be judged side by side. A class's flame burns at the bench's `thrust` whatever its own
// idle flame; its crates stand shut.
class ShipAnimLab : public Bench {
    Q_OBJECT
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(double thrust MEMBER thrust)
    Q_PROPERTY(bool named MEMBER named)
    Q_CLASSINFO("gap", "range 0.3 2.0 0.05")
    Q_CLASSINFO("thrust", "range 0 2 0.01")
    Q_CLASSINFO("button _restand", "Rebuild the row; icon reload")
public:
    static constexpr const char* STAND = "qrc:/Quivern/Dev/dev/ShipIdleStand.qml";
    // The eye over the row: its pitch and its turn from the ships' noses, in degrees, and the
    // room it leaves around the row.
    static constexpr double EYE_PITCH = 15.0;
    static constexpr double EYE_YAW = 38.0;
    static constexpr double FRAME_MARGIN = 1.08;

    explicit ShipAnimLab(QObject* parent = nullptr);

    QString name() const override { return QStringLiteral("ship_anim"); }
    QString scene() const override { return QStringLiteral("ship_anim_lab.qml"); }

    double gap = 0.6;
    double thrust = 0.4;
    bool named = true;

    Q_INVOKABLE void _restand();

protected:
    void knob_changed(const QString& name) override;
    void ready() override;

private:
    void _relight();
    // Frames the row from its side; the eye's turn, which the captions face back along.
    QQuaternion _frame(double length, double longest);

    QPointer<QObject> _listened;
};
