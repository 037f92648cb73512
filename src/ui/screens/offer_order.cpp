#include "ui/screens/offer_order.h"

#include "core/base_state.h"
#include "net/offer.h"
#include "singletons/game.h"
#include "ui/screens/screen_text.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/ui_kit.h"

#include <QQuickItem>

OfferOrder::Verdict OfferOrder::judge(const Offer& offer, const BaseState* payer, const GameData* data,
    const QString& busy, const QString& verb, double count)
{
    Verdict verdict;
    verdict.is_short = payer == nullptr || !offer.affordable(payer->stocks, count);
    verdict.blocked = verdict.is_short || offer.rule_blocked();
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
        const bool is_short = payer != nullptr && payer->stocks[size_t(res)] < cost;
        tags[size_t(res)]->show_amount(res, cost, is_short);
    }
}

void OfferOrder::show_on(QQuickItem* button, const Verdict& verdict)
{
    if (button == nullptr)
        return;
    button->setEnabled(!verdict.blocked);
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
    show_step(tags, time, button, offer, game.empire().home().get(), &game.data(),
        UiKit::text(QStringLiteral("Наука занята")), UiKit::text(QStringLiteral("Изучить")));
}
