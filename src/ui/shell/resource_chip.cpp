/*
 * Keeps one resource's stock, cap and bar in step with the game. Game ticks and becoming visible
 * lead to refresh, which reads the base and calls _retitle only when the cap or the waste moved;
 * _retitle writes the texts and ends in _dress. Language changes enter at _retitle and theme
 * changes at _dress, so both work from the values last read, without asking the game again.
 */
#include "ui/shell/resource_chip.h"

#include "core/text_tables.h"
#include "singletons/game.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <algorithm>

ResourceChip::ResourceChip(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ResourceChip::componentComplete()
{
    QQuickItem::componentComplete();
    _icon = LayoutNodes::find(this, QStringLiteral("Box/TitleRow/Icon"));
    _title = LayoutNodes::find(this, QStringLiteral("Box/TitleRow/Title"));
    _value = LayoutNodes::find(this, QStringLiteral("Box/ValueRow/Value"));
    _cap = LayoutNodes::find(this, QStringLiteral("Box/ValueRow/Cap"));
    _bar = LayoutNodes::find(this, QStringLiteral("Box/Bar"));
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &ResourceChip::_retitle);
    connect(Theme::instance(), &Theme::changed, this, &ResourceChip::_dress);
    if (Game* game = Game::instance())
        connect(game, &Game::state_advanced, this, &ResourceChip::_on_state_advanced);
    _retitle();
    refresh();
}

void ResourceChip::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Nothing is recomputed while hidden, so a chip shown again catches up at once.
    if (change == ItemVisibleHasChanged && isComponentComplete() && isVisible())
        refresh();
}

void ResourceChip::set_resource_index(int res)
{
    if (res == _res)
        return;
    if (res < 0 || res >= Quivern::RES_COUNT) {
        qWarning("shell: a stock chip was given the resource %d; it keeps %d", res, _res);
        return;
    }
    // Before completion the index is just stored: the child items are not found yet, and
    // componentComplete does the first _retitle and refresh with it.
    _res = res;
    if (isComponentComplete()) {
        _retitle();
        refresh();
    }
    emit resource_index_changed();
}

void ResourceChip::_on_state_advanced()
{
    if (isVisible())
        refresh();
}

void ResourceChip::_retitle()
{
    if (_icon)
        _icon->setProperty("source", UiKit::res_icon(_res));
    if (_title)
        _title->setProperty("text", UiKit::res_name(_res));
    // Until a base has been read _cap_amount is just its initial 0, so the cap line is left alone.
    if (_cap && _shown_base) {
        _cap->setProperty("text", _wasted ? UiKit::text(QStringLiteral("впустую"))
                                          : UiKit::text(QStringLiteral("CHIP_CAP"), {UiKit::amount(_cap_amount)}));
    }
    _dress();
}

void ResourceChip::refresh()
{
    Game* game = Game::instance();
    const std::shared_ptr<BaseState> base = game ? game->base() : nullptr;
    // Without a base the chip keeps what it last showed, and refreshed is not emitted.
    if (!base)
        return;
    const double stock = base->stocks[size_t(_res)];
    // The old values are taken before the members are overwritten; the comparison further down
    // needs them.
    const double cap_was = _cap_amount;
    const bool wasted_was = _wasted;
    const bool shown_was = _shown_base;
    _cap_amount = game->cap(_res);
    // Being full is not enough, the resource must also be coming in. With a cap of 500, a stock of
    // 499.9995 passes the 499.999 threshold and is wasted at a rate of 2, but not at a rate of 0.
    _wasted = stock >= _cap_amount - FULL_SLACK && game->rate(_res) > 0.0;
    _shown_base = true;
    if (_value)
        _value->setProperty("text", UiKit::amount(stock));
    // The bar takes a percentage: 250 of 1000 gives 25, and 1200 of 1000 is held at 100. A cap of
    // 0 or less gives 0 and avoids the division.
    if (_bar)
        _bar->setProperty("value", _cap_amount <= 0.0 ? 0.0 : std::clamp(stock / _cap_amount * 100.0, 0.0, 100.0));
    // The title, the cap line and the dressing move only with the cap and the waste.
    if (!shown_was || _cap_amount != cap_was || _wasted != wasted_was)
        _retitle();
    emit refreshed();
}

void ResourceChip::_dress()
{
    const Theme* theme = Theme::instance();
    theme->dress(_title, QStringLiteral("Secondary"));
    theme->dress(_value, _wasted ? QStringLiteral("NumberWarn") : QStringLiteral("Number"));
    theme->dress(_cap, _wasted ? QStringLiteral("NumberSmallWarn") : QStringLiteral("NumberMuted"));
    const QString bar = _wasted ? QStringLiteral("BarWarn") : QStringLiteral("Bar");
    theme->dress(_bar, bar);
    // dress returns on a null target, but these direct writes need the check. The bar's own two
    // colour properties are not among those dress writes, so they are set here.
    if (_bar) {
        _bar->setProperty("fill_color", theme->color_of(bar, QStringLiteral("fill")));
        _bar->setProperty("track_color", theme->color_of(bar, QStringLiteral("track")));
    }
}
