#pragma once

#include <QObject>
#include <functional>

class QQuickItem;

// Runs an action on a layout control's signal: the controls' classes are Qt Quick's private
// ones, so their signals are reached by signature, and this is the receiver.
class PressRelay : public QObject {
    Q_OBJECT
public:
    // Connects the signal (a SIGNAL() signature, "clicked()" by default) of `control` to
    // `action`; the relay lives as long as `owner`. False when the control lacks that signal.
    static bool connect_to(QObject* control, QObject* owner, std::function<void()> action,
                           const char* signal = SIGNAL(clicked()));

public slots:
    void fire();

private:
    PressRelay(QObject* owner, std::function<void()> action);
    std::function<void()> _action;
};
