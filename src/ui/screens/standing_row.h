#pragma once

#include "core/standing.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Planet;
class PlaceLink;

// One row of the standings: place, "[tag] name", bases, points and the address of the player's
// planet as a link to the map. Its layout (screens/StandingRow.qml) holds the labels "Place",
// "Name", "Bases", "Points" and the place link "Address".
class StandingRow : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(StandingRowItem)
public:
    explicit StandingRow(QQuickItem* parent = nullptr);

    // `rock` is the row's planet from the belt copy, or null when the copy has none.
    void show_standing(const Standing& row, std::shared_ptr<Planet> rock);
    const Standing& standing() const { return _row; }

signals:
    void place_requested(int cx, int cy);

protected:
    void componentComplete() override;

private slots:
    void _redraw();

private:
    QPointer<QQuickItem> _place;
    QPointer<QQuickItem> _name;
    QPointer<QQuickItem> _bases;
    QPointer<QQuickItem> _points;
    QPointer<PlaceLink> _address;
    Standing _row;
    std::shared_ptr<Planet> _rock;
    bool _shown = false;
};
