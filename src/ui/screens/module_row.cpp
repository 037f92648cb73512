/*
 * Draws one module definition together with the offer for its next step at Game's selected base.
 * setup stores the definition and componentComplete finds the nodes; they may run in either order,
 * and whichever comes second does the first drawing. _show_names writes what depends on the
 * definition and the language, refresh what depends on the offer and the stocks. refresh compares
 * an OfferOrder::Shown snapshot with the last one drawn and stops when they are equal.
 */
#include "ui/screens/module_row.h"

#include "core/data_paths.h"
#include "core/module_def.h"
#include "core/text_tables.h"
#include "singletons/game.h"
#include "ui/screens/offer_order.h"
#include "ui/screens/screen_text.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/ui_kit.h"

#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
// A number the row prints whole, cut toward zero; what no whole number holds prints as 0.
QString whole(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The clamp comes before the cast because converting a double outside the range of qint64 is
    // undefined. 12.9 gives "12", -3.7 gives "-3" and 2e18 gives "1000000000000000".
    return QString::number(qint64(std::trunc(std::clamp(value, -1e15, 1e15))));
}

// As "%.1f" prints it, with a point whatever the locale.
QString one_decimal(double value)
{
    char digits[64];
    // Values that are not finite become 0.0 first, as to_chars would write them as words. A number
    // too long for the 64 characters makes it fail and prints as "0.0"; 3.14159 prints as "3.1".
    const auto [end, failed] = std::to_chars(digits, digits + sizeof digits, std::isfinite(value) ? value : 0.0,
        std::chars_format::fixed, 1);
    return failed == std::errc() ? QString::fromLatin1(digits, end - digits) : QStringLiteral("0.0");
}
}

ModuleRow::ModuleRow(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ModuleRow::componentComplete()
{
    QQuickItem::componentComplete();
    _icon = LayoutNodes::find(this, QStringLiteral("Icon"));
    _title = LayoutNodes::find(this, QStringLiteral("Title"));
    _desc = LayoutNodes::find(this, QStringLiteral("Desc"));
    _needs = LayoutNodes::find(this, QStringLiteral("Needs"));
    _level = LayoutNodes::find(this, QStringLiteral("Level"));
    _effect = LayoutNodes::find(this, QStringLiteral("Effect"));
    _time = LayoutNodes::find(this, QStringLiteral("Time"));
    _build = LayoutNodes::find(this, QStringLiteral("Build"));
    // A price node that is missing or of another type becomes null here, and
    // OfferOrder::show_prices skips it.
    for (int res = 0; res < int(_prices.size()); ++res)
        _prices[size_t(res)] = qobject_cast<PriceTag*>(
            LayoutNodes::find(this, QStringLiteral("Row/Numbers/Cost/Price%1").arg(res)));
    if (_build) {
        UiKit::mark(_build, UiKit::icon(UiKit::ICON_BUILD));
        connect(_build, SIGNAL(clicked()), this, SLOT(_on_build_clicked()));
    }
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &ModuleRow::_on_language_changed);
    if (_def) {
        _show_names();
        refresh();
    }
}

QString ModuleRow::module_id() const
{
    return _def ? _def->id : QString();
}

void ModuleRow::setup(std::shared_ptr<const ModuleDef> def)
{
    _def = std::move(def);
    // Emitted even before the layout is complete, so that bindings to module_id follow the new
    // definition at once.
    emit set_up();
    if (!isComponentComplete())
        return;
    _show_names();
    refresh();
}

void ModuleRow::_show_names()
{
    if (!_def)
        return;
    if (_icon) {
        // A module drawn without a picture of its own wears the buildings mark.
        const QUrl icon = _def->icon.isEmpty() ? UiKit::icon(UiKit::ICON_TAB_BUILDINGS)
                                               : QUrl::fromLocalFile(DataPaths::data_file(_def->icon));
        _icon->setProperty("source", icon);
    }
    ScreenText::show(_title, UiKit::text(_def->display_name));
    ScreenText::show(_desc, UiKit::text(_def->description));
}

void ModuleRow::refresh()
{
    const Game* game = Game::instance();
    if (!_def || game == nullptr)
        return;
    const std::shared_ptr<BaseState> base = game->base();
    const std::shared_ptr<const Offer> offer = game->module_offer(_def->id);
    if (!base || !offer)
        return;
    // Four times a second the stocks move; the row redraws only when what it shows would change.
    OfferOrder::Shown now = OfferOrder::shown(offer, base.get());
    // _shown is empty until the first drawing, so that one is never skipped. The early returns
    // above leave it untouched, and it keeps describing what the row really shows.
    if (_shown && *_shown == now)
        return;
    _shown = std::move(now);
    ScreenText::show(_level, UiKit::text(QStringLiteral("ROW_LEVEL"), {QString::number(offer->level)}));
    const QString effect = effect_text(_def->kind, *offer);
    ScreenText::show(_effect, effect);
    // Kinds without an effect line give an empty text, and the label is hidden with it.
    if (_effect)
        _effect->setVisible(!effect.isEmpty());
    // The selected base is the payer. Level 0 means nothing is built yet, so the button offers to
    // build rather than upgrade; either word appears only when the step is not blocked.
    OfferOrder::show_step(_prices, _time, _build, *offer, base.get(), &game->data(),
        UiKit::text(QStringLiteral("Очередь занята")),
        UiKit::text(offer->level == 0 ? QStringLiteral("Строить") : QStringLiteral("Улучшить")));
    const QString needs = UiKit::gate_text(offer->needs, &game->data());
    ScreenText::show(_needs, needs);
    if (_needs)
        _needs->setVisible(!needs.isEmpty());
}

QString ModuleRow::effect_text(Quivern::ModuleKind kind, const Offer& offer)
{
    // There is no default, so a compiler that checks enum switches can point out a kind added
    // later. The kinds that break out have no effect line and give an empty text.
    switch (kind) {
    case Quivern::DRILL:
        // The offer's rate is per second and is shown per hour: 0.5 becomes 1800.
        return UiKit::text(QStringLiteral("EFFECT_RATE"),
            {UiKit::amount(offer.effect_now * SECONDS_PER_HOUR), UiKit::amount(offer.effect_next * SECONDS_PER_HOUR)});
    case Quivern::POWER:
        return UiKit::text(QStringLiteral("EFFECT_ENERGY"), {UiKit::amount(offer.effect_now), UiKit::amount(offer.effect_next)});
    case Quivern::STORAGE: {
        // Both lists must cover every resource before the loop indexes them; if either is shorter,
        // the single pair of effect values is shown instead.
        if (offer.caps_now.size() < Quivern::RES_COUNT || offer.caps_next.size() < Quivern::RES_COUNT)
            return UiKit::text(QStringLiteral("EFFECT_STORAGE"), {UiKit::amount(offer.effect_now), UiKit::amount(offer.effect_next)});
        QStringList lines;
        for (int res = 0; res < Quivern::RES_COUNT; ++res)
            lines.append(UiKit::text(QStringLiteral("EFFECT_STORE_RES"),
                {UiKit::res_name(res), UiKit::amount(offer.caps_now[res]), UiKit::amount(offer.caps_next[res])}));
        return lines.join(QLatin1Char('\n'));
    }
    case Quivern::COMMAND:
        return UiKit::text(QStringLiteral("EFFECT_CEILING"), {whole(offer.effect_now), whole(offer.effect_next)});
    case Quivern::FACTORY:
    case Quivern::LAB:
        // Both kinds fill four places: a pair of whole numbers, then a pair with one decimal.
        // Effects of 2 and 3 with second effects of 1.1 and 1.2 give "2", "3", "1.1" and "1.2".
        return UiKit::text(kind == Quivern::FACTORY ? QStringLiteral("EFFECT_FACTORY") : QStringLiteral("EFFECT_LAB"),
            {whole(offer.effect_now), whole(offer.effect_next), one_decimal(offer.effect_now2), one_decimal(offer.effect_next2)});
    case Quivern::SHIPYARD:
    case Quivern::RADAR:
    case Quivern::DOCK:
        break;
    }
    return QString();
}

void ModuleRow::_on_build_clicked()
{
    if (_def)
        emit build_pressed(_def->id);
}

void ModuleRow::_on_language_changed()
{
    // The names are outside the snapshot and are written directly. refresh then gets past its
    // comparison because the snapshot records the locale.
    _show_names();
    refresh();
}
