/*
 * Shows one fleet's journey and rewrites its texts and links only when they differ from the
 * previous fill. componentComplete finds the nodes and forwards the place requests of both links
 * as the row's own signal. The first fill must come after it: the places are remembered even when
 * the links are not there yet, and a later fill with the same places would skip them.
 */
#include "ui/screens/mission_row.h"

#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"

MissionRow::MissionRow(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void MissionRow::componentComplete()
{
    QQuickItem::componentComplete();
    _from = qobject_cast<PlaceLink*>(LayoutNodes::find(this, QStringLiteral("From")));
    _to = qobject_cast<PlaceLink*>(LayoutNodes::find(this, QStringLiteral("To")));
    _arrow = LayoutNodes::find(this, QStringLiteral("Arrow"));
    _phase = LayoutNodes::find(this, QStringLiteral("Phase"));
    _time = LayoutNodes::find(this, QStringLiteral("Time"));
    _bar = LayoutNodes::find(this, QStringLiteral("Bar"));
    _cargo = LayoutNodes::find(this, QStringLiteral("Cargo"));
    for (PlaceLink* link : {_from.data(), _to.data()}) {
        if (link)
            connect(link, &PlaceLink::place_requested, this, &MissionRow::place_requested);
    }
}

void MissionRow::fill(const QString& from_place, QPoint from_cell, const QString& to_place, QPoint to_cell,
                      const QString& phase, const QString& time, double progress, const QString& cargo)
{
    const bool origin = !from_place.isEmpty() && from_cell.x() >= 0;
    // The places rarely change while the times move: the links are told only of a change.
    const bool first = !_filled;
    // `first` is needed because the remembered values start as empty strings and cell (0, 0), so a
    // first fill with just those values would pass for no change and leave the layout's own
    // content standing.
    const bool places_changed = from_place != _from_place || from_cell != _from_cell || to_place != _to_place
        || to_cell != _to_cell || first;
    _filled = true;
    _from_place = from_place;
    _from_cell = from_cell;
    _to_place = to_place;
    _to_cell = to_cell;
    if (_from && places_changed) {
        _from->setVisible(origin);
        // A hidden link keeps its old address; when an origin returns, its place or cell has
        // changed, so the link is written again.
        if (origin) {
            _from->show_address(from_place);
            _from->leads_to(from_cell);
        }
    }
    if (_arrow)
        _arrow->setVisible(origin);
    if (_to && places_changed) {
        _to->show_address(to_place, to_cell.x() >= 0);
        _to->leads_to(to_cell);
    }
    // The times move at every refresh; the phase and the cargo mostly stay.
    if (_phase && (first || phase != _phase_shown)) {
        // The bare phase is remembered, without the "· " put before it, because the next fill
        // compares it with a bare argument.
        _phase_shown = phase;
        _phase->setProperty("text", QStringLiteral("· %1").arg(phase));
    }
    if (_time && (first || time != _time_shown)) {
        _time_shown = time;
        _time->setProperty("text", time);
    }
    if (_bar)
        _bar->setProperty("value", progress);
    if (_cargo && (first || cargo != _cargo_shown)) {
        _cargo_shown = cargo;
        _cargo->setProperty("text", cargo);
    }
}
