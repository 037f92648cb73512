/*
 * Fills the info card with the facts of the selected asteroid or planet and offers the orders that
 * fit it. componentComplete looks up the named items once, bind hooks refresh to the map's
 * selection, the language and the game's progress, and refresh picks _show_mine or _show_planet.
 * Both set the shared lines and buttons anew, since the card is reused from one body to the next.
 * They also leave the anchor that the overlay reads to place the card; having no selection clears
 * it.
 */
#include "ui/map/map_info.h"

#include "core/base_state.h"
#include "core/empire_state.h"
#include "core/module_def.h"
#include "core/text_tables.h"
#include "net/layer.h"
#include "net/mine.h"
#include "net/planet.h"
#include "net/planet_report.h"
#include "singletons/game.h"
#include "ui/map/map_screen.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <algorithm>
#include <cmath>

namespace {
// A name handed to _show, _text or _dress has to be in this list: a missing one is simply not
// found later, and _show passes over it without a word.
const char* const NODES[] = {"Head", "Title", "Kind", "Icon", "KindLink", "Box", "PlanetFacts", "MineFacts",
    "RowLastSeen", "LastSeen", "Report", "Looked", "HeadBase", "RowCommand", "CommandName", "Command", "RowFleet",
    "Fleet", "Stores", "StockMetal", "StockCrystal", "StockIsotope", "Address", "Yield", "Sun", "YieldMetal",
    "YieldCrystal", "YieldIsotope", "Volume", "Left", "Bar", "RowDrain", "Drain", "Actions", "Mine", "Scout",
    "Settle", "Raid", "OpenReport"};
// In the order of the resource index, so STOCKS[r] shows stocks[r] and YIELDS[r] shows drills[r].
const char* const STOCKS[] = {"StockMetal", "StockCrystal", "StockIsotope"};
const char* const YIELDS[] = {"YieldMetal", "YieldCrystal", "YieldIsotope"};
}

MapInfo::MapInfo(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void MapInfo::set_background(QQuickItem* background)
{
    if (_background == background)
        return;
    _background = background;
    if (_background) {
        // The card's own drawing lies under everything it holds and spans the whole card.
        _background->setParentItem(this);
        _background->setZ(-1);
        _background->setSize(size());
        // The background is the connection's context, so Qt drops the connection when that item is
        // destroyed.
        connect(this, &QQuickItem::widthChanged, _background, [this] { if (_background) _background->setWidth(width()); });
        connect(this, &QQuickItem::heightChanged, _background, [this] { if (_background) _background->setHeight(height()); });
    }
    emit background_changed();
}

void MapInfo::componentComplete()
{
    QQuickItem::componentComplete();
    for (const char* name : NODES)
        _nodes.insert(QString::fromLatin1(name), LayoutNodes::find(this, QString::fromLatin1(name)));
    _box = _nodes.value(QStringLiteral("Box"));
    UiKit::pass_touches(this);
    UiKit::mark(node(QStringLiteral("Mine")), UiKit::icon(UiKit::ICON_MINE));
    UiKit::mark(node(QStringLiteral("Scout")), UiKit::icon(UiKit::ICON_SCOUT));
    UiKit::mark(node(QStringLiteral("Settle")), UiKit::icon(UiKit::ICON_SETTLE));
    UiKit::mark(node(QStringLiteral("OpenReport")), UiKit::icon(UiKit::ICON_REPORT));
    const std::pair<const char*, const char*> presses[] = {{"Mine", SLOT(_on_mine())}, {"Scout", SLOT(_on_scout())},
        {"Settle", SLOT(_on_settle())}, {"Raid", SLOT(_on_raid())}, {"OpenReport", SLOT(_on_report())}};
    for (const auto& [name, slot] : presses) {
        if (QQuickItem* button = node(QString::fromLatin1(name)))
            connect(button, SIGNAL(clicked()), this, slot);
    }
    if (auto* link = qobject_cast<PlaceLink*>(node(QStringLiteral("Address"))))
        connect(link, &PlaceLink::place_requested, this, &MapInfo::place_requested);
    if (auto* link = qobject_cast<PlaceLink*>(node(QStringLiteral("KindLink"))))
        connect(link, &PlaceLink::place_requested, this, &MapInfo::place_requested);
}

void MapInfo::bind(MapScreen* map)
{
    if (_map || !map)
        return;
    _map = map;
    connect(map, &MapScreen::planet_selected, this, &MapInfo::refresh);
    connect(map, &MapScreen::mine_selected, this, &MapInfo::refresh);
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &MapInfo::refresh);
    if (Game* game = map->game()) {
        // While the map is not processing, the game's steps do not touch the card; a new selection
        // still refreshes it.
        connect(game, &Game::state_advanced, this, [this] {
            if (_map && _map->processing())
                refresh();
        });
    }
    refresh();
}

// What is known of the tenant comes before the age of the last report. With neither the answer is
// 0.0, which the overlay's held plates read as active, not as unknown.
double MapInfo::holder_idle(const Game& game, int planet_id)
{
    if (const std::optional<Tenant> tenant = game.tenant_of(planet_id))
        return tenant->idle_for(game.now());
    if (const std::shared_ptr<PlanetReport> report = game.report_of(planet_id))
        return report->age(game.now());
    return 0.0;
}

bool MapInfo::_can(int ask) const
{
    return _map && _map->can_compose(ask);
}

void MapInfo::_on_mine() { if (_map) _map->compose(MapScreen::ASK_MINE); }
// One button serves both cards: over an asteroid it asks for ASK_SCOUT, otherwise for ASK_SPY, the
// same asks whose permission decides whether the button shows.
void MapInfo::_on_scout() { if (_map) _map->compose(_map->selected_mine() ? MapScreen::ASK_SCOUT : MapScreen::ASK_SPY); }
void MapInfo::_on_settle() { if (_map) _map->compose(MapScreen::ASK_SETTLE); }
void MapInfo::_on_raid() { if (_map) _map->compose(MapScreen::ASK_RAID); }

void MapInfo::_on_report()
{
    if (_map && _map->selected())
        emit report_requested(_map->selected()->id);
}

void MapInfo::_show(const char* name, bool on)
{
    if (QQuickItem* item = _nodes.value(QString::fromLatin1(name)))
        item->setVisible(on);
}

void MapInfo::_text(const char* name, const QString& text)
{
    UiKit::show_plain(_nodes.value(QString::fromLatin1(name)), text);
}

void MapInfo::_dress(const char* name, const QString& variation)
{
    Theme::instance()->dress(_nodes.value(QString::fromLatin1(name)), variation);
}

void MapInfo::refresh()
{
    if (!_map)
        return;
    // An asteroid selected over a planet wins; without either the card keeps its lines.
    if (const std::shared_ptr<Mine> mine = _map->selected_mine()) {
        _show_mine(*mine);
        return;
    }
    if (const std::shared_ptr<Planet> planet = _map->selected()) {
        _show_planet(*planet);
        return;
    }
    // With the anchor gone the overlay plays the card out, and the old lines stay readable while
    // it goes.
    _has_anchor = false;
}

void MapInfo::_show_planet(const Planet& planet)
{
    Game* game = _map->game();
    const Layer* layer = game ? &game->layer() : nullptr;
    _has_anchor = true;
    _anchor = QPointF(planet.x, planet.y);
    _anchor_radius = layer ? layer->planet_radius(planet.size) : 0.0;
    const int base = _map->base_of(&planet);
    const bool own = base >= 0;
    // Own planets take their figures from the base state, so no report is looked up; a planet
    // without a report is treated as not held.
    const std::shared_ptr<PlanetReport> report = !own && game ? game->report_of(planet.id) : nullptr;
    const bool held = report && report->held();
    const double now = game ? game->now() : 0.0;

    _show("PlanetFacts", true);
    _show("MineFacts", false);
    _show("Head", true);
    _show("Icon", false);
    _show("KindLink", false);
    _text("Head", UiKit::text(QStringLiteral("Планета")));
    _text("Title", UiKit::planet_name(planet));
    _text("Kind", UiKit::text(QStringLiteral("PLANET_KIND"),
        {UiKit::terrain_name(planet), UiKit::type_name(int(planet.type)), UiKit::size_name(planet.size)}));
    if (auto* link = qobject_cast<PlaceLink*>(node(QStringLiteral("Address")))) {
        link->show_address(planet.address());
        link->leads_to(QPoint(planet.cx, planet.cy));
    }

    _show("RowLastSeen", held);
    _show("Report", held);
    if (held && game) {
        // Two different ages: with a report 5 hours old and a tenant idle for 1 hour, LastSeen
        // tells 1 hour and Looked 5. Without a tenant both come from the report.
        _text("LastSeen", UiKit::since(holder_idle(*game, planet.id)));
        _text("Looked", UiKit::since(report->age(now)));
        for (int r = 0; r < 3; ++r)
            _text(STOCKS[r], UiKit::amount(report->stocks[r]));
        const std::shared_ptr<ModuleDef> command = game->data().module(QStringLiteral("command"));
        _text("CommandName", command ? UiKit::text(command->display_name) : UiKit::NONE);
        // A level is shown only if the report counted the works; otherwise a grade stands in its
        // place. A counted report without the module reads as level 0.
        _text("Command", report->works_depth() == PlanetReport::COUNTED
                ? UiKit::text(QStringLiteral("ROW_LEVEL"), {QString::number(report->modules.value(QStringLiteral("command"), 0))})
                : UiKit::grade(report->works_grade));
        _text("Fleet", report->fleet_depth() == PlanetReport::COUNTED ? QString::number(report->fleet_size())
                                                                      : UiKit::grade(report->fleet_grade));
    }

    const std::shared_ptr<BaseState> state = own && game ? game->base(base) : nullptr;
    // A sun of 0 in a report hides the yields; an own base shows them whatever its sun.
    const bool yields = state || (report && report->sun > 0.0);
    _show("Yield", yields);
    if (yields) {
        const double sun = state ? state->solar : report->sun;
        const ResList& drills = state ? state->drills : report->drills;
        _text("Sun", UiKit::sunlight(sun));
        for (int r = 0; r < 3; ++r)
            _text(YIELDS[r], UiKit::multiplier(drills[r]));
    }

    const bool scout = !own && _can(MapScreen::ASK_SPY);
    // Settle and raid exclude each other through held. A planet never reported on counts as not
    // held, so settling can be offered there, while a raid needs a report of a holder who is no
    // ally.
    const bool settle = !own && !held && _can(MapScreen::ASK_SETTLE);
    const bool raid = !own && held && game && !game->ally_holds(planet.id) && _can(MapScreen::ASK_RAID);
    _show("Mine", false);
    _show("Scout", scout);
    _show("Settle", settle);
    _show("Raid", raid);
    // Any report can be opened, even one that found no holder.
    _show("OpenReport", report != nullptr);
    _show("Actions", scout || settle || raid || report);
}

void MapInfo::_show_mine(const Mine& mine)
{
    Game* game = _map->game();
    const Layer* layer = game ? &game->layer() : nullptr;
    _has_anchor = true;
    _anchor = QPointF(mine.x, mine.y);
    _anchor_radius = layer ? layer->mine_radius(mine.level) : 0.0;
    // res picks the resource's name and icon, so a value outside 0 to 2 is treated as not scanned
    // and the block of figures below is skipped.
    const bool scanned = mine.known() && mine.res >= 0 && mine.res < 3;

    _show("PlanetFacts", false);
    _show("MineFacts", scanned);
    _show("Head", true);
    _show("Icon", scanned);
    _show("KindLink", true);
    _text("Head", UiKit::text(QStringLiteral("Астероид")));
    _text("Kind", UiKit::text(QStringLiteral("ROW_LEVEL"), {QString::number(mine.level)}));
    if (auto* link = qobject_cast<PlaceLink*>(node(QStringLiteral("KindLink")))) {
        link->show_address(mine.address());
        link->leads_to(QPoint(mine.cx, mine.cy));
    }
    _text("Title", scanned ? UiKit::res_name(mine.res) : UiKit::text(QStringLiteral("Не разведано")));
    if (scanned) {
        if (QQuickItem* icon = node(QStringLiteral("Icon")))
            icon->setProperty("source", UiKit::res_icon(mine.res));
        const double left = mine.remaining_at(game ? game->now() : 0.0);
        // A capacity of 0 gives share 0 rather than a division by zero, and the clamp holds the
        // bar within its scale: 1250 left of 5000 is 0.25, shown as 25.
        const double share = mine.capacity > 0.0 ? std::clamp(left / mine.capacity, 0.0, 1.0) : 0.0;
        const bool low = share < LOW_SHARE;
        _text("Volume", UiKit::amount(mine.capacity));
        _text("Left", UiKit::amount(left));
        _dress("Left", low ? QStringLiteral("NumberSmallWarn") : QStringLiteral("NumberSmall"));
        if (QQuickItem* bar = node(QStringLiteral("Bar")))
            bar->setProperty("value", share * 100.0);
        _dress("Bar", low ? QStringLiteral("BarWarn") : QStringLiteral("Bar"));
        _show("RowDrain", mine.drain > 0.0);
        // drain is per second and the line per hour: 0.5 becomes 1800. Without drain the row is
        // hidden, so its old text does not matter.
        if (mine.drain > 0.0)
            _text("Drain", UiKit::text(QStringLiteral("RATE_HOUR"), {UiKit::amount(mine.drain * 3600.0)}));
    }
    const bool dig = _can(MapScreen::ASK_MINE);
    const bool scout = _can(MapScreen::ASK_SCOUT);
    _show("Mine", dig);
    _show("Scout", scout);
    // These may still be showing from a planet, whose card uses the same buttons.
    _show("Settle", false);
    _show("Raid", false);
    _show("OpenReport", false);
    _show("Actions", dig || scout);
}
