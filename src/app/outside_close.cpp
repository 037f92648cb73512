/*
 * Filters the application's native xcb events for the destroy notice of one window, then queues
 * that window's close and remembers having done so. The filter returns false on every path, so Qt
 * still handles each event itself.
 */
#include "outside_close.h"

#include <QCoreApplication>
#include <QWindow>

#include <xcb/xcb.h>

OutsideClose::OutsideClose(QWindow* window)
    : _window(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

OutsideClose::~OutsideClose()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool OutsideClose::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (_closing || !_window || type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event that a client sent with SendEvent, so it is masked off
    // before the type is compared.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    if (WId(destroyed->window) != _window->winId())
        return false;
    qInfo("shell: the window was destroyed from outside; closing as the player would");
    _closing = true;
    // Closed from the event loop, not from inside the platform's event dispatch.
    QMetaObject::invokeMethod(_window.data(), &QWindow::close, Qt::QueuedConnection);
    return false;
}
