// The refusal and status texts of the kit: server refusal reasons, intents, effects, threats,
// base activity and the lines of fleets under way.
#include "ui/shell/ui_kit.h"

#include "core/game_data.h"
#include "core/wire_read.h"

#include <QHash>
#include <algorithm>
#include <boost/json.hpp>
#include <cmath>

namespace {
// How a refusal's arguments fill its text.
enum class Args { NONE, MAX, MIN_MAX, WAIT_60, WAIT_3600, NEED };

// One row of the table below. The args value picks the branch in refusal_text that reads the
// server's arguments, so a row's key must name a text with as many places as that branch fills:
// none for NONE, one for MAX and the two waits, two for MIN_MAX.
struct Refusal {
    const char* reason;
    const char* key; // empty: the text is built from the arguments
    Args args;
};

// Reasons are the server's ids; two reasons may share one text.
constexpr Refusal REFUSALS[] = {
    {"offline", "REFUSE_OFFLINE", Args::NONE},
    {"internal", "REFUSE_INTERNAL", Args::NONE},
    {"bad_params", "REFUSE_BAD_REQUEST", Args::NONE},
    {"not_found", "REFUSE_BAD_REQUEST", Args::NONE},
    {"conflict", "REFUSE_CONFLICT", Args::NONE},
    {"funds", "REFUSE_FUNDS", Args::NONE},
    {"queue_busy", "REFUSE_QUEUE_BUSY", Args::NONE},
    {"already_building", "REFUSE_ALREADY_BUILDING", Args::NONE},
    {"max_level", "REFUSE_MAX_LEVEL", Args::NONE},
    {"no_ships", "REFUSE_NO_SHIPS", Args::NONE},
    {"march_full", "REFUSE_MARCH_FULL", Args::NONE},
    {"war_full", "REFUSE_WAR_FULL", Args::NONE},
    {"fleets_busy", "REFUSE_FLEETS_BUSY", Args::NONE},
    {"mine_empty", "REFUSE_MINE_EMPTY", Args::NONE},
    {"max_bases", "REFUSE_MAX_BASES", Args::NONE},
    {"occupied", "REFUSE_OCCUPIED", Args::NONE},
    {"name_too_long", "REFUSE_NAME_TOO_LONG", Args::MAX},
    {"name_taken", "REFUSE_NAME_TAKEN", Args::NONE},
    {"rename_spent", "REFUSE_RENAME_SPENT", Args::NONE},
    {"name_empty", "REFUSE_NAME_EMPTY", Args::NONE},
    {"tag_length", "REFUSE_TAG_LENGTH", Args::MIN_MAX},
    {"tag_taken", "REFUSE_TAG_TAKEN", Args::NONE},
    {"in_alliance", "REFUSE_IN_ALLIANCE", Args::NONE},
    {"no_alliance", "REFUSE_NO_ALLIANCE", Args::NONE},
    {"alliance_rank", "REFUSE_ALLIANCE_RANK", Args::NONE},
    {"no_such_player", "REFUSE_NO_SUCH_PLAYER", Args::NONE},
    {"already_member", "REFUSE_ALREADY_MEMBER", Args::NONE},
    {"no_invite", "REFUSE_NO_INVITE", Args::NONE},
    {"ally", "REFUSE_ALLY", Args::NONE},
    {"name_undrawable", "REFUSE_NAME_UNDRAWABLE", Args::NONE},
    {"mail_off", "REFUSE_MAIL_OFF", Args::NONE},
    {"email_bad", "REFUSE_EMAIL_BAD", Args::NONE},
    {"email_taken", "REFUSE_EMAIL_TAKEN", Args::NONE},
    {"email_same", "REFUSE_EMAIL_SAME", Args::NONE},
    {"email_set", "REFUSE_EMAIL_SET", Args::NONE},
    {"email_unknown", "REFUSE_EMAIL_UNKNOWN", Args::NONE},
    {"mail_wait", "REFUSE_MAIL_WAIT", Args::WAIT_60},
    {"mail_limit", "REFUSE_MAIL_LIMIT", Args::NONE},
    {"seat_limit", "REFUSE_SEAT_LIMIT", Args::WAIT_3600},
    {"belt_full", "REFUSE_BELT_FULL", Args::NONE},
    {"mail_quota", "REFUSE_MAIL_QUOTA", Args::NONE},
    {"mail_failed", "REFUSE_MAIL_FAILED", Args::NONE},
    {"code_wrong", "REFUSE_CODE_WRONG", Args::NONE},
    {"code_gone", "REFUSE_CODE_GONE", Args::NONE},
    {"token_not_saved", "REFUSE_TOKEN_NOT_SAVED", Args::NONE},
    {"name_mixed", "REFUSE_NAME_MIXED", Args::NONE},
    {"unknown", "REFUSE_UNSAID", Args::NONE},
    {"ceiling", "", Args::NEED},
    {"requirement", "", Args::NEED},
};

// Finds the row for a server reason, or null for an id outside the table. The hash is built on the
// first call and kept; its pointers stay valid because REFUSALS lives as long as the program.
const Refusal* refusal_of(const QString& reason)
{
    static const QHash<QString, const Refusal*> by_reason = [] {
        QHash<QString, const Refusal*> table;
        // The loop must go by reference: the address of a copied row would dangle as soon as the
        // loop moved on.
        for (const Refusal& row : REFUSALS)
            table.insert(QString::fromLatin1(row.reason), &row);
        return table;
    }();
    return by_reason.value(reason, nullptr);
}

// Intent ids beside their text keys, searched by key_for. An id left out here is handled by the
// fallback in intent_name.
constexpr std::pair<const char*, const char*> INTENT_NAMES[] = {
    {"module", "INTENT_MODULE"}, {"research", "INTENT_RESEARCH"}, {"ships", "INTENT_SHIPS"},
    {"repair", "INTENT_REPAIR"}, {"send", "INTENT_SEND"}, {"recall", "INTENT_RECALL"},
    {"colonize", "INTENT_COLONIZE"}, {"scout", "INTENT_SCOUT"}, {"seen", "INTENT_SEEN"},
    {"rename", "INTENT_RENAME"}, {"plan", "INTENT_PLAN"}, {"hello", "INTENT_HELLO"},
    {"mail", "INTENT_MAIL"}, {"account", "INTENT_ACCOUNT"}, {"state", "INTENT_STATE"},
    {"subscribe", "INTENT_SUBSCRIBE"},
};

// Effect kinds beside their text keys. A kind missing here is dropped silently by
// branch_effects_text. Each text takes two values, the present share and the next.
constexpr std::pair<const char*, const char*> EFFECT_KEYS[] = {
    {"hold", "EFFECT_HOLD"}, {"fuel", "EFFECT_FUEL"}, {"combat", "EFFECT_COMBAT"}, {"evasion", "EFFECT_EVASION"},
};

// By Mission::Phase.
constexpr const char* PHASE_NAMES[] = {"PHASE_OUTBOUND", "PHASE_MINING", "PHASE_INBOUND", "PHASE_DONE"};

// Linear search shared by the pair tables; the row count is passed because an array loses its size
// as a pointer. The match is exact, case included, and an empty result means that no row has the
// id.
QString key_for(const std::pair<const char*, const char*>* rows, size_t count, const QString& id)
{
    for (size_t i = 0; i < count; ++i)
        if (id == QLatin1String(rows[i].first))
            return QString::fromLatin1(rows[i].second);
    return {};
}

// Booleans and texts are not numbers here, so the text "30" sent for seconds makes arg_number use
// its fallback.
bool is_number(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// An argument as the text shows it: texts as sent, whole numbers without a fraction, other
// numbers as they print; anything else counts as missing.
QString arg_text(const QVariantMap& args, const QString& name)
{
    // A name absent from the map gives an invalid QVariant, which passes both type checks below
    // and ends as "?".
    const QVariant value = args.value(name);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return QStringLiteral("?");
        // 3.0 becomes "3" and 2.5 stays "2.5". The limit keeps the cast well inside qint64, where
        // an out-of-range double would be undefined; larger values take the general format, so
        // 1e15 prints as "1e+15".
        if (number == std::trunc(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number);
    }
    return is_number(value) ? value.toString() : QStringLiteral("?");
}

// Reads a number for calculation rather than display, with the fallback for a missing argument or
// one of another type.
double arg_number(const QVariantMap& args, const QString& name, double fallback)
{
    const QVariant value = args.value(name);
    return is_number(value) ? value.toDouble() : fallback;
}
}

// Looks up the reason, then fills its text as the row's args value says. An unknown reason gives
// an empty string, which block_text relies on to put its general text in place.
QString UiKit::refusal_text(const QString& reason, const QVariantMap& args, const GameData* data,
    const QString& busy)
{
    const Refusal* row = refusal_of(reason);
    if (row == nullptr)
        return {};
    // The caller's busy text, when there is one, replaces the table's text for this single reason;
    // the other reasons ignore it.
    if (reason == QLatin1String("queue_busy") && !busy.isEmpty())
        return busy;
    const QString key = QString::fromLatin1(row->key);
    switch (row->args) {
    case Args::NONE:
        return text(key);
    case Args::MAX:
        return text(key, {arg_text(args, QStringLiteral("max"))});
    // The order of the list is the order of the places in the text: the lower bound first, then
    // the upper.
    case Args::MIN_MAX:
        return text(key, {arg_text(args, QStringLiteral("min")), arg_text(args, QStringLiteral("max"))});
    // Without a usable "seconds" argument the wait is shown as 60 seconds here and 3600 in the
    // next case.
    case Args::WAIT_60:
        return text(key, {duration(arg_number(args, QStringLiteral("seconds"), 60.0))});
    case Args::WAIT_3600:
        return text(key, {duration(arg_number(args, QStringLiteral("seconds"), 3600.0))});
    // The row's key is not used here: need_text composes the sentence from an id and a level. A
    // "need" that is not a text is passed on as an empty id, for which need_text answers with the
    // general unavailable text.
    case Args::NEED: {
        const int level = WireRead::clamp_int(arg_number(args, QStringLiteral("level"), 0.0));
        const QVariant need = args.value(QStringLiteral("need"));
        return need_text(need.typeId() == QMetaType::QString ? need.toString() : QString(), level, data);
    }
    }
    return {};
}

// The same for arguments still held as JSON. The object is wrapped in a value because variant_map
// is handed a pointer to one; the local copy lives until the conversion is done.
QString UiKit::refusal_text(const QString& reason, const boost::json::object& args, const GameData* data,
    const QString& busy)
{
    const boost::json::value held(args);
    return refusal_text(reason, WireRead::variant_map(&held), data, busy);
}

// Tells why an offer cannot be taken, with an empty string when nothing stands in the way. A rule
// that blocks the offer goes before missing funds, so a player short of both reads the rule.
QString UiKit::block_text(const Offer* offer, const GameData* data, const QString& busy, bool short_of_funds)
{
    if (offer == nullptr)
        return text(QStringLiteral("REFUSE_UNAVAILABLE"));
    if (!offer->rule_blocked())
        return short_of_funds ? text(QStringLiteral("REFUSE_NOT_ENOUGH")) : QString();
    const QString said = refusal_text(offer->reason, offer->args, data, busy);
    // A reason without a text of its own must still say something, since an empty result would
    // read as not blocked.
    return said.isEmpty() ? text(QStringLiteral("REFUSE_UNAVAILABLE")) : said;
}

// The wording of a single requirement, the name first and then the level. gate_text covers a whole
// list and also shows how far each need is met.
QString UiKit::need_text(const QString& id, int level, const GameData* data)
{
    if (id.isEmpty())
        return text(QStringLiteral("REFUSE_UNAVAILABLE"));
    return text(QStringLiteral("NEED"), {need_name(id, data), QString::number(level)});
}

// Tries the modules, then the research branches, and falls back to the bare id, so the result is
// empty only for an empty id. Without game data the id is returned at once.
QString UiKit::need_name(const QString& id, const GameData* data)
{
    if (data != nullptr) {
        if (const auto module = data->module(id)) {
            // Trimming comes first: a leading blank would put the first space at index 0 and make
            // the name look empty.
            const QString name = text(module->display_name).trimmed();
            // The index of the first blank, or the full length when there is none. "Radar Station"
            // gives 5 and is cut to "Radar"; "Radar" also gives 5 and stays whole; an empty name
            // gives 0 and falls through to the branches.
            const qsizetype blank = std::find_if(name.cbegin(), name.cend(), [](QChar c) { return c.isSpace(); }) - name.cbegin();
            if (blank > 0)
                return name.left(blank);
        }
        if (const auto branch = data->branch(id)) {
            const QString name = text(branch->display_name);
            if (!name.isEmpty())
                return name;
        }
    }
    return id;
}

// Joins the needs in the order given. A met need shows its name alone; one at level 2 of 4 passes
// its name, 2 and 4 to the text. No needs give an empty string.
QString UiKit::gate_text(const QVector<OfferNeed>& needs, const GameData* data)
{
    QStringList parts;
    for (const OfferNeed& need : needs) {
        const QString name = need_name(need.id, data);
        if (need.met())
            parts.append(text(QStringLiteral("GATE_MET"), {name}));
        else
            parts.append(text(QStringLiteral("GATE_SHORT"), {name, QString::number(need.have), QString::number(need.level)}));
    }
    return parts.join(JOIN);
}

// The separator between parts of one line, a middle dot with a space on either side, shared by
// gate_text and branch_effects_text.
const QString UiKit::JOIN = QStringLiteral(" \u00B7 ");

QString UiKit::intent_name(const QString& what)
{
    const QString key = key_for(INTENT_NAMES, std::size(INTENT_NAMES), what);
    if (!key.isEmpty())
        return text(key);
    // The alliance's own intents are their own keys, so that a player reads them in the
    // client's language; any other id outside the table shows as it is.
    static const QStringList WORDED{QStringLiteral("alliance"), QStringLiteral("alliance_invite"),
        QStringLiteral("alliance_rename")};
    return WORDED.contains(what) ? text(what) : what;
}

// Sums the ships of all threats and counts down to the earliest arrival. With 5 ships due at 130
// and 7 due at 160, at time 100 the figures are 12 ships and 30 seconds. Null entries are skipped,
// and a list without a real entry gives an empty string.
QString UiKit::threat_text(const QVector<std::shared_ptr<Threat>>& threats, double now)
{
    qint64 ships = 0;
    // Infinity lets the first real threat set the time whatever its value.
    double soonest_at = INFINITY;
    bool any = false;
    for (const auto& threat : threats) {
        if (!threat)
            continue;
        any = true;
        ships += threat->ship_count();
        soonest_at = std::min(soonest_at, threat->arrive_at);
    }
    if (!any)
        return {};
    // An arrival already past counts as zero instead of giving a negative duration.
    const QString left = duration(std::max(0.0, soonest_at - now));
    // The check on any has ruled out an empty list, so first() may be called, but the entry itself
    // can still be null.
    const auto& first = threats.first();
    if (!first || !first->names_its_fleet())
        return text(QStringLiteral("THREAT_COMING_IN"), {left});
    return text(QStringLiteral("THREAT_FLEET_IN"), {QString::number(ships), left});
}

namespace {
// The lower-case shown name of a module or ship class, "?" without its definition.
template <class Def>
QString lower_name(const Def& def)
{
    // The lookup for an id can come back without a definition, so the pointer is tested before its
    // name is read.
    if (!def)
        return QStringLiteral("?");
    return UiKit::text(def->display_name).toLower();
}
}

// One line for all the work of a base: the job that ends first, plus the number of others. With
// builds ending at 100 and 160 and a ship at 90, running is 3, the ship takes the line and the
// text adds 2.
QString UiKit::base_doing_text(const BaseState& base, const GameData* data, double now)
{
    qint64 running = 0;
    QString line;
    bool has_line = false;
    double line_ends = 0.0;
    // A job takes the line when it is the first, or when it finishes before the line's job.
    const auto take = [&](const QString& key, const QString& name, double ends) {
        // The comparison is strict, so on a tie the job offered earlier keeps the line: builds
        // before ships, ships before repairs.
        if (!has_line || ends < line_ends) {
            line = text(key, {name, duration(ends - now)});
            line_ends = ends;
            has_line = true;
        }
    };
    // Every entry of this queue counts as running, and soonest searches all of them for the one
    // that ends first.
    if (const auto build = soonest(base.queue)) {
        running = base.queue.size();
        take(QStringLiteral("SHIPYARD_BUILDING"), data ? lower_name(data->module(build->what)) : QStringLiteral("?"),
            build->finishes_at());
    }
    // Ships count as one job however long their queue is, and only the first entry can take the
    // line. Repairs below are counted the same way.
    if (!base.ship_queue.isEmpty()) {
        ++running;
        const QueueEntry& first = base.ship_queue.first();
        take(QStringLiteral("SHIPYARD_BUILDING"), data ? lower_name(data->ship(first.what)) : QStringLiteral("?"),
            first.finishes_at());
    }
    if (!base.repair_queue.isEmpty()) {
        ++running;
        const QueueEntry& first = base.repair_queue.first();
        // A repair names a ship class, so it is looked up among the ships like a new hull; only
        // the text key differs.
        take(QStringLiteral("DOCK_REPAIRING"), data ? lower_name(data->ship(first.what)) : QStringLiteral("?"),
            first.finishes_at());
    }
    if (running == 0)
        return text(QStringLiteral("CHIP_IDLE"));
    if (running == 1)
        return line;
    // The job on the line is already named, hence the one taken off.
    return text(QStringLiteral("CHIP_ALSO"), {line, QString::number(running - 1)});
}

// Returns a copy of the entry that finishes first, or nothing for an empty queue. Entries need not
// be sorted, and among equal times the earliest in the list wins.
std::optional<QueueEntry> UiKit::soonest(const QVector<QueueEntry>& entries)
{
    if (entries.isEmpty())
        return std::nullopt;
    // Pointing at the best entry avoids copying one at each step; the pointer stays valid because
    // the list does not change during the loop.
    const QueueEntry* best = &entries.first();
    for (const QueueEntry& entry : entries)
        if (entry.finishes_at() < best->finishes_at())
            best = &entry;
    return *best;
}

// Colours a march by its Quivern kind; a number outside the listed kinds gets the secondary text
// colour.
QColor UiKit::march_color(int kind)
{
    switch (kind) {
    case Quivern::MINE: return OK;
    case Quivern::HOME: return DATA;
    case Quivern::HOLD: return TEXT_MUTED;
    case Quivern::SETTLE: return ACTION;
    case Quivern::ATTACK: return DANGER;
    default: return TEXT_SECONDARY;
    }
}

QString UiKit::march_phase(const Mission& mission, double now)
{
    // The phase indexes PHASE_NAMES, whose order must follow Mission::Phase. The range check keeps
    // a value outside the table from reading past it and shows NONE instead.
    const int phase = int(mission.phase_at(now));
    return phase >= 0 && phase < int(std::size(PHASE_NAMES)) ? text(QString::fromLatin1(PHASE_NAMES[phase])) : NONE;
}

QString UiKit::march_when(const Mission& mission, double now)
{
    // An end that is not known is ruled out before any time is computed from it.
    if (!mission.phase_ends_known(now))
        return NONE;
    // A phase ending at 250 shows 60 seconds at time 190. When the mission says the end is
    // approximate, the same duration is wrapped in the "about" text.
    const QString left = duration(mission.phase_ends_at(now) - now);
    return mission.phase_ends_about(now) ? text(QStringLiteral("MISSION_ABOUT"), {left}) : left;
}

namespace {
// The cell that stands for no place. march_where compares against it, so both coordinates must
// stay negative to keep it apart from a real cell.
const QPoint NO_CELL{-1, -1};

// A negative planet id means that the mission has no target planet; neither that nor a missing
// layer reaches the lookup.
std::shared_ptr<Planet> target_planet(const Mission& mission, const Layer* layer)
{
    if (layer == nullptr || mission.planet_id < 0)
        return nullptr;
    return layer->planet(mission.planet_id);
}
}

QPoint UiKit::march_where_cell(const Mission& mission, const Layer* layer)
{
    // A place set on the mission itself goes before its planet. Only x is tested, a negative one
    // meaning that no place is set.
    if (mission.place.x() >= 0)
        return mission.place;
    if (const auto planet = target_planet(mission, layer))
        return QPoint(planet->cx, planet->cy);
    return NO_CELL;
}

QString UiKit::march_where(const Mission& mission, const Layer* layer)
{
    const QPoint cell = march_where_cell(mission, layer);
    return cell == NO_CELL ? NONE : Layer::address_of(cell.x(), cell.y());
}

// The planet a march set out from, or null when there is nothing to tell. With fewer than two
// bases the start is obvious, so march_from and march_from_cell then give their empty answers.
std::shared_ptr<Planet> UiKit::march_origin(const Mission& mission, const EmpireState* empire, const Layer* layer)
{
    if (empire == nullptr || layer == nullptr || empire->bases.size() < 2)
        return nullptr;
    // The index is checked against the present list because at() requires a valid one.
    if (mission.base_index < 0 || mission.base_index >= empire->bases.size())
        return nullptr;
    const auto& base = empire->bases.at(mission.base_index);
    return base ? layer->planet(base->planet_id) : nullptr;
}

// An unknown start gives an empty string, not the NONE mark that march_where shows, so a caller
// can test for it and leave the part out.
QString UiKit::march_from(const Mission& mission, const EmpireState* empire, const Layer* layer)
{
    const auto origin = march_origin(mission, empire, layer);
    return origin ? Layer::address_of(origin->cx, origin->cy) : QString();
}

QPoint UiKit::march_from_cell(const Mission& mission, const EmpireState* empire, const Layer* layer)
{
    const auto origin = march_origin(mission, empire, layer);
    return origin ? QPoint(origin->cx, origin->cy) : NO_CELL;
}

// Each known effect shows its present and next value, both through share(). Kinds without a key
// are left out, so the result can be empty even when there are effects.
QString UiKit::branch_effects_text(const QVector<OfferEffect>& effects)
{
    QStringList parts;
    for (const OfferEffect& effect : effects) {
        const QString key = key_for(EFFECT_KEYS, std::size(EFFECT_KEYS), effect.kind);
        if (!key.isEmpty())
            parts.append(text(key, {share(effect.now), share(effect.next)}));
    }
    return parts.join(JOIN);
}

// Collects the text keys held in tables, so a new row in a table here joins the list by itself.
// Keys can repeat, as REFUSE_BAD_REQUEST does, because two reasons share it.
QStringList UiKit::keys()
{
    QStringList keys;
    for (const auto& names : {res_names(), type_names(), size_names()})
        for (const QString& name : names)
            keys.append(name);
    // Rows without a key build their text from arguments and have nothing to add.
    for (const Refusal& row : REFUSALS)
        if (row.key[0] != '\0')
            keys.append(QString::fromLatin1(row.key));
    for (const auto& row : INTENT_NAMES)
        keys.append(QString::fromLatin1(row.second));
    for (const auto& row : EFFECT_KEYS)
        keys.append(QString::fromLatin1(row.second));
    for (const char* key : PHASE_NAMES)
        keys.append(QString::fromLatin1(key));
    return keys;
}
