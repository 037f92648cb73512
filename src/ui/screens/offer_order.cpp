/*
 * Turns an offer and the base that pays for it into prices, a time and the state of a button, and
 * makes the snapshot by which a row can tell whether a redraw is due. show_step is the full path:
 * prices, then the duration, then judge's verdict handed to show_on. show_research_step takes the
 * same path with the empire's home base as payer.
 */
#include "ui/screens/offer_order.h"

#include "core/base_state.h"
#include "net/offer.h"
#include "singletons/game.h"
#include "ui/screens/screen_text.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/ui_kit.h"

#include "core/text_tables.h"

#include <QQuickItem>
#include <algorithm>

namespace {
bool same_needs(const QVector<OfferNeed>& a, const QVector<OfferNeed>& b)
{
    // Given both ends of both lists, std::equal also returns false when the lengths differ. The
    // order counts, so the same needs in another order are a change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const OfferNeed& x, const OfferNeed& y) {
        return x.id == y.id && x.level == y.level && x.have == y.have;
    });
}

bool same_effects(const QVector<OfferEffect>& a, const QVector<OfferEffect>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const OfferEffect& x, const OfferEffect& y) {
        return x.kind == y.kind && x.now == y.now && x.next == y.next;
    });
}

bool same_offer(const Offer& a, const Offer& b)
{
    // A field that a row draws has to be compared here; one left out could change without the row
    // being redrawn.
    return a.id == b.id && a.level == b.level && a.cost == b.cost && a.seconds == b.seconds && a.reason == b.reason
        && a.args == b.args && a.effect_now == b.effect_now && a.effect_next == b.effect_next
        && a.effect_now2 == b.effect_now2 && a.effect_next2 == b.effect_next2 && a.caps_now == b.caps_now
        && a.caps_next == b.caps_next && same_needs(a.needs, b.needs) && same_effects(a.effects, b.effects);
}
}

bool OfferOrder::Shown::operator==(const Shown& other) const
{
    if (paid != other.paid || short_of != other.short_of || locale != other.locale)
        return false;
    // The same pointer, or null on both sides, is settled without comparing fields. After this, a
    // null on one side only means a difference.
    if (offer == other.offer)
        return true;
    return offer && other.offer && same_offer(*offer, *other.offer);
}

OfferOrder::Shown OfferOrder::shown(const std::shared_ptr<const Offer>& offer, const BaseState* payer)
{
    Shown now;
    now.offer = offer;
    now.paid = payer != nullptr;
    now.locale = TextTables::locale();
    if (offer && payer) {
        // The snapshot keeps whether each stock falls short, not the stock itself. Against a cost
        // of 600, going from 500 to 510 changes nothing, while going from 590 to 600 clears the
        // flag and causes a redraw.
        for (int res = 0; res < int(now.short_of.size()); ++res)
            now.short_of[size_t(res)] = payer->stocks[size_t(res)] < offer->cost[size_t(res)];
    }
    return now;
}

OfferOrder::Verdict OfferOrder::judge(const Offer& offer, const BaseState* payer, const GameData* data,
    const QString& busy, const QString& verb, double count)
{
    Verdict verdict;
    // No payer counts as short, and testing for it first keeps the null pointer from being read.
    verdict.is_short = payer == nullptr || !offer.affordable(payer->stocks, count);
    verdict.blocked = verdict.is_short || offer.rule_blocked();
    // A blocked step shows its reason in place of the verb; is_short is passed along so that
    // block_text can tell a lack of resources from a rule.
    verdict.text = verdict.blocked ? UiKit::block_text(&offer, data, busy, verdict.is_short) : verb;
    return verdict;
}

void OfferOrder::show_prices(const std::array<QPointer<PriceTag>, 3>& tags, const Offer& offer, const BaseState* payer,
    double count)
{
    for (int res = 0; res < int(tags.size()); ++res) {
        if (!tags[size_t(res)])
            continue;
        const double cost = offer.cost[size_t(res)] * count;
        // Without a payer no price is marked short, although judge blocks the step. With a payer,
        // 5 pieces at 40 cost 200, and a stock of 150 is marked.
        const bool is_short = payer != nullptr && payer->stocks[size_t(res)] < cost;
        tags[size_t(res)]->show_amount(res, cost, is_short);
    }
}

void OfferOrder::show_on(QQuickItem* button, const Verdict& verdict)
{
    if (button == nullptr)
        return;
    button->setEnabled(!verdict.blocked);
    // The text is written to a disabled button as well, since that is where the reason for the
    // block is read.
    ScreenText::show(button, verdict.text);
}

void OfferOrder::show_step(const std::array<QPointer<PriceTag>, 3>& tags, QQuickItem* time, QQuickItem* button,
    const Offer& offer, const BaseState* payer, const GameData* data, const QString& busy, const QString& verb)
{
    show_prices(tags, offer, payer);
    ScreenText::show(time, UiKit::text(QStringLiteral("ROW_TIME"), {UiKit::duration(offer.seconds)}));
    show_on(button, judge(offer, payer, data, busy, verb));
}

void OfferOrder::show_research_step(const std::array<QPointer<PriceTag>, 3>& tags, QQuickItem* time,
    QQuickItem* button, const Offer& offer, const Game& game)
{
    // A null home base arrives as a null payer, so the prices still show while the button is
    // blocked.
    show_step(tags, time, button, offer, game.empire().home().get(), &game.data(),
        UiKit::text(QStringLiteral("Наука занята")), UiKit::text(QStringLiteral("Изучить")));
}
