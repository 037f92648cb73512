/*
 * Draws one ship class as a checkable button with its count at home, prices and build time. Each
 * call of show_class packs what would be visible into a Shown record and stops when it equals the
 * last one. The button's click is passed on as pressed; the row does not change its chosen state
 * itself but takes it from the next show_class.
 */
#include "ui/screens/ship_row.h"

#include "core/ship_def.h"
#include "net/offer.h"
#include "core/text_tables.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/ui_kit.h"

#include <QQmlContext>
#include <QQmlProperty>

ShipRow::ShipRow(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ShipRow::componentComplete()
{
    QQuickItem::componentComplete();
    _button = LayoutNodes::find(this, QStringLiteral("Button"));
    _name = LayoutNodes::find(this, QStringLiteral("Name"));
    _count = LayoutNodes::find(this, QStringLiteral("Count"));
    // The digit in the node's name is the resource index used for costs and stocks.
    for (int r = 0; r < Quivern::RES_COUNT; ++r)
        _prices[size_t(r)] = qobject_cast<PriceTag*>(LayoutNodes::find(this, QStringLiteral("Price%1").arg(r)));
    _time = LayoutNodes::find(this, QStringLiteral("Time"));
    // The button is known here only as a QQuickItem, so its clicked signal has to be connected by
    // name at run time.
    if (_button)
        connect(_button, SIGNAL(clicked()), this, SIGNAL(pressed()));
}

void ShipRow::join(QObject* group)
{
    if (!_button || group == nullptr)
        return;
    _button->setProperty("checkable", true);
    // The group is an attached property, so its name is resolved through the button's own QML
    // context.
    QQmlProperty member(_button, QStringLiteral("ButtonGroup.group"), qmlContext(_button));
    if (!member.isValid() || !member.write(QVariant::fromValue(group)))
        qWarning("screens: a ship row could not join the shipyard's button group");
}

void ShipRow::show_class(const ShipDef& def, const Offer* offer, bool chosen, const ResList& stocks, int at_home)
{
    // Shown four times a second: a row whose every shown value is as before is left alone.
    Shown now{def.id, chosen, at_home, offer != nullptr, {}, {}, 0.0, TextTables::locale()};
    // Only whether a stock falls short is kept, not the stock itself. With a cost of 500, a fall
    // from 600 to 550 redraws nothing, 500 is still enough, and 499 sets the flag and redraws.
    // Without an offer these fields keep their defaults, so stocks do not matter.
    if (offer) {
        now.cost = offer->cost;
        now.seconds = offer->seconds;
        for (int r = 0; r < Quivern::RES_COUNT; ++r)
            now.short_of[size_t(r)] = stocks[size_t(r)] < offer->cost[size_t(r)];
    }
    if (_shown && *_shown == now)
        return;
    _shown = now;
    _ship = def.id;
    _chosen = chosen;
    if (_name)
        _name->setProperty("text", UiKit::text(def.display_name));
    if (_count) {
        _count->setProperty("text", QString::number(at_home));
        // A class with no ships at home shows no count rather than a zero.
        _count->setVisible(at_home > 0);
    }
    if (_button) {
        _button->setProperty("variation", chosen ? QStringLiteral("TabOn") : QStringLiteral("Tab"));
        _button->setProperty("checked", chosen);
    }
    // Emitted before the early return below, so that bindings on ship and chosen also update for a
    // class without an offer.
    emit shown();
    if (offer == nullptr) {
        for (const QPointer<PriceTag>& price : _prices) {
            if (price)
                price->setVisible(false);
        }
        if (_time)
            _time->setVisible(false);
        return;
    }
    for (int r = 0; r < Quivern::RES_COUNT; ++r) {
        if (!_prices[size_t(r)])
            continue;
        // The chosen row is a bright plate: its prices take the dark ink, and a price the stocks
        // fall short of keeps the danger colour on a dark pill of its own.
        const bool is_short = stocks[size_t(r)] < offer->cost[size_t(r)];
        _prices[size_t(r)]->set_tone(chosen ? PriceTag::INK : PriceTag::RESOURCE);
        _prices[size_t(r)]->show_amount(r, offer->cost[size_t(r)], is_short);
    }
    if (_time) {
        _time->setVisible(true);
        _time->setProperty("text", UiKit::text(QStringLiteral("ROW_TIME"), {UiKit::duration(offer->seconds)}));
    }
}
