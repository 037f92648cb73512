#pragma once

#include "dev/bench_button.h"
#include "dev/bench_knob.h"

#include <QList>
#include <QObject>
#include <QVariant>

class QQuick3DObject;

// A lab bench: a 3D scene with knobs and buttons. Its fixed knobs are its Q_PROPERTYs (shown when
// DESIGNABLE, kept in the state file when STORED); Q_CLASSINFO under a property's name gives its
// hints, entries separated by ";": "group A/B", "range min max step", "suffix %", "colour",
// "choice", "slot", "lines" (a text of several lines). Buttons are Q_CLASSINFO entries named "button <method>" whose value is
// "label; icon name; group A/B". Knobs the bench makes at run time come from generated_knobs().
// The inspector, the host and the tests all drive a bench through the same calls.
class Bench : public QObject {
    Q_OBJECT
public:
    explicit Bench(QObject* parent = nullptr);

    // The word on the command line ("planet") and the scene's file under scenes/dev.
    virtual QString name() const = 0;
    virtual QString scene() const = 0;

    QList<BenchKnob> knobs() const;
    QList<BenchButton> buttons() const;
    // The order in which the sheet shows its groups; groups not named follow in the order
    // their first knob or button comes.
    virtual QStringList group_order() const { return {}; }
    QVariant knob(const QString& name) const;
    // Takes a value for a knob: false when there is no such knob or the value does not fit it.
    bool set_knob(const QString& name, const QVariant& value);
    bool press(const QString& label);

    // The root of the bench's 3D scene; the bench becomes ready once it has one.
    void attach(QQuick3DObject* root);
    QQuick3DObject* scene_root() const { return _root; }
    bool scene_ready() const { return _root != nullptr; }
    QQuick3DObject* node(const char* name) const;
    // Frame work (spin); moving() tells the host whether frames are needed at all.
    virtual void frame(double seconds) { Q_UNUSED(seconds); }
    virtual bool moving() const { return false; }

    // The bench's state file beside its scene, and its project-relative form.
    QString state_file() const;
    void load_state();
    bool save_state() const;

signals:
    // The list of knobs or their choice lists changed: the sheet is built again.
    void sheet_changed();
    // Knob values changed: the sheet reads them again.
    void knobs_changed();

protected:
    virtual QList<BenchKnob> generated_knobs() const { return {}; }
    virtual QVariant read_generated(const QString& name) const { Q_UNUSED(name); return {}; }
    virtual bool write_generated(const QString& name, const QVariant& value) { Q_UNUSED(name); Q_UNUSED(value); return false; }
    // Run-time changes of a knob's hints: choice lists, ranges from tables.
    virtual void adjust(BenchKnob& knob) const { Q_UNUSED(knob); }
    // After a fixed knob took a new value.
    virtual void knob_changed(const QString& name) { Q_UNUSED(name); }
    virtual void ready() { }

private:
    QQuick3DObject* _root = nullptr;
};
