#include "ui/screens/press_relay.h"

PressRelay::PressRelay(QObject* owner, std::function<void()> action)
    : QObject(owner)
    , _action(std::move(action))
{
}

bool PressRelay::connect_to(QObject* control, QObject* owner, std::function<void()> action, const char* signal)
{
    if (control == nullptr || owner == nullptr)
        return false;
    auto* relay = new PressRelay(owner, std::move(action));
    if (!QObject::connect(control, signal, relay, SLOT(fire()))) {
        delete relay;
        return false;
    }
    return true;
}

void PressRelay::fire()
{
    if (_action)
        _action();
}
