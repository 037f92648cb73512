/*
 * Shows one level of a branch as held, next or out of reach, and passes a press on its button on
 * as a signal. Both componentComplete and setup lead to refresh, which returns early until a
 * definition and a game exist, so setup may come before or after the layout is complete. Each
 * refresh works the row out anew from the current offer.
 */
#include "ui/screens/tech_row.h"

#include "core/research_def.h"
#include "singletons/game.h"
#include "ui/screens/offer_order.h"
#include "ui/screens/screen_text.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/ui_kit.h"

namespace {
// A tint multiplies each colour channel by the tint's.
QColor tinted(const QColor& ink, const QColor& tint)
{
    return QColor::fromRgbF(ink.redF() * tint.redF(), ink.greenF() * tint.greenF(), ink.blueF() * tint.blueF(),
        ink.alphaF() * tint.alphaF());
}
}

TechRow::TechRow(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void TechRow::componentComplete()
{
    QQuickItem::componentComplete();
    _plate = LayoutNodes::find(this, QStringLiteral("Plate"));
    _level = LayoutNodes::find(this, QStringLiteral("Level"));
    _title = LayoutNodes::find(this, QStringLiteral("Title"));
    _note = LayoutNodes::find(this, QStringLiteral("Note"));
    _time = LayoutNodes::find(this, QStringLiteral("Time"));
    _take = LayoutNodes::find(this, QStringLiteral("Take"));
    // The position in _prices is the number in the node's name, Price0 first. A node that is no
    // PriceTag leaves a null entry, which refresh skips.
    for (int res = 0; res < int(_prices.size()); ++res)
        _prices[size_t(res)] = qobject_cast<PriceTag*>(LayoutNodes::find(this, QStringLiteral("Price%1").arg(res)));
    // The layout's own colour of the title is what a tint multiplies.
    if (_title)
        _title_ink = _title->property("color").value<QColor>();
    if (_take) {
        UiKit::mark(_take, UiKit::icon(UiKit::ICON_RESEARCH));
        connect(_take, SIGNAL(clicked()), this, SLOT(_on_take_clicked()));
    }
    refresh();
}

void TechRow::setup(std::shared_ptr<const ResearchDef> def, int level)
{
    _def = std::move(def);
    _level_number = level;
    if (isComponentComplete())
        refresh();
}

void TechRow::refresh()
{
    const Game* game = Game::instance();
    if (!_def || game == nullptr)
        return;
    const std::shared_ptr<const Offer> offer = game->research_offer(_def->id);
    const int held = offer ? offer->level : 0;
    // With 3 held, levels 1 to 3 are TAKEN, 4 is NEXT and 5 upward are LOCKED. Without an offer,
    // held counts as 0 and level 1 reads NEXT, but orders stays false and the button is hidden.
    _state = _level_number <= held ? TAKEN : _level_number == held + 1 ? NEXT : LOCKED;

    ScreenText::show(_level, QString::number(_level_number));
    const ResearchUnlock* unlock = _def->unlock_at(_level_number);
    ScreenText::show(_title, UiKit::text(unlock ? unlock->title : _def->per_level_text));
    if (_note) {
        ScreenText::show(_note, unlock ? UiKit::text(unlock->description) : QString());
        _note->setVisible(unlock != nullptr);
    }
    // A pending unlock keeps its title muted even when the level is next or taken.
    _muted = (unlock && unlock->pending) || _state == LOCKED;
    if (_title)
        _title->setProperty("color", _muted ? tinted(_title_ink, UiKit::TEXT_MUTED) : _title_ink);

    const bool orders = _state == NEXT && offer;
    // Tags are only hidden here; what the next level shows is left to show_research_step.
    for (const QPointer<PriceTag>& tag : _prices) {
        if (tag && !orders)
            tag->setVisible(false);
    }
    if (_time)
        _time->setVisible(orders);
    if (_take)
        _take->setVisible(orders);
    if (orders)
        OfferOrder::show_research_step(_prices, _time, _take, *offer, *game);
    if (_plate)
        _plate->setOpacity(_state == TAKEN ? TAKEN_OPACITY : 1.0);
    emit refreshed();
}

void TechRow::_on_take_clicked()
{
    if (_def)
        emit take_pressed(_def->id);
}
