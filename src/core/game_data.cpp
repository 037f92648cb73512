/*
 * Loads the module, research and ship definitions from JSON into three lists and answers lookups
 * by id. The definitions file holds modules and research in full but only the ids of the ships,
 * each of which has its own file in the ships folder. A ship that cannot be read is left out
 * without failing the load. Lookups go through hash indexes from id to list position, built at the
 * first lookup after a load and again once a list's size has changed.
 */
#include "core/game_data.h"

#include "core/data_paths.h"
#include "core/wire_read.h"

#include <boost/json.hpp>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtDebug>
#include <algorithm>

namespace json = boost::json;

namespace {

// The file parsed as JSON, or null with one log line saying why not.
json::value parse_file(const QString& path)
{
    // A file that holds only the JSON word null gives the same value as a failed read, so the
    // callers treat both as no data.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "data: cannot read" << path;
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    boost::system::error_code error;
    // With an error code passed in, bad text is reported through it instead of thrown.
    json::value parsed = json::parse(json::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
    if (error) {
        qWarning().noquote() << "data:" << path << "is not valid JSON:" << QString::fromStdString(error.message());
        return nullptr;
    }
    return parsed;
}

QList<QVector3D> slots_of(const json::value* value)
{
    QList<QVector3D> points;
    const json::array* rows = WireRead::list_of(value);
    if (!rows)
        return points;
    for (const json::value& row : *rows) {
        // A row that does not read as a triple is skipped and the later ones move up: a good, a
        // bad and a good row give two points.
        if (const std::optional<ResList> xyz = WireRead::exact_res(&row))
            points.append(QVector3D(float((*xyz)[0]), float((*xyz)[1]), float((*xyz)[2])));
    }
    return points;
}

// A missing share counts as 1.0, and that fallback passes through the clamp as well.
double share_at(const json::object& row, std::string_view key, double low, double high)
{
    return std::clamp(WireRead::real_at(row, key, 1.0), low, high);
}

ShipFx fx_from(const json::object& row)
{
    ShipFx fx;
    fx.bolt_long_share = share_at(row, "bolt_long_share", ShipFx::BOLT_MIN, ShipFx::BOLT_MAX);
    fx.bolt_wide_share = share_at(row, "bolt_wide_share", ShipFx::BOLT_MIN, ShipFx::BOLT_MAX);
    fx.muzzle_share = share_at(row, "muzzle_share", ShipFx::SHARE_MIN, ShipFx::SHARE_MAX);
    fx.burst_share = share_at(row, "burst_share", ShipFx::SHARE_MIN, ShipFx::SHARE_MAX);
    fx.debris_share = share_at(row, "debris_share", ShipFx::SHARE_MIN, ShipFx::SHARE_MAX);
    fx.debris_reach_share = share_at(row, "debris_reach_share", ShipFx::SHARE_MIN, ShipFx::SHARE_MAX);
    fx.mark_share = share_at(row, "mark_share", ShipFx::SHARE_MIN, ShipFx::SHARE_MAX);
    return fx;
}

} // namespace

bool GameData::load_default()
{
    return load(DataPaths::data_file(QStringLiteral("game_data.json")), DataPaths::data_file(QStringLiteral("ships")));
}

bool GameData::load(const QString& file, const QString& ships_dir)
{
    // Emptied before the file is read, so a failed load leaves no definitions rather than the
    // previous ones.
    modules.clear();
    research.clear();
    ships.clear();
    _forget_index();
    const json::value definitions = parse_file(file);
    if (definitions.is_null())
        return false;
    if (!definitions.is_object()) {
        qWarning().noquote() << "data:" << file << "holds no definitions object";
        return false;
    }
    // From here on the load counts as successful, even if ship files turn out to be missing or
    // broken.
    read(definitions, ships_dir);
    return true;
}

void GameData::read(const json::value& definitions, const QString& ships_dir)
{
    // Cleared here too, so that read() replaces the lists whether or not load() ran before it.
    modules.clear();
    research.clear();
    ships.clear();
    // New lists can have the sizes of the old ones, which the size check alone would take for
    // an index still in date and answer with the old positions.
    _forget_index();
    WireRead::each_row(WireRead::at(&definitions, "modules"),
                       [&](const json::object& row) { modules.append(module_from(row)); });
    WireRead::each_row(WireRead::at(&definitions, "research"),
                       [&](const json::object& row) { research.append(branch_from(row)); });
    const QDir folder(ships_dir);
    for (const QString& id : WireRead::texts(WireRead::at(&definitions, "ships"))) {
        // The id becomes part of a path below, so it is checked before any file is opened.
        if (!is_file_id(id)) {
            qWarning().noquote() << "data: ship id" << id << "cannot name a file and was left out";
            continue;
        }
        std::shared_ptr<ShipDef> ship = load_ship(folder.filePath(id + QStringLiteral(".json")));
        if (!ship)
            continue;
        ship->id = id; // the file is named by the id the list gives; a different "id" inside does not move it
        ships.append(ship);
    }
}

std::shared_ptr<ShipDef> GameData::load_ship(const QString& path)
{
    const json::value look = parse_file(path);
    if (look.is_null())
        return nullptr;
    const json::object* row = look.if_object();
    if (!row) {
        qWarning().noquote() << "data:" << path << "holds no ship object";
        return nullptr;
    }
    return ship_from(*row);
}

// Slashes, dots and upper-case letters fail the match, so an id such as "../x" cannot lead out of
// the ships folder.
bool GameData::is_file_id(const QString& id)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_]{1,64}$"));
    return plain.match(id).hasMatch();
}

std::shared_ptr<ModuleDef> GameData::module_from(const json::object& row)
{
    auto module = std::make_shared<ModuleDef>();
    module->id = WireRead::text_at(row, "id");
    module->display_name = WireRead::text_at(row, "display_name");
    module->description = WireRead::text_at(row, "description");
    module->set_kind_number(WireRead::int_at(row, "kind", Quivern::COMMAND));
    module->icon = WireRead::text_at(row, "icon");
    return module;
}

std::shared_ptr<ResearchDef> GameData::branch_from(const json::object& row)
{
    auto branch = std::make_shared<ResearchDef>();
    branch->id = WireRead::text_at(row, "id");
    branch->display_name = WireRead::text_at(row, "display_name");
    branch->set_branch_number(WireRead::int_at(row, "branch", Quivern::INDUSTRY));
    // A negative level limit is read as 0.
    branch->max_level = std::max(0, WireRead::int_at(row, "max_level"));
    branch->per_level_text = WireRead::text_at(row, "per_level_text");
    WireRead::each_row(WireRead::at(row, "unlocks"), [&](const json::object& step) {
        ResearchUnlock unlock;
        unlock.level = WireRead::int_at(step, "level");
        unlock.title = WireRead::text_at(step, "title");
        unlock.description = WireRead::text_at(step, "description");
        unlock.pending = WireRead::flag_at(step, "pending");
        branch->unlocks.append(unlock);
    });
    return branch;
}

std::shared_ptr<ShipDef> GameData::ship_from(const json::object& row)
{
    auto ship = std::make_shared<ShipDef>();
    ship->id = WireRead::text_at(row, "id");
    ship->display_name = WireRead::text_at(row, "display_name");
    ship->description = WireRead::text_at(row, "description");
    ship->portrait = WireRead::text_at(row, "portrait");
    ship->icon = WireRead::text_at(row, "icon");
    ship->hull = WireRead::text_at(row, "hull");
    // A hull length of 0 or less would give a box of no size and formations without spacing.
    const double length = WireRead::real_at(row, "hull_length", 1.0);
    ship->hull_length = length > 0.0 ? length : 1.0;
    ship->card_zoom = std::clamp(WireRead::real_at(row, "card_zoom", 1.0), ShipDef::CARD_ZOOM_MIN, ShipDef::CARD_ZOOM_MAX);
    ship->card_yaw = std::clamp(WireRead::real_at(row, "card_yaw", 219.7), 0.0, ShipDef::CARD_YAW_MAX);
    ship->hull_material = WireRead::text_at(row, "hull_material");
    ship->flame = WireRead::text_at(row, "flame");
    ship->flame_material = WireRead::text_at(row, "flame_material");
    ship->flame_idle = std::clamp(WireRead::real_at(row, "flame_idle", 0.0), 0.0, 1.0);
    ship->crate = WireRead::text_at(row, "crate");
    ship->crate_material = WireRead::text_at(row, "crate_material");
    ship->crate_slots = slots_of(WireRead::at(row, "crate_slots"));
    ship->gun_slots = slots_of(WireRead::at(row, "gun_slots"));
    // Without an "fx" object the ship keeps the defaults of ShipFx; with one, each share missing
    // from it becomes 1.0 within its limits.
    if (const json::object* fx = WireRead::object_of(WireRead::at(row, "fx")))
        ship->fx = fx_from(*fx);
    ship->ore = WireRead::text_at(row, "ore");
    ship->ore_material = WireRead::text_at(row, "ore_material");
    return ship;
}

namespace {

// Maps each id to its list position and records the list's size. For the ids a, b, a the index
// holds a at 2 and b at 1, while the recorded size is 3.
template <class Def>
void rebuild(QHash<QString, int>& index, qsizetype& indexed, const QVector<std::shared_ptr<Def>>& list)
{
    index.clear();
    // In list order, so that of two definitions with one id the later one stays.
    for (int i = 0; i < list.size(); ++i)
        index.insert(list[i]->id, i);
    indexed = list.size();
}

// Null for an unknown id. The stored position is used without a range check, so the index must
// match the list, which is why _index() runs before each lookup.
template <class Def>
std::shared_ptr<Def> find(const QHash<QString, int>& index, const QVector<std::shared_ptr<Def>>& list, const QString& id)
{
    const auto it = index.constFind(id);
    return it == index.cend() ? nullptr : list[it.value()];
}

} // namespace

// No list has a size of -1, so the next lookup rebuilds all three indexes.
void GameData::_forget_index()
{
    _indexed_modules = -1;
    _indexed_research = -1;
    _indexed_ships = -1;
}

// Brings the indexes up to date before a lookup. One changed size rebuilds all three, while
// replacing an entry in place keeps the sizes and goes unnoticed until _forget_index() is called.
// Although const, this writes to the indexes, so lookups from several threads need a lock around
// them.
void GameData::_index() const
{
    // The sizes that were indexed, not the index sizes, decide: with two definitions of one id
    // the index is smaller than its list, and comparing those would rebuild at every lookup.
    if (_indexed_modules == modules.size() && _indexed_research == research.size() && _indexed_ships == ships.size())
        return;
    rebuild(_module_index, _indexed_modules, modules);
    rebuild(_research_index, _indexed_research, research);
    rebuild(_ship_index, _indexed_ships, ships);
}

// Returns the definition itself, shared with the list, or null for an unknown id; the first call
// after a load also pays for building the indexes.
std::shared_ptr<ModuleDef> GameData::module(const QString& id) const
{
    _index();
    return find(_module_index, modules, id);
}

std::shared_ptr<ResearchDef> GameData::branch(const QString& id) const
{
    _index();
    return find(_research_index, research, id);
}

std::shared_ptr<ShipDef> GameData::ship(const QString& id) const
{
    _index();
    return find(_ship_index, ships, id);
}
