#include "ui/screens/press_relay.h"

PressRelay::PressRelay(QObject* button, std::function<void()> act)
    : QObject(button)
    , _act(std::move(act))
{
}

void PressRelay::on_press(QObject* button, std::function<void()> act)
{
    if (button == nullptr || button->metaObject()->indexOfSignal("clicked()") < 0)
        return;
    auto* relay = new PressRelay(button, std::move(act));
    connect(button, SIGNAL(clicked()), relay, SLOT(_fire()));
}

void PressRelay::on_signal(QObject* control, const char* signal, std::function<void()> act)
{
    // SIGNAL() marks its signature with a leading code digit.
    if (control == nullptr || signal == nullptr
        || control->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) < 0)
        return;
    auto* relay = new PressRelay(control, std::move(act));
    connect(control, signal, relay, SLOT(_fire()));
}

void PressRelay::_fire()
{
    // A copy: the act may free the button, and this relay with it.
    const std::function<void()> act = _act;
    act();
}
