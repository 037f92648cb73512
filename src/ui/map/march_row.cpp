/*
 * Looks up the row's layout nodes once on completion, then lets `fill` write one mission's state
 * into them. Each node is checked before use, so a missing one just leaves its part unfilled. The
 * last filled mission id is kept so that a press on the recall button is reported for the fleet
 * shown at that moment.
 */
#include "ui/map/march_row.h"

#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <algorithm>

MarchRow::MarchRow(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void MarchRow::componentComplete()
{
    QQuickItem::componentComplete();
    _place = qobject_cast<PlaceLink*>(LayoutNodes::find(this, QStringLiteral("Place")));
    _phase = LayoutNodes::find(this, QStringLiteral("Phase"));
    _when = LayoutNodes::find(this, QStringLiteral("When"));
    _bar = LayoutNodes::find(this, QStringLiteral("Bar"));
    _fill = LayoutNodes::find_optional(this, QStringLiteral("Bar/Fill"));
    _recall = LayoutNodes::find(this, QStringLiteral("Recall"));
    if (_place)
        connect(_place, &PlaceLink::place_requested, this, &MarchRow::place_requested);
    // Connected by name because the node is held as a plain QQuickItem, a type that declares no
    // clicked signal in C++.
    if (_recall)
        connect(_recall, SIGNAL(clicked()), this, SLOT(_on_recall()));
}

void MarchRow::fill(int mission_id, const QString& place, QPoint cell, const QString& phase, const QString& when,
    double progress, const QColor& tint, bool can_recall)
{
    _mission_id = mission_id;
    if (_place) {
        _place->show_address(place, cell.x() >= 0);
        _place->leads_to(cell);
    }
    if (_phase)
        _phase->setProperty("text", QStringLiteral("· %1").arg(phase));
    if (_when)
        _when->setProperty("text", when);
    // The bar takes percent: a progress of 0.375 becomes 37.5, and values outside 0 to 1 stop at
    // the ends.
    if (_bar)
        _bar->setProperty("value", std::clamp(progress, 0.0, 1.0) * 100.0);
    if (_fill) {
        QColor paint = tint;
        paint.setAlphaF(float(FILL_ALPHA));
        _fill->setProperty("color", paint);
    }
    if (_recall) {
        _recall->setVisible(can_recall);
        _recall->setProperty("text", UiKit::text(QStringLiteral("Отозвать")));
    }
}

void MarchRow::_on_recall()
{
    emit recall_pressed(_mission_id);
}
