#pragma once

#include <QObject>

#include <functional>

// Calls a function on each press of a layout's button. The layouts' buttons are Qt Quick
// controls reached by name, whose press is a signal known only by its name; the relay lives
// as the button's child and goes with it.
class PressRelay : public QObject {
    Q_OBJECT
public:
    // Nothing is connected for a null button or one without a clicked() signal.
    static void on_press(QObject* button, std::function<void()> act);
    // The same for another argument-less signal of a control (a text field's "accepted()"),
    // given as SIGNAL(); nothing is connected when the control lacks it.
    static void on_signal(QObject* control, const char* signal, std::function<void()> act);

private slots:
    void _fire();

private:
    PressRelay(QObject* button, std::function<void()> act);
    std::function<void()> _act;
};
