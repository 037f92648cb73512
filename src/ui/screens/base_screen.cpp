/*
 * Runs the screen of one base: _start binds the layout's nodes to the game, and from then on the
 * game's signals lead to redraws while presses become game commands. The result of a command is
 * not written here by hand; it is read from Game again at the next _refresh, which redraws the
 * pane in view and marks the others stale for _show_pane to catch up. While no base is held, a
 * notice with its reason stands in for header and panes. _started gates the drawing, so nothing is
 * drawn before the rows and connections exist.
 */
#include "ui/screens/base_screen.h"

#include "core/counts.h"
#include "core/game_data.h"
#include "core/mission.h"
#include "core/text_tables.h"
#include "planetgen/planet_presets.h"
#include "singletons/game.h"
#include "ui/screens/base_chip.h"
#include "ui/screens/dock_row.h"
#include "ui/screens/layout_rows.h"
#include "ui/screens/screen_layouts.h"
#include "ui/screens/mission_row.h"
#include "ui/screens/module_row.h"
#include "ui/screens/research_row.h"
#include "ui/screens/tech_pane.h"
#include "ui/screens/press_relay.h"
#include "ui/screens/queue_line.h"
#include "ui/screens/ship_card.h"
#include "ui/screens/ship_row.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/price_tag.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <QFontMetricsF>
#include <boost/json.hpp>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <algorithm>
#include <cmath>

// Refusal reasons that take over the screen when no base is held. _show_why also uses the list to
// tell a refusal code, which refusal_text words with its arguments, from a plain text key such as
// UNSEATED_NO_BASE.
const QStringList BaseScreen::UNSEATED{QStringLiteral("seat_limit"), QStringLiteral("belt_full")};

namespace {
// The sunlight factor of a ground, in three digits at most: a server's factor is at least 0, and
// one outside what a belt holds reads as its nearest end instead of as a long number.
QString sun_factor(double solar)
{
    constexpr double MOST = 999.0;
    // NaN is taken out first: every comparison inside std::clamp is false for it, so it would come
    // through the clamp unchanged.
    if (std::isnan(solar))
        return UiKit::NONE;
    const double held = std::clamp(solar, 0.0, MOST);
    // Three significant digits turn 1.23456 into "1.23", and anything under 0.005 reads "0"
    // instead of a tail such as 0.00123. The ceiling of 999 also keeps the 'g' format out of
    // exponents: 1000 would print as "1e+03".
    return held < 0.005 ? QStringLiteral("0") : QString::number(held, 'g', 3);
}

// Lets a hosted part be called by name without its type being known here. The signature must be
// written in Qt's normalized form, as in "set_replay_shown(bool)", because the lookup compares
// text.
bool has_method(const QObject* object, const char* signature)
{
    return object != nullptr && object->metaObject()->indexOfMethod(signature) >= 0;
}

// The layout's fixed nodes; each is looked up once, inside the screen's own layout only.
const char* const NODES[] = {
    "BaseStrip", "BaseList", "BodySpacer", "RockTitle", "RockKind", "RockMetal", "RockCrystal", "RockIsotope",
    "BaseNameView", "BaseNameEdit", "BaseName", "BaseNameOk", "BaseNameCancel", "BaseNameNote", "Unseated", "Why",
    "Retry", "ToMap", "ToOptions", "ToStandings", "ToAlliance", "NewsDot", "AllianceDot", "ModuleList",
    "ResearchList", "EnergyValue", "EnergyBar", "EnergyNote", "Queue", "QueueTitle", "QueueBar", "QueueTime",
    "ScienceTitle", "ScienceBar", "ScienceTime", "Yard", "ShipList", "ShipCard", "Build", "Shipyard", "BatchRow",
    "Minus", "Plus", "MaxBatch", "ShipAmount", "BuildShips", "BuildBox", "Verb", "BuildPrice0", "BuildPrice1",
    "BuildPrice2", "BuildTime", "ShipNeeds", "ShipQueue", "ShipQueueBar", "Dock", "DockState", "DockList",
    "MissionEmpty", "MissionList", "TechPane", "TabOverview", "TabBuildings", "TabFleet", "TabSummary", "TabTech",
    "SideScroll", "ModuleScroll", "FleetScroll", "Panes", "BaseHead", "Rock"};
// Panes that other parts of the client fill; a build without them leaves their place empty.
const char* const HOSTED[] = {"SummaryPane", "BattleReport"};

// Entry p of these two arrays, and of tab_icons in _start, belongs to pane p. The three orders
// must stay equal and follow the pane constants, or a tab would open another tab's body.
const char* const PANE_BODIES[BaseScreen::PANE_COUNT] = {"SideScroll", "ModuleScroll", "FleetScroll", "SummaryPane", "TechPane"};
const char* const PANE_TABS[BaseScreen::PANE_COUNT] = {"TabOverview", "TabBuildings", "TabFleet", "TabSummary", "TabTech"};

// Halves away from zero.
int rounded(double v)
{
    return int(std::lround(v));
}

void set_attached(QQuickItem* item, const char* name, const QVariant& value)
{
    if (item == nullptr)
        return;
    // The names passed are attached properties such as "Layout.minimumWidth". QQmlProperty
    // resolves the "Layout" part through the item's own QML context, so it is invalid, and the
    // write is skipped, where that context does not import the type. A plain setProperty would
    // only add a dynamic property that the layout does not read.
    QQmlProperty property(item, QString::fromLatin1(name), qmlContext(item));
    if (property.isValid())
        property.write(value);
}

double padding(QQuickItem* control)
{
    // A control without these properties counts as 0, since an invalid QVariant converts to 0.0.
    return control ? control->property("leftPadding").toDouble() + control->property("rightPadding").toDouble() : 0.0;
}

QString lower_name(const QString& key)
{
    return UiKit::text(key).toLower();
}

// What a fleet carries, with its number of ships. Ore is named once the fleet knows it; a
// mining fleet that knows none yet flies with an empty hold, and the other kinds (scouts, raids,
// settlers) carry no ore at all: they tell their ships, and a raid its loot once it has some.
QString cargo_line(const Mission& m, double now)
{
    const QString ships = QString::number(m.ship_count());
    // The order of the tests decides the line: a known ore goes before loot, and loot before the
    // plain ship count. An empty kind marks the mining fleet, which is why it is tested only after
    // the ore.
    if (m.cargo_res >= 0) {
        return UiKit::text(QStringLiteral("MISSION_CARGO"),
                           {UiKit::amount(m.cargo_at(now)), UiKit::res_name(m.cargo_res).toLower(), ships});
    }
    if (m.loot_total() > 0.0) {
        QStringList loot;
        for (int r = 0; r < Quivern::RES_COUNT; ++r) {
            // Resources at zero are left out, so a loot of 120, 0 and 5 names the first and the
            // third only.
            if (m.loot[size_t(r)] > 0.0)
                loot << QStringLiteral("%1 %2").arg(UiKit::amount(m.loot[size_t(r)]), UiKit::res_name(r).toLower());
        }
        return UiKit::text(QStringLiteral("MISSION_LOOT"), {loot.join(QStringLiteral(", ")), ships});
    }
    if (m.kind.isEmpty())
        return UiKit::text(QStringLiteral("MISSION_HOLD_EMPTY"), {ships});
    return UiKit::text(QStringLiteral("MISSION_SHIPS"), {ships});
}
}

BaseScreen::BaseScreen(QQuickItem* parent)
    : QQuickItem(parent)
{
}

// The quick lookup is keyed by the pointer and not by the text. That holds because a string
// literal keeps its address for the whole run; a name built in a reused buffer could be answered
// with another name's node. Null stands for a node the layout lacks.
QQuickItem* BaseScreen::_node(const char* name) const
{
    // Every name given is a literal of this file: each is looked up by its text once, then by
    // its address.
    if (const auto known = _node_at.constFind(name); known != _node_at.cend())
        return known.value();
    QQuickItem* node = _nodes.value(QByteArray(name));
    _node_at.insert(name, node);
    return node;
}

void BaseScreen::componentComplete()
{
    QQuickItem::componentComplete();
    for (const char* name : NODES)
        _nodes.insert(name, LayoutNodes::find(this, QString::fromLatin1(name)));
    for (const char* name : HOSTED)
        _nodes.insert(name, LayoutNodes::find_optional(this, QString::fromLatin1(name)));
    set_replay_shown(_replay_shown);
    _game = Game::instance();
    // Without a game _started stays false, so _refresh, _rebuild_bases and itemChange return at
    // once, and fitting the columns to the width is the only work left connected.
    if (!_game) {
        qWarning("screens: the base screen has no game to show");
        // Only the overview's frame shows, laid out to the width: no pane, form or notice
        // speaks over it for a game that is not there.
        for (int p = 0; p < PANE_COUNT; ++p) {
            // _show_pane reads these two arrays and not the nodes, so they are filled before it is
            // called, here as in _start.
            _pane_body[size_t(p)] = _node(PANE_BODIES[p]);
            _pane_tab[size_t(p)] = _node(PANE_TABS[p]);
        }
        _show_pane(OVERVIEW);
        _drop_samples();
        for (const char* part : {"BaseHead", "Rock", "Unseated"}) {
            if (QQuickItem* item = _node(part))
                item->setVisible(false);
        }
        connect(this, &QQuickItem::widthChanged, this, &BaseScreen::_fit_columns);
        _fit_columns();
        return;
    }
    _start();
}


// Makes the group from a line of QML, since Qt Quick Controls offers no public C++ class for
// ButtonGroup. Gives null without an engine or when the component fails.
QObject* BaseScreen::_make_ship_group()
{
    QQmlEngine* engine = qmlEngine(this);
    if (engine == nullptr)
        return nullptr;
    QQmlComponent component(engine);
    component.setData("import QtQuick.Controls\nButtonGroup { exclusive: true }\n", QUrl());
    QObject* group = component.create(qmlContext(this));
    if (group == nullptr) {
        qWarning("screens: the shipyard's button group could not be made: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    // An object from QQmlComponent::create belongs to the caller, so the screen takes it as a
    // child and the group lives as long as the screen whose rows joined it.
    group->setParent(this);
    return group;
}

void BaseScreen::_relay(QQuickItem* from, const char* signal, const char* own)
{
    // SIGNAL() puts a code digit before the signature, and signal + 1 steps over it to leave the
    // plain text that indexOfSignal wants. The test keeps connect from warning about a hosted part
    // that lacks the signal. The target `own` may be a SIGNAL or a SLOT, as its own digit tells
    // connect which it is.
    if (from != nullptr && from->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) >= 0)
        connect(from, signal, this, own);
}

// Empties the lists whole, so it has to run before _start makes the real rows; called later it
// would take those away too.
void BaseScreen::_drop_samples()
{
    // The designer's sample rows go.
    for (const char* list : {"ModuleList", "ResearchList", "BaseList", "ShipList", "DockList", "MissionList"})
        LayoutRows::clear(_node(list));
}

void BaseScreen::_start()
{
    Game* game = _game;
    // 1.
    _drop_samples();
    // The header's resource marks.
    const char* const rock_icons[] = {"RockMetalIcon", "RockCrystalIcon", "RockIsotopeIcon"};
    for (int r = 0; r < Quivern::RES_COUNT; ++r) {
        if (QQuickItem* icon = LayoutNodes::find_optional(this, QString::fromLatin1(rock_icons[r])))
            icon->setProperty("source", UiKit::res_icon(r));
    }
    // 2.
    _fix_note_height();
    connect(Theme::instance(), &Theme::changed, this, &BaseScreen::_fix_note_height);
    // 3. Panes and tabs.
    const QString tab_icons[PANE_COUNT] = {UiKit::ICON_TAB_OVERVIEW, UiKit::ICON_TAB_BUILDINGS, UiKit::ICON_TAB_FLEET,
                                           UiKit::ICON_TAB_NEWS, UiKit::ICON_TAB_TECH};
    for (int p = 0; p < PANE_COUNT; ++p) {
        _pane_body[size_t(p)] = _node(PANE_BODIES[p]);
        _pane_tab[size_t(p)] = _node(PANE_TABS[p]);
        UiKit::mark(_pane_tab[size_t(p)], UiKit::icon(tab_icons[p]));
        PressRelay::on_press(_pane_tab[size_t(p)], [this, p] { _show_pane(p); });
    }
    // _started is still false here, so this only sets what is visible and how the tabs look. The
    // contents come with the _refresh at the end of _start.
    _show_pane(OVERVIEW);
    // 4, 5. Module and research rows, once per definition.
    for (const auto& def : game->data().modules) {
        auto* row = ScreenLayouts::make_as<ModuleRow>(QStringLiteral("ModuleRow.qml"), _node("ModuleList"));
        if (row == nullptr)
            continue;
        _module_rows << row;
        row->setup(def);
        connect(row, &ModuleRow::build_pressed, this, &BaseScreen::_on_build);
    }
    for (const auto& def : game->data().research) {
        auto* row = ScreenLayouts::make_as<ResearchRow>(QStringLiteral("ResearchRow.qml"), _node("ResearchList"));
        if (row == nullptr)
            continue;
        _research_rows << row;
        row->setup(def);
        connect(row, &ResearchRow::research_pressed, this, &BaseScreen::_on_research);
    }
    // Definitions without the default class start the shipyard on their first class, so that
    // the card and the build button show something that can be built.
    if (!game->data().ship(_ship_class) && !game->data().ships.isEmpty())
        _ship_class = game->data().ships.first()->id;
    // 6. Ship rows in one exclusive group: pressing one chooses its class and releases the rest.
    QObject* ship_group = _make_ship_group();
    for (const auto& def : game->data().ships) {
        auto* row = qobject_cast<ShipRow*>(ScreenLayouts::make(QStringLiteral("ShipRow.qml"), _node("ShipList")));
        if (row == nullptr)
            continue;
        _ship_rows << row;
        row->join(ship_group);
        const QString id = def->id;
        connect(row, &ShipRow::pressed, this, [this, id] { _select_ship(id); });
    }
    // 7. The way to the other screens.
    PressRelay::on_press(_node("ToMap"), [this] { emit map_requested(); });
    PressRelay::on_press(_node("ToOptions"), [this] { emit options_requested(); });
    PressRelay::on_press(_node("ToStandings"), [this] { emit standings_requested(); });
    PressRelay::on_press(_node("ToAlliance"), [this] { emit alliance_requested(); });
    UiKit::mark_above(_node("ToMap"), UiKit::icon(UiKit::ICON_MAP));
    UiKit::mark(_node("ToOptions"), UiKit::icon(UiKit::ICON_OPTIONS));
    UiKit::mark(_node("ToStandings"), UiKit::icon(UiKit::ICON_STANDINGS));
    UiKit::mark(_node("ToAlliance"), UiKit::icon(UiKit::ICON_ALLIANCE));
    // 8.
    connect(game, &Game::alliance_changed, this, &BaseScreen::_on_alliance_changed);
    if (QQuickItem* dot = _node("AllianceDot"))
        dot->setVisible(false);
    // 9. The mail pane and the battle card speak through the screen.
    QQuickItem* summary = _node("SummaryPane");
    _relay(summary, SIGNAL(report_requested(int)), SIGNAL(report_requested(int)));
    _relay(summary, SIGNAL(place_requested(int,int)), SIGNAL(place_requested(int,int)));
    _relay(summary, SIGNAL(replay_requested(int)), SIGNAL(replay_requested(int)));
    if (QQuickItem* card = _node("BattleReport")) {
        if (summary && summary->metaObject()->indexOfSignal("battle_requested(int)") >= 0)
            connect(summary, SIGNAL(battle_requested(int)), card, SLOT(show_event(int)));
        _relay(card, SIGNAL(place_requested(int,int)), SIGNAL(place_requested(int,int)));
        // The card's replay goes through a slot, while the pane's goes straight out, because the
        // screen must note the handover before it is hidden; otherwise itemChange would close the
        // card.
        _relay(card, SIGNAL(replay_requested(int)), SLOT(_on_battle_replay(int)));
    }
    // 10. The shipyard's controls.
    PressRelay::on_press(_node("Minus"), [this] {
        // From above the ceiling the batch drops straight to it.
        _set_batch(std::min(_ship_batch - 1, _batch_ceiling()));
    });
    PressRelay::on_press(_node("Plus"), [this] { _set_batch(_ship_batch + 1); });
    PressRelay::on_press(_node("MaxBatch"), [this] { _set_batch(_batch_ceiling()); });
    PressRelay::on_press(_node("BuildShips"), [this] {
        if (_game)
            _game->build_ships(_ship_class, _ship_batch);
    });
    // 11. The rename.
    PressRelay::on_press(_node("BaseNameView"), [this] { _open_name(); });
    PressRelay::on_press(_node("BaseNameOk"), [this] { _send_name(); });
    PressRelay::on_signal(_node("BaseName"), SIGNAL(accepted()), [this] { _send_name(); });
    PressRelay::on_press(_node("BaseNameCancel"), [this] { _close_name(); });
    // textEdited comes from the player's typing and not from a text set by code, so the name that
    // _open_name writes into the field does not count as an edit.
    PressRelay::on_signal(_node("BaseName"), SIGNAL(textEdited()), [this] { _name_edited(); });
    if (QQuickItem* note = _node("BaseNameNote"))
        note->setVisible(false);
    if (QQuickItem* edit = _node("BaseNameEdit"))
        edit->setVisible(false);
    // 12.
    connect(game, &Game::refused, this, &BaseScreen::_on_refused);
    PressRelay::on_press(_node("Retry"), [this] { _retry(); });
    if (QQuickItem* unseated = _node("Unseated"))
        unseated->setVisible(false);
    // Until the first state tells which base is shown, the header names none.
    for (const char* part : {"BaseHead", "Rock"}) {
        if (QQuickItem* item = _node(part))
            item->setVisible(false);
    }
    // 13.
    connect(this, &QQuickItem::widthChanged, this, &BaseScreen::_fit_columns);
    // widthChanged tells only of later changes, so the width the screen already has is fitted once
    // by hand.
    _fit_columns();
    // 14.
    connect(game, &Game::command_applied, this, &BaseScreen::_on_bases_news);
    connect(game, &Game::field_changed, this, &BaseScreen::_on_bases_news);
    connect(game, &Game::state_advanced, this, [this] {
        if (isVisible())
            _refresh();
    });
    // Every text set here is set again in the new language.
    connect(&TextTables::instance(), &TextTables::locale_changed, this, [this] {
        // The layout's own words are qsTr() bindings: the engine runs them again.
        if (QQmlEngine* engine = qmlEngine(this))
            engine->retranslate();
        // The moment kept in _rock_drawn holds no words, only the ground and its factors. It would
        // compare equal after a change of language and _refresh_rock would leave the old texts, so
        // it is forgotten first.
        _rock_drawn.reset();
        _rebuild_bases();
        _refresh();
        // While no base is held, _refresh does not write the notice again, because _show_no_base
        // returns early once the base is gone. The reason is therefore worded anew here.
        _show_why();
    });
    // Set once rows, nodes and connections are ready, and before the two calls below, which would
    // return at once without it.
    _started = true;
    // 15.
    _rebuild_bases();
    _refresh();
}

void BaseScreen::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemVisibleHasChanged || !_started)
        return;
    // The value is the item's effective visibility, so hiding or showing a parent arrives here
    // too. Becoming visible refreshes, since state_advanced is passed over while the screen is
    // hidden.
    if (value.boolValue) {
        _refresh();
        return;
    }
    // One hide uses the flag up: the card stays open when the hide follows its own replay request,
    // and the next ordinary hide closes it.
    if (_handing_over) {
        _handing_over = false;
        return;
    }
    if (QQuickItem* card = _node("BattleReport"); has_method(card, "close()"))
        QMetaObject::invokeMethod(card, "close");
}

void BaseScreen::_on_battle_replay(int event_id)
{
    // Raised before the signal, because a directly connected listener may hide the screen while
    // the emit is still running, and itemChange must find the flag set by then.
    _handing_over = true;
    emit replay_requested(event_id);
}

void BaseScreen::_on_build(const QString& id)
{
    if (_game)
        _game->build(id);
}

void BaseScreen::_on_research(const QString& id)
{
    if (_game)
        _game->research(id);
}

void BaseScreen::set_replay_shown(bool on)
{
    // Told before the layout is complete, the hosted parts hear it once they are found.
    _replay_shown = on;
    for (const char* name : HOSTED) {
        if (QQuickItem* hosted = _node(name); has_method(hosted, "set_replay_shown(bool)"))
            QMetaObject::invokeMethod(hosted, "set_replay_shown", Q_ARG(bool, on));
    }
}

void BaseScreen::open_summary()
{
    _show_pane(SUMMARY);
}

void BaseScreen::_show_pane(int pane)
{
    _pane = pane;
    for (int p = 0; p < PANE_COUNT; ++p) {
        if (_pane_body[size_t(p)])
            _pane_body[size_t(p)]->setVisible(p == pane);
        if (_pane_tab[size_t(p)])
            _pane_tab[size_t(p)]->setProperty("variation", p == pane ? QStringLiteral("TabOn") : QStringLiteral("Tab"));
    }
    // The spacer goes with BUILDINGS and SUMMARY, the two panes whose minimum width _fit_columns
    // sets.
    if (QQuickItem* spacer = _node("BodySpacer"))
        spacer->setVisible(pane == BUILDINGS || pane == SUMMARY);
    // One queue line serves both the overview and the buildings pane, which is why _refresh_pane
    // redraws it for either.
    if (QQuickItem* queue = _node("Queue"))
        queue->setVisible(pane == OVERVIEW || pane == BUILDINGS);
    // What changed while the pane was behind its tab shows before it does.
    if (_pane_stale[size_t(pane)] && _started && _game && _game->base() && isVisible())
        _refresh_pane(pane);
    emit pane_changed();
}

void BaseScreen::_fix_note_height()
{
    // A theme change dresses the note again in its variation, at the new sizes.
    if (sender() == Theme::instance() && !_note_variation.isEmpty())
        Theme::instance()->dress(_node("EnergyNote"), _note_variation);
    QQuickItem* note = _node("EnergyNote");
    if (note == nullptr)
        return;
    const QFontMetricsF metrics(note->property("font").value<QFont>());
    // Room for two lines is always kept, for example 34 with a line height of 16 and a leading of
    // 2, so a note that grows from one line to two does not push what lies below it. The height
    // written next is only ever raised to that value, not lowered.
    set_attached(note, "Layout.minimumHeight", 2.0 * metrics.height() + metrics.leading());
    note->setProperty("height", std::max(note->height(), 2.0 * metrics.height() + metrics.leading()));
}

void BaseScreen::_fit_columns()
{
    QQuickItem* strip = _node("BaseStrip");
    // What is left beside the strip: at a width of 1200 and a strip of 200 it is 952. The value is
    // kept in _room because _fit_yard works from it too, also between two changes of width.
    _room = width() - 32.0 - (strip ? strip->implicitWidth() : 0.0) - 16.0;
    // In a narrow window _room can fall below the minimum, even below zero; the clamp then holds
    // the lists at LIST_WIDTH_MIN.
    const double list = std::clamp(_room, LIST_WIDTH_MIN, LIST_WIDTH_MAX);
    for (const char* body : {"ModuleScroll", "SummaryPane"})
        set_attached(_node(body), "Layout.minimumWidth", list);
    _fit_yard();
    if (auto* tech = qobject_cast<TechPane*>(_node("TechPane")))
        tech->fit_tabs(_room);
}

void BaseScreen::_fit_yard()
{
    QQuickItem* yard = _node("Yard");
    if (_ship_rows.isEmpty() || yard == nullptr)
        return;
    // What the columns need is read from their parts, which know it at once; the lists' own
    // sizes follow only at the next frame.
    double list = 0.0;
    for (const QPointer<ShipRow>& row : std::as_const(_ship_rows)) {
        if (row)
            list = std::max(list, row->implicitWidth());
    }
    const double gap = yard->property("columnSpacing").toDouble();
    // The width the card would get if list, card and build controls stood side by side, with
    // _build_width as _refresh_fleet last measured it. With a room of 952, a list of 300, controls
    // of 220, gaps of 16 and a padding of 24 the card gets 376. Below YARD_CARD_MIN the three go
    // under one another in a single column.
    const double card_room = _room - list - _build_width - 2.0 * gap - padding(_node("Shipyard"));
    _stacked = card_room < YARD_CARD_MIN;
    yard->setProperty("columns", _stacked ? 1 : 3);
}

// ---- refresh ----

void BaseScreen::_refresh()
{
    if (!_started || !_game)
        return;
    const std::shared_ptr<BaseState> base = _game->base();
    if (!base) {
        _show_no_base();
        return;
    }
    // Undoes _show_unseated: a base that arrives after the notice brings the panes and the header
    // back.
    if (QQuickItem* unseated = _node("Unseated"))
        unseated->setVisible(false);
    for (const char* part : {"Panes", "BaseHead", "Rock"}) {
        if (QQuickItem* item = _node(part))
            item->setVisible(true);
    }
    // A base newly shown (the first one, or another one chosen) fills every pane at once; after
    // that a refresh redraws the pane in view, and the ones behind other tabs catch up when shown.
    const int selected = _game->selected_base();
    const bool whole = !_shown_base || selected != _refreshed_base;
    _shown_base = true;
    _refreshed_base = selected;
    // The strip was drawn on the news this refresh follows, unless the state moved since.
    if (!_bases_drawn || !(*_bases_drawn == _bases_moment()))
        _rebuild_bases();
    // The noted moment serves one refresh only. A further refresh without fresh news in between
    // draws the strip again, even if the moment would still compare equal.
    _bases_drawn.reset();
    _refresh_summary();
    _refresh_rock();
    _refresh_name();
    for (int p = 0; p < PANE_COUNT; ++p) {
        if (whole || p == _pane)
            _refresh_pane(p);
        else
            _pane_stale[size_t(p)] = true;
    }
    emit refreshed();
}

// Needs a game and a base: the parts it calls read _game->base() without a test, so _show_pane and
// _refresh both make sure of it beforehand. The stale mark goes with the redraw.
void BaseScreen::_refresh_pane(int pane)
{
    _pane_stale[size_t(pane)] = false;
    switch (pane) {
    case OVERVIEW:
        _refresh_queue();
        _refresh_energy();
        _refresh_science();
        _refresh_missions();
        break;
    case BUILDINGS:
        _refresh_queue();
        for (const QPointer<ModuleRow>& row : std::as_const(_module_rows)) {
            if (row)
                row->refresh();
        }
        for (const QPointer<ResearchRow>& row : std::as_const(_research_rows)) {
            if (row)
                row->refresh();
        }
        break;
    case FLEET:
        _refresh_fleet();
        _refresh_dock();
        break;
    default:
        // The mail and research panes keep themselves.
        break;
    }
}

// A player without a base (a new account, or one signed in to that has none) sees no trace of the
// base shown before: the header, energy and queues are cleared and the notice says why.
void BaseScreen::_show_no_base()
{
    // Only the step from a base to none is drawn; further refreshes without a base end here and
    // leave the notice as it stands.
    if (!_shown_base)
        return;
    _shown_base = false;
    // The labels below are cleared behind _refresh_rock's back. Without this reset a return to the
    // same ground would compare equal and leave them blank.
    _rock_drawn.reset();
    _close_name();
    for (const char* label : {"RockTitle", "RockMetal", "RockCrystal", "RockIsotope", "EnergyValue"})
        _set_text(label, UiKit::NONE);
    _set_text("RockKind", QString());
    _set_text("EnergyNote", QString());
    _set_bar("EnergyBar", 0.0);
    // The queue lines are written by the same writer as at every refresh.
    QueueLine::show_idle(_node("QueueTitle"), _node("QueueBar"), _node("QueueTime"), QStringLiteral("Очередь пуста"));
    QueueLine::show_idle(_node("ScienceTitle"), _node("ScienceBar"), _node("ScienceTime"), QStringLiteral("Наука не идёт"));
    _set_text("BaseNameView", UiKit::NONE);
    if (QQuickItem* dock = _node("Dock"))
        dock->setVisible(false);
    LayoutRows::clear(_node("DockList"));
    LayoutRows::clear(_node("MissionList"));
    if (QQuickItem* empty = _node("MissionEmpty"))
        empty->setVisible(true);
    // _refresh turns off to this method before it reaches the strip, so the chips of lost bases
    // are taken away here.
    _rebuild_bases();
    _show_unseated(QStringLiteral("UNSEATED_NO_BASE"), {});
    emit refreshed();
}

void BaseScreen::_show_unseated(const QString& reason, const QVariantMap& args)
{
    // The reason and its arguments are kept and not the finished sentence, so that _show_why can
    // word them again after a change of language.
    _unseated_reason = reason;
    _unseated_args = args;
    _show_why();
    if (QQuickItem* unseated = _node("Unseated"))
        unseated->setVisible(true);
    // Nothing of the header or the panes speaks for a player without a base: they go until one
    // is held.
    for (const char* part : {"Panes", "BaseHead", "Rock"}) {
        if (QQuickItem* item = _node(part))
            item->setVisible(false);
    }
}

void BaseScreen::_show_why()
{
    if (_unseated_reason.isEmpty() || !_game)
        return;
    _set_text("Why", UNSEATED.contains(_unseated_reason)
                         ? UiKit::refusal_text(_unseated_reason, _unseated_args, &_game->data())
                         : UiKit::text(_unseated_reason));
}

void BaseScreen::_set_text(const char* name, const QString& text)
{
    // Every text the screen writes goes through here, so what it wrote last is what shows.
    QQuickItem* label = _node(name);
    if (label == nullptr)
        return;
    // The comparison is with the remembered text and not with the label. A label written here must
    // not be written by another path, or a text equal to the remembered one would be skipped while
    // the label shows something else. The queue and science lines, which QueueLine writes, stay
    // out of this cache for their job texts.
    const auto shown = _texts.find(label);
    if (shown != _texts.end() && shown.value() == text)
        return;
    _texts.insert(label, text);
    label->setProperty("text", text);
}

void BaseScreen::_set_bar(const char* name, double percent)
{
    // A percent that is not finite shows an empty bar: NaN would pass through std::clamp
    // unchanged, and infinity would show as a full one.
    if (QQuickItem* bar = _node(name))
        bar->setProperty("value", std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0);
}

// The empire counts by its address and not by its content, so two moments are equal when the same
// empire object, the same time and the same selection stand behind them. Reads _game without a
// test; callers check it.
BaseScreen::BasesMoment BaseScreen::_bases_moment() const
{
    return {&_game->empire(), _game->now(), _game->selected_base()};
}

void BaseScreen::_on_bases_news()
{
    _rebuild_bases();
    // The moment is noted after the drawing, and only if _rebuild_bases could pass the same test;
    // otherwise _refresh would skip a strip that was not drawn.
    if (_started && _game)
        _bases_drawn = _bases_moment();
}

void BaseScreen::_rebuild_bases()
{
    if (!_started || !_game)
        return;
    QQuickItem* list = _node("BaseList");
    if (list == nullptr)
        return;
    const auto& bases = _game->empire().bases;
    // Chips are reused by position: surplus ones go, missing ones are made, and then each is
    // filled again with the base at its place. fill returns early for a chip whose base looks the
    // same.
    LayoutRows::trim(list, int(bases.size()));
    while (LayoutRows::count(list) < bases.size()) {
        const int index = LayoutRows::count(list);
        auto* chip = qobject_cast<BaseChip*>(ScreenLayouts::make(QStringLiteral("BaseChip.qml"), list));
        // Leaving the loop matters: with a chip that cannot be made the count stays short and the
        // loop would not end.
        if (chip == nullptr)
            break;
        // The handler keeps the position the chip was made at, not a base. This works because
        // chips stay in their places and are refilled there. A press on the base already shown
        // sends nothing.
        connect(chip, &BaseChip::pressed, this, [this, index] {
            if (_game && index != _game->selected_base())
                _game->select_base(index);
        });
        connect(chip, &BaseChip::place_requested, this, &BaseScreen::place_requested);
    }
    const double now = _game->now();
    for (int i = 0; i < bases.size(); ++i) {
        auto* chip = qobject_cast<BaseChip*>(LayoutRows::at(list, i));
        if (chip == nullptr || !bases[i])
            continue;
        const std::shared_ptr<Planet> planet = _game->layer().planet(bases[i]->planet_id);
        const auto threats = _game->threats_at(bases[i]->planet_id);
        // A threat takes the place of what the base is doing, and the same test sets the chip's
        // alarm, so the colour and the line agree.
        const QString doing = threats.isEmpty() ? UiKit::base_doing_text(*bases[i], &_game->data(), now)
                                                : UiKit::threat_text(threats, now);
        chip->fill(UiKit::base_title(planet.get(), i), planet.get(), doing, i == _game->selected_base(),
                   !threats.isEmpty());
    }
}

// Runs at each refresh with a base, whatever pane is in view, because the tab's caption and dot
// can be seen from the other panes.
void BaseScreen::_refresh_summary()
{
    const int unseen = _game->unseen_events();
    _set_text("TabSummary", unseen > 0 ? UiKit::text(QStringLiteral("SUMMARY_UNREAD"), {QString::number(unseen)})
                                       : UiKit::text(QStringLiteral("Почта")));
    if (QQuickItem* dot = _node("NewsDot"))
        dot->setVisible(unseen > 0);
}

void BaseScreen::_refresh_rock()
{
    const std::shared_ptr<BaseState> base = _game->base();
    // The ground and its yields change with the base shown, not with its stocks.
    const RockMoment moment{base->ground, base->solar, base->drills};
    if (_rock_drawn && *_rock_drawn == moment)
        return;
    _rock_drawn = moment;
    const QString solar = sun_factor(base->solar);
    // The catalogue answers an unknown id with an empty document, never with none.
    const PresetDoc preset = PlanetPresets::planet(base->ground);
    // For an unknown ground the kind of world cannot be told, so the line gives the sunlight
    // alone.
    if (!preset || preset->empty()) {
        _set_text("RockTitle", UiKit::text(QStringLiteral("Неизвестный мир")));
        _set_text("RockKind", UiKit::text(QStringLiteral("ROCK_SUN"), {solar}));
    } else {
        auto text_of = [&preset](const char* key) {
            // A field that is missing or not a string reads as an empty text. is_string has to
            // come first, because get_string requires the value to hold a string.
            const boost::json::value* found = preset->if_contains(key);
            return found && found->is_string() ? QString::fromUtf8(found->get_string().data(), qsizetype(found->get_string().size()))
                                               : QString();
        };
        const QString name = text_of("display_name");
        _set_text("RockTitle", name.isEmpty() ? QString() : UiKit::text(name));
        const int type = int(Quivern::type_of_letter(text_of("type")));
        _set_text("RockKind", UiKit::text(QStringLiteral("ROCK_KIND_SUN"),
                                          {UiKit::type_name(type), solar}));
    }
    // The drills stand in the order metal, crystal, isotope, and the index must match the label.
    _set_text("RockMetal", UiKit::multiplier(base->drills[0]));
    _set_text("RockCrystal", UiKit::multiplier(base->drills[1]));
    _set_text("RockIsotope", UiKit::multiplier(base->drills[2]));
}

void BaseScreen::_refresh_name()
{
    const int selected = _game->selected_base();
    // While a name is being typed, refreshes of the same base leave the form alone. A switch to
    // another base closes it before _named_base moves on, since _send_name renames the base at
    // _named_base and the text was meant for the former one.
    if (_editing_name && selected == _named_base)
        return;
    if (_editing_name)
        _close_name();
    _named_base = selected;
    const std::shared_ptr<Planet> planet =
        _game->base(_named_base) ? _game->layer().planet(_game->base(_named_base)->planet_id) : nullptr;
    _set_text("BaseNameView", UiKit::base_title(planet.get(), _named_base));
}

void BaseScreen::_open_name()
{
    if (!_game)
        return;
    const std::shared_ptr<BaseState> base = _game->base(_named_base);
    if (!base)
        return;
    _name_fault.clear();
    if (QQuickItem* note = _node("BaseNameNote"))
        note->setVisible(false);
    const std::shared_ptr<Planet> planet = _game->layer().planet(base->planet_id);
    QQuickItem* field = _node("BaseName");
    if (field) {
        // Without a limit from the game the field gets 32767, Qt's own default. It is written in
        // either case, because an earlier opening may have left a smaller limit.
        field->setProperty("maximumLength", _game->name_limit() > 0 ? _game->name_limit() : 32767);
        field->setProperty("placeholderText", UiKit::base_number(_named_base));
        // The field starts with the planet's own name. For a base without one it is empty and the
        // base's number shows through as the placeholder.
        field->setProperty("text", planet ? planet->name : QString());
    }
    _editing_name = true;
    if (QQuickItem* view = _node("BaseNameView"))
        view->setVisible(false);
    if (QQuickItem* edit = _node("BaseNameEdit"))
        edit->setVisible(true);
    if (field) {
        field->forceActiveFocus();
        field->setProperty("cursorPosition", field->property("text").toString().size());
    }
}

QCoro::Task<> BaseScreen::_send_name()
{
    if (!_game || !_editing_name)
        co_return;
    const std::shared_ptr<BaseState> base = _game->base(_named_base);
    if (!base) {
        _close_name();
        co_return;
    }
    QQuickItem* field = _node("BaseName");
    const QString text = field ? field->property("text").toString().trimmed() : QString();
    const std::shared_ptr<Planet> planet = _game->layer().planet(base->planet_id);
    // An unchanged name closes the form without a command. The text was trimmed first, so "Vega "
    // typed over "Vega" counts as unchanged too.
    if (planet && text == planet->name) {
        _close_name();
        co_return;
    }
    // Only spaces: nothing to name the base with.
    if (text.isEmpty()) {
        _close_name();
        co_return;
    }
    _name_fault.clear();
    if (QQuickItem* note = _node("BaseNameNote"))
        note->setVisible(false);
    // The screen, and the game, may be gone by the time the answer comes.
    QPointer<BaseScreen> self(this);
    QPointer<Game> game(_game);
    const bool renamed = co_await game->rename_base(text, _named_base);
    // Both pointers live in the coroutine's own frame, so they can be read even after the screen
    // is deleted. No member may be touched before this test.
    if (!self || !game)
        co_return;
    // After a refusal the form stays open with what was typed, so the player can correct it;
    // _on_refused puts the reason under the field.
    if (renamed)
        _close_name();
}

// Also called when no form is open, where it simply leaves the name view showing. The typed text
// stays in the hidden field, and _open_name overwrites it at the next opening.
void BaseScreen::_close_name()
{
    _name_fault.clear();
    _editing_name = false;
    _set_text("BaseNameNote", QString());
    if (QQuickItem* note = _node("BaseNameNote"))
        note->setVisible(false);
    if (QQuickItem* edit = _node("BaseNameEdit"))
        edit->setVisible(false);
    if (QQuickItem* view = _node("BaseNameView"))
        view->setVisible(true);
}

void BaseScreen::_name_edited()
{
    // The fault refers to the name as it was sent, so the first edit after it takes the note away.
    // Without a fault the many keystrokes cost nothing more than this test.
    if (_name_fault.isEmpty())
        return;
    _name_fault.clear();
    if (QQuickItem* note = _node("BaseNameNote"))
        note->setVisible(false);
}

void BaseScreen::_on_refused(const QString& what, const QString& reason, const QVariantMap& args)
{
    if (!_game)
        return;
    // Such a reason takes the screen only when there is no base to show. With a base held, the
    // same reason goes on below and is told only if it answers a rename.
    if (UNSEATED.contains(reason) && !_game->base()) {
        _show_unseated(reason, args);
        return;
    }
    if (what != QLatin1String("rename"))
        return;
    _name_fault = UiKit::refusal_text(reason, args, &_game->data());
    // The fault must not stay empty: _name_edited takes an empty one for no fault and would leave
    // the note standing while the player types.
    if (_name_fault.isEmpty())
        _name_fault = UiKit::text(QStringLiteral("REFUSE_UNAVAILABLE"));
    _set_text("BaseNameNote", _name_fault);
    if (QQuickItem* note = _node("BaseNameNote"))
        note->setVisible(true);
}

void BaseScreen::_on_alliance_changed()
{
    // The dot stands for an invitation that can still be taken up, so it stays off for a player
    // who is already in an alliance.
    if (QQuickItem* dot = _node("AllianceDot"))
        dot->setVisible(_game && !_game->alliance().joined && !_game->alliance().invites.isEmpty());
}

void BaseScreen::_retry()
{
    // Only the notice goes. Panes and header stay hidden until _refresh finds a base, or until
    // another refusal brings the notice back.
    if (QQuickItem* unseated = _node("Unseated"))
        unseated->setVisible(false);
    if (_game)
        _game->reconnect();
}

void BaseScreen::_refresh_energy()
{
    const double generated = _game->energy_generated();
    const double used = _game->energy_used();
    const double coverage = _game->energy_coverage();
    _set_text("EnergyValue", QStringLiteral("%1 / %2").arg(UiKit::amount(generated), UiKit::amount(used)));
    _set_bar("EnergyBar", coverage * 100.0);
    QQuickItem* note = _node("EnergyNote");
    if (note == nullptr)
        return;
    // A surplus is a ratio to full cover: 1.25 reads as 25 percent over, and 1.0 as plain full
    // cover. Below full cover the note tells the covered share itself, so a coverage of 0.8 reads
    // as 80.
    if (coverage >= 1.0) {
        const double surplus = _game->energy_surplus();
        _set_text("EnergyNote", surplus > 1.0 ? UiKit::text(QStringLiteral("ENERGY_SURPLUS"),
                                                            {QString::number(rounded((surplus - 1.0) * 100.0))})
                                              : UiKit::text(QStringLiteral("покрытие полное")));
        _dress_note(QStringLiteral("Secondary"));
    } else {
        _set_text("EnergyNote", UiKit::text(QStringLiteral("ENERGY_SHORT"), {QString::number(rounded(coverage * 100.0))}));
        _dress_note(QStringLiteral("Warn"));
    }
}

void BaseScreen::_dress_note(const QString& variation)
{
    // _refresh_energy asks for a variation at each redraw, so an equal one is dropped here. The
    // remembered value is also what _fix_note_height dresses the note in after a change of theme.
    if (variation == _note_variation)
        return;
    _note_variation = variation;
    Theme::instance()->dress(_node("EnergyNote"), variation);
    // A new variation may bring another font, so the two-line height is measured again.
    _fix_note_height();
}

void BaseScreen::_refresh_queue()
{
    const std::shared_ptr<BaseState> base = _game->base();
    QQuickItem* title = _node("QueueTitle");
    QQuickItem* bar = _node("QueueBar");
    QQuickItem* time = _node("QueueTime");
    // The line shows the job that finishes first, which need not be the first in the queue.
    const std::optional<QueueEntry> first = UiKit::soonest(base->queue);
    if (!first) {
        QueueLine::show_idle(title, bar, time, QStringLiteral("Очередь пуста"));
        return;
    }
    // A module that the client's data does not know is named "?", so the level and the time still
    // show.
    const auto def = _game->data().module(first->what);
    QString text = UiKit::text(QStringLiteral("QUEUE_LEVEL"),
                               {def ? UiKit::text(def->display_name) : QStringLiteral("?"), QString::number(first->target_level)});
    // The other jobs are told as a number: with three in the queue the text adds 2.
    if (base->queue.size() > 1)
        text = UiKit::text(QStringLiteral("CHIP_ALSO"), {text, QString::number(base->queue.size() - 1)});
    QueueLine::show_job(title, bar, time, text, *first, _game->now());
}

void BaseScreen::_refresh_science()
{
    QueueLine::show_science(_node("ScienceTitle"), _node("ScienceBar"), _node("ScienceTime"), *_game);
}

// ---- shipyard ----

int BaseScreen::_batch_ceiling() const
{
    // With no game, base or offer there is nothing to reckon with, so the present batch is its own
    // ceiling: Plus changes nothing and MaxBatch keeps the number.
    if (!_game || !_game->base())
        return _ship_batch;
    const std::shared_ptr<const Offer> offer = _game->ship_offer(_ship_class);
    if (!offer)
        return _ship_batch;
    const int most = offer->most_affordable(_game->base()->stocks);
    // A class that costs nothing gives no count: the batch stays where it is.
    if (most < 0)
        return _ship_batch;
    // Stocks that pay for no ship still give 1, so the shipyard keeps a batch whose price and
    // shortage can be shown.
    return std::max(1, most);
}

void BaseScreen::_select_ship(const QString& id)
{
    // The class is set before the batch is clamped, because _batch_ceiling reads _ship_class. A
    // batch of 12 drops to 5 when the new class can be paid for five times.
    _ship_class = id;
    _ship_batch = std::clamp(_ship_batch, 1, std::max(1, _batch_ceiling()));
    _refresh();
}

void BaseScreen::_set_batch(int batch)
{
    // With a ceiling of 12, a request for 13 gives 12 and a request for 0 gives 1. The inner max
    // keeps the upper bound from falling under the lower one, which std::clamp does not allow.
    _ship_batch = std::clamp(batch, 1, std::max(1, _batch_ceiling()));
    _refresh();
}

void BaseScreen::_refresh_fleet()
{
    const std::shared_ptr<BaseState> base = _game->base();
    const GameData& data = _game->data();
    // The batch is shown as it stands and not clamped again. When stocks fall it may be above the
    // ceiling, and the shortage test below then disables the button until the player lowers the
    // batch or the stocks recover.
    _set_text("ShipAmount", QString::number(_ship_batch));
    for (int i = 0; i < _ship_rows.size() && i < data.ships.size(); ++i) {
        if (!_ship_rows[i])
            continue;
        const ShipDef& def = *data.ships[i];
        const auto offer = _game->ship_offer(def.id);
        _ship_rows[i]->show_class(def, offer.get(), def.id == _ship_class, base->stocks, base->ship_count(def.id));
    }
    // Comes after the rows are written, because the yard is fitted to their implicit widths, which
    // can follow from what they show.
    _fit_yard();
    if (const auto def = data.ship(_ship_class)) {
        if (auto* card = qobject_cast<ShipCard*>(_node("ShipCard")))
            card->show_class(def, _game->ship_class(_ship_class));
    }
    // The ship queue line.
    const double now = _game->now();
    if (base->ship_queue.isEmpty()) {
        _set_text("ShipQueue", UiKit::text(QStringLiteral("верфь свободна")));
        _set_bar("ShipQueueBar", 0.0);
    } else {
        const QueueEntry& first = base->ship_queue.first();
        const auto def = data.ship(first.what);
        const QString name = def ? lower_name(def->display_name) : QStringLiteral("?");
        const QString left = UiKit::duration(first.finishes_at() - now);
        _set_text("ShipQueue", first.amount > 1 ? UiKit::text(QStringLiteral("SHIPYARD_BATCH"),
                                                              {name, QString::number(first.done), QString::number(first.amount), left})
                                                : UiKit::text(QStringLiteral("SHIPYARD_BUILDING"), {name, left}));
        _set_bar("ShipQueueBar", first.progress(now) * 100.0);
    }
    // The build controls.
    const auto offer = _game->ship_offer(_ship_class);
    if (!offer)
        return;
    // The shortage is judged for the whole batch and not for one ship; -1 means that no resource
    // is lacking.
    const bool is_short = offer->short_res(base->stocks, double(_ship_batch)) != -1;
    const bool blocked = is_short || offer->rule_blocked();
    QQuickItem* build = _node("BuildShips");
    if (build)
        build->setProperty("enabled", !blocked);
    // A blocked button shows one reason in Verb instead of prices and time, so these four go and
    // come together.
    for (const char* name : {"BuildPrice0", "BuildPrice1", "BuildPrice2", "BuildTime"}) {
        if (QQuickItem* item = _node(name))
            item->setVisible(!blocked);
    }
    const QString needs = UiKit::gate_text(offer->needs, &data);
    _set_text("ShipNeeds", needs);
    if (QQuickItem* label = _node("ShipNeeds"))
        label->setVisible(!needs.isEmpty());
    if (blocked) {
        _set_text("Verb", UiKit::block_text(offer.get(), &data, UiKit::text(QStringLiteral("Верфь занята")), is_short));
    } else {
        _set_text("Verb", UiKit::text(QStringLiteral("Строить")));
        for (int r = 0; r < Quivern::RES_COUNT; ++r) {
            static const char* const prices[] = {"BuildPrice0", "BuildPrice1", "BuildPrice2"};
            // The offer's cost is for one ship: 30 of a resource at a batch of 4 shows 120. The
            // time below is multiplied the same way.
            if (auto* price = qobject_cast<PriceTag*>(_node(prices[r])))
                price->show_amount(r, offer->cost[size_t(r)] * _ship_batch, false);
        }
        _set_text("BuildTime", UiKit::text(QStringLiteral("ROW_TIME"), {UiKit::duration(offer->seconds * _ship_batch)}));
    }
    if (build) {
        QQuickItem* box = _node("BuildBox");
        QQuickItem* batch = _node("BatchRow");
        // The controls need the wider of two rows: a box of 180 with a padding of 24 asks for 204
        // and wins over a batch row of 190. The result is kept in _build_width, which _fit_yard
        // takes off the room for the card.
        const double need = std::max((box ? box->implicitWidth() : 0.0) + padding(build), batch ? batch->implicitWidth() : 0.0);
        if (need != _build_width) {
            _build_width = need;
            set_attached(build, "Layout.minimumWidth", _build_width);
        }
    }
}

// ---- dock ----

void BaseScreen::_refresh_dock()
{
    const std::shared_ptr<BaseState> base = _game->base();
    const GameData& data = _game->data();
    QQuickItem* dock = _node("Dock");
    QStringList damaged;
    for (auto it = base->damaged.cbegin(); it != base->damaged.cend(); ++it) {
        // A class whose damaged count is 0 gets no row, even if it still has an entry.
        if (it.value() > 0)
            damaged << it.key();
    }
    // Damaged ships or a running repair show the dock even at a base where it has no level yet, so
    // that they are not out of sight.
    const bool shown = base->level_of(QStringLiteral("dock")) > 0 || !damaged.isEmpty() || !base->repair_queue.isEmpty();
    if (dock)
        dock->setVisible(shown);
    if (!shown)
        return;
    const double now = _game->now();
    if (!base->repair_queue.isEmpty()) {
        const QueueEntry& first = base->repair_queue.first();
        const auto def = data.ship(first.what);
        const QString name = def ? lower_name(def->display_name) : QStringLiteral("?");
        const QString left = UiKit::duration(first.finishes_at() - now);
        _set_text("DockState", first.amount > 1 ? UiKit::text(QStringLiteral("DOCK_REPAIR_BATCH"),
                                                               {name, QString::number(first.done), QString::number(first.amount), left})
                                                : UiKit::text(QStringLiteral("DOCK_REPAIRING"), {name, left}));
    } else {
        _set_text("DockState", UiKit::text(QStringLiteral("DOCK_HULL"),
                                           {UiKit::amount(_game->dock_used()), UiKit::amount(_game->dock_capacity())}));
    }
    QQuickItem* list = _node("DockList");
    LayoutRows::trim(list, int(damaged.size()));
    while (list && LayoutRows::count(list) < damaged.size()) {
        auto* row = qobject_cast<DockRow*>(ScreenLayouts::make(QStringLiteral("DockRow.qml"), list));
        if (row == nullptr)
            break;
        QPointer<DockRow> guard(row);
        connect(row, &DockRow::pressed, this, [this, guard] {
            // The class the row shows now; a row never given an offer has none and repairs nothing.
            if (!guard || guard->ship().isEmpty() || !_game || !_game->base())
                return;
            // The count is read at the press and not when the row was drawn. One command repairs
            // all damaged ships of the class, and nothing is sent when none is left.
            const int count = _game->base()->damaged_count(guard->ship());
            if (count > 0)
                _game->repair(guard->ship(), count);
        });
    }
    const QString busy = UiKit::text(QStringLiteral("док занят"));
    for (int i = 0; i < damaged.size(); ++i) {
        auto* row = qobject_cast<DockRow*>(LayoutRows::at(list, i));
        const auto def = data.ship(damaged[i]);
        const auto offer = _game->repair_offer(damaged[i]);
        if (row == nullptr || !offer || !def)
            continue;
        // Only a rule fills this text. A shortage is not worded here; the row gets the offer and
        // the stocks beside it.
        const QString blocked = offer->rule_blocked() ? UiKit::block_text(offer.get(), &data, busy) : QString();
        row->show_repair(*def, base->damaged_count(damaged[i]), *offer, base->stocks, blocked);
    }
}

// ---- fleets under way ----

void BaseScreen::_refresh_missions()
{
    const auto& missions = _game->empire().missions;
    if (QQuickItem* empty = _node("MissionEmpty"))
        empty->setVisible(missions.isEmpty());
    QQuickItem* list = _node("MissionList");
    LayoutRows::trim(list, int(missions.size()));
    // Rows are kept and refilled by position, so a row may show another fleet after one has come
    // home. The test of `list` comes first because count would otherwise be compared without a
    // list to add to.
    while (list && LayoutRows::count(list) < missions.size()) {
        auto* row = qobject_cast<MissionRow*>(ScreenLayouts::make(QStringLiteral("MissionRow.qml"), list));
        if (row == nullptr)
            break;
        connect(row, &MissionRow::place_requested, this, &BaseScreen::place_requested);
    }
    const double now = _game->now();
    const Layer& layer = _game->layer();
    const EmpireState& empire = _game->empire();
    for (int i = 0; i < missions.size(); ++i) {
        auto* row = qobject_cast<MissionRow*>(LayoutRows::at(list, i));
        const Mission* m = missions[i].get();
        if (row == nullptr || m == nullptr)
            continue;
        QString cargo = cargo_line(*m, now);
        if (m->ambushed) {
            // Each stack's sum saturates and the two are added in 64 bits: the server's counts
            // are ints, and a hostile pair must not wrap the loss out of the row.
            const qint64 gone = qint64(Counts::total(m->destroyed)) + Counts::total(m->damaged);
            // The ambush text takes the ordinary cargo line inside it, so what the fleet carries
            // is still told. Three ships destroyed and two damaged read as a loss of 5; with none
            // lost, the ambush is told without a number.
            cargo = gone > 0 ? UiKit::text(QStringLiteral("MISSION_AMBUSH_LOST"), {UiKit::points(gone), cargo})
                             : UiKit::text(QStringLiteral("MISSION_AMBUSH"), {cargo});
        }
        QPoint target = UiKit::march_where_cell(*m, &layer);
        // A target outside the map, or a cell where the game knows no object, becomes (-1, -1),
        // the same value BaseChip passes for a base without a planet. The x test comes first, so
        // object_at is not asked about a negative column.
        if (target.x() < 0 || _game->object_at(target.x(), target.y()).empty())
            target = QPoint(-1, -1);
        // phase_progress is a fraction and the row takes percent, so 0.4 is passed as 40.
        row->fill(UiKit::march_from(*m, &empire, &layer), UiKit::march_from_cell(*m, &empire, &layer),
                  UiKit::march_where(*m, &layer), target, UiKit::march_phase(*m, now), UiKit::march_when(*m, now),
                  m->phase_progress(now) * 100.0, cargo);
    }
}
