#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVector>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QPointerEvent;
class QQuickWindow;

// A scrolling container with kinetic one-finger touch scrolling of its own: a dead zone before
// the list moves, coasting with friction after a fast release, and a still speed where coasting
// stops. It sees every touch before the controls inside it: a drag past the dead zone is taken
// from them (and its release presses nothing), a shorter one is left to them as a tap, and a
// touch that starts on a keeper (an editable slider, a ship portrait showing a model) is left to
// the keeper entirely. The mouse wheel scrolls too. Its layout (widgets/TouchScroll.qml) holds
// the item "Content" that carries what the container shows.
class TouchScroll : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TouchScrollItem)
    Q_PROPERTY(int scroll_x READ scroll_x WRITE set_scroll_x NOTIFY scrolled)
    Q_PROPERTY(int scroll_y READ scroll_y WRITE set_scroll_y NOTIFY scrolled)
    Q_PROPERTY(int max_x READ max_x NOTIFY extent_changed)
    Q_PROPERTY(int max_y READ max_y NOTIFY extent_changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY motion_changed)
    Q_PROPERTY(bool coasting READ coasting NOTIFY motion_changed)
public:
    // px a finger must move before the list scrolls.
    static constexpr double DEADZONE = 16.0;
    // Share of the speed lost per second while coasting.
    static constexpr double FRICTION = 5.0;
    // px per second at or below which coasting stops.
    static constexpr double STILL = 24.0;
    // The moves the release speed is judged from: those of the last this many milliseconds.
    static constexpr qint64 SPEED_WINDOW_MS = 100;
    // A frame longer than this (a stall) coasts only this far.
    static constexpr double FRAME_MAX = 0.1;
    // px one notch of the mouse wheel scrolls.
    static constexpr int WHEEL_STEP = 72;

    // Milliseconds of a monotonic clock. Tests give their own; by default a steady clock.
    using Clock = std::function<qint64()>;
    static void set_clock(Clock clock);

    explicit TouchScroll(QQuickItem* parent = nullptr);

    int scroll_x() const { return _scroll_x; }
    int scroll_y() const { return _scroll_y; }
    void set_scroll_x(int x);
    void set_scroll_y(int y);
    int max_x() const;
    int max_y() const;
    bool dragging() const { return _dragging; }
    bool coasting() const { return _coasting; }
    // Vertical coasting speed, px per second, positive down the list.
    double speed() const { return _speed; }

    // One coasting frame of `seconds`: the frame driver calls it while the list coasts.
    void coast(double seconds);
    // Stops coasting and forgets the followed finger.
    Q_INVOKABLE void stop_motion();

signals:
    void scrolled();
    void extent_changed();
    void motion_changed();

protected:
    void componentComplete() override;
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;
    void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void _on_frame();
    void _on_extent();

private:
    struct Sample {
        qint64 ms = 0;
        double y = 0.0;
    };
    // Whether the event is to be kept from the controls inside.
    bool _follow(QPointerEvent* event);
    // A finger's event that reached the container itself (nothing inside took it).
    void _take_own(QPointerEvent* event);
    bool _press(const QEventPoint& point);
    bool _move(QPointerEvent* event, const QEventPoint& point);
    bool _release(const QEventPoint& point);
    void _forget_finger();
    QQuickItem* _keeper_at(QQuickItem* node, const QPointF& scene_point) const;
    void _remember(const QPointF& local);
    std::optional<double> _finger_speed() const;
    void _start_coasting();
    void _set_coasting(bool on);
    void _place_content();
    void _set_scroll(int x, int y);

    QPointer<QQuickItem> _content;
    QPointer<QQuickWindow> _frames;
    qint64 _last_frame_ms = 0;
    int _finger = -1;
    QPointF _from;
    QPoint _start;
    bool _dragging = false;
    double _speed = 0.0;
    bool _coasting = false;
    int _scroll_x = 0;
    int _scroll_y = 0;
    QVector<Sample> _samples;
};
