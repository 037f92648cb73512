/*
 * Turns one finger's events into a scroll offset and, after a fast release, into coasting driven
 * by frames. Events arrive through childMouseEventFilter or through the container's own handlers,
 * and both ways meet in _follow, which hands them to _press, _move and _release. These share the
 * followed finger's id, the offset at the press and the recent samples. Offset changes go through
 * _set_scroll, which clamps, moves the content and signals. While coasting, the window's
 * afterAnimating signal runs _on_frame, which calls coast and asks for another frame.
 */
#include "ui/shell/touch_scroll.h"

#include "ui/shell/finger_input.h"
#include "ui/shell/layout_nodes.h"

#include <QElapsedTimer>
#include <QPointerEvent>
#include <QQuickWindow>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// An empty function here means that now_ms uses its own steady timer.
TouchScroll::Clock& clock_slot()
{
    static TouchScroll::Clock clock;
    return clock;
}

qint64 now_ms()
{
    if (clock_slot())
        return clock_slot()();
    static const QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

// Whole pixels, cut toward zero, held inside what an int holds.
int whole(double pixels)
{
    // Half the int range leaves room to add the result to an ordinary offset without overflow.
    // Both 3.7 and -3.7 lose their fraction, giving 3 and -3.
    return int(std::clamp(std::trunc(pixels), double(INT_MIN / 2), double(INT_MAX / 2)));
}

// The most moves kept for judging the release speed.
constexpr int SAMPLES_MAX = 16;
}

void TouchScroll::set_clock(Clock clock)
{
    clock_slot() = std::move(clock);
}

TouchScroll::TouchScroll(QQuickItem* parent)
    : QQuickItem(parent)
{
    setClip(true);
    setAcceptTouchEvents(true);
    setFiltersChildMouseEvents(true);
}

void TouchScroll::componentComplete()
{
    QQuickItem::componentComplete();
    _content = LayoutNodes::find(this, QStringLiteral("Content"));
    if (_content) {
        connect(_content, &QQuickItem::widthChanged, this, &TouchScroll::_on_extent);
        connect(_content, &QQuickItem::heightChanged, this, &TouchScroll::_on_extent);
        connect(_content, &QQuickItem::childrenRectChanged, this, &TouchScroll::_on_extent);
    }
    _on_extent();
}

void TouchScroll::set_scroll_x(int x)
{
    _set_scroll(x, _scroll_y);
}

void TouchScroll::set_scroll_y(int y)
{
    _set_scroll(_scroll_x, y);
}

// The one place that writes the offsets. Both axes change together, so a diagonal drag emits one
// signal, and a request that clamps to the present offset emits none.
void TouchScroll::_set_scroll(int x, int y)
{
    x = std::clamp(x, 0, max_x());
    y = std::clamp(y, 0, max_y());
    if (x == _scroll_x && y == _scroll_y)
        return;
    _scroll_x = x;
    _scroll_y = y;
    _place_content();
    emit scrolled();
}

int TouchScroll::max_x() const
{
    if (!_content)
        return 0;
    // Children may reach past the content's own size, so the farther edge counts. A 500.2 px
    // extent in a 300 px view gives 201: rounding up keeps the last fraction reachable. Before
    // Content is found the limit is 0.
    const QRectF inside = _content->childrenRect();
    const double extent = std::max(_content->width(), inside.x() + inside.width());
    return std::max(0, int(std::ceil(extent - width())));
}

int TouchScroll::max_y() const
{
    if (!_content)
        return 0;
    const QRectF inside = _content->childrenRect();
    const double extent = std::max(_content->height(), inside.y() + inside.height());
    return std::max(0, int(std::ceil(extent - height())));
}

void TouchScroll::stop_motion()
{
    _set_coasting(false);
    _speed = 0.0;
    _forget_finger();
}

void TouchScroll::coast(double seconds)
{
    if (!_coasting || !(seconds > 0.0) || !std::isfinite(seconds))
        return;
    // At 1000 px per second a step of 0.02 s moves 20 px and takes off 100, leaving 900. Reaching
    // the end of the list does not stop the coasting; the falling speed does.
    set_scroll_y(_scroll_y + whole(_speed * seconds));
    const double drop = std::abs(_speed) * FRICTION * seconds;
    // The speed is held at 0 so that a long step, 0.2 s or more, cannot turn it around.
    _speed = _speed > 0.0 ? std::max(0.0, _speed - drop) : std::min(0.0, _speed + drop);
    if (std::abs(_speed) <= STILL)
        _set_coasting(false);
}

bool TouchScroll::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    if (FingerInput::from_finger(event))
        return _follow(static_cast<QPointerEvent*>(event));
    return QQuickItem::childMouseEventFilter(item, event);
}

void TouchScroll::touchEvent(QTouchEvent* event)
{
    _take_own(event);
}

void TouchScroll::mousePressEvent(QMouseEvent* event)
{
    _take_own(event);
}

void TouchScroll::mouseMoveEvent(QMouseEvent* event)
{
    _take_own(event);
}

void TouchScroll::mouseReleaseEvent(QMouseEvent* event)
{
    _take_own(event);
}

void TouchScroll::_take_own(QPointerEvent* event)
{
    // A real mouse is no finger: the container leaves it to whatever lies beneath.
    if (!FingerInput::from_finger(event)) {
        event->ignore();
        return;
    }
    // _follow clears _finger on release, so the earlier id is needed to recognise that release as
    // the container's own.
    const int before = _finger;
    _follow(event);
    // The followed finger stays with the container; other fingers go on to what lies beneath.
    bool any = false;
    for (const QEventPoint& point : event->points())
        any = any || point.id() == _finger || point.id() == before;
    // Setting the event's flag also sets that of its points, so the loop that sorts out the single
    // points has to come after it.
    event->setAccepted(any);
    for (qsizetype i = 0; i < event->pointCount(); ++i) {
        QEventPoint& point = event->point(i);
        point.setAccepted(point.id() == _finger || point.id() == before);
    }
}

void TouchScroll::touchUngrabEvent()
{
    // Something else took the finger (an outer container): no drag, no coasting from it.
    _forget_finger();
}

void TouchScroll::mouseUngrabEvent()
{
    _forget_finger();
}

void TouchScroll::wheelEvent(QWheelEvent* event)
{
    // One notch toward the user has an angle delta of -120 and gives +72, down the list. Integer
    // division makes a delta of 1 a step of 0, which is then ignored.
    const int step = !event->pixelDelta().isNull() ? -event->pixelDelta().y()
                                                   : -event->angleDelta().y() * WHEEL_STEP / 120;
    if (max_y() == 0 || step == 0) {
        event->ignore();
        return;
    }
    _set_coasting(false);
    set_scroll_y(_scroll_y + step);
    event->accept();
}

void TouchScroll::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry)
{
    QQuickItem::geometryChange(new_geometry, old_geometry);
    _on_extent();
}

// A scene change stops the motion too, since the frame connection belongs to the window being
// left.
void TouchScroll::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // A container off screen keeps no motion and does no work.
    if ((change == ItemVisibleHasChanged && !isVisible()) || change == ItemSceneChange)
        stop_motion();
}

bool TouchScroll::_follow(QPointerEvent* event)
{
    if (event->type() == QEvent::TouchCancel) {
        _forget_finger();
        return false;
    }
    // One event may carry several points. _move and _release stand before the || so that they run
    // even when keep is already true. A press never sets keep, so the control beneath still
    // receives it.
    bool keep = false;
    for (const QEventPoint& point : event->points()) {
        switch (point.state()) {
        case QEventPoint::Pressed:
            _press(point);
            break;
        case QEventPoint::Updated:
            if (point.id() == _finger)
                keep = _move(event, point) || keep;
            break;
        case QEventPoint::Released:
            if (point.id() == _finger)
                keep = _release(point) || keep;
            break;
        default:
            break;
        }
    }
    return keep;
}

bool TouchScroll::_press(const QEventPoint& point)
{
    if (_finger != -1 || !isVisible() || window() == nullptr)
        return false;
    // Positions are taken in the container's coordinates, which stay put while the content slides
    // under the finger.
    const QPointF local = mapFromScene(point.scenePosition());
    if (!contains(local) || _keeper_at(this, point.scenePosition()) != nullptr)
        return false;
    _set_coasting(false);
    // Without this, a drag too short in time to measure could coast at the speed of an earlier
    // one.
    _speed = 0.0;
    _finger = point.id();
    _from = local;
    _start = QPoint(_scroll_x, _scroll_y);
    _samples.clear();
    _remember(local);
    return true;
}

bool TouchScroll::_move(QPointerEvent* event, const QEventPoint& point)
{
    const QPointF local = mapFromScene(point.scenePosition());
    _remember(local);
    const QPointF moved = local - _from;
    if (!_dragging && std::hypot(moved.x(), moved.y()) < DEADZONE)
        return false;
    if (!_dragging) {
        _dragging = true;
        emit motion_changed();
    }
    // The finger is taken from the control that had it: that control hears its press cancelled,
    // and the release comes here.
    event->setExclusiveGrabber(point, this);
    // The offset is worked out from the press, not from the last move, so the cut fractions do not
    // add up. Pressed at y 300 with the offset at 100, a finger now at 260 gives 140. The dead
    // zone's distance is included.
    _set_scroll(_start.x() - whole(moved.x()), _start.y() - whole(moved.y()));
    if (const std::optional<double> finger = _finger_speed())
        _speed = -*finger;
    return true;
}

bool TouchScroll::_release(const QEventPoint& point)
{
    const bool was_dragging = _dragging;
    if (was_dragging) {
        _remember(mapFromScene(point.scenePosition()));
        if (const std::optional<double> finger = _finger_speed())
            _speed = -*finger;
    }
    // Comes after the speed is measured, because it empties the samples, and before coasting
    // starts.
    _forget_finger();
    if (was_dragging && std::abs(_speed) > STILL)
        _start_coasting();
    return was_dragging;
}

void TouchScroll::_forget_finger()
{
    const bool was_dragging = _dragging;
    _finger = -1;
    _dragging = false;
    _samples.clear();
    if (was_dragging)
        emit motion_changed();
}

// Searches depth first, skipping hidden items with everything below them. Children are searched
// even where the point lies outside their parent, since they may extend beyond it.
QQuickItem* TouchScroll::_keeper_at(QQuickItem* node, const QPointF& scene_point) const
{
    const QList<QQuickItem*> children = node->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible())
            continue;
        if (FingerInput::keeps_finger(child) && child->contains(child->mapFromScene(scene_point)))
            return child;
        if (QQuickItem* found = _keeper_at(child, scene_point))
            return found;
    }
    return nullptr;
}

void TouchScroll::_remember(const QPointF& local)
{
    _samples.push_back(Sample{now_ms(), local.y()});
    if (_samples.size() > SAMPLES_MAX)
        _samples.removeFirst();
}

std::optional<double> TouchScroll::_finger_speed() const
{
    // The speed over the moves of the last SPEED_WINDOW_MS, or else since the move before the
    // newest: a finger that rested before lifting comes out still. Moves that share the newest
    // one's time tell no speed; the speed held stays.
    if (_samples.size() < 2)
        return std::nullopt;
    // With samples at 0, 50 and 120 ms, the one at 0 is too old and the one at 50 is used: y going
    // from 200 to 130 gives -1000 px per second. With samples at 10 and 400 ms and the same y, the
    // result is 0.
    const Sample& newest = _samples.back();
    const Sample* older = nullptr;
    for (const Sample& sample : _samples) {
        if (sample.ms >= newest.ms)
            break;
        if (newest.ms - sample.ms <= SPEED_WINDOW_MS) {
            older = &sample;
            break;
        }
        older = &sample;
    }
    if (older == nullptr || newest.ms <= older->ms)
        return std::nullopt;
    return (newest.y - older->y) * 1000.0 / double(newest.ms - older->ms);
}

void TouchScroll::_start_coasting()
{
    // Starts the frame clock at the release, so the first frame does not count the time before it.
    _last_frame_ms = now_ms();
    _set_coasting(true);
    if (window())
        window()->update();
}

void TouchScroll::_set_coasting(bool on)
{
    if (on == _coasting)
        return;
    _coasting = on;
    // _frames remembers the window that was connected, so the disconnect reaches that one even if
    // the item's window has changed since.
    if (_frames) {
        disconnect(_frames, &QQuickWindow::afterAnimating, this, &TouchScroll::_on_frame);
        _frames = nullptr;
    }
    if (on && window()) {
        _frames = window();
        connect(_frames, &QQuickWindow::afterAnimating, this, &TouchScroll::_on_frame);
    }
    emit motion_changed();
}

void TouchScroll::_on_frame()
{
    const qint64 now = now_ms();
    // After a stall of 0.4 s, a list at 1000 px per second moves 100 px instead of leaping 400.
    const double seconds = std::min(double(now - _last_frame_ms) / 1000.0, FRAME_MAX);
    _last_frame_ms = now;
    coast(seconds);
    // afterAnimating comes only with a rendered frame, so coasting has to request the next one;
    // once it stops, no more are requested from here.
    if (_coasting && window())
        window()->update();
}

void TouchScroll::_on_extent()
{
    // Setting the same offset again clamps it to the new limits, which pulls the list back when
    // the content shrinks or the view grows.
    _set_scroll(_scroll_x, _scroll_y);
    emit extent_changed();
}

void TouchScroll::_place_content()
{
    if (_content)
        _content->setPosition(QPointF(-_scroll_x, -_scroll_y));
}
