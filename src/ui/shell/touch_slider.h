#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class CapacityBar;
class QPointerEvent;

// A horizontal slider that jumps to the finger and says when it is let go. Touches are taken
// here, before the slider inside sees them: a press and every drag put the value at the finger's
// share of the width; a release emits `settled`. The mouse is left to the slider itself, whose
// end of a drag emits `settled` too. With `cells` on, the range is drawn as capacity cells under
// the grabber. Its layout (widgets/TouchSlider.qml) holds the slider "Slider" and, inside the
// slider's background, the capacity bar "Cells".
class TouchSlider : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TouchSliderItem)
    Q_PROPERTY(double value READ value WRITE set_value NOTIFY value_changed)
    Q_PROPERTY(double from READ from WRITE set_from NOTIFY range_changed)
    Q_PROPERTY(double to READ to WRITE set_to NOTIFY range_changed)
    Q_PROPERTY(double step_size READ step_size WRITE set_step_size NOTIFY range_changed)
    Q_PROPERTY(bool cells READ cells WRITE set_cells NOTIFY cells_changed)
public:
    // The highest the cell band is drawn, px.
    static constexpr double BAND = 30.0;

    explicit TouchSlider(QQuickItem* parent = nullptr);

    double value() const { return _value; }
    void set_value(double value);
    double from() const { return _from; }
    void set_from(double from);
    double to() const { return _to; }
    void set_to(double to);
    double step_size() const { return _step; }
    void set_step_size(double step);
    bool cells() const { return _cells; }
    void set_cells(bool on);

    // The value a finger at x (in the slider's own units) sets: its share of the width, held
    // between 0 and 1, of the range, under the step.
    double value_at(double x) const;

signals:
    // The player let go of the slider.
    void settled();
    void value_changed(double value);
    void range_changed();
    void cells_changed();

protected:
    void componentComplete() override;
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;

private slots:
    void _on_slider_value();
    void _on_slider_pressed();
    void _place_cells();

private:
    bool _take_fingers(QPointerEvent* event);
    void _push_to_slider();
    void _show_cells();

    QPointer<QQuickItem> _slider;
    QPointer<CapacityBar> _cells_bar;
    double _value = 0.0;
    double _from = 0.0;
    double _to = 1.0;
    double _step = 0.0;
    bool _cells = false;
};
