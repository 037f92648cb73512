#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <QAbstractAnimation>

// A small green badge that pulses while it is on screen, and only then: hidden (itself or an
// ancestor) it drops its pulse and stands at full opacity. It never catches the pointer.
class NewsDot : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(NewsDotItem)
    Q_PROPERTY(bool pulsing READ pulsing NOTIFY pulsing_changed)
public:
    static constexpr double DIM = 0.3;
    static constexpr double BEAT = 0.9;

    explicit NewsDot(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    bool pulsing() const { return _pulse != nullptr; }

signals:
    void pulsing_changed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void _follow_visibility(const QQuickWindow* scene);

    QPointer<QAbstractAnimation> _pulse;
};
