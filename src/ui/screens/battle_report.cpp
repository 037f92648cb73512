/*
 * Drives a card that shows one fought battle. componentComplete finds the layout's nodes, wires
 * their signals and leaves the card hidden; show_event then stores an event id and draws, and
 * close drops the id and hides the card. A state update or a language change redraws an open card
 * through _on_state_advanced, which fetches the event afresh. Each drawing goes through _fill,
 * which turns the battle into lines of name, value and colour and hands them to _fit to be written
 * into pooled rows.
 */
#include "ui/screens/battle_report.h"

#include "core/game_data.h"
#include "core/game_event.h"
#include "core/ship_def.h"
#include "core/text_tables.h"
#include "net/layer.h"
#include "singletons/game.h"
#include "ui/screens/veil_press.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <algorithm>

namespace {
// Only the sign of the outcome counts here; 0 takes the neutral colour.
QColor outcome_color(int outcome)
{
    return outcome > 0 ? UiKit::OK : outcome < 0 ? UiKit::DANGER : UiKit::DATA;
}

QString verdict_key(const GameEvent& event, int outcome)
{
    // An ambush has just two verdicts, so an outcome of 0 gives BATTLE_AMBUSH_LOST here, while in
    // other battles 0 gives BATTLE_DRAW.
    if (event.kind == GameEvent::AMBUSH)
        return outcome > 0 ? QStringLiteral("BATTLE_AMBUSH_HELD") : QStringLiteral("BATTLE_AMBUSH_LOST");
    return outcome == 1 ? QStringLiteral("BATTLE_WON") : outcome == -1 ? QStringLiteral("BATTLE_LOST") : QStringLiteral("BATTLE_DRAW");
}

QString side_title(const std::shared_ptr<BattleSide>& side)
{
    // A missing side reads as an empty tag and so ends, like a tag not listed below, at the
    // general title for an opponent.
    const QString tag = side ? side->tag : QString();
    if (tag == QLatin1String("pirates"))
        return UiKit::text(QStringLiteral("Пираты"));
    if (tag == QLatin1String("garrison"))
        return UiKit::text(QStringLiteral("Гарнизон"));
    return UiKit::text(QStringLiteral("Противник"));
}
}

BattleReport::BattleReport(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void BattleReport::componentComplete()
{
    QQuickItem::componentComplete();
    auto node = [this](const char* path) { return LayoutNodes::find(this, QLatin1String(path)); };
    _veil = node("Veil");
    _verdict = node("Verdict");
    _when = node("When");
    _link = node("Link");
    _close = node("Close");
    _facts = node("FactList");
    _ours_head = node("SecOurs/Head");
    _theirs_head = node("SecTheirs/Head");
    _ours = node("OurList");
    _theirs = node("TheirList");
    _replay = node("Replay");
    for (QQuickItem* list : {_facts.data(), _ours.data(), _theirs.data()})
        RowPool::drop_samples(list);
    UiKit::mark_alone(_close, UiKit::icon(UiKit::ICON_BACK));
    // The nodes are known only as QQuickItem, which declares no clicked signal, so the connection
    // is made by name and resolved at run time.
    if (_close)
        connect(_close, SIGNAL(clicked()), this, SLOT(close()));
    if (_replay)
        connect(_replay, SIGNAL(clicked()), this, SLOT(_on_replay()));
    if (auto* link = qobject_cast<PlaceLink*>(_link.data())) {
        connect(link, &PlaceLink::place_requested, this, [this](int cx, int cy) {
            // The card closes before the signal goes out, so whoever handles place_requested
            // already finds it closed.
            close();
            emit place_requested(cx, cy);
        });
    }
    connect(VeilPress::watch(_veil, this), &VeilPress::pressed, this, &BattleReport::close);
    _game = Game::instance();
    if (_game)
        connect(_game, &Game::state_advanced, this, &BattleReport::_on_state_advanced);
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &BattleReport::_retitle);
    // _game was null until just above, so show_event cannot have stored an event yet: this call
    // writes the fixed texts and skips the redraw.
    _retitle();
    setVisible(false);
}

void BattleReport::_retitle()
{
    UiKit::show_plain(_ours_head, UiKit::text(QStringLiteral("BATTLE_OURS")));
    if (_replay)
        _replay->setProperty("text", UiKit::text(QStringLiteral("BATTLE_REPLAY")));
    // The remaining texts come from _fill, so an open card is redrawn by the state update's path,
    // which also copes with an event that has gone.
    if (is_open())
        _on_state_advanced();
}

void BattleReport::set_replay_shown(bool on)
{
    // The flag is kept because _fill applies it again; a value set before the layout's nodes are
    // found therefore still takes effect at the first drawing.
    _replay_shown = on;
    if (_replay)
        _replay->setVisible(on);
}

void BattleReport::show_event(int event_id)
{
    const std::shared_ptr<GameEvent> event = _game ? _game->event_by_id(event_id) : nullptr;
    if (!event || !event->battle)
        return;
    // The id is stored before the card is shown, because is_open needs both and code that reacts
    // to the visibility change may ask for it.
    _event_id = event_id;
    setVisible(true);
    _fill(*event);
}

void BattleReport::close()
{
    _event_id = -1;
    setVisible(false);
}

void BattleReport::_on_state_advanced()
{
    // isVisible is also false while a parent item is hidden, so a card on a hidden screen skips
    // its redraw until the first update after it is shown again.
    if (_event_id < 0 || !isVisible())
        return;
    const std::shared_ptr<GameEvent> event = _game ? _game->event_by_id(_event_id) : nullptr;
    if (!event || !event->battle) {
        close();
        return;
    }
    _fill(*event);
}

void BattleReport::_on_replay()
{
    // The event is looked up at the moment of the press, so a replay is requested only for a
    // battle that Game still has.
    const std::shared_ptr<GameEvent> event = _game ? _game->event_by_id(_event_id) : nullptr;
    if (event && event->battle)
        emit replay_requested(_event_id);
}

// Needs event.battle and _game to be non-null. Both callers check the battle, and they can only
// hold an event that came from _game.
void BattleReport::_fill(const GameEvent& event)
{
    const Battle& battle = *event.battle;
    const int outcome = battle.outcome();
    UiKit::show_plain(_verdict, UiKit::text(verdict_key(event, outcome)));
    if (_verdict)
        _verdict->setProperty("color", outcome_color(outcome));
    UiKit::show_plain(_when, UiKit::moment(event.at));

    QPoint cell = event.place;
    // A negative column means the event names no cell, and the planet's cell stands in. With place
    // (-1, -1) and a planet at (12, 4) the link leads to (12, 4); if the planet is not found, the
    // cell stays negative and the link gets an empty address.
    if (cell.x() < 0 && event.planet_id >= 0) {
        if (const std::shared_ptr<Planet> planet = _game->rock(event.planet_id))
            cell = QPoint(planet->cx, planet->cy);
    }
    if (auto* link = qobject_cast<PlaceLink*>(_link.data())) {
        const bool known = cell.x() >= 0;
        // `known` is tested first, so object_at is never asked about a cell with a negative
        // column.
        link->show_address(known ? Layer::address_of(cell.x(), cell.y()) : QString(),
            known && !_game->object_at(cell.x(), cell.y()).empty());
        link->leads_to(known ? cell : QPoint(-1, -1));
    }

    // The rounds line is there for every battle; a resource adds a line only when some of it was
    // taken. Loot of 120, 0 and 30 gives three lines: the rounds, the first resource and the
    // third.
    QVector<Line> facts{{UiKit::text(QStringLiteral("Раундов")), QString::number(battle.rounds), UiKit::TEXT_SECONDARY}};
    if (event.loot_total() > 0.0) {
        for (int r = 0; r < Quivern::RES_COUNT; ++r) {
            if (event.loot[size_t(r)] > 0.0)
                facts.append({UiKit::res_name(r), UiKit::amount(event.loot[size_t(r)]), UiKit::TEXT_SECONDARY});
        }
    }
    _fit(_facts, facts);
    UiKit::show_plain(_theirs_head, side_title(battle.theirs()));
    _fit(_ours, _side_lines(battle.ours(), *_game));
    _fit(_theirs, _side_lines(battle.theirs(), *_game));
    if (_replay)
        _replay->setVisible(_replay_shown);
}

QVector<BattleReport::Line> BattleReport::_side_lines(const std::shared_ptr<BattleSide>& side, const Game& game)
{
    QVector<Line> lines;
    // No side gives no lines, and _fit then asks the pool for zero rows.
    if (!side)
        return lines;
    // IdCounts is ordered by class id as text.
    for (auto it = side->start.begin(); it != side->start.end(); ++it) {
        const auto def = game.data().ship(it.key());
        // A class missing from the survivors has none left. Of 10 ships sent, 7 left reads "10 →
        // 7" in the danger colour, while "10 → 10" stays neutral. A class without a definition is
        // shown by its id.
        const int left = side->survivors.value(it.key(), 0);
        lines.append({def ? UiKit::text(def->display_name) : it.key(), QStringLiteral("%1 \u2192 %2").arg(it.value()).arg(left),
            left < it.value() ? UiKit::DANGER : UiKit::TEXT_SECONDARY});
    }
    return lines;
}

void BattleReport::_fit(QQuickItem* list, const QVector<Line>& lines)
{
    _rows.fit(list, int(lines.size()));
    const QList<QQuickItem*> rows = RowPool::rows(list);
    // Both sizes bound the loop, so neither list is read past its end should the row count differ
    // from the number of lines.
    for (qsizetype i = 0; i < rows.size() && i < lines.size(); ++i) {
        if (QQuickItem* icon = LayoutNodes::find(rows[i], QStringLiteral("Icon")))
            icon->setVisible(false);
        UiKit::show_plain(LayoutNodes::find(rows[i], QStringLiteral("Name")), lines[i].name);
        QQuickItem* value = LayoutNodes::find(rows[i], QStringLiteral("Value"));
        UiKit::show_plain(value, lines[i].value);
        // The colour is written along with every value, since a row used earlier for a class with
        // losses may now hold one without.
        if (value)
            value->setProperty("color", lines[i].color);
    }
}
