/*
 * Shows one research branch with the level, prices and time of its current offer, and reports a
 * press of its button by the branch's id instead of starting the research itself. setup() may come
 * before or after the component is complete; the later of the two writes the title and calls
 * refresh(). The owner can call refresh() often, as it compares the offer's state with the last
 * one shown and returns early when they are equal.
 */
#include "ui/screens/research_row.h"

#include "core/research_def.h"
#include "core/text_tables.h"
#include "singletons/game.h"
#include "ui/screens/offer_order.h"
#include "ui/screens/screen_text.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/ui_kit.h"

ResearchRow::ResearchRow(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ResearchRow::componentComplete()
{
    QQuickItem::componentComplete();
    _title = LayoutNodes::find(this, QStringLiteral("Title"));
    _level = LayoutNodes::find(this, QStringLiteral("Level"));
    _time = LayoutNodes::find(this, QStringLiteral("Time"));
    _take = LayoutNodes::find(this, QStringLiteral("Take"));
    // The number in the node's name is the index in _prices: "Box/Cost/Price0" fills the first
    // slot.
    for (int res = 0; res < int(_prices.size()); ++res)
        _prices[size_t(res)] = qobject_cast<PriceTag*>(LayoutNodes::find(this, QStringLiteral("Box/Cost/Price%1").arg(res)));
    if (_take) {
        UiKit::mark(_take, UiKit::icon(UiKit::ICON_RESEARCH));
        connect(_take, SIGNAL(clicked()), this, SLOT(_on_take_clicked()));
    }
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &ResearchRow::_on_language_changed);
    _on_language_changed();
}

QString ResearchRow::branch_id() const
{
    return _def ? _def->id : QString();
}

void ResearchRow::setup(std::shared_ptr<const ResearchDef> def)
{
    _def = std::move(def);
    emit set_up();
    if (isComponentComplete())
        _on_language_changed();
}

void ResearchRow::refresh()
{
    const Game* game = Game::instance();
    if (!_def || game == nullptr)
        return;
    const std::shared_ptr<const Offer> offer = game->research_offer(_def->id);
    // Without an offer the row keeps what it last showed.
    if (!offer)
        return;
    OfferOrder::Shown now = OfferOrder::shown(offer, game->empire().home().get());
    // _shown is empty until the first offer is drawn, so that one is never skipped.
    if (_shown && *_shown == now)
        return;
    _shown = std::move(now);
    ScreenText::show(_level, UiKit::text(QStringLiteral("ROW_LEVEL"), {QString::number(offer->level)}));
    OfferOrder::show_research_step(_prices, _time, _take, *offer, *game);
}

void ResearchRow::_on_take_clicked()
{
    if (_def)
        emit research_pressed(_def->id);
}

void ResearchRow::_on_language_changed()
{
    if (!_def)
        return;
    ScreenText::show(_title, UiKit::text(_def->display_name));
    refresh();
}
