/*
 * Draws a round badge and runs an endless opacity animation on it while it is visible in a window.
 * Completion, scene changes and visibility changes all lead to _follow_visibility, which creates
 * the animation or deletes it. The pointer to that animation is the only record of whether the dot
 * pulses.
 */
#include "ui/shell/news_dot.h"

#include "ui/shell/ui_kit.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

NewsDot::NewsDot(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
}

void NewsDot::paint(QPainter* painter)
{
    const qreal radius = std::min(width(), height()) / 2.0;
    if (radius <= 0.0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(UiKit::OK);
    painter->drawEllipse(QPointF(width() / 2.0, height() / 2.0), radius, radius);
}

void NewsDot::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    _follow_visibility(window());
}

void NewsDot::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    // Changes that arrive before completion are skipped; componentComplete then looks at the state
    // as it stands.
    if (!isComponentComplete())
        return;
    if (change == ItemSceneChange)
        _follow_visibility(value.window);
    else if (change == ItemVisibleHasChanged)
        _follow_visibility(window());
}

void NewsDot::_follow_visibility(const QQuickWindow* scene)
{
    // isVisible() is the effective visibility: an ancestor hidden hides the dot too.
    const bool shown = isVisible() && scene != nullptr;
    if (!shown) {
        if (_pulse) {
            _pulse->stop();
            // Deleting clears the QPointer, so pulsing() already reads false when the signal goes
            // out.
            delete _pulse;
            emit pulsing_changed();
        }
        // A pulse stopped halfway leaves the opacity anywhere between DIM and 1.
        setOpacity(1.0);
        return;
    }
    if (_pulse)
        return;
    auto* pulse = new QSequentialAnimationGroup(this);
    const int beat_ms = int(BEAT * 1000.0);
    // One loop fades from 1.0 to 0.3 in 900 ms and back in another 900 ms, ending where it began,
    // so the repeat shows no jump.
    for (const auto& [from, to] : {std::pair{1.0, DIM}, std::pair{DIM, 1.0}}) {
        auto* half = new QPropertyAnimation(this, "opacity", pulse);
        half->setStartValue(from);
        half->setEndValue(to);
        half->setDuration(beat_ms);
        half->setEasingCurve(QEasingCurve::InOutSine);
        pulse->addAnimation(half);
    }
    pulse->setLoopCount(-1);
    _pulse = pulse;
    pulse->start();
    emit pulsing_changed();
}
