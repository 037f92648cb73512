#pragma once

#include "core/quivern.h"
#include "ui/map/camera_pose.h"
#include "ui/map/mat4d.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <optional>

class Layer;

// The model of the belt map's one perspective camera: where the view looks on the belt (the
// focus) and how far the camera stands from it (the zoom), moved by fingers, keys, wheel,
// flings and flights, and the conversions between screen pixels and belt units.
//
// A belt point (x, y) is the 3D point (x, 0, y); x wraps at the layer's width, y runs from 0 to
// the layer's height. Everything is drawn at the copy of its x nearest the focus, so the scene
// around the camera has no seam. While no belt is known (width 0) nothing wraps and the focus
// stays the finite point it was moved to. Arguments that are not finite are ignored.
//
// The projection, the rays and the visibility test use the camera as `apply` last placed it,
// which is what the 3D view draws; the pixel scale (`world_per_pixel`, `to_world`) follows the
// zoom at once.
class BeltCamera {
public:
    static constexpr double PITCH_DEGREES = -55.0;
    static constexpr double FOCUS_ABOVE_CENTRE = 0.0; // share of half the screen height
    static constexpr double FOV = 35.0; // degrees, across the screen's height
    static constexpr double FAR = 11000.0;
    // Not a setting of the map: the 3D camera's own default near distance, kept here so the
    // model's visibility test and the drawn frame clip at the same depth.
    static constexpr double NEAR = 10.0;
    // The same range bounds the belt-body look's halo zooms, which lies below the map.
    static constexpr double ZOOM_MIN = Quivern::BELT_ZOOM_MIN;
    static constexpr double ZOOM_MAX = Quivern::BELT_ZOOM_MAX;
    static constexpr double ZOOM_START = 165.0;
    static constexpr double ZOOM_STEP = 1.15; // one mouse-wheel step
    static constexpr double FLY_DAMPING = 0.0015; // share of a flight's gap left after a second
    static constexpr double FLY_SETTLE = 1.0;
    static constexpr double STICK_SPEED = 1.1; // camera distances per second at full stick
    static constexpr double PAN_DAMPING = 0.12; // share of the drift left after a second
    static constexpr double PAN_STOP = 2.0; // belt units per second
    static constexpr double MAX_FLING = 3.0; // camera distances per second
    static constexpr double EDGE_MARGIN = 0.18; // camera distances past the top and bottom edge

    BeltCamera();

    QPointF focus() const { return _focus; }
    double zoom() const { return _zoom; }
    QPointF drift() const { return _drift; }
    bool is_flying() const { return _flying; }
    QPointF flight_target() const { return _target; }
    double flight_zoom() const { return _target_zoom; }

    // The belt geometry used for wrapping and for the height; none or an empty layer wraps
    // nothing. The map sets it at every layer rebuild, before anything else moves the camera.
    void set_layer(std::shared_ptr<const Layer> layer);
    const Layer* layer() const { return _layer.get(); }

    // The visible size in pixels of the screen's view, which all pixel maths refer to.
    void set_frame_size(QSizeF size);
    QSizeF frame_size() const { return _frame; }

    // Places the camera from the focus and the zoom.
    void apply();
    const CameraPose& pose() const { return _pose; }
    // Counts the changes of the pose or the frame: the same count projects every point the same.
    quint64 revision() const { return _revision; }

    // A held stick (length at most 1; y grows down the screen, towards larger belt y): false and
    // no effect for a zero input.
    bool stick(QPointF input, double delta);
    // Moves the focus by the drift and slows it; false while the drift is too slow to move.
    bool glide(double delta);
    // One step of the flight; false when not flying, true also on the step that ends it.
    bool fly(double delta);
    // Starts or re-aims a flight; the zoom is taken as given.
    void aim(QPointF point, double zoom);
    void fly_to(double x, double y, double zoom);
    void focus_on(double x, double y);
    void stop();
    // Drags the belt under a finger by a screen offset in pixels.
    void pan(QPointF screen_offset);
    void apply_zoom(double factor);
    // Starts a fling from a screen velocity in pixels per second.
    void set_drift(QPointF screen_velocity);
    void stop_drift();
    void move_focus(QPointF offset);
    // Puts the focus exactly there (no wrap, no clamp), leaving drift and flight alone: the map's
    // first settle on the home planet. Ignored unless finite.
    void set_focus(QPointF point);
    double clamp_y(double y) const;

    // The belt area in view around the focus, not wrapped.
    QRectF view_rect() const;
    QPointF to_world(QPointF screen_offset) const;
    double world_per_pixel() const;
    double screen_radius(double belt_radius) const;
    double near_x(double x) const;

    Mat4d view_matrix() const;
    // Not a number throughout while the frame has no area.
    Mat4d projection_matrix() const;
    // Screen pixels (from the frame's top left, y down) of a 3D point; (NaN, NaN) while the
    // frame has no area.
    QPointF unproject(const Vec3d& point) const;
    QPointF to_screen(QPointF belt_point) const;
    // The nearest copy lies in front of the camera's near plane; the screen's edges play no part.
    bool is_visible_point(QPointF belt_point) const;
    // to_screen of a point that is_visible_point holds for, in one step; none for any other.
    std::optional<QPointF> screen_point_if_visible(QPointF belt_point) const;
    // The camera's ray through a screen point: origin and unit direction in the 3D scene.
    std::optional<std::pair<Vec3d, Vec3d>> ray_through(QPointF screen_point) const;
    // The belt point under a screen point (x wrapped), or none when the ray misses the belt.
    std::optional<QPointF> belt_point_at(QPointF screen_point) const;

    static double focus_lift();

private:
    // A belt without a finite positive width (none yet) wraps nothing.
    bool _wraps() const;
    double _wrap(double x) const;
    double _short_step(double from_x, double to_x) const;
    double _height() const;
    void _refresh_matrices();

    QPointF _focus {0.0, 0.0};
    double _zoom = ZOOM_START;
    QPointF _drift {0.0, 0.0};
    bool _flying = false;
    QPointF _target {0.0, 0.0};
    double _target_zoom = ZOOM_START;
    std::shared_ptr<const Layer> _layer;
    QSizeF _frame {0.0, 0.0};
    CameraPose _pose;
    Mat4d _view;
    Mat4d _projection;
    quint64 _revision = 0;
};
