/*
 * Runs the panel in which a player picks a base and ships for one of five missions, sees a
 * forecast and sends the fleet. Opening fixes _ask, _target and _base, then builds the base chips
 * and ship rows, preselects a fleet and lets the throttle ask for a forecast; later edits go
 * through the same throttle. The forecast comes back through the game's plan_ready signal, while
 * the coroutine only reports that the request ended. Sending closes the panel first, and a refusal
 * may open it again. _ask == NONE means closed, and the handlers test it before they touch
 * anything else.
 */
#include "ui/map/send_panel.h"

#include "core/mission_plan.h"
#include "core/quivern.h"
#include "core/ship_def.h"
#include "core/text_tables.h"
#include "net/mine.h"
#include "net/planet.h"
#include "net/ship_class.h"
#include "singletons/game.h"
#include "ui/map/map_screen.h"
#include "ui/map/ship_pick.h"
#include "ui/shell/capacity_bar.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/theme.h"
#include "ui/shell/touch_scroll.h"
#include "ui/shell/ui_kit.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One row for each ask, in the order of the ask values starting at 1, because ask_row indexes with
// ask - 1. The fields are, in order: role, fits, one, order, at, kind, title and fill. An empty
// order keeps the ship table's order in the preselection, and an empty fill lets both cargo and
// war ships be preselected.
const std::array<SendPanel::AskRow, 5>& ask_rows()
{
    static const std::array<SendPanel::AskRow, 5> rows{{
        {QString(), QStringLiteral("hold"), false, QString(), QStringLiteral("mine"), QString(),
         QStringLiteral("Вылазка"), SendPanel::LINE_CARGO},
        {ShipClass::ROLE_SCOUT, QStringLiteral("role"), true, QString(), QStringLiteral("mine"),
         QStringLiteral("scout"), QStringLiteral("Разведка"), QString()},
        {ShipClass::ROLE_SETTLE, QStringLiteral("role"), true, QString(), QStringLiteral("rock"),
         QStringLiteral("colony"), QStringLiteral("Заселение"), QString()},
        {ShipClass::ROLE_SCOUT, QStringLiteral("role"), true, QString(), QStringLiteral("rock"), MissionPlan::KIND_SPY,
         QStringLiteral("Разведка"), QString()},
        {QString(), QStringLiteral("fight"), false, QStringLiteral("guns"), QStringLiteral("rock"),
         QStringLiteral("attack"), QStringLiteral("Атака"), SendPanel::LINE_WAR},
    }};
    return rows;
}

// Every node the panel writes; all of them are the layout's to provide.
const char* const NODES[] = {"Frame", "Panel", "Title", "Back", "Name", "Tail", "CargoValue", "CargoTop",
    "CargoBar", "WarValue", "WarTop", "WarBar", "Speed", "Capacity", "Attack", "Bases", "Scroll", "Travel",
    "RowWork", "Work", "CellCargo", "Cargo", "RowSun", "Sun", "RowSeen", "Seen", "Fuel", "Risk", "AlertBox",
    "Refusal", "Send", "Cancel"};

// The icon images and what each shows, in the layout's order.
const std::pair<const char*, const QString*> ICONS[] = {{"IconCargoCap", &UiKit::ICON_CAP_CARGO},
    {"IconWarCap", &UiKit::ICON_CAP_WAR}, {"IconSpeed", &UiKit::ICON_FACT_SPEED}, {"IconHold", &UiKit::ICON_FACT_HOLD},
    {"IconCargo", &UiKit::ICON_FACT_CARGO}, {"IconAttack", &UiKit::ICON_FACT_ATTACK},
    {"IconTravel", &UiKit::ICON_FACT_TRAVEL}, {"IconWork", &UiKit::ICON_FACT_WORK}, {"IconFuel", &UiKit::ICON_FACT_FUEL},
    {"IconRisk", &UiKit::ICON_FACT_RISK}, {"IconSun", &UiKit::ICON_FACT_SUN}, {"IconSeen", &UiKit::ICON_FACT_SEEN},
    {"IconAlert", &UiKit::ICON_ALERT}};

// Compares before writing, so the texts repeated on each tick do not touch the label when nothing
// changed. A null label is skipped, which lets the callers pass _node results unchecked.
void say(QQuickItem* label, const QString& text)
{
    if (label && label->property("text").toString() != text)
        UiKit::show_plain(label, text);
}

void show(QQuickItem* item, bool on)
{
    if (item)
        item->setVisible(on);
}

QColor own_number_color()
{
    return Theme::instance()->color_of(QStringLiteral("Number"), QStringLiteral("font_color"));
}

} // namespace

const SendPanel::AskRow* SendPanel::ask_row(int ask)
{
    // NONE and values past RAID have no row. Callers take the null pointer as "no such ask" and do
    // nothing.
    if (ask <= NONE || ask > RAID)
        return nullptr;
    return &ask_rows()[std::size_t(ask - 1)];
}

// The throttle gets two callbacks: one asks for a forecast and tells whether an answer is still to
// come, the other starts the cooling period. The second looks up _start_cooling when it is called,
// not now, so the timer assigned in the body below, or a later replacement, is the one that runs.
SendPanel::SendPanel(QQuickItem* parent)
    : QQuickItem(parent)
    , _throttle([this] { return _ask_forecast(); }, [this] {
        if (_start_cooling)
            _start_cooling();
    })
{
    setVisible(false);
    // The real one-shot timer; tests start their own.
    _start_cooling = [this] {
        // ESTIMATE_EVERY is in seconds and the timer wants milliseconds. Passing this as context
        // cancels the call if the panel is destroyed first.
        QTimer::singleShot(int(ESTIMATE_EVERY * 1000.0), this, [this] { cooling_over(); });
    };
}

SendPanel::~SendPanel()
{
    _drop_rows();
}

void SendPanel::set_game(Game* game)
{
    // Has to come before componentComplete, which connects the game's signals; a call after that
    // changes the pointer but connects nothing.
    _game = game;
}

void SendPanel::set_cooling_timer(std::function<void()> start)
{
    _start_cooling = std::move(start);
}

void SendPanel::cooling_over()
{
    // A replacement timer has to end here as the built-in one does, or the throttle is not told
    // that its cooling period is over.
    _throttle.timer_ran_out();
}

QQuickItem* SendPanel::_node(const char* name) const
{
    // An unknown name gives null, just like a node that has been deleted since it was looked up.
    return _nodes.value(QString::fromLatin1(name)).data();
}

void SendPanel::componentComplete()
{
    QQuickItem::componentComplete();
    // The nodes are looked up once and kept by name, so the rest of the panel asks _node instead
    // of searching the layout again.
    for (const char* name : NODES)
        _nodes.insert(QString::fromLatin1(name), LayoutNodes::find(this, QString::fromLatin1(name)));
    // The list sits inside the scroll area's own layout.
    QQuickItem* list = LayoutNodes::find_optional(this, QStringLiteral("List"));
    if (!list && _node("Scroll"))
        list = _node("Scroll")->findChild<QQuickItem*>(QStringLiteral("List"));
    if (!list)
        qWarning("send: the panel's layout has no \"List\"");
    _nodes.insert(QStringLiteral("List"), list);
    _place = qobject_cast<PlaceLink*>(LayoutNodes::find(this, QStringLiteral("Place")));
    for (const auto& [name, icon] : ICONS) {
        if (QQuickItem* image = LayoutNodes::find(this, QString::fromLatin1(name)))
            image->setProperty("source", UiKit::icon(*icon));
    }
    UiKit::mark(_node("Back"), UiKit::icon(UiKit::ICON_BACK));
    UiKit::mark(_node("Send"), UiKit::icon(UiKit::ICON_SEND));
    // The button is held as a plain QQuickItem, which has no clicked signal known at compile time,
    // so the connection goes by name. For this close and send have to stay slots.
    if (QQuickItem* back = _node("Back"))
        connect(back, SIGNAL(clicked()), this, SLOT(close()));
    if (QQuickItem* cancel = _node("Cancel"))
        connect(cancel, SIGNAL(clicked()), this, SLOT(close()));
    if (QQuickItem* send_button = _node("Send"))
        connect(send_button, SIGNAL(clicked()), this, SLOT(send()));
    if (_place) {
        connect(_place, &PlaceLink::place_requested, this, [this](int cx, int cy) {
            if (_map)
                _map->focus_cell(cx, cy);
        });
    }
    // A game given through set_game wins; the global one is only the fallback.
    if (!_game)
        _game = Game::instance();
    if (_game) {
        connect(_game, &Game::plan_ready, this, &SendPanel::_on_plan_ready);
        connect(_game, &Game::state_advanced, this, &SendPanel::_on_tick);
        connect(_game, &Game::refused, this, &SendPanel::_on_refused);
    }
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &SendPanel::_retext);
    // _open_at refuses to run until this is set, because before it the nodes are not looked up and
    // the signals not connected.
    _complete = true;
    setVisible(false);
}

void SendPanel::bind(QObject* map)
{
    // The first map bound stays for as long as it lives in _map; further calls are ignored. An
    // object of another type leaves _map null, so a later call can still succeed.
    if (_map || !map)
        return;
    _map = qobject_cast<MapScreen*>(map);
}

// ---- classes, bases and targets ----

std::shared_ptr<const ShipClass> SendPanel::_class_of(const QString& id) const
{
    return _game ? _game->ship_class(id) : nullptr;
}

bool SendPanel::fits(const AskRow& ask, const ShipClass* cls)
{
    if (!cls)
        return false;
    // "role" asks for an ability, "fight" for guns above zero, and any other word falls through to
    // the hold test. A null class fits nothing.
    if (ask.fits == QLatin1String("role"))
        return cls->can(ask.role);
    if (ask.fits == QLatin1String("fight"))
        return cls->guns > 0.0;
    return cls->hold > 0.0;
}

bool SendPanel::_is_cargo(const QString& id) const
{
    const auto cls = _class_of(id);
    return cls && cls->line == ShipClass::CARGO_LINE;
}

bool SendPanel::base_can_fly(const Game& game, const BaseState& base, const AskRow& ask)
{
    // One ship of one fitting class is enough; classes listed with a count of zero do not qualify
    // the base.
    for (auto it = base.ships.cbegin(); it != base.ships.cend(); ++it) {
        if (it.value() > 0 && fits(ask, game.ship_class(it.key()).get()))
            return true;
    }
    return false;
}

bool SendPanel::_base_can_fly(int index, const AskRow& ask) const
{
    // Reads _game without a test, so callers must have checked it. The index may be anything: one
    // out of range, or an empty slot in the list, gives false.
    const auto& bases = _game->empire().bases;
    return index >= 0 && index < bases.size() && bases[index] && base_can_fly(*_game, *bases[index], ask);
}

int SendPanel::_choose_base(int ask) const
{
    const AskRow* row = ask_row(ask);
    // Without a free fleet no base will do, whatever ships it holds, and can_send turns false
    // through the same -1.
    if (!row || !_game || _game->fleets_free() <= 0)
        return -1;
    // The base the player is looking at is preferred; otherwise the first fitting one in the
    // empire's order is taken. If base 2 is selected and has no fitting ship while bases 0 and 3
    // do, the result is 0.
    if (_base_can_fly(_game->selected_base(), *row))
        return _game->selected_base();
    for (int i = 0; i < _game->empire().bases.size(); ++i) {
        if (_base_can_fly(i, *row))
            return i;
    }
    return -1;
}

bool SendPanel::can_send(int ask) const
{
    return _choose_base(ask) >= 0;
}

int SendPanel::_current_target(const AskRow& ask) const
{
    // Answers from the map's selection at this moment, not from the target the panel was opened
    // for. Comparing the two is how _target_stands notices that the player has moved on.
    if (!_map)
        return -1;
    if (ask.at == QLatin1String("mine")) {
        const auto mine = _map->selected_mine();
        return mine ? mine->id : -1;
    }
    const auto planet = _map->selected();
    return planet ? planet->id : -1;
}

bool SendPanel::_target_stands() const
{
    // A closed panel has _target at -1, so this is false for it even when the map has nothing
    // selected and also answers -1.
    const AskRow* row = _row_of_ask();
    return row && _target >= 0 && _current_target(*row) == _target;
}

// ---- opening and closing ----

void SendPanel::open(int ask)
{
    _open_at(ask, _choose_base(ask));
}

void SendPanel::_open_at(int ask, int base)
{
    const AskRow* row = ask_row(ask);
    if (!row || !_game || !_complete)
        return;
    const int target = _current_target(*row);
    // Gives up before any state is written, so a call without a base or target leaves the panel as
    // it was. There is no return value; _on_refused reads _ask afterwards to learn whether the
    // panel opened.
    if (base < 0 || target < 0)
        return;
    // These three are set before the building starts, since _show_target, _build_rows and
    // _preselect read them instead of taking arguments.
    _ask = ask;
    _target = target;
    _base = base;
    _shown.reset();
    _send_refusal.clear();
    say(_node("Title"), UiKit::text(row->title));
    _show_target();
    show(_node("RowWork"), ask == MINE);
    show(_node("CellCargo"), ask == MINE);
    show(_node("RowSun"), ask == SETTLE);
    show(_node("RowSeen"), ask == SCOUT || ask == SPY || ask == RAID);
    // The order matters: the preselection needs the rows, _blank totals the ships the preselection
    // took, and the forecast asked for through the throttle carries that same fleet.
    _build_chips();
    _build_rows();
    _preselect();
    _blank();
    _throttle.settled();
    _take_pointer();
    setVisible(true);
    forceActiveFocus();
    // Put off to the event loop, so the rows just made and the panel just shown are in place
    // before heights are read. If the panel closes before then, _fit_list sees NONE and returns.
    QTimer::singleShot(0, this, &SendPanel::_fit_list);
}

void SendPanel::close()
{
    if (_ask == NONE)
        return;
    // _sending and the _sent_ fields are left alone on purpose of the order in send, which closes
    // the panel while its request is still to go and may need them to reopen it.
    _ask = NONE;
    _target = -1;
    _shown.reset();
    _drop_rows();
    setVisible(false);
}

void SendPanel::keyPressEvent(QKeyEvent* event)
{
    // The cancel action: Escape, or a phone's back key.
    if (_ask != NONE && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back)) {
        close();
        event->accept();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

void SendPanel::_take_pointer()
{
    // The overlay lets the pointer through to the map; the panel's body is solid, so a tap on
    // it never selects what lies beneath.
    if (QQuickItem* panel = _node("Panel")) {
        panel->setAcceptedMouseButtons(Qt::AllButtons);
        panel->setAcceptTouchEvents(true);
    }
}

void SendPanel::choose_base(int index)
{
    // A tap on the chip already chosen is ignored, so it does not throw away the counts the player
    // has set.
    if (_ask == NONE || !_game || index == _base || index < 0 || index >= _game->empire().bases.size())
        return;
    _base = index;
    // The server's reason belonged to a fleet from the other base.
    _send_refusal.clear();
    _rebuild_for_base();
}

void SendPanel::_rebuild_for_base()
{
    // The same steps and order as in _open_at, but the list is fitted at once, as the panel is
    // already on screen.
    _build_chips();
    _build_rows();
    _preselect();
    _blank();
    _throttle.settled();
    _fit_list();
}

void SendPanel::_build_chips()
{
    QQuickItem* bar = _node("Bases");
    if (!bar || !_game)
        return;
    const auto& bases = _game->empire().bases;
    // With a single base there is nothing to choose, so the bar is hidden and no chips are made.
    bar->setVisible(bases.size() >= 2);
    if (bases.size() < 2)
        return;
    QQmlEngine* engine = qmlEngine(this);
    if (engine && !_chip_component)
        _chip_component = new QQmlComponent(engine, QUrl(QString::fromLatin1(CHIP_LAYOUT)), QQmlComponent::PreferSynchronous, this);
    // Chips are reused: the loop only adds the missing ones and the pass below hides the surplus.
    // With three chips and two bases left, the third is hidden and serves again if a base is
    // gained.
    while (_chips.size() < bases.size() && _chip_component) {
        auto* chip = qobject_cast<QQuickItem*>(_chip_component->beginCreate(qmlContext(this)));
        if (!chip) {
            qWarning("send: %s does not make a chip: %s", CHIP_LAYOUT, qPrintable(_chip_component->errorString()));
            break;
        }
        // Parents are set between beginCreate and completeCreate, so that the layout's bindings
        // and completion code already find the item in its place.
        chip->setParentItem(bar);
        chip->setParent(bar);
        _chip_component->completeCreate();
        const int index = int(_chips.size());
        // All chips share one slot. The base_index property set next tells _on_chip which one was
        // tapped.
        connect(chip, SIGNAL(clicked()), this, SLOT(_on_chip()));
        chip->setProperty("base_index", index);
        _chips.append(chip);
    }
    for (int i = 0; i < _chips.size(); ++i) {
        QQuickItem* chip = _chips[i];
        if (!chip)
            continue;
        // Visibility is set before the null test, so a chip whose base slot is empty stays visible
        // with its former text.
        chip->setVisible(i < bases.size());
        if (i >= bases.size() || !bases[i])
            continue;
        const auto planet = _game->layer().planet(bases[i]->planet_id);
        chip->setProperty("text", UiKit::base_title(planet.get(), i));
        chip->setProperty("variation", i == _base ? QStringLiteral("QuietOn") : QStringLiteral("Quiet"));
    }
}

void SendPanel::_drop_rows()
{
    for (const QPointer<ShipPick>& row : std::as_const(_rows)) {
        if (!row)
            continue;
        // Cut off first, so that nothing a dying row still emits can reach the panel and start a
        // recount.
        row->disconnect(this);
        row->setVisible(false);
        // Deletion waits for the event loop, because this may be running inside a signal of the
        // row itself. Taking the row out of the item tree now keeps it from occupying space in the
        // list until then.
        row->setParentItem(nullptr);
        row->deleteLater();
    }
    _rows.clear();
}

void SendPanel::_build_rows()
{
    _drop_rows();
    QQuickItem* list = _node("List");
    QQmlEngine* engine = qmlEngine(this);
    if (!list || !engine || !_game)
        return;
    const auto& bases = _game->empire().bases;
    if (_base < 0 || _base >= bases.size() || !bases[_base])
        return;
    const auto& held = bases[_base]->ships;
    if (!_row_component)
        _row_component = new QQmlComponent(engine, QUrl(QString::fromLatin1(ROW_LAYOUT)), QQmlComponent::PreferSynchronous, this);
    // Follows the order of the ship table, so the list looks alike for different bases; only
    // classes with at least one ship at this base get a row.
    for (const std::shared_ptr<ShipDef>& def : _game->data().ships) {
        const int at_home = def ? held.value(def->id) : 0;
        if (!def || at_home <= 0)
            continue;
        // The row is still made. _is_cargo answers false for an unknown class, so its ships count
        // towards the war limit.
        if (!_class_of(def->id))
            qWarning("send: the class table has no %s, so its line is a guess", qPrintable(def->id));
        auto* row = qobject_cast<ShipPick*>(_row_component->beginCreate(qmlContext(this)));
        if (!row) {
            qWarning("send: %s does not make a ship row: %s", ROW_LAYOUT, qPrintable(_row_component->errorString()));
            return;
        }
        row->setParentItem(list);
        row->setParent(list);
        _row_component->completeCreate();
        _rows.append(row);
        // Starts with a ceiling and a count of zero, since the ceiling depends on the other rows,
        // not all of which exist yet. The signals are connected only afterwards, so this first
        // binding does not set off _on_row_changed.
        row->bind_class(*def, at_home, 0, 0);
        connect(row, &ShipPick::changed, this, &SendPanel::_on_row_changed);
        connect(row, &ShipPick::settled, this, &SendPanel::_on_row_settled);
    }
    // A row's ceiling needs its own class and count, known once it is bound.
    _refresh_ceilings();
}

ShipPick* SendPanel::row(const QString& class_id) const
{
    for (const QPointer<ShipPick>& row : _rows) {
        if (row && row->class_id() == class_id)
            return row;
    }
    return nullptr;
}

int SendPanel::_ceiling_of(const ShipPick& row) const
{
    if (!_game)
        return 0;
    // Cargo and war ships have separate limits, so only rows of the same line compete with each
    // other.
    const bool cargo = _is_cargo(row.class_id());
    const int cap = cargo ? _game->march_cargo() : _game->march_war();
    int others = 0;
    // The row's own count is left out, otherwise its ceiling would sink as the player raises it.
    for (const QPointer<ShipPick>& other : _rows) {
        if (other && other != &row && _is_cargo(other->class_id()) == cargo)
            others += other->taken();
    }
    // With a war limit of 10, seven ships taken in other war rows and five at home, the ceiling is
    // min(5, 10 - 7) = 3. The inner max keeps it at zero when the others already exceed the limit.
    return std::min(row.at_home(), std::max(0, cap - others));
}

void SendPanel::_refresh_ceilings()
{
    // One row's count moves the ceilings of the others in its line, so they are recomputed
    // together.
    for (const QPointer<ShipPick>& row : std::as_const(_rows)) {
        if (row)
            row->set_ceiling(_ceiling_of(*row));
    }
}

void SendPanel::_preselect()
{
    const AskRow* ask = _row_of_ask();
    if (!ask || !_game)
        return;
    // A copy, so that the sorting below does not reorder the game's own ship table.
    QVector<std::shared_ptr<ShipDef>> order = _game->data().ships;
    if (ask->order == QLatin1String("guns")) {
        const auto guns = [this](const std::shared_ptr<ShipDef>& def) {
            const auto cls = def ? _class_of(def->id) : nullptr;
            return cls ? cls->guns : 0.0;
        };
        // Strongest guns first, with an unknown class counted as zero. The sort is stable, so
        // classes with equal guns keep the table's order and the same base yields the same fleet
        // each time.
        std::stable_sort(order.begin(), order.end(),
            [&](const std::shared_ptr<ShipDef>& a, const std::shared_ptr<ShipDef>& b) { return guns(a) > guns(b); });
    }
    for (const std::shared_ptr<ShipDef>& def : order) {
        ShipPick* pick = def ? row(def->id) : nullptr;
        if (!pick || !fits(*ask, _class_of(def->id).get()))
            continue;
        // An ask with a fill is preselected from that line only; ships of the other line keep
        // their zero and can still be added by hand.
        if (!ask->fill.isEmpty() && (_is_cargo(def->id) ? LINE_CARGO : LINE_WAR) != ask->fill)
            continue;
        // Computed inside the loop because earlier picks have used up part of the limit. With a
        // war limit of 10, a first class with six ships takes 6 and a second with eight gets 4.
        const int ceiling = _ceiling_of(*pick);
        if (ceiling <= 0)
            continue;
        // An ask marked one, such as scouting, takes a single ship of the first fitting class and
        // stops; the others fill the row to its ceiling.
        pick->bind_class(*def, pick->at_home(), ceiling, ask->one ? 1 : ceiling);
        if (ask->one)
            break;
    }
    // Rows passed over by the loop, and the ones filled early in it, still hold ceilings from
    // before the last pick.
    _refresh_ceilings();
}

IdCounts SendPanel::composition() const
{
    IdCounts ships;
    for (const QPointer<ShipPick>& row : _rows) {
        // Rows at zero are left out, so an empty result means that nothing is chosen.
        if (row && row->taken() > 0)
            ships.insert(row->class_id(), row->taken());
    }
    return ships;
}

void SendPanel::_on_row_changed()
{
    // Another fleet makes the server's last reason void; left in place, it would come back with
    // the next good plan in _show_plan.
    _send_refusal.clear();
    _refresh_ceilings();
    _write_caps();
    _throttle.changed();
}

void SendPanel::_on_row_settled()
{
    _throttle.settled();
}

void SendPanel::_on_chip()
{
    // sender() is only set while a signal is being delivered, so this works as a slot and not as a
    // plain call.
    if (QObject* chip = sender())
        choose_base(chip->property("base_index").toInt());
}

// ---- what the panel shows ----

void SendPanel::_write_caps()
{
    if (!_game)
        return;
    int cargo = 0;
    int war = 0;
    for (const QPointer<ShipPick>& row : std::as_const(_rows)) {
        // The conditional picks which of the two totals is increased. A class missing from the
        // table goes to war, in line with _ceiling_of.
        if (row)
            (_is_cargo(row->class_id()) ? cargo : war) += row->taken();
    }
    const auto line = [](QQuickItem* value, QQuickItem* top, QQuickItem* bar, int taken, int cap, int highest) {
        say(value, QStringLiteral("%1 / %2").arg(taken).arg(cap));
        // The hint about a higher limit shows only while there is still something to gain; once
        // cap reaches highest it disappears.
        show(top, highest > cap);
        if (highest > cap)
            say(top, UiKit::text(QStringLiteral("CAP_TOP"), {QString::number(highest)}));
        if (auto* cells = qobject_cast<CapacityBar*>(bar))
            cells->show_load(taken, cap);
    };
    line(_node("CargoValue"), _node("CargoTop"), _node("CargoBar"), cargo, _game->march_cargo(), _game->march_cargo_top());
    line(_node("WarValue"), _node("WarTop"), _node("WarBar"), war, _game->march_war(), _game->march_war_top());
}

void SendPanel::_write_fuel()
{
    QQuickItem* fuel = _node("Fuel");
    if (!fuel || !_game)
        return;
    const auto& bases = _game->empire().bases;
    // A missing base counts as a stock of zero, so any known fuel need above zero is then shown in
    // the danger colour.
    const double stock = _base >= 0 && _base < bases.size() && bases[_base] ? bases[_base]->stocks[Quivern::ISOTOPE] : 0.0;
    // Until a forecast lands the need is unknown and a placeholder stands before the stock. The
    // last need is kept in _fuel, which lets a tick refresh the stock without a new plan.
    say(fuel, QStringLiteral("%1 / %2").arg(_fuel_known ? UiKit::amount(_fuel) : UiKit::NONE, UiKit::amount(stock)));
    fuel->setProperty("color", _fuel_known && _fuel > stock ? UiKit::DANGER : UiKit::res_color(Quivern::ISOTOPE));
}

void SendPanel::_show_target()
{
    const AskRow* ask = _row_of_ask();
    QString title;
    QString tail;
    QString address;
    QPoint cell(-1, -1);
    // Stays false when the map has no matching selection; the name is then emptied and the place
    // link hidden, and the (-1, -1) cell is not passed on.
    bool found = false;
    if (ask && _map && ask->at == QLatin1String("mine")) {
        if (const auto mine = _map->selected_mine()) {
            found = true;
            title = mine->known() ? UiKit::res_name(mine->res) : UiKit::text(QStringLiteral("Не разведано"));
            // The tail with the remaining amount needs a known mine and the game's clock. It falls
            // with time, which is why _on_tick calls this method again.
            if (mine->known() && _game) {
                tail = QStringLiteral("· %1").arg(
                    UiKit::text(QStringLiteral("ROW_LEFT"), {UiKit::amount(mine->remaining_at(_game->now()))}));
            }
            address = mine->address();
            cell = QPoint(mine->cx, mine->cy);
        }
    } else if (ask && _map) {
        if (const auto planet = _map->selected()) {
            found = true;
            title = UiKit::planet_name(*planet);
            address = planet->address();
            cell = QPoint(planet->cx, planet->cy);
        }
    }
    say(_node("Name"), found ? QStringLiteral("%1 ·").arg(title) : QString());
    say(_node("Tail"), tail);
    if (_place) {
        _place->setVisible(found);
        if (found) {
            _place->show_address(address);
            _place->leads_to(cell);
        }
    }
}

void SendPanel::_blank()
{
    for (const char* name : {"Speed", "Capacity", "Attack", "Travel", "Work", "Cargo", "Sun", "Seen", "Risk"})
        say(_node(name), UiKit::NONE);
    if (QQuickItem* risk = _node("Risk"))
        risk->setProperty("color", own_number_color());
    // Cleared before _write_fuel, which would otherwise print the need of the previous fleet.
    _fuel_known = false;
    _write_fuel();
    Theme::instance()->dress(_node("Cargo"), QStringLiteral("Number"));
    _write_caps();
    show(_node("AlertBox"), false);
    // Sending stays blocked until _show_plan receives a plan that is ok for the current ask.
    if (QQuickItem* send_button = _node("Send"))
        send_button->setEnabled(false);
}

void SendPanel::_show_plan(const MissionPlan& plan)
{
    _write_caps();
    say(_node("Speed"), UiKit::text(QStringLiteral("RATE_HOUR"), {UiKit::amount(plan.speed)}));
    say(_node("Capacity"), UiKit::amount(plan.capacity));
    say(_node("Attack"), UiKit::amount(plan.attack));
    say(_node("Travel"), UiKit::duration(plan.travel_seconds));
    say(_node("Work"), UiKit::duration(plan.mine_seconds));
    _fuel = plan.fuel;
    _fuel_known = true;
    _write_fuel();
    if (QQuickItem* risk = _node("Risk")) {
        const bool risky = plan.ambush_chance > 0.0;
        // The chance is a fraction: 0.256 becomes 25.6 and is shown as 26%. Zero shows the
        // placeholder instead of 0%.
        say(risk, risky ? QStringLiteral("%1%").arg(std::llround(plan.ambush_chance * 100.0)) : UiKit::NONE);
        risk->setProperty("color", risky ? UiKit::DANGER : own_number_color());
    }
    say(_node("Sun"), UiKit::sunlight(plan.solar));
    QQuickItem* cargo = _node("Cargo");
    // A negative resource means that the cargo is not known. The work time written above is then
    // replaced by the placeholder, so this branch has to come after it.
    if (plan.cargo_res < 0) {
        say(cargo, UiKit::text(QStringLiteral("неизвестно")));
        Theme::instance()->dress(cargo, QStringLiteral("NumberMuted"));
        say(_node("Work"), UiKit::NONE);
    } else {
        say(cargo, UiKit::amount(plan.cargo_amount));
        Theme::instance()->dress(cargo, plan.exhausts_mine ? QStringLiteral("NumberWarn") : QStringLiteral("Number"));
    }
    QString seen = UiKit::NONE;
    // Three cases: a negative known_at is shown as a first visit, zero leaves the placeholder, and
    // a positive one is a moment whose distance from the game's clock is shown.
    if (plan.known_at < 0.0)
        seen = UiKit::text(QStringLiteral("впервые"));
    else if (plan.known_at > 0.0 && _game)
        seen = UiKit::since(_game->now() - plan.known_at);
    say(_node("Seen"), seen);
    // The plan's own reason comes before a remembered server refusal. With an ok plan the server's
    // reason is shown but the button below is enabled, so the player may try the same fleet again.
    if (!plan.ok()) {
        _show_alert(UiKit::refusal_text(plan.reason, QVariantMap(), _game ? &_game->data() : nullptr,
            UiKit::text(QStringLiteral("REFUSE_FLEETS_OUT"))));
    } else if (!_send_refusal.isEmpty()) {
        // The server refused the last send of this fleet: its reason stays until the fleet changes.
        _show_alert(_send_refusal);
    } else {
        show(_node("AlertBox"), false);
    }
    if (QQuickItem* send_button = _node("Send"))
        send_button->setEnabled(plan.ok());
}

void SendPanel::_show_alert(const QString& said)
{
    show(_node("AlertBox"), true);
    // A reason without a text of its own still says that the fleet cannot go.
    say(_node("Refusal"), said.isEmpty() ? UiKit::text(QStringLiteral("REFUSE_UNAVAILABLE")) : said);
}

void SendPanel::_fit_list()
{
    QQuickItem* scroll = _node("Scroll");
    QQuickItem* panel = _node("Panel");
    QQuickItem* frame = _node("Frame");
    if (!scroll || !panel || !frame || _ask == NONE)
        return;
    // The list's former minimum is part of the panel's implicit height. Dropping it to zero makes
    // that height tell what the rest of the panel needs.
    scroll->setProperty("minimum_height", 0.0);
    // The panel's layout takes the new minimum before its height is read.
    const std::function<void(QQuickItem*)> polish = [&polish](QQuickItem* item) {
        item->ensurePolished();
        for (QQuickItem* child : item->childItems())
            polish(child);
    };
    polish(panel);
    // What the frame has left once the rest of the panel is placed, but at least one tap height,
    // so that one row stays reachable on a small screen.
    const double room = std::max(double(UiKit::TAP_MIN), frame->height() - panel->implicitHeight());
    const int n = int(_rows.size());
    // Each row counts a tap height and a gap of 8, less the gap after the last: three rows of
    // height t need 3 * (t + 8) - 8 = 3t + 16. With no rows the formula gives -8 and the max lifts
    // it to one tap height.
    const double wanted = std::max(double(UiKit::TAP_MIN), n * (UiKit::TAP_MIN + 8.0) - 8.0);
    scroll->setProperty("minimum_height", std::min(wanted, room));
    // The preselected fleet is what the player reads first: its first row is scrolled into sight.
    auto* touch = qobject_cast<TouchScroll*>(scroll);
    if (!touch)
        return;
    // The new minimum moves things again, so the layout is settled once more before a row's y is
    // read.
    polish(panel);
    // The list starts at the top, and stays there if no row has a ship taken.
    touch->set_scroll_y(0);
    for (const QPointer<ShipPick>& row : std::as_const(_rows)) {
        if (row && row->taken() > 0) {
            touch->set_scroll_y(int(row->y()));
            break;
        }
    }
}

void SendPanel::_retext()
{
    // A closed panel needs nothing, since _open_at writes its texts afresh.
    if (_ask == NONE)
        return;
    if (const AskRow* row = _row_of_ask())
        say(_node("Title"), UiKit::text(row->title));
    _show_target();
    _build_chips();
    // The last plan is written again in the new language without another request. Before the first
    // plan there are only the limits to rewrite.
    if (_shown)
        _show_plan(*_shown);
    else
        _write_caps();
    _write_fuel();
}

// ---- forecasts, the tick and sending ----

bool SendPanel::_ask_forecast()
{
    if (_ask == NONE || !_game || !_target_stands())
        return false;
    // The coroutine starts within the call below and runs until it first has to wait. If it ends
    // without waiting, it has already stored this serial in _answered, and the comparison returns
    // false. A new serial for each request keeps an older one that ends late from being mistaken
    // for it.
    const int serial = ++_asked;
    _forecast(serial, _ask, _target, composition(), _base);
    // A request that ended before it was sent (no link) leaves nothing to wait for.
    return _answered != serial;
}

QCoro::Task<> SendPanel::_forecast(int serial, int ask, int target, IdCounts ships, int base)
{
    // After a co_await this may be a destroyed panel, so a guarded pointer is taken beforehand and
    // tested before any member is used. The ships come by value, so the rows can change while the
    // request is under way.
    const QPointer<SendPanel> self(this);
    const QPointer<Game> game(_game);
    bool landed = false;
    switch (ask) {
    case MINE: landed = co_await game->request_plan(target, std::move(ships), base); break;
    case SCOUT: landed = co_await game->request_scout_plan(target, std::move(ships), base); break;
    case SETTLE: landed = co_await game->request_colony_plan(target, std::move(ships), base); break;
    case SPY: landed = co_await game->request_spy_plan(target, std::move(ships), base); break;
    case RAID: landed = co_await game->request_raid_plan(target, std::move(ships), base); break;
    default: break;
    }
    // The panel may have gone while the answer was on its way.
    if (!self)
        co_return;
    // Stored before the throttle is told, so _ask_forecast can recognise a request that ended at
    // once. A landed request does not report to the throttle here; _on_plan_ready does that.
    _answered = serial;
    // A refused or failed forecast brings no answer: the next change may ask again.
    if (!landed)
        _throttle.refused();
}

void SendPanel::_on_plan_ready()
{
    if (_ask == NONE || !_game || !_game->plan())
        return;
    // Holds the plan alive for the rest of the method, even if the game replaces its own while the
    // throttle is being told.
    const std::shared_ptr<const MissionPlan> plan = _game->plan();
    // Told before the plan is compared with the ask: a plan for an earlier target still ends the
    // wait, and without this the throttle could go on waiting for it.
    _throttle.landed();
    const AskRow* row = _row_of_ask();
    // Drops a late answer. If the panel was reopened for target 15 while the plan for 12 was under
    // way, asked_id differs; the kind tells apart two asks about the same target, such as spying
    // and attacking.
    if (_ask == NONE || !row || plan->asked_id != _target || plan->asked_kind != row->kind)
        return;
    _shown = plan;
    _show_plan(*plan);
}

void SendPanel::_on_tick()
{
    if (_ask == NONE)
        return;
    // The panel follows the map: when the map is hidden or another target is selected, the ask has
    // lost its subject and the panel closes.
    if (!_map || !_map->isVisible() || !_target_stands()) {
        close();
        return;
    }
    _show_target();
    _write_fuel();
}

void SendPanel::send()
{
    // While a send is under way another one is ignored, so there is just one set of _sent_ fields
    // for a refusal to be matched with.
    if (_ask == NONE || _sending || !_game || !_target_stands())
        return;
    _sending = true;
    // Copied because close resets _ask and _target, while both the dispatch and a later refusal
    // need them.
    _sent_ask = _ask;
    _sent_target = _target;
    _sent_base = _base;
    // Read before close, which drops the rows the counts come from.
    const IdCounts ships = composition();
    // Closed before the request goes, so that a refusal told at once finds the panel closed.
    close();
    _dispatch(_sent_ask, _sent_target, ships, _sent_base);
}

void SendPanel::_on_refused(const QString& what, const QString& reason, const QVariantMap& args)
{
    // Only the refusal of the send this panel made, and only while the player can still see
    // the target: the panel comes back for it with the server's reason.
    static const QString INTENTS[] = {QString(), QStringLiteral("send"), QStringLiteral("scout"),
        QStringLiteral("colonize"), QStringLiteral("scout"), QStringLiteral("attack")};
    // The list is indexed by ask. "scout" stands in it twice because scouting a mine and spying on
    // a planet are refused under the same name. _sending limits this to refusals told while
    // _dispatch is still waiting.
    if (!_sending || _sent_ask <= NONE || _sent_ask > RAID || what != INTENTS[_sent_ask])
        return;
    const QString said = UiKit::refusal_text(reason, args, _game ? &_game->data() : nullptr,
        UiKit::text(QStringLiteral("REFUSE_FLEETS_OUT")));
    const AskRow* row = ask_row(_sent_ask);
    // If the player has already opened another ask, hidden the map or selected something else, the
    // refusal must not take over the screen.
    if (_ask != NONE || !_map || !_map->isVisible() || _current_target(*row) != _sent_target)
        return;
    // Returns to the base the fleet was to leave from if it still has a fitting ship, otherwise to
    // a newly chosen one. If there is none, the -1 makes _open_at decline and the next test ends
    // the method.
    _open_at(_sent_ask, _base_can_fly(_sent_base, *row) ? _sent_base : _choose_base(_sent_ask));
    if (_ask == NONE)
        return;
    // Set only after _open_at, which clears it. Keeping it, and not just showing it, lets the
    // reason survive the forecast that the reopened panel asks for.
    _send_refusal = said.isEmpty() ? UiKit::text(QStringLiteral("REFUSE_UNAVAILABLE")) : said;
    _show_alert(_send_refusal);
}

QCoro::Task<> SendPanel::_dispatch(int ask, int target, IdCounts ships, int base)
{
    // As in _forecast, the panel may be destroyed during the wait, so _sending is written only
    // through the test at the end.
    const QPointer<SendPanel> self(this);
    const QPointer<Game> game(_game);
    switch (ask) {
    case MINE: co_await game->send_mining(target, std::move(ships), base); break;
    case SCOUT: co_await game->send_scout(target, std::move(ships), base); break;
    case SETTLE: co_await game->colonize(target, std::move(ships), base); break;
    case SPY: co_await game->send_spy(target, std::move(ships), base); break;
    case RAID: co_await game->send_raid(target, std::move(ships), base); break;
    default: break;
    }
    // Lowered whether the send succeeded or not, which allows the next one. From here on a refusal
    // is no longer matched with this send.
    if (self)
        _sending = false;
}
