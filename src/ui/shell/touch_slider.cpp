/*
 * Keeps two copies of a slider's state in step: the numbers held by this item and the properties
 * of the inner slider it finds in its layout. The setters store a range or step and push it
 * inward; what the slider keeps comes back through `_on_slider_value`, which updates `_value` and
 * the cells. Finger events arrive either through the child filter or directly, and both end in
 * `_take_fingers`. Until `componentComplete` has looked up the inner items, the setters only
 * store.
 */
#include "ui/shell/touch_slider.h"

#include "ui/shell/capacity_bar.h"
#include "ui/shell/finger_input.h"
#include "ui/shell/layout_nodes.h"

#include <QPointerEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// The clamp comes before the cast because converting a double outside the range of int is
// undefined. Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
int whole(double value)
{
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}
}

TouchSlider::TouchSlider(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptTouchEvents(true);
    setFiltersChildMouseEvents(true);
}

void TouchSlider::componentComplete()
{
    QQuickItem::componentComplete();
    _slider = LayoutNodes::find(this, QStringLiteral("Slider"));
    _cells_bar = qobject_cast<CapacityBar*>(LayoutNodes::find(this, QStringLiteral("Slider/Cells")));
    if (_slider) {
        // The slider is known here only as a QQuickItem, so its own signals are connected by name
        // at run time.
        connect(_slider, SIGNAL(valueChanged()), this, SLOT(_on_slider_value()));
        connect(_slider, SIGNAL(pressedChanged()), this, SLOT(_on_slider_pressed()));
        connect(_slider, &QQuickItem::widthChanged, this, &TouchSlider::_place_cells);
        connect(_slider, &QQuickItem::heightChanged, this, &TouchSlider::_place_cells);
        if (auto* handle = qvariant_cast<QQuickItem*>(_slider->property("handle")))
            connect(handle, &QQuickItem::widthChanged, this, &TouchSlider::_place_cells);
        _push_to_slider();
    }
    _place_cells();
    _show_cells();
}

void TouchSlider::set_value(double value)
{
    if (!std::isfinite(value))
        return;
    // Until the layout is complete the range may still be on its way: the value is held as given.
    if (!isComponentComplete() || !_slider) {
        // While the layout is loading the value changes silently. In a complete item without an
        // inner slider, this branch has to emit the change itself.
        const bool changed = value != _value;
        _value = value;
        if (changed && isComponentComplete())
            emit value_changed(_value);
        return;
    }
    // The slider holds the value in its range; what it keeps comes back through its signal.
    _slider->setProperty("value", value);
}

void TouchSlider::set_from(double from)
{
    if (!std::isfinite(from) || from == _from)
        return;
    _from = from;
    _push_to_slider();
    emit range_changed();
}

void TouchSlider::set_to(double to)
{
    if (!std::isfinite(to) || to == _to)
        return;
    _to = to;
    _push_to_slider();
    emit range_changed();
}

void TouchSlider::set_step_size(double step)
{
    // A step of 0 is allowed and means a continuous slider: `value_at` then skips the rounding.
    if (!std::isfinite(step) || step < 0.0 || step == _step)
        return;
    _step = step;
    _push_to_slider();
    emit range_changed();
}

void TouchSlider::set_cells(bool on)
{
    if (on == _cells)
        return;
    _cells = on;
    _show_cells();
    emit cells_changed();
}

// With a range of 0 to 10, a step of 3 and a width of 200, x = 150 gives share 0.75, value 7.5,
// 2.5 steps rounded to 3, so 9. Steps count from `_from`, and the last clamp catches a step that
// rounds past the end. The range may run downward, hence the min and max. The width must be above
// zero, which `_take_fingers` checks first.
double TouchSlider::value_at(double x) const
{
    const double share = std::clamp(x / width(), 0.0, 1.0);
    double value = _from + share * (_to - _from);
    if (_step > 0.0)
        value = _from + std::round((value - _from) / _step) * _step;
    return std::clamp(value, std::min(_from, _to), std::max(_from, _to));
}

bool TouchSlider::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    // Returning true keeps the event from the child, so the inner slider does not handle the same
    // finger again. The cast is unchecked and relies on `from_finger` accepting pointer events
    // only.
    if (FingerInput::from_finger(event))
        return _take_fingers(static_cast<QPointerEvent*>(event));
    return QQuickItem::childMouseEventFilter(item, event);
}

void TouchSlider::touchEvent(QTouchEvent* event)
{
    if (!_take_fingers(event))
        event->ignore();
}

void TouchSlider::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry)
{
    QQuickItem::geometryChange(new_geometry, old_geometry);
    _place_cells();
}

bool TouchSlider::_take_fingers(QPointerEvent* event)
{
    if (!(width() > 0.0))
        return false;
    // The signal waits until all points are read, so two fingers lifted in one event give one
    // `settled`, after any value set by the other points.
    bool released = false;
    for (const QEventPoint& point : event->points()) {
        switch (point.state()) {
        case QEventPoint::Pressed:
            // The finger stays with the slider wherever it goes until it lifts.
            event->setExclusiveGrabber(point, this);
            [[fallthrough]];
        case QEventPoint::Updated:
            // Scene coordinates are mapped because a filtered event may carry positions local to
            // the child. With several fingers moving, the last point in the event decides.
            set_value(value_at(mapFromScene(point.scenePosition()).x()));
            break;
        case QEventPoint::Released:
            released = true;
            break;
        default:
            break;
        }
    }
    event->accept();
    if (released)
        emit settled();
    return true;
}

void TouchSlider::_on_slider_value()
{
    const double value = _slider->property("value").toDouble();
    if (value == _value)
        return;
    _value = value;
    _show_cells();
    emit value_changed(_value);
}

void TouchSlider::_on_slider_pressed()
{
    // The end of a pointer drag of the grabber.
    if (!_slider->property("pressed").toBool())
        emit settled();
}

void TouchSlider::_push_to_slider()
{
    if (!_slider)
        return;
    _slider->setProperty("from", _from);
    _slider->setProperty("to", _to);
    _slider->setProperty("stepSize", _step);
    _slider->setProperty("value", _value);
    // Read back directly, since the slider may send no signal: if it stands at its maximum of 10
    // and is given 50, it stays at 10 while `_value` still says 50.
    _on_slider_value();
    // Needed even when the value stayed the same, because a new `_to` changes the cells.
    _show_cells();
}

void TouchSlider::_place_cells()
{
    if (!_cells_bar || !_slider)
        return;
    const auto* handle = qvariant_cast<QQuickItem*>(_slider->property("handle"));
    const double grabber = handle ? handle->width() : 0.0;
    // The grabber's centre travels from half its width to half its width before the end, and the
    // cells cover just that stretch. A 400 by 80 slider with a 40 wide grabber gets a 360 by 30
    // bar at (20, 25).
    const double room = _slider->width() - grabber;
    const double band = std::min(BAND, _slider->height());
    // The bar lies in the slider's background, which covers the whole slider.
    _cells_bar->setPosition(QPointF(grabber / 2.0, (_slider->height() - band) / 2.0));
    _cells_bar->setSize(QSizeF(std::max(0.0, room), band));
}

void TouchSlider::_show_cells()
{
    if (!_cells_bar)
        return;
    _cells_bar->setVisible(_cells);
    // Whole numbers of the value and the maximum, as the cells count them.
    _cells_bar->show_load(whole(_value), whole(_to));
}
