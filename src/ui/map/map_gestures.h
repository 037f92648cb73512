#pragma once

#include <QPointF>
#include <QVector>
#include <functional>

class BeltCamera;

// The finger, wheel and stick side of the belt map: turns touches, drags, wheel steps and the
// trackpad's magnify into pans, zooms, flings and taps of one camera model. What a tap selects
// and how the camera is applied are the map screen's: it hears them through the hooks.
class MapGestures {
public:
    // How far a single finger may wander from where it went down and still make a tap.
    static constexpr double TAP_SLOP = 12.0;
    // A finger held still this long before it lifts has stopped the belt: its release flings
    // nothing, however fast its last move was.
    static constexpr double REST_SECONDS = 0.08;

    struct Hooks {
        std::function<void()> panned; // before each pan step: the map stops following a fleet
        std::function<void()> camera_moved; // after each pan, zoom or stick move: apply the camera
        std::function<void(QPointF point, bool double_tap)> tapped;
    };

    explicit MapGestures(BeltCamera& camera);

    void set_hooks(Hooks hooks) { _hooks = std::move(hooks); }

    // A wheel step: up brings the camera closer.
    void wheel(bool up);
    // The trackpad's magnify gesture: spreading the fingers (factor above 1) brings it closer.
    void magnify(double factor);
    void press(int finger, QPointF position, bool double_tap);
    // `rested`: seconds since the finger last moved.
    void release(int finger, QPointF position, double rested = 0.0);
    // The platform told late that the press of the one finger down was a double tap (a mouse's
    // second press arrives before its double-click event).
    void mark_double();
    void drag(int finger, QPointF position, QPointF relative, QPointF velocity);
    // The stick, first in every frame step; true when it moved the focus.
    bool stick(QPointF vector, double delta);
    // Ends drift, flight and any gesture in progress; every finger is forgotten.
    void stop();

    // Some finger is down: the fling does not glide meanwhile.
    bool dragging() const { return _dragging; }
    // The gesture became a drag or a pinch, so its end is a fling and no tap.
    bool dragged() const { return _dragged; }
    int touch_count() const { return int(_touches.size()); }

private:
    struct Touch {
        int finger = 0;
        QPointF position;
    };

    void _zoom_step(double factor);
    void _pan_step(QPointF relative);
    Touch* _touch(int finger);
    double _spread() const;

    BeltCamera& _camera;
    Hooks _hooks;
    QVector<Touch> _touches; // in the order they went down
    double _pinch_distance = 0.0;
    QPointF _press_point;
    bool _double = false;
    bool _dragged = false;
    bool _dragging = false;
    QPointF _last_velocity;
};
