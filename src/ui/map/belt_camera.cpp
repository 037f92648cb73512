/*
 * Holds the focus, zoom, drift and flight that input changes, and turns them into a pose and
 * matrices. stick, glide and fly each advance one frame by delta seconds and tell whether they
 * acted. Their moves reach the projecting methods only after apply, which places the camera and
 * rebuilds the matrices; a new frame size rebuilds them by itself. Horizontal moves go through
 * _wrap and _short_step, vertical ones through clamp_y, whose limits depend on the zoom.
 */
#include "ui/map/belt_camera.h"

#include "net/layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double DEGREE = std::numbers::pi / 180.0;

// The angle the camera looks down at, above the belt plane.
double sin_p()
{
    return std::sin(-BeltCamera::PITCH_DEGREES * DEGREE);
}

double cos_p()
{
    return std::cos(-BeltCamera::PITCH_DEGREES * DEGREE);
}

// Half the screen's height seen at distance 1: tan(17.5°), about 0.315. The pixel scale and the
// focus lift build on it.
double half_fov_tan()
{
    return std::tan(BeltCamera::FOV * DEGREE / 2.0);
}

bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// A frame step's length; a clock that stepped back or broke moves nothing.
bool usable_step(double delta)
{
    return std::isfinite(delta) && delta >= 0.0;
}

// Infinities end at a limit, but NaN passes through both comparisons, so callers must refuse it
// first.
double clamp_zoom(double zoom)
{
    return std::min(std::max(zoom, BeltCamera::ZOOM_MIN), BeltCamera::ZOOM_MAX);
}
}

BeltCamera::BeltCamera()
{
    apply();
}

void BeltCamera::set_layer(std::shared_ptr<const Layer> layer)
{
    _layer = std::move(layer);
}

void BeltCamera::set_frame_size(QSizeF size)
{
    _frame = size;
    _refresh_matrices();
}

// How far, per unit of zoom, the screen's centre lies below the focus on the belt. k is the slope
// of the ray that should hit the focus; meeting it with the tilted plane gives k / (sin - k cos).
// A share of 0 gives 0, one of 0.2 about 0.08.
double BeltCamera::focus_lift()
{
    const double k = FOCUS_ABOVE_CENTRE * half_fov_tan();
    return k / (sin_p() - k * cos_p());
}

void BeltCamera::apply()
{
    // With no lift the camera stands exactly _zoom from the focus: at 165 it is about 135 up and
    // 95 back.
    _pose.position = {_focus.x(), _zoom * sin_p(), _focus.y() + _zoom * (cos_p() + focus_lift())};
    _pose.euler_degrees = {PITCH_DEGREES, 0.0, 0.0};
    _pose.fov_degrees = FOV;
    _pose.clip_near = NEAR;
    _pose.clip_far = FAR;
    _refresh_matrices();
}

void BeltCamera::_refresh_matrices()
{
    // Every plate, badge and ring of a frame projects through these: made once per change.
    ++_revision;
    // The inverse of the camera's placement: first move its position to the origin, then undo its
    // pitch.
    _view = Mat4d::rotation_x(-_pose.euler_degrees.x) * Mat4d::translation(_pose.position * -1.0);
    const double w = _frame.width();
    const double h = _frame.height();
    // Written as negated comparisons so that a NaN size is caught too. The NaN matrix then spoils
    // every projected point instead of giving plausible pixels.
    if (!(w > 0.0) || !(h > 0.0)) {
        _projection = Mat4d();
        _projection.m.fill(std::nan(""));
    } else {
        _projection = Mat4d::perspective(_pose.fov_degrees, w / h, _pose.clip_near, _pose.clip_far);
    }
}

bool BeltCamera::stick(QPointF input, double delta)
{
    // A zero input returns before the resets below, so a stick at rest does not stop a fling or a
    // flight.
    if (!finite(input) || !usable_step(delta) || input.isNull())
        return false;
    // Only shortened, never lengthened: (1, 1) becomes about (0.71, 0.71), while a half tilt keeps
    // half the speed.
    const double length = std::hypot(input.x(), input.y());
    if (length > 1.0)
        input /= length;
    _drift = {0.0, 0.0};
    _flying = false;
    move_focus(input * (_zoom * STICK_SPEED * delta));
    return true;
}

bool BeltCamera::glide(double delta)
{
    if (!usable_step(delta) || std::hypot(_drift.x(), _drift.y()) < PAN_STOP)
        return false;
    move_focus(_drift * delta);
    // A power of delta makes the slowing independent of the frame rate: half a second leaves
    // 0.12^0.5, about 35%, in however many steps.
    _drift *= std::pow(PAN_DAMPING, delta);
    return true;
}

bool BeltCamera::fly(double delta)
{
    if (!_flying || !usable_step(delta))
        return false;
    // The share of the gap closed in this step: 0 for no time, about 96% for half a second.
    const double k = 1.0 - std::pow(FLY_DAMPING, delta);
    const double dx = _short_step(_focus.x(), _target.x());
    const double dy = _target.y() - _focus.y();
    const double dz = _target_zoom - _zoom;
    _focus.setX(_wrap(_focus.x() + dx * k));
    // The zoom changes before y, because clamp_y takes its limits from the current zoom.
    _zoom += dz * k;
    _focus.setY(clamp_y(_focus.y() + dy * k));
    // The gaps before this step decide; the focus stays where the step put it.
    if (std::abs(dx) < FLY_SETTLE && std::abs(dy) < FLY_SETTLE && std::abs(dz) < FLY_SETTLE)
        _flying = false;
    return true;
}

void BeltCamera::aim(QPointF point, double zoom)
{
    // A zoom at or below 0 would put the camera on or under the belt.
    if (!finite(point) || !std::isfinite(zoom) || zoom <= 0.0)
        return;
    _drift = {0.0, 0.0};
    _target = {_wrap(point.x()), point.y()};
    _target_zoom = zoom;
    _flying = true;
}

void BeltCamera::fly_to(double x, double y, double zoom)
{
    // Only NaN needs refusing here: clamp_zoom brings infinities into range, and aim checks the
    // point.
    if (std::isnan(zoom))
        return;
    aim({x, y}, clamp_zoom(zoom));
}

void BeltCamera::focus_on(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    stop();
    _focus = {_wrap(x), clamp_y(y)};
}

void BeltCamera::stop()
{
    _drift = {0.0, 0.0};
    _flying = false;
}

void BeltCamera::pan(QPointF screen_offset)
{
    if (!finite(screen_offset))
        return;
    _flying = false;
    // Negated because the belt follows the finger: dragging right moves the focus left.
    move_focus(-to_world(screen_offset));
}

void BeltCamera::apply_zoom(double factor)
{
    if (!std::isfinite(factor))
        return;
    _flying = false;
    _zoom = clamp_zoom(_zoom * factor);
}

void BeltCamera::set_drift(QPointF screen_velocity)
{
    if (!finite(screen_velocity))
        return;
    QPointF drift = -to_world(screen_velocity);
    const double speed = std::hypot(drift.x(), drift.y());
    // The limit grows with the zoom. At zoom 100 it is 300 units a second, so a drift of (400,
    // 300), speed 500, is scaled by 0.6 to (240, 180), keeping its direction.
    const double fastest = _zoom * MAX_FLING;
    if (speed > fastest)
        drift *= fastest / speed;
    _drift = drift;
}

void BeltCamera::stop_drift()
{
    _drift = {0.0, 0.0};
}

void BeltCamera::move_focus(QPointF offset)
{
    if (!finite(offset))
        return;
    _focus = {_wrap(_focus.x() + offset.x()), clamp_y(_focus.y() + offset.y())};
}

void BeltCamera::set_focus(QPointF point)
{
    if (finite(point))
        _focus = point;
}

// The limits hold for the point at the screen's centre, hence the lift taken off both. With no
// lift, zoom 100 and height 1000, y runs from -18 to 1018.
double BeltCamera::clamp_y(double y) const
{
    const double lift = _zoom * focus_lift();
    const double margin = _zoom * EDGE_MARGIN;
    return std::min(std::max(y, -margin - lift), _height() + margin - lift);
}

QRectF BeltCamera::view_rect() const
{
    const QPointF span = to_world({_frame.width(), _frame.height()});
    return {_focus.x() - span.x() / 2.0, _focus.y() - span.y() / 2.0, span.x(), span.y()};
}

QPointF BeltCamera::to_world(QPointF screen_offset) const
{
    const double per_pixel = world_per_pixel();
    // The belt is seen at a slant, so a pixel down the screen covers 1 / sin(55°), about 1.22
    // times, as much belt as one across.
    return {screen_offset.x() * per_pixel, screen_offset.y() * per_pixel / sin_p()};
}

double BeltCamera::world_per_pixel() const
{
    const double h = _frame.height();
    // Without a height the scale is 1, which keeps to_world and screen_radius from dividing by
    // zero.
    if (!(h > 0.0))
        return 1.0;
    return 2.0 * _zoom * half_fov_tan() / h;
}

double BeltCamera::screen_radius(double belt_radius) const
{
    return belt_radius / world_per_pixel();
}

double BeltCamera::near_x(double x) const
{
    return _focus.x() + _short_step(_focus.x(), x);
}

Mat4d BeltCamera::view_matrix() const
{
    return _view;
}

Mat4d BeltCamera::projection_matrix() const
{
    return _projection;
}

QPointF BeltCamera::unproject(const Vec3d& point) const
{
    const Vec3d ndc = _projection.project(_view.map_point(point));
    // Maps -1..1 to pixels and turns y over: (-1, 1) is the top left corner. Nothing here tests
    // whether the point lies in front of the camera.
    return {(ndc.x + 1.0) / 2.0 * _frame.width(), (1.0 - ndc.y) / 2.0 * _frame.height()};
}

QPointF BeltCamera::to_screen(QPointF belt_point) const
{
    return unproject({near_x(belt_point.x()), 0.0, belt_point.y()});
}

bool BeltCamera::is_visible_point(QPointF belt_point) const
{
    const Vec3d seen = _view.map_point({near_x(belt_point.x()), 0.0, belt_point.y()});
    // The camera looks along -z in view space, so -z is the depth in front of it.
    return -seen.z >= _pose.clip_near;
}

std::optional<QPointF> BeltCamera::screen_point_if_visible(QPointF belt_point) const
{
    const Vec3d seen = _view.map_point({near_x(belt_point.x()), 0.0, belt_point.y()});
    if (!(-seen.z >= _pose.clip_near))
        return std::nullopt;
    const Vec3d ndc = _projection.project(seen);
    return QPointF {(ndc.x + 1.0) / 2.0 * _frame.width(), (1.0 - ndc.y) / 2.0 * _frame.height()};
}

std::optional<std::pair<Vec3d, Vec3d>> BeltCamera::ray_through(QPointF screen_point) const
{
    const double w = _frame.width();
    const double h = _frame.height();
    if (!(w > 0.0) || !(h > 0.0) || !finite(screen_point))
        return std::nullopt;
    const double ndc_x = 2.0 * screen_point.x() / w - 1.0;
    const double ndc_y = 1.0 - 2.0 * screen_point.y() / h;
    const double t = std::tan(_pose.fov_degrees * DEGREE / 2.0);
    // The point at depth 1 under the pixel, in view space; turning it by the pitch below gives the
    // direction in the scene.
    const Vec3d seen {ndc_x * t * (w / h), ndc_y * t, -1.0};
    const Vec3d direction = Mat4d::rotation_x(_pose.euler_degrees.x).map_direction(seen);
    return std::pair {_pose.position, direction * (1.0 / direction.length())};
}

std::optional<QPointF> BeltCamera::belt_point_at(QPointF screen_point) const
{
    const auto ray = ray_through(screen_point);
    if (!ray)
        return std::nullopt;
    const auto& [origin, direction] = *ray;
    // Only a ray that heads down from above meets the belt in front of the camera.
    if (!(origin.y > 0.0) || !(direction.y < 0.0))
        return std::nullopt;
    // The ray's length down to y = 0: from height 135 with direction.y -0.82 it is about 165.
    const Vec3d hit = origin + direction * (-origin.y / direction.y);
    // An almost level ray can overflow here.
    if (!hit.is_finite())
        return std::nullopt;
    return QPointF {_wrap(hit.x), hit.z};
}

bool BeltCamera::_wraps() const
{
    return _layer && std::isfinite(_layer->width) && _layer->width > 0.0;
}

double BeltCamera::_wrap(double x) const
{
    return _wraps() ? _layer->wrap_x(x) : x;
}

double BeltCamera::_short_step(double from_x, double to_x) const
{
    return _wraps() ? _layer->delta_x(from_x, to_x) : to_x - from_x;
}

double BeltCamera::_height() const
{
    return _layer && std::isfinite(_layer->height) && _layer->height > 0.0 ? _layer->height : 0.0;
}
