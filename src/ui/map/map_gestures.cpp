/*
 * Turns wheel, touch and stick input into camera moves and tells the owner through optional hooks.
 * Press, drag and release share a list of fingers: one finger pans, two or more zoom, and lifting
 * the last one ends in either a drift or a tap. Which of the two depends on `_dragged`, cleared by
 * the first press.
 */
#include "ui/map/map_gestures.h"

#include "ui/map/belt_camera.h"

#include <cmath>

namespace {
double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}
}

MapGestures::MapGestures(BeltCamera& camera)
    : _camera(camera)
{
}

void MapGestures::wheel(bool up)
{
    _zoom_step(up ? 1.0 / BeltCamera::ZOOM_STEP : BeltCamera::ZOOM_STEP);
}

void MapGestures::magnify(double factor)
{
    // Spreading by 2 passes 0.5 to the camera, the same sense as the pinch in drag.
    if (std::isfinite(factor) && factor > 0.0)
        _zoom_step(1.0 / factor);
}

void MapGestures::press(int finger, QPointF position, bool double_tap)
{
    if (_touch(finger)) {
        // A second press of a finger already down: only its place is news.
        _touch(finger)->position = position;
        return;
    }
    _touches.append({finger, position});
    if (_touches.size() == 1) {
        // The first finger starts a fresh gesture: it halts any drift and forgets the old
        // velocity, so that cannot be thrown again on release.
        _press_point = position;
        _double = double_tap;
        _dragged = false;
        _dragging = true;
        _camera.stop_drift();
        _last_velocity = {0.0, 0.0};
    } else if (_touches.size() == 2) {
        _pinch_distance = _spread();
        _double = false;
    }
}

void MapGestures::mark_double()
{
    // A double tap may be reported after its press; it counts only while a lone finger has not
    // dragged.
    if (_touches.size() == 1 && !_dragged)
        _double = true;
}

void MapGestures::release(int finger, QPointF position, double rested)
{
    // A finger that was never seen going down (or was forgotten by stop) ends no gesture.
    if (!_touch(finger))
        return;
    _touches.removeIf([finger](const Touch& touch) { return touch.finger == finger; });
    // The gesture goes on until the last finger lifts.
    if (!_touches.isEmpty())
        return;
    _dragging = false;
    if (_dragged) {
        // A finger that rested long enough before lifting leaves the map where it is.
        if (!(rested >= REST_SECONDS))
            _camera.set_drift(_last_velocity);
    }
    else if (_hooks.tapped)
        _hooks.tapped(position, _double);
}

void MapGestures::drag(int finger, QPointF position, QPointF relative, QPointF velocity)
{
    Touch* touch = _touch(finger);
    if (!touch)
        return;
    touch->position = position;
    if (_touches.size() >= 2) {
        const double now = _spread();
        // Two fingers on one point have a spread of 0, which gives no usable ratio.
        if (_pinch_distance > 0.0 && now > 0.0)
            _zoom_step(_pinch_distance / now);
        // Each ratio is taken from the previous event: spreads of 100, 200, 400 give 0.5 twice, a
        // quarter in all.
        _pinch_distance = now;
        _dragged = true;
        return;
    }
    _pan_step(relative);
    _last_velocity = velocity;
    // Measured from the press point, and never undone by coming back. The map already pans within
    // the slop; only the tap is decided here.
    if (distance(position, _press_point) > TAP_SLOP)
        _dragged = true;
}

bool MapGestures::stick(QPointF vector, double delta)
{
    if (!_camera.stick(vector, delta))
        return false;
    if (_hooks.camera_moved)
        _hooks.camera_moved();
    return true;
}

void MapGestures::stop()
{
    _camera.stop();
    _dragging = false;
    _dragged = false;
    // Fingers still down are forgotten, so their later drags do nothing until they press again.
    _touches.clear();
}

void MapGestures::_zoom_step(double factor)
{
    _camera.apply_zoom(factor);
    if (_hooks.camera_moved)
        _hooks.camera_moved();
}

void MapGestures::_pan_step(QPointF relative)
{
    // `panned` is told before the camera moves, `camera_moved` after it.
    if (_hooks.panned)
        _hooks.panned();
    _camera.pan(relative);
    if (_hooks.camera_moved)
        _hooks.camera_moved();
}

// The pointer leads into `_touches` and must not be kept across an append or removal.
MapGestures::Touch* MapGestures::_touch(int finger)
{
    for (Touch& touch : _touches) {
        if (touch.finger == finger)
            return &touch;
    }
    return nullptr;
}

double MapGestures::_spread() const
{
    // Only the two fingers that have been down longest count.
    return _touches.size() < 2 ? 0.0 : distance(_touches[0].position, _touches[1].position);
}
