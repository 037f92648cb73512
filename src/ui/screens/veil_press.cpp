/*
 * Filters an item's events so that mouse and touch presses end there and are reported as one
 * signal.
 */
#include "ui/screens/veil_press.h"

#include <QEvent>
#include <QQuickItem>

VeilPress::VeilPress(QObject* owner)
    : QObject(owner)
{
}

VeilPress* VeilPress::watch(QQuickItem* veil, QObject* owner)
{
    auto* press = new VeilPress(owner);
    if (veil) {
        // A plain QQuickItem accepts no buttons by default, so without this no press would reach
        // the filter.
        veil->setAcceptedMouseButtons(Qt::AllButtons);
        veil->setAcceptTouchEvents(true);
        veil->installEventFilter(press);
    }
    return press;
}

bool VeilPress::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        event->accept();
        emit pressed();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
