#pragma once

#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class PlaceLink;

// One fleet under way: where it comes from and goes to as place links, its phase, time left,
// progress and cargo. Its layout (screens/MissionRow.qml) holds the place links "From" and
// "To" with the label "Arrow" between them, the labels "Phase", "Time" and "Cargo" and the
// progress bar "Bar".
class MissionRow : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MissionRowItem)
public:
    explicit MissionRow(QQuickItem* parent = nullptr);

    // A cell with a column below 0 leads nowhere; an origin without a place or cell is not shown.
    void fill(const QString& from_place, QPoint from_cell, const QString& to_place, QPoint to_cell,
              const QString& phase, const QString& time, double progress, const QString& cargo);

signals:
    void place_requested(int cx, int cy);

protected:
    void componentComplete() override;

private:
    QPointer<PlaceLink> _from;
    QPointer<PlaceLink> _to;
    QPointer<QQuickItem> _arrow;
    QPointer<QQuickItem> _phase;
    QPointer<QQuickItem> _time;
    QPointer<QQuickItem> _bar;
    QPointer<QQuickItem> _cargo;
    bool _filled = false;
    QString _from_place;
    QPoint _from_cell;
    QString _to_place;
    QString _phase_shown; // the texts last written, so that a refresh writes only what moved
    QString _time_shown;
    QString _cargo_shown;
    QPoint _to_cell;
};
