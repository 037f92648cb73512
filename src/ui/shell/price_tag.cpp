/*
 * Shows or hides one price and recolours it when its resource, shortfall or tone changes.
 * show_amount takes the numbers, and set_tone and theme changes come in beside it; they meet in
 * _redress, which derives the colours from the stored resource, shortfall and tone.
 */
#include "ui/shell/price_tag.h"

#include "ui/shell/layout_nodes.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <cmath>

PriceTag::PriceTag(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void PriceTag::componentComplete()
{
    QQuickItem::componentComplete();
    _icon = LayoutNodes::find(this, QStringLiteral("Icon"));
    _value = LayoutNodes::find(this, QStringLiteral("Value"));
    _backing = LayoutNodes::find_optional(this, QStringLiteral("Backing"));
    connect(Theme::instance(), &Theme::changed, this, &PriceTag::_redress);
    _redress();
}

void PriceTag::set_tone(Tone tone)
{
    if (tone == _tone)
        return;
    _tone = tone;
    _redress();
    emit tone_changed();
}

void PriceTag::show_amount(int res, double amount, bool is_short)
{
    // NaN and infinities are no price to show either.
    if (!(amount > 0.0) || !std::isfinite(amount)) {
        setVisible(false);
        return;
    }
    setVisible(true);
    if (_value)
        _value->setProperty("text", UiKit::amount(amount));
    // Rows show their prices four times a second; the look changes only with the resource or
    // the shortfall.
    if (res == _res && is_short == _short)
        return;
    _res = res;
    _short = is_short;
    if (_icon)
        _icon->setProperty("source", UiKit::res_icon(res));
    _redress();
}

void PriceTag::_redress()
{
    // A tone set while the layout is still loading lands here with no label yet; componentComplete
    // calls again once it is found.
    if (!_value)
        return;
    Theme::instance()->dress(_value, QStringLiteral("Number"));
    QColor ink = UiKit::res_color(_res);
    if (_short)
        ink = UiKit::DANGER;
    else if (_tone == INK)
        ink = UiKit::BG_DEEP;
    // Written after dress, which paints the variation's own font_color whenever it really dresses
    // the label.
    _value->setProperty("color", ink);
    if (_backing) {
        _backing->setProperty("color", UiKit::BG_DEEP);
        _backing->setVisible(_tone == INK && _short);
    }
}
