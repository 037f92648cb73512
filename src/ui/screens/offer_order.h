#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class BaseState;
class Game;
class GameData;
class Offer;
class PriceTag;
class QQuickItem;

// How the one order button of a priced row stands (build, research, a research level, a ship
// batch): it is blocked when the paying base cannot pay the whole cost from its stocks as they
// stand now, or when a rule other than "funds" refuses the offer. A "funds" reason alone never
// blocks: the stocks move four times a second, the offer only with the next price list.
class OfferOrder {
public:
    OfferOrder() = delete;

    struct Verdict {
        bool is_short = false; // the payer cannot pay cost × count now (always, without a payer)
        bool blocked = false;  // short, or refused by a rule
        QString text;          // why, when blocked; else the row's own verb
    };

    // What a row last drew from: its offer, whether a base pays and which resources it is short
    // of, in which language. Offers come anew with every price list, so they are compared by
    // what they hold; a row whose inputs are as before is left as it is.
    struct Shown {
        std::shared_ptr<const Offer> offer;
        bool paid = false;
        std::array<bool, 3> short_of{};
        QString locale;
        bool operator==(const Shown& other) const;
    };
    static Shown shown(const std::shared_ptr<const Offer>& offer, const BaseState* payer);

    // `payer` null: no base pays, so the order is short. `busy` names what keeps the queue busy
    // ("Очередь занята", translated); `verb` is what the free button reads.
    static Verdict judge(const Offer& offer, const BaseState* payer, const GameData* data, const QString& busy,
        const QString& verb, double count = 1.0);
    // Each tag shows the offer's cost × count in its resource (tags of a resource not charged
    // hide), marked short where the payer's stock is below it; without a payer none is marked.
    static void show_prices(const std::array<QPointer<PriceTag>, 3>& tags, const Offer& offer, const BaseState* payer,
        double count = 1.0);
    // Enabled exactly when not blocked, reading the verdict's text.
    static void show_on(QQuickItem* button, const Verdict& verdict);

    // A whole step of a row: its prices, its time ("ROW_TIME") and its button.
    static void show_step(const std::array<QPointer<PriceTag>, 3>& tags, QQuickItem* time, QQuickItem* button,
        const Offer& offer, const BaseState* payer, const GameData* data, const QString& busy, const QString& verb);
    // A research level: paid by the home base, busy while the science queue is, ordered with
    // "Изучить".
    static void show_research_step(const std::array<QPointer<PriceTag>, 3>& tags, QQuickItem* time,
        QQuickItem* button, const Offer& offer, const Game& game);
};
