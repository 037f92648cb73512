/*
 * Draws one ship class awaiting repair and passes on a press of it. componentComplete has to run
 * before show_repair, which writes only to the nodes found there. show_repair stores the class id
 * and shows either the price and time or the reason for the block; until an id is stored, clicks
 * are dropped.
 */
#include "ui/screens/dock_row.h"

#include "core/data_paths.h"
#include "core/ship_def.h"
#include "net/offer.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/ui_kit.h"

#include <QUrl>

DockRow::DockRow(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void DockRow::componentComplete()
{
    QQuickItem::componentComplete();
    _button = LayoutNodes::find(this, QStringLiteral("Button"));
    _glyph = LayoutNodes::find(this, QStringLiteral("Glyph"));
    _name = LayoutNodes::find_optional(this, QStringLiteral("Name"));
    _count = LayoutNodes::find(this, QStringLiteral("Count"));
    _cost = LayoutNodes::find(this, QStringLiteral("Cost"));
    for (int r = 0; r < Quivern::RES_COUNT; ++r)
        _prices[size_t(r)] = qobject_cast<PriceTag*>(LayoutNodes::find(this, QStringLiteral("Cost/Price%1").arg(r)));
    _time = LayoutNodes::find(this, QStringLiteral("Time"));
    _fault = LayoutNodes::find(this, QStringLiteral("Fault"));
    if (_fault)
        _fault->setVisible(false);
    if (_button) {
        connect(_button, SIGNAL(clicked()), this, SLOT(_on_clicked()));
    }
}

void DockRow::_on_clicked()
{
    if (!_ship.isEmpty())
        emit pressed();
}

void DockRow::show_repair(const ShipDef& def, int amount, const Offer& offer, const ResList& stocks, const QString& blocked)
{
    _ship = def.id;
    // A class without an icon gets an empty URL, which clears the picture of the class shown
    // before.
    if (_glyph)
        _glyph->setProperty("source", def.icon.isEmpty() ? QUrl() : QUrl::fromLocalFile(DataPaths::project_file(def.icon)));
    if (_name)
        _name->setProperty("text", UiKit::text(def.display_name));
    if (_count)
        _count->setProperty("text", QStringLiteral("×%1").arg(amount));
    const bool is_blocked = !blocked.isEmpty();
    if (_cost)
        _cost->setVisible(!is_blocked);
    if (_time)
        _time->setVisible(!is_blocked);
    if (_fault) {
        _fault->setVisible(is_blocked);
        _fault->setProperty("text", blocked);
    }
    // The button follows `blocked` alone; a short stock only marks its price.
    if (_button)
        _button->setProperty("enabled", !is_blocked);
    if (!is_blocked) {
        for (int r = 0; r < Quivern::RES_COUNT; ++r) {
            // The offer's cost and seconds are for one ship and are multiplied by the count: 3
            // ships at 200 each cost 600, so a stock of 500 is marked short.
            const double price = offer.cost[size_t(r)] * amount;
            if (_prices[size_t(r)])
                _prices[size_t(r)]->show_amount(r, price, stocks[size_t(r)] < price);
        }
        if (_time)
            _time->setProperty("text", UiKit::text(QStringLiteral("ROW_TIME"), {UiKit::duration(offer.seconds * amount)}));
    }
    // Emitted last, so a handler that reads `ship` finds the row fully drawn.
    emit shown();
}
