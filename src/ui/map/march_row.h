#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class PlaceLink;

// One fleet under way in the map's march strip: its place as a link, phase, time left, a
// progress bar tinted in the mission's colour and a Recall button. Its layout (map/MarchRow.qml)
// holds the place link "Place", the labels "Phase" and "When", the bar "Bar" (whose fill is
// "Bar/Fill") and the button "Recall". The row is at least UiKit::TAP_MIN high.
class MarchRow : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MarchRowItem)
public:
    static constexpr double FILL_ALPHA = 0.28;

    explicit MarchRow(QQuickItem* parent = nullptr);

    // A cell with x below 0 shows the place as plain text.
    void fill(int mission_id, const QString& place, QPoint cell, const QString& phase, const QString& when,
        double progress, const QColor& tint, bool can_recall);
    int mission_id() const { return _mission_id; }

signals:
    void recall_pressed(int mission_id);
    void place_requested(int cx, int cy);

protected:
    void componentComplete() override;

private slots:
    void _on_recall();

private:
    QPointer<PlaceLink> _place;
    QPointer<QQuickItem> _phase;
    QPointer<QQuickItem> _when;
    QPointer<QQuickItem> _bar;
    QPointer<QQuickItem> _fill;
    QPointer<QQuickItem> _recall;
    int _mission_id = -1;
};
