/*
 * Plays the game behind the fake server: it keeps accounts as JSON records and answers requests
 * from them. Each request enters at handle, which serves a scripted reply first if one is queued,
 * then finds the client's account through _tokens and _accounts and passes the request on by its
 * method name. State commands edit the account's record in place and return a reason, empty for
 * success, which _state_command turns into a fault, a refusal or a fresh view. Game times are in
 * seconds and new ones are set from _now, which handle refreshes once follow_wall_clock has been
 * called. The row builders at the top give the sample accounts, the missions and the large views
 * one common shape.
 */
#include "fake_world.h"

#include "fake_belt.h"
#include "fake_server.h"

#include <QDateTime>
#include <algorithm>
#include <boost/json.hpp>

namespace json = boost::json;

namespace {

// The order of these lists carries meaning: the index sets prices, sample levels and ship figures,
// and index 8 of the modules is the one offered with an unmet requirement. Add new entries at the
// end, or the sample data shifts.
const QStringList MODULES{"command", "drill", "power", "storage", "shipyard", "lab", "radar", "dock", "factory"};
const QStringList BRANCHES{"industry", "logistics", "recon", "warfare"};
const QStringList SHIPS{"scout", "colony", "fighter", "corvette", "hauler", "miner"};
constexpr int OWN_PLACE = 7;

// The returned string owns a copy, so the temporary UTF-8 bytes may go when this returns.
json::string text(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    return json::string(json::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// A missing key and a value of another type both read as empty text, so callers need one isEmpty
// test to cover absent, mistyped and empty input.
QString qtext(const json::object& row, std::string_view key)
{
    const json::value* found = row.if_contains(key);
    if (!found || !found->is_string())
        return QString();
    const json::string& value = found->get_string();
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// Parsed whole numbers may be held signed or unsigned, and the sample rows also hold doubles, so
// all three are read. A double is cut toward zero: 2.9 gives 2. Callers pass -1 as the fallback
// where 0 is a real index or id.
qint64 number(const json::object& row, std::string_view key, qint64 fallback = 0)
{
    const json::value* found = row.if_contains(key);
    if (!found)
        return fallback;
    if (found->is_int64())
        return found->get_int64();
    if (found->is_uint64())
        return qint64(found->get_uint64());
    if (found->is_double())
        return qint64(found->get_double());
    return fallback;
}

// Returns a reference into the record, so edits through it stay. A missing key is created and a
// value of another type is replaced by an empty list. The reference must not be kept across adding
// members to the same row, since a growing object moves its members.
json::array& list_at(json::object& row, std::string_view key)
{
    json::value& slot = row[key];
    if (!slot.is_array())
        slot = json::array();
    return slot.get_array();
}

// The object twin of list_at, with the same creation, replacement and lifetime rules.
json::object& object_at(json::object& row, std::string_view key)
{
    json::value& slot = row[key];
    if (!slot.is_object())
        slot = json::object();
    return slot.get_object();
}

// Zero leaves a key out, and that tells the kinds of job apart: a module or research job passes a
// level and gets target_level, while a ship order passes 0, 4, 1 and gets amount 4 with done 1.
json::object job(const char* what, double started, double finishes, int level = 0, int amount = 0, int done = 0)
{
    json::object row{{"what", what}, {"started_at", started}, {"finishes_at", finishes}};
    if (level > 0)
        row["target_level"] = level;
    if (amount > 0) {
        row["amount"] = amount;
        row["done"] = done;
    }
    return row;
}

// Builds a complete base with idle queues and no ships, so that a caller overwrites only what its
// case needs. Stocks, rates and caps each hold three entries, one per resource, in the same order.
json::object base_row(int planet, const char* name, json::array stocks, json::array rates, json::array caps)
{
    json::object row;
    row["name"] = name;
    row["planet_id"] = planet;
    row["solar"] = 1.1;
    row["ground"] = 2;
    row["drills"] = json::array{1.0, 1.2, 0.9};
    row["stocks"] = std::move(stocks);
    row["rates"] = std::move(rates);
    row["caps"] = std::move(caps);
    row["energy_gen"] = 120.0;
    row["energy_use"] = 90.0;
    row["energy_coverage"] = 1.0;
    row["energy_surplus"] = 1.0;
    row["dock_capacity"] = 10.0;
    row["dock_used"] = 1.0;
    row["modules"] = json::object{{"command", 2}, {"drill", 1}};
    row["queue"] = json::array();
    row["ships"] = json::object();
    row["ship_queue"] = json::array();
    row["damaged"] = json::object();
    row["repair_queue"] = json::array();
    return row;
}

// The fight is the same for any seed; only the seed field differs. Winner 0 goes with the first
// side, the garrison, which is also the one with survivors.
json::object battle(int seed)
{
    return json::object{{"seed", seed},
                        {"rounds", 3},
                        {"winner", 0},
                        {"sides",
                         json::array{json::object{{"tag", "garrison"},
                                                  {"start", json::object{{"fighter", 5}, {"corvette", 1}}},
                                                  {"survivors", json::object{{"fighter", 3}, {"corvette", 1}}}},
                                     json::object{{"tag", "raiders"},
                                                  {"start", json::object{{"fighter", 4}}},
                                                  {"survivors", json::object()}}}}};
}

// Lays a mission out from its departure t0: arrival 300 seconds later and return after 900. A
// negative mine or planet means there is none, and its keys are then left out rather than sent as
// -1.
json::object mission_row(int id, int base, double t0, const char* kind, int mine, int planet, json::object ships)
{
    json::object row{{"id", id},
                     {"base_index", base},
                     {"kind", kind},
                     {"ships", std::move(ships)},
                     {"departed_at", t0},
                     {"arrive_at", t0 + 300.0},
                     {"return_at", t0 + 900.0},
                     {"recall_until", -1.0},
                     {"place", json::array{10 + id % 50, 3}}};
    if (mine >= 0) {
        // Loading starts on arrival at t0 + 300 and stops at t0 + 600, so at 0.5 a second the hold
        // ends with 300 * 0.5 = 150, the cargo_ends figure. Change these values together.
        row["mine_id"] = mine;
        row["mine_until"] = t0 + 600.0;
        row["cargo_res"] = 0;
        row["cargo_amount"] = 0.0;
        row["cargo_since"] = t0 + 300.0;
        row["cargo_rate"] = 0.5;
        row["cargo_ends"] = 150.0;
    }
    if (planet >= 0)
        row["planet_id"] = planet;
    return row;
}

// Base 0 and planet 3 are defaults, which match the main account's first base; callers overwrite
// them where the news belongs elsewhere.
json::object event_row(int id, double at, const char* kind)
{
    return json::object{{"id", id}, {"at", at}, {"kind", kind}, {"base", 0}, {"planet", 3}};
}

// All figures follow from the level and the metal price. Level 2 at 300 metal costs 300, 150 and
// 0, takes 60 * 3 = 180 seconds and goes from effect 2 to 3.
json::object offer_row(const QString& id, int level, double metal, const char* reason = "")
{
    json::object row{{"id", text(id)},
                     {"level", level},
                     {"cost", json::array{metal, metal / 2.0, 0.0}},
                     {"seconds", 60.0 * (level + 1)},
                     {"reason", reason},
                     {"effect_now", double(level)},
                     {"effect_next", double(level + 1)}};
    // The level needed equals the level held, so this requirement reads as met. Level 0 offers
    // carry no "needs" key at all.
    if (level > 0)
        row["needs"] = json::array{json::object{{"need", "command"}, {"level", level}, {"have", level}}};
    return row;
}

// A module offer with the effects a real server sends for its kind: a storage its caps per
// resource (the home base's caps at its storage level), a lab and a factory their second figure
// (the speed factor) beside the first (queue length, batch size).
json::object module_offer_row(const QString& id, int level, double metal, const char* reason = "")
{
    json::object row = offer_row(id, level, metal, reason);
    if (id == QLatin1String("storage")) {
        // At level 1 this gives 10000, 8000 and 5000, the caps that _main_account writes into the
        // Home base, whose storage is level 1. The two places must be changed together.
        auto caps = [](int at) { return json::array{5000.0 * (at + 1), 4000.0 * (at + 1), 2500.0 * (at + 1)}; };
        row["caps_now"] = caps(level);
        row["caps_next"] = caps(level + 1);
        // For a storage the plain effect repeats the first resource's cap, replacing the bare
        // level that offer_row put there.
        row["effect_now"] = 5000.0 * (level + 1);
        row["effect_next"] = 5000.0 * (level + 2);
    } else if (id == QLatin1String("lab") || id == QLatin1String("factory")) {
        row["effect_now2"] = 1.0 + 0.1 * level;
        row["effect_next2"] = 1.0 + 0.1 * (level + 1);
    }
    return row;
}

// Figures grow with the index, so each ship differs from its neighbours. The fighter at index 2
// gets cargo 30, speed 120, hull 60, shield 10 and mass 5. The price list and _plan both read this
// table, which keeps a planned fleet in line with the classes the client was told.
json::object ship_class_row(const QString& id, int index)
{
    json::object row{{"id", text(id)},
                     {"hold", id == QLatin1String("miner") || id == QLatin1String("hauler") ? 50.0 : 0.0},
                     {"combat", id == QLatin1String("fighter") || id == QLatin1String("corvette")},
                     {"line", id == QLatin1String("fighter") || id == QLatin1String("corvette") ? "war" : "cargo"},
                     {"cargo", 10.0 * (index + 1)},
                     {"speed", 100.0 + 10.0 * index},
                     {"hull", 20.0 * (index + 1)},
                     {"shield", 5.0 * index},
                     {"guns", id == QLatin1String("fighter") ? 8.0 : id == QLatin1String("corvette") ? 20.0 : 0.0},
                     {"mass", 3.0 + index}};
    json::array roles;
    if (id == QLatin1String("scout"))
        roles.emplace_back("scout");
    if (id == QLatin1String("colony"))
        roles.emplace_back("settle");
    row["roles"] = std::move(roles);
    return row;
}

// A missing or mistyped key reads as empty text, which is in none of the lists, so it is turned
// down like an unknown id.
bool known(const QStringList& ids, const json::object& params, std::string_view key = "id")
{
    return ids.contains(qtext(params, key));
}

} // namespace

// Accounts are filed under their own token; the same string is what a greeting sends and what
// _tokens keeps per client.
FakeWorld::FakeWorld()
{
    Account main = _main_account();
    Account second = _second_account();
    _accounts.insert(main.token, main);
    _accounts.insert(second.token, second);
}

// Builds a rich account with something in each queue, fleets out, news and a threat. Times are set
// relative to START, so the record is the same on each run until follow_wall_clock moves it.
FakeWorld::Account FakeWorld::_main_account()
{
    const double t0 = START;
    Account account;
    account.token = MAIN_TOKEN;
    account.name = QStringLiteral("Pilot");
    json::object& state = account.state;

    json::object home = base_row(3, "Home", {500.0, 300.0, 100.0}, {2.0, 1.0, 0.5}, {10000.0, 8000.0, 5000.0});
    home["modules"] = json::object{{"command", 3}, {"drill", 2}, {"power", 2}, {"storage", 1}, {"shipyard", 1}, {"lab", 1}};
    // The two jobs run one after the other: power starts at t0 + 240, when drill ends. Both aim at
    // level 3, one above the level 2 given in the modules.
    home["queue"] = json::array{job("drill", t0 - 60.0, t0 + 240.0, 3), job("power", t0 + 240.0, t0 + 600.0, 3)};
    home["ships"] = json::object{{"scout", 2}, {"fighter", 5}, {"hauler", 3}, {"miner", 2}, {"colony", 1}};
    // An order under way: one fighter of four is done, and the order ends 90 seconds after t0.
    home["ship_queue"] = json::array{job("fighter", t0 - 30.0, t0 + 90.0, 0, 4, 1)};
    home["damaged"] = json::object{{"fighter", 2}};

    // Metal already over its cap: the client must leave it as told, not cut it down.
    json::object outpost = base_row(12, "Outpost", {1200.0, 50.0, 0.0}, {0.5, -0.5, 0.0}, {1000.0, 5000.0, 5000.0});
    outpost["modules"] = json::object{{"command", 1}, {"drill", 1}, {"dock", 1}};
    outpost["ships"] = json::object{{"corvette", 1}};
    outpost["repair_queue"] = json::array{job("corvette", t0 - 10.0, t0 + 50.0, 0, 1)};

    json::object camp = base_row(20, "Camp", {10.0, 20.0, 30.0}, {0.1, 0.1, 0.1}, {100.0, 100.0, 100.0});

    state["bases"] = json::array{home, outpost, camp};
    state["research"] = json::object{{"industry", 2}, {"logistics", 1}, {"recon", 1}};
    state["research_queue"] = json::array{job("warfare", t0 - 100.0, t0 + 500.0, 1)};
    state["missions"] = json::array{
        // Mining a mine of the fake belt that lies outside the map's first window.
        mission_row(1, 0, t0 - 100.0, "", FakeBelt::FIRST_MINE_ID + 5, -1, json::object{{"miner", 1}}),
        mission_row(2, 1, t0 - 50.0, "attack", -1, 30, json::object{{"fighter", 2}}),
    };
    json::object raided = event_row(2, t0 - 1800.0, "raided");
    raided["loot"] = json::array{100.0, 50.0, 0.0};
    // Two lost ships agree with the attached battle, in which the garrison goes from 5 fighters to
    // 3.
    raided["lost"] = 2;
    raided["won"] = 1;
    raided["from"] = 30;
    raided["battle"] = battle(4242);
    json::object built = event_row(1, t0 - 3600.0, "module");
    built["what"] = "drill";
    built["level"] = 2;
    json::object landed = event_row(3, t0 - 600.0, "landed");
    landed["res"] = 1;
    landed["value"] = 75.0;
    // The rows stand oldest first, at 3600, 1800 and 600 seconds before t0.
    state["events"] = json::array{built, raided, landed};
    state["threats"] = json::array{json::object{{"planet_id", 3}, {"ships", json::object{{"fighter", 4}}}, {"arrive_at", t0 + 900.0}}};
    // This moment falls between the first and second event, so one piece of news is older than it
    // and two are newer.
    state["seen_at"] = t0 - 2000.0;
    state["march_cargo"] = 10;
    state["march_war"] = 20;
    state["march_cargo_top"] = 30;
    state["march_war_top"] = 40;
    // With two missions already out, a limit of 3 leaves room for just one more fleet; the send
    // after that is refused with fleets_busy.
    state["max_fleets"] = 3;
    state["max_bases"] = 4;

    account.alliance = json::object{
        {"id", 5},
        {"name", "Iron Ring"},
        {"tag", "IR"},
        {"rank", "leader"},
        {"renames_left", 2},
        {"members",
         json::array{json::object{{"user", 1}, {"name", "Pilot"}, {"rank", "leader"}, {"planet", 3}, {"points", 1200}},
                     json::object{{"user", 2}, {"name", "Wing"}, {"rank", "officer"}, {"planet", 25}, {"points", 800}},
                     json::object{{"user", 3}, {"name", "Tail"}, {"planet", 27}, {"points", 300}}}},
        {"invited", json::array{json::object{{"user", 9}, {"name", "Nova"}}}}};
    // This invite is open while the account already has an alliance, so accepting it is refused
    // with in_alliance until the player leaves.
    account.invites = json::array{json::object{{"alliance", 8}, {"name", "Dust"}, {"tag", "DU"}, {"members", 3}}};
    return account;
}

// A bare account: one base, no alliance, and no missions, events or research keys in its state.
// Commands cope because list_at and object_at create what is missing.
FakeWorld::Account FakeWorld::_second_account()
{
    Account account;
    account.token = SECOND_TOKEN;
    account.name = QStringLiteral("Second");
    // The address is set from the start, so a mail login can find this account without attaching
    // one first.
    account.email = SECOND_EMAIL;
    json::object lone = base_row(44, "Lone", {50.0, 50.0, 50.0}, {1.0, 1.0, 1.0}, {500.0, 500.0, 500.0});
    account.state["bases"] = json::array{lone};
    account.state["max_fleets"] = 1;
    account.state["max_bases"] = 2;
    account.alliance = nullptr;
    return account;
}

// Queues one reply for the next request of this method; several calls are served in the order they
// were made. The world's own rules are skipped for that request, so the account stays as it was.
void FakeWorld::refuse_next(const QString& method, const QString& reason, json::object args)
{
    _scripts[method].push_back(Scripted{QStringLiteral("refused"), reason, std::move(args), {}, false});
}

// Sends the code as a plain fault. The one exception is the code "refused", which _scripted routes
// through refuse with an empty reason.
void FakeWorld::fail_next(const QString& method, const QString& code)
{
    _scripts[method].push_back(Scripted{code, {}, {}, {}, false});
}

// The last field marks the entry as a result. It is needed because null is itself a result a test
// may want to send, so the value alone could not tell an answer from a fault.
void FakeWorld::answer_next(const QString& method, json::value result)
{
    _scripts[method].push_back(Scripted{{}, {}, {}, std::move(result), true});
}

// The number goes out both as offers_v in the view and as v in the price list, so the two agree;
// the prices themselves do not change.
void FakeWorld::set_price_version(int version)
{
    _price_version = version;
}

// Returns true when it has replied, in which case handle must not reply again.
bool FakeWorld::_scripted(FakeServer& server, const FakeRequest& request)
{
    auto found = _scripts.find(request.method);
    if (found == _scripts.end() || found->empty())
        return false;
    // The entry is copied because pop_front destroys it, and it is removed before the reply goes
    // out, so the reply is used once.
    const Scripted script = found->front();
    found->pop_front();
    if (script.answers)
        server.answer(request, script.result);
    else if (script.code == QLatin1String("refused"))
        server.refuse(request, script.reason, script.args);
    else
        server.fail(request, script.code, QStringLiteral("scripted fault"));
    return true;
}

// A client that has not greeted, or whose token has no account, acts as the main account. The
// result refers to the stored account, so commands change it directly.
FakeWorld::Account& FakeWorld::_account_of(int client)
{
    const QString token = _tokens.value(client, MAIN_TOKEN);
    auto found = _accounts.find(token);
    return found != _accounts.end() ? *found : _accounts[MAIN_TOKEN];
}

namespace {
double wall_seconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// Moves every time a world's record holds (a member named "at", "until" or ending in "_at" or
// "_until" whose number is a moment, not a count) by `shift` seconds.
void shift_times(json::value& value, double shift)
{
    constexpr double SOME_MOMENT = 1.0e9; // 2001: no count or duration is this large
    if (json::array* list = value.if_array()) {
        for (json::value& item : *list)
            shift_times(item, shift);
        return;
    }
    // Plain values end the recursion here; a time is changed by its parent object, which is where
    // its key is known.
    json::object* row = value.if_object();
    if (row == nullptr)
        return;
    for (json::key_value_pair& member : *row) {
        const std::string_view key = member.key();
        const bool a_time = key == "at" || key == "until" || key.ends_with("_at") || key.ends_with("_until");
        // The size test protects values that are named like times but are no moment: a
        // recall_until of -1 has to stay -1. Whole numbers that are shifted become doubles.
        if (a_time && member.value().is_number() && member.value().to_number<double>() > SOME_MOMENT)
            member.value() = member.value().to_number<double>() + shift;
        else
            shift_times(member.value(), shift);
    }
}
}

// Moves the stored records and _now by the same amount, so a job with 240 seconds left still has
// 240 left afterwards. From then on handle reads the real clock before each request.
void FakeWorld::follow_wall_clock()
{
    const double shift = wall_seconds() - _now;
    for (Account& account : _accounts) {
        // shift_times walks a json::value, while the account holds an object, so the state is
        // moved into a value and back without being copied.
        json::value state = std::move(account.state);
        shift_times(state, shift);
        account.state = std::move(state.as_object());
    }
    _now += shift;
    _wall_clock = true;
}

// Replies to a request in one of the methods below. The order of the tests matters: exact names
// such as alliance.get and world.standings must come before their prefixes, which would otherwise
// catch them. What matches nothing goes to _state_command, which fails unknown names with
// bad_params.
void FakeWorld::handle(FakeServer& server, const FakeRequest& request)
{
    // The clock is read once per request, ahead of the work, so all times written for it share one
    // moment.
    if (_wall_clock)
        _now = wall_seconds();
    // Scripts come first even for session.hello. A scripted greeting skips _greet, so it ties no
    // token to the client.
    if (_scripted(server, request))
        return;
    const QString& method = request.method;
    Account& account = _account_of(request.client);
    if (method == QLatin1String("session.hello"))
        _greet(server, request);
    else if (method == QLatin1String("state.get"))
        server.answer(request, view(account.token));
    else if (method == QLatin1String("state.subscribe"))
        server.answer(request, json::object());
    else if (method == QLatin1String("state.offers"))
        server.answer(request, price_list(account.token));
    else if (method == QLatin1String("alliance.get"))
        server.answer(request, alliance_answer(account.token));
    else if (method.startsWith(QLatin1String("alliance.")))
        _alliance_command(server, request, account);
    else if (method.startsWith(QLatin1String("account.mail.")))
        _mail(server, request, account);
    else if (method == QLatin1String("world.standings"))
        _standings(server, request);
    else if (method == QLatin1String("fleet.plan"))
        _plan(server, request);
    else if (method.startsWith(QLatin1String("world.")))
        _belt_request(server, request);
    else
        _state_command(server, request, account);
}

// Ties the client to an account for its later requests. An empty or unknown token falls back to
// the main account, and only then does the answer carry a "token" for the client to use; a known
// token is accepted without being sent back.
void FakeWorld::_greet(FakeServer& server, const FakeRequest& request)
{
    const QString sent = qtext(request.params, "token");
    json::object answer;
    if (sent.isEmpty() || !_accounts.contains(sent)) {
        _tokens[request.client] = MAIN_TOKEN;
        answer["token"] = text(MAIN_TOKEN);
    } else {
        _tokens[request.client] = sent;
    }
    // Read through _tokens after both branches have set it, so the name and address belong to the
    // account chosen above.
    const Account& account = _accounts[_tokens[request.client]];
    answer["version"] = 24;
    answer["build"] = "fake-1";
    answer["world_seed"] = 777;
    answer["name_limit"] = BASE_NAME_LIMIT;
    answer["name"] = text(account.name);
    answer["email"] = text(account.email);
    answer["player_name_limit"] = PLAYER_NAME_LIMIT;
    if (!_hello_locale.isEmpty())
        answer["locale"] = text(_hello_locale);
    // The greeting gives the time in milliseconds, while the view's "now" and the times in the
    // records are in seconds.
    answer["server_time"] = _now * 1000.0;
    server.answer(request, answer);
}

json::object FakeWorld::view(const QString& token) const
{
    // Works on a copy, so the clock, price version and offers added below do not end up in the
    // stored record. An unknown token yields a view without bases.
    json::object result = _accounts.value(token).state;
    result["now"] = _now;
    result["offers_v"] = _price_version;
    // The full price list is included only on request; otherwise the client has offers_v and can
    // fetch the list through state.offers.
    if (_offers_in_view)
        result["offers"] = price_list(token);
    return result;
}

// Lets a test change a record directly. Nothing is sent, so follow it with push_state if a client
// is to hear of it. An unknown token leaves all accounts alone.
void FakeWorld::edit_account(const std::function<void(json::object& state)>& edit, const QString& token)
{
    auto found = _accounts.find(token);
    if (found != _accounts.end())
        edit(found->state);
}

// The live list follows the account's levels and queues; the fixed one is the same for all
// accounts and ignores the token.
json::object FakeWorld::price_list(const QString& token) const
{
    if (_live_offers)
        return _live_price_list(_accounts.value(token).state);
    return _fixed_price_list();
}

// Builds a list with varied levels and reasons that has no tie to an account's state. It has
// exactly three bases, as many as the main account starts with.
json::object FakeWorld::_fixed_price_list() const
{
    json::object list;
    list["v"] = _price_version;
    json::array classes;
    for (int i = 0; i < SHIPS.size(); ++i)
        classes.emplace_back(ship_class_row(SHIPS[i], i));
    list["classes"] = std::move(classes);
    json::array research;
    for (int i = 0; i < BRANCHES.size(); ++i)
        research.emplace_back(offer_row(BRANCHES[i], i, 200.0 + 100.0 * i));
    list["research_offers"] = std::move(research);
    json::array bases;
    for (int b = 0; b < 3; ++b) {
        json::array modules, ships, repairs;
        for (int i = 0; i < MODULES.size(); ++i) {
            // Levels cycle through 0, 1 and 2 so that neighbours differ: the shipyard, index 4, on
            // base 1 has level (4 + 1) % 3 = 2 and costs 500 metal. Only the factory, index 8, is
            // blocked, and its args below name the missing requirement.
            json::object row = module_offer_row(MODULES[i], (i + b) % 3, 100.0 * (i + 1), i == 8 ? "requirement" : "");
            if (i == 8)
                row["args"] = json::object{{"need", "command"}, {"level", 4}};
            modules.emplace_back(std::move(row));
        }
        for (int i = 0; i < SHIPS.size(); ++i) {
            // All ships on the third base are refused for lack of funds, while the other two bases
            // offer them freely. Repairs carry no reason on any base and cost a quarter of the
            // ship's price.
            ships.emplace_back(offer_row(SHIPS[i], 0, 40.0 * (i + 1), b == 2 ? "funds" : ""));
            repairs.emplace_back(offer_row(SHIPS[i], 0, 10.0 * (i + 1)));
        }
        bases.emplace_back(json::object{{"module_offers", std::move(modules)},
                                        {"ship_offers", std::move(ships)},
                                        {"repair_offers", std::move(repairs)}});
    }
    list["bases"] = std::move(bases);
    return list;
}

// The "alliance" key is present even without an alliance; its value is then null.
json::object FakeWorld::alliance_answer(const QString& token) const
{
    const Account account = _accounts.value(token);
    return json::object{{"alliance", account.alliance}, {"invites", account.invites}};
}

// A command's answer reaches only the client that sent it, so this is how other clients get the
// new state. With all clients as the target, each receives the view of this one token.
void FakeWorld::push_state(FakeServer& server, const QString& token, int client) const
{
    server.push(QStringLiteral("state.push"), view(token), client);
}

// The push has empty params; the new alliance data has to be fetched with alliance.get.
void FakeWorld::push_alliance_changed(FakeServer& server, int client) const
{
    server.push(QStringLiteral("alliance.changed"), json::object(), client);
}

// Runs the command and turns its reason into a reply. not_found and bad_params go out as faults
// under their own code, other reasons as refusals, and an empty reason means success and returns
// the whole new view.
void FakeWorld::_state_command(FakeServer& server, const FakeRequest& request, Account& account)
{
    const QString reason = _apply_command(request, account);
    if (reason == QLatin1String("not_found"))
        server.fail(request, reason, QStringLiteral("no such thing"));
    else if (reason == QLatin1String("bad_params"))
        server.fail(request, reason, QStringLiteral("unknown request or params"));
    else if (reason == QLatin1String("name_too_long"))
        server.refuse(request, reason,
            json::object{{"max", request.method == QLatin1String("base.rename") ? BASE_NAME_LIMIT : PLAYER_NAME_LIMIT}});
    else if (!reason.isEmpty())
        server.refuse(request, reason);
    else {
        // Live prices follow the state, so a successful command counts as a new price list. The
        // number is raised before view is built, so the same answer already announces it.
        if (_live_offers)
            ++_price_version;
        server.answer(request, view(account.token));
    }
}

// Changes the account for one command and returns an empty string, or the reason it was turned
// down. Each branch checks its input before it edits, so a refused command leaves the levels,
// queues and names as they were. Stocks are neither checked nor charged here; a test that wants a
// refusal for lack of funds scripts one with refuse_next.
QString FakeWorld::_apply_command(const FakeRequest& request, Account& account)
{
    const QString& method = request.method;
    const json::object& params = request.params;
    json::array& bases = list_at(account.state, "bases");
    const qint64 index = number(params, "base", -1);
    // Null stands for a missing, negative or too large index and for a row that is no object.
    // Commands that do not concern a base ignore it; the others must test it before use.
    json::object* base = index >= 0 && std::size_t(index) < bases.size() ? bases[std::size_t(index)].if_object() : nullptr;

    if (method == QLatin1String("build.module")) {
        if (!base || !known(MODULES, params))
            return QStringLiteral("bad_params");
        const std::string id = qtext(params, "id").toStdString();
        // A module that is not in the record counts as level 0, so its first job aims at level 1.
        const qint64 level = number(object_at(*base, "modules"), id) + 1;
        list_at(*base, "queue").emplace_back(job(id.c_str(), _now, _now + 120.0, int(level)));
        return {};
    }
    if (method == QLatin1String("build.research")) {
        if (!known(BRANCHES, params))
            return QStringLiteral("bad_params");
        const std::string id = qtext(params, "id").toStdString();
        // Research belongs to the account, not to a base, so this branch needs no valid "base" in
        // the params.
        const qint64 level = number(object_at(account.state, "research"), id) + 1;
        list_at(account.state, "research_queue").emplace_back(job(id.c_str(), _now, _now + 300.0, int(level)));
        return {};
    }
    if (method == QLatin1String("build.ships") || method == QLatin1String("build.repair")) {
        // A missing amount reads as 0 and is turned down with the params. An order takes 30
        // seconds a ship, so four ships finish 120 seconds from now.
        const qint64 amount = number(params, "amount");
        if (!base || !known(SHIPS, params) || amount < 1)
            return QStringLiteral("bad_params");
        const std::string id = qtext(params, "id").toStdString();
        if (method == QLatin1String("build.repair")) {
            json::object& damaged = object_at(*base, "damaged");
            // Repairs are limited by the damaged count: Home starts with 2 damaged fighters, so
            // asking for 3 gives no_ships. New ships have no such limit.
            if (number(damaged, id) < amount)
                return QStringLiteral("no_ships");
            list_at(*base, "repair_queue").emplace_back(job(id.c_str(), _now, _now + 30.0 * amount, 0, int(amount)));
        } else {
            list_at(*base, "ship_queue").emplace_back(job(id.c_str(), _now, _now + 30.0 * amount, 0, int(amount)));
        }
        return {};
    }
    if (method == QLatin1String("base.rename")) {
        // Trimming comes first, so a name of blanks counts as empty and surrounding blanks do not
        // use up the limit.
        const QString name = qtext(params, "name").trimmed();
        if (!base)
            return QStringLiteral("bad_params");
        if (name.isEmpty())
            return QStringLiteral("name_empty");
        if (name.size() > BASE_NAME_LIMIT)
            return QStringLiteral("name_too_long");
        (*base)["name"] = text(name);
        return {};
    }
    if (method == QLatin1String("state.seen")) {
        account.state["seen_at"] = _now;
        return {};
    }
    if (method == QLatin1String("state.star")) {
        const qint64 event = number(params, "event", -1);
        for (json::value& row : list_at(account.state, "events")) {
            if (row.is_object() && number(row.get_object(), "id") == event) {
                // The star is set only when "on" is a true boolean; a missing or mistyped "on"
                // clears it.
                row.get_object()["star"] = params.contains("on") && params.at("on").is_bool() && params.at("on").get_bool();
                return {};
            }
        }
        // With a "planet" in the params, an event that is not in the record counts as success
        // instead of not_found.
        return params.contains("planet") ? QString() : QStringLiteral("not_found");
    }
    if (method == QLatin1String("state.drop")) {
        json::array& events = list_at(account.state, "events");
        const bool all = params.contains("all") && params.at("all").is_bool() && params.at("all").get_bool();
        QList<qint64> ids;
        if (const json::value* listed = params.if_contains("events"); listed && listed->is_array()) {
            for (const json::value& id : listed->get_array())
                ids.append(id.is_int64() ? id.get_int64() : -1);
        }
        // The rows to keep are moved to a new list that then replaces the old one, so nothing is
        // erased while the loop runs. Ids that match no row are ignored, and the command still
        // succeeds.
        json::array kept;
        for (json::value& row : events) {
            if (!all && !(row.is_object() && ids.contains(number(row.get_object(), "id"))))
                kept.emplace_back(std::move(row));
        }
        events = std::move(kept);
        return {};
    }
    if (method == QLatin1String("player.rename")) {
        const QString name = qtext(params, "name").trimmed();
        if (name.isEmpty())
            return QStringLiteral("name_empty");
        if (name.size() > PLAYER_NAME_LIMIT)
            return QStringLiteral("name_too_long");
        // The player's name lives beside the state, so the view in the answer does not show it;
        // the next greeting does.
        account.name = name;
        return {};
    }
    // Recall has to be tested before the fleet prefix, since _send_fleet does not know that name
    // and would return bad_params.
    if (method == QLatin1String("fleet.recall"))
        return _recall(request, account);
    if (method.startsWith(QLatin1String("fleet.")))
        return _send_fleet(request, account);
    return QStringLiteral("bad_params");
}

// Starts a mission from a base. Checks run from the request name to the base, the fleet limit and
// the ships, so when several things are wrong the earliest in that order gives the reason.
QString FakeWorld::_send_fleet(const FakeRequest& request, Account& account)
{
    static const QMap<QString, const char*> KINDS{{QStringLiteral("fleet.send"), ""},
                                                   {QStringLiteral("fleet.scout"), "scout"},
                                                   {QStringLiteral("fleet.attack"), "attack"},
                                                   {QStringLiteral("fleet.colonize"), "colony"}};
    if (!KINDS.contains(request.method))
        return QStringLiteral("bad_params");
    const json::object& params = request.params;
    json::array& bases = list_at(account.state, "bases");
    const qint64 index = number(params, "base", -1);
    if (index < 0 || std::size_t(index) >= bases.size() || !bases[std::size_t(index)].is_object())
        return QStringLiteral("bad_params");
    json::object& home = bases[std::size_t(index)].get_object();
    json::array& missions = list_at(account.state, "missions");
    // A state without max_fleets reads as a limit of 0 and refuses all fleets.
    if (std::int64_t(missions.size()) >= number(account.state, "max_fleets"))
        return QStringLiteral("fleets_busy");
    const json::value* sent = params.if_contains("ships");
    if (!sent || !sent->is_object() || sent->get_object().empty())
        return QStringLiteral("no_ships");
    json::object& held = object_at(home, "ships");
    // All stacks are checked before one is taken. If 2 scouts and 9 fighters are asked of a base
    // that holds 2 and 5, the answer is no_ships and the scouts are still there.
    for (const json::key_value_pair& stack : sent->get_object()) {
        if (!stack.value().is_int64() || number(held, stack.key()) < stack.value().get_int64())
            return QStringLiteral("no_ships");
    }
    for (const json::key_value_pair& stack : sent->get_object()) {
        const qint64 left = number(held, stack.key()) - stack.value().get_int64();
        // A stack that is used up is removed, so the base does not list ships with a count of 0.
        if (left > 0)
            held[stack.key()] = left;
        else
            held.erase(stack.key());
    }
    // A target the request does not name arrives as -1, for which mission_row leaves the key out.
    // The stored ships are those the client sent.
    missions.emplace_back(mission_row(_next_mission++, int(index), _now, KINDS.value(request.method),
                                      int(number(params, "mine", -1)), int(number(params, "planet", -1)),
                                      sent->get_object()));
    return {};
}

// Turns a mission back but keeps its row in the list, so it still counts against max_fleets.
QString FakeWorld::_recall(const FakeRequest& request, Account& account)
{
    const qint64 id = number(request.params, "mission", -1);
    for (json::value& row : list_at(account.state, "missions")) {
        json::object* mission = row.if_object();
        if (!mission || number(*mission, "id") != id)
            continue;
        // The way home takes as long as the fleet has been gone: one that left 100 seconds ago is
        // back 100 seconds from now. Without a departure time it is back at once, and the clamp
        // below does the same for a departure that lies ahead.
        const double departed = mission->contains("departed_at") ? mission->at("departed_at").to_number<double>() : _now;
        (*mission)["arrive_at"] = _now;
        (*mission)["mine_until"] = _now;
        (*mission)["return_at"] = _now + std::max(0.0, _now - departed);
        (*mission)["recall_until"] = 0.0;
        return {};
    }
    return QStringLiteral("not_found");
}

// Quotes a fleet without looking at an account, so it does not check that the player owns the
// ships. Distance, travel time and fuel are fixed; only the fleet's own figures depend on the
// request.
void FakeWorld::_plan(FakeServer& server, const FakeRequest& request) const
{
    const json::object& params = request.params;
    // A mine counts as a mining trip only when no "kind" is given; otherwise the mining time and
    // cargo stay at their empty values.
    const bool mining = params.contains("mine") && !params.contains("kind");
    json::object plan{{"distance", 12.5},
                      {"travel_seconds", 300.0},
                      {"mine_seconds", mining ? 600.0 : 0.0},
                      {"cargo_res", mining ? 0 : -1},
                      {"cargo_amount", mining ? 250.0 : 0.0},
                      {"fuel", 12.0},
                      {"solar", 1.1},
                      {"known_at", -1.0},
                      {"ambush_chance", 0.1}};
    // The fleet's own figures from the world's class table: the slowest ship sets the pace.
    const json::value* ships = params.if_contains("ships");
    std::int64_t count = 0;
    double speed = 0.0;
    double capacity = 0.0;
    double attack = 0.0;
    if (ships && ships->is_object()) {
        for (const json::key_value_pair& stack : ships->get_object()) {
            const int index = int(SHIPS.indexOf(QString::fromUtf8(stack.key().data(), qsizetype(stack.key().size()))));
            // Unknown ships and counts that are not positive whole numbers are left out of the
            // sums instead of failing the request.
            if (index < 0 || !stack.value().is_int64() || stack.value().get_int64() <= 0)
                continue;
            const json::object row = ship_class_row(SHIPS[index], index);
            const double taken = double(stack.value().get_int64());
            count += stack.value().get_int64();
            const double pace = row.at("speed").to_number<double>();
            // Zero means that no ship has been counted yet, so the first one sets the pace. Two
            // fighters and a hauler give min(120, 140) = 120 speed, 1 * 50 = 50 capacity and 2 * 8
            // = 16 attack.
            speed = speed > 0.0 ? std::min(speed, pace) : pace;
            capacity += taken * row.at("hold").to_number<double>();
            attack += taken * row.at("guns").to_number<double>();
        }
    }
    plan["ships"] = count;
    plan["speed"] = speed;
    plan["capacity"] = capacity;
    plan["attack"] = attack;
    // A fleet with no usable ships still gets a full answer, with the reason inside it, rather
    // than a refusal.
    if (count == 0)
        plan["reason"] = "no_ships";
    server.answer(request, plan);
}

// Each branch either edits the account or sets reason, and the code at the end sends the one
// reply. The player's rank in the alliance is not looked at, so a member may do what a leader may.
void FakeWorld::_alliance_command(FakeServer& server, const FakeRequest& request, Account& account)
{
    const QString& method = request.method;
    const json::object& params = request.params;
    // Null when the player has no alliance. Creating and answering invites come before the test
    // for that, and the branches after it may use the pointer freely.
    json::object* alliance = account.alliance.if_object();
    QString reason;
    if (method == QLatin1String("alliance.create")) {
        const QString name = qtext(params, "name");
        const QString tag = qtext(params, "tag");
        if (alliance)
            reason = QStringLiteral("in_alliance");
        else if (name.trimmed().isEmpty())
            reason = QStringLiteral("name_empty");
        else if (tag.trimmed().isEmpty())
            reason = QStringLiteral("tag_length");
        else
            account.alliance = json::object{{"id", _next_alliance++},
                                            {"name", text(name)},
                                            {"tag", text(tag)},
                                            {"rank", "leader"},
                                            {"renames_left", 1},
                                            {"members", json::array{json::object{{"user", 1}, {"name", text(account.name)}, {"rank", "leader"}}}},
                                            {"invited", json::array()}};
    } else if (method == QLatin1String("alliance.accept") || method == QLatin1String("alliance.decline")) {
        const qint64 id = number(params, "alliance", -1);
        json::array kept;
        // The invites are split into the chosen one and the rest, but the account is not touched
        // yet: an accept refused with in_alliance must leave the invite open.
        json::object chosen;
        for (json::value& invite : account.invites) {
            if (invite.is_object() && number(invite.get_object(), "alliance") == id)
                chosen = invite.get_object();
            else
                kept.emplace_back(invite);
        }
        // An empty object means that no invite had this id.
        if (chosen.empty())
            reason = QStringLiteral("no_invite");
        else if (method == QLatin1String("alliance.accept") && alliance)
            reason = QStringLiteral("in_alliance");
        else {
            // Both accepting and declining use up the invite; only accepting goes on to set the
            // alliance.
            account.invites = std::move(kept);
            if (method == QLatin1String("alliance.accept"))
                account.alliance = json::object{{"id", id},
                                                {"name", chosen["name"]},
                                                {"tag", chosen["tag"]},
                                                {"rank", "member"},
                                                {"members", json::array{json::object{{"user", 1}, {"name", text(account.name)}}}}};
        }
    } else if (!alliance) {
        reason = QStringLiteral("no_alliance");
    } else if (method == QLatin1String("alliance.leave") || method == QLatin1String("alliance.disband")) {
        // Leaving and disbanding look the same from this account: the alliance becomes null, and
        // no other account is changed.
        account.alliance = nullptr;
    } else if (method == QLatin1String("alliance.invite")) {
        // Any name that is not blank counts as a player. The new user id comes from the number of
        // invites already listed: with one there, the next is 90 + 1 = 91.
        const QString name = qtext(params, "name");
        if (name.trimmed().isEmpty())
            reason = QStringLiteral("no_such_player");
        else
            list_at(*alliance, "invited").emplace_back(json::object{{"user", 90 + int(list_at(*alliance, "invited").size())}, {"name", text(name)}});
    } else if (method == QLatin1String("alliance.revoke") || method == QLatin1String("alliance.kick")
               || method == QLatin1String("alliance.rank")) {
        // Revoking searches the invited, while kicking and changing rank search the members. A
        // user in the other list is answered with no_such_player.
        const bool invited = method == QLatin1String("alliance.revoke");
        json::array& rows = list_at(*alliance, invited ? "invited" : "members");
        const qint64 user = number(params, "user", -1);
        auto found = std::find_if(rows.begin(), rows.end(), [&](const json::value& row) {
            return row.is_object() && number(row.get_object(), "user") == user;
        });
        if (found == rows.end())
            reason = QStringLiteral("no_such_player");
        else if (method == QLatin1String("alliance.rank"))
            found->get_object()["rank"] = text(qtext(params, "rank"));
        else
            rows.erase(found);
    } else if (method == QLatin1String("alliance.rename")) {
        // An alliance joined by invite has no renames_left key, which reads as 0, so renaming it
        // is refused with rename_spent.
        const qint64 left = number(*alliance, "renames_left");
        if (left < 1)
            reason = QStringLiteral("rename_spent");
        else {
            (*alliance)["name"] = text(qtext(params, "name"));
            (*alliance)["tag"] = text(qtext(params, "tag"));
            (*alliance)["renames_left"] = left - 1;
        }
    } else {
        server.fail(request, QStringLiteral("bad_params"), QStringLiteral("unknown alliance request"));
        // The fault above is already the reply, so this must return before the shared ending sends
        // a second one.
        return;
    }
    // The answer looks the account up again by its token and sees the edits, because account
    // refers to the stored entry.
    if (reason.isEmpty())
        server.answer(request, alliance_answer(account.token));
    else if (reason == QLatin1String("tag_length"))
        server.refuse(request, reason, json::object{{"min", TAG_MIN}, {"max", TAG_MAX}});
    else
        server.refuse(request, reason);
}

// Plays the mail steps without sending a mail: the code to confirm with is the fixed MAIL_CODE.
// Address and purpose are checked first for all mail requests, and an unknown purpose is reported
// as email_bad too.
void FakeWorld::_mail(FakeServer& server, const FakeRequest& request, Account& account)
{
    const QString email = qtext(request.params, "email");
    const QString purpose = qtext(request.params, "purpose");
    if (!email.contains(QLatin1Char('@')) || (purpose != QLatin1String("attach") && purpose != QLatin1String("login"))) {
        server.refuse(request, QStringLiteral("email_bad"));
        return;
    }
    if (request.method == QLatin1String("account.mail.send")) {
        server.answer(request, json::object{{"expires", MAIL_EXPIRES}});
        return;
    }
    if (request.method != QLatin1String("account.mail.confirm")) {
        server.fail(request, QStringLiteral("bad_params"), QStringLiteral("unknown mail request"));
        return;
    }
    // A wrong code is refused before the purpose is looked at, so neither attaching nor logging in
    // can go on without it.
    if (qtext(request.params, "code") != MAIL_CODE) {
        server.refuse(request, QStringLiteral("code_wrong"));
        return;
    }
    if (purpose == QLatin1String("attach")) {
        account.email = email;
        server.answer(request, json::object{{"email", text(email)}});
        return;
    }
    // A login may lead to another account than the current one, so all of them are searched. The
    // client stays tied to its old token in _tokens until it greets again with the one returned
    // here.
    for (const Account& owner : std::as_const(_accounts)) {
        if (owner.email == email) {
            server.answer(request, json::object{{"email", text(email)}, {"token", text(owner.token)}});
            return;
        }
    }
    server.refuse(request, QStringLiteral("email_unknown"));
}

void FakeWorld::_standings(FakeServer& server, const FakeRequest& request) const
{
    // Places count from 1, so a lower start is raised to 1; a limit below 1 still gives one row.
    // With enough rows, from 20 and limit 25 cover places 20 to 44.
    const qint64 from = std::max<qint64>(1, number(request.params, "from", 1));
    const qint64 limit = number(request.params, "limit", 25);
    json::array rows;
    for (qint64 place = from; place < from + std::max<qint64>(limit, 1) && place <= _standings_rows; ++place) {
        // The values follow from the place, so a page is the same each time it is asked for. Place
        // 7 has 10000 - 700 = 9300 points, and the summary below uses the same formula for the
        // player's own place.
        json::object row{{"place", place},
                         {"user", 1000 + place},
                         {"name", text(QStringLiteral("Player %1").arg(place))},
                         {"points", 10000 - 100 * place},
                         {"bases", 1 + place % 3},
                         {"planet", place}};
        if (place % 4 == 0)
            row["tag"] = "IR";
        if (place == OWN_PLACE)
            row["you"] = true;
        rows.emplace_back(std::move(row));
    }
    // The player's own place and points are sent with each page, whether or not that page contains
    // the row marked "you".
    server.answer(request, json::object{{"rows", std::move(rows)},
                                        {"count", _standings_rows},
                                        {"place", OWN_PLACE},
                                        {"points", 10000 - 100 * OWN_PLACE}});
}

// With a belt set, it answers all requests that reach this point. Without one, sync, mining and
// looks get well-formed empty answers, and other world requests fail.
void FakeWorld::_belt_request(FakeServer& server, const FakeRequest& request)
{
    if (_belt) {
        _belt->handle(server, request);
        return;
    }
    if (request.method == QLatin1String("world.sync")) {
        server.answer(request, json::object{{"planets", json::object{{"v", 1}, {"rocks", json::array()}, {"next", -1}}},
                                            {"mines", json::object{{"v", 1}, {"mines", json::array()}, {"next", -1}}}});
    } else if (request.method == QLatin1String("world.mining")) {
        server.answer(request, json::object{{"now", _now}, {"mines", json::array()}});
    } else if (request.method == QLatin1String("world.looks")) {
        server.answer(request, json::object{{"reports", json::array()}});
    } else {
        server.fail(request, QStringLiteral("bad_params"), QStringLiteral("unknown world request"));
    }
}

// Adds to the main account only, at the end of the list, and sends nothing to clients.
void FakeWorld::add_news(json::object row)
{
    list_at(_accounts[MAIN_TOKEN].state, "events").emplace_back(std::move(row));
}

// Fills the main account with news of many kinds and variants. Ids run from 10 to 22, clear of the
// 1 to 3 that _main_account uses. Times count from START, so call this before follow_wall_clock,
// which then moves them along with the rest.
void FakeWorld::add_every_kind_of_news()
{
    const double t0 = START;
    auto at = [t0](int minutes_ago) { return t0 - 60.0 * minutes_ago; };
    // Sets fields over the defaults of event_row; news without a planet needs its -1 here, or it
    // would show planet 3.
    auto with = [](json::object row, std::initializer_list<std::pair<const char*, json::value>> fields) {
        for (const auto& [key, value] : fields)
            row[key] = value;
        return row;
    };
    // The second side is left without survivors in each fight. A negative winner leaves the key
    // out, which gives a battle with no winner to show.
    auto fight = [](int winner, json::object ours, json::object ours_left, json::object theirs, const char* tag) {
        json::object row{{"seed", 77}, {"rounds", 4},
                         {"sides", json::array{json::object{{"tag", "raiders"}, {"start", std::move(ours)}, {"survivors", std::move(ours_left)}},
                                               json::object{{"tag", tag}, {"start", std::move(theirs)}, {"survivors", json::object()}}}}};
        if (winner >= 0)
            row["winner"] = winner;
        return row;
    };
    add_news(with(event_row(10, at(300), "research"), {{"what", "industry"}, {"level", 3}, {"planet", -1}}));
    add_news(with(event_row(11, at(290), "ships"), {{"what", "fighter"}, {"amount", 4}, {"planet", -1}, {"star", true}}));
    add_news(with(event_row(12, at(280), "repair"), {{"what", "corvette"}, {"amount", 1}, {"base", 1}, {"planet", -1}}));
    add_news(with(event_row(13, at(270), "run_dry"), {{"res", 0}, {"value", 40.0}, {"place", json::array{15, 2}}}));
    add_news(with(event_row(14, at(260), "ambush"),
        {{"lost", 1}, {"hurt", 2}, {"res", 2}, {"value", 30.0}, {"place", json::array{40, 1}},
         {"battle", fight(-1, json::object{{"hauler", 2}}, json::object{{"hauler", 1}}, json::object{{"fighter", 3}}, "pirates")}}));
    add_news(with(event_row(15, at(250), "settled"), {{"planet", 20}}));
    add_news(with(event_row(16, at(240), "scanned"), {{"level", 2}, {"res", 1}, {"value", 500.0}, {"planet", -1}, {"place", json::array{7, 0}}}));
    // One minute old, so newer than the rows that follow it: here the order in the list is not the
    // order in time.
    add_news(with(event_row(17, at(1), "scanned"), {{"planet", 5}}));
    add_news(with(event_row(18, at(220), "scan_gone"), {{"planet", -1}, {"place", json::array{44, 5}}}));
    add_news(with(event_row(19, at(210), "raid"),
        {{"planet", 7}, {"won", 1}, {"loot", json::array{100.0, 0.0, 50.0}},
         {"battle", fight(0, json::object{{"a", 3}, {"b", 2}}, json::object{{"a", 3}}, json::object{{"fighter", 2}}, "garrison")}}));
    add_news(with(event_row(20, at(200), "raid_gone"), {{"planet", 8}}));
    add_news(with(event_row(21, at(190), "raid"),
        {{"planet", 9}, {"battle", fight(-1, json::object{{"fighter", 2}}, json::object{{"fighter", 2}}, json::object{{"fighter", 1}}, "garrison")}}));
    add_news(with(event_row(22, at(5), "raided"),
        {{"won", -1}, {"lost", 3}, {"loot", json::array{0.0, 200.0, 0.0}}, {"from", 30},
         {"battle", fight(1, json::object{{"fighter", 3}}, json::object(), json::object{{"corvette", 2}}, "raiders")}}));
}

// Builds a view of any size from its arguments alone, without an account, so equal arguments give
// equal views. Each base gets 9 module jobs, 6 ship jobs and 6 repairs, so 10 bases bring 210
// jobs.
json::object FakeWorld::sized_view(int bases, int news, int missions, double now)
{
    json::object view;
    view["now"] = now;
    json::array base_rows;
    for (int b = 0; b < bases; ++b) {
        json::object row = base_row(100 + b, "Base", {100.0 * b, 50.0, 10.0}, {1.5, 0.5, -0.2}, {5000.0, 5000.0, 5000.0});
        json::object modules;
        json::array queue, ship_queue, repair_queue;
        for (int i = 0; i < MODULES.size(); ++i) {
            modules[MODULES[i].toStdString()] = 1 + (i + b) % 5;
            // Jobs follow one another without a gap: job i runs from now + 60 * i to now + 60 * (i
            // + 1).
            queue.emplace_back(job(MODULES[i].toUtf8().constData(), now + 60.0 * i, now + 60.0 * (i + 1), 2 + i % 4));
        }
        json::object ships;
        for (int i = 0; i < SHIPS.size(); ++i) {
            ships[SHIPS[i].toStdString()] = 3 + i;
            ship_queue.emplace_back(job(SHIPS[i].toUtf8().constData(), now + 30.0 * i, now + 30.0 * (i + 1), 0, 5, 1));
            repair_queue.emplace_back(job(SHIPS[i].toUtf8().constData(), now + 20.0 * i, now + 20.0 * (i + 1), 0, 2));
        }
        row["modules"] = std::move(modules);
        row["queue"] = std::move(queue);
        // The ships are copied here because the next line moves the same object into "damaged";
        // swapping the two would leave this one empty.
        row["ships"] = ships;
        row["damaged"] = std::move(ships);
        row["ship_queue"] = std::move(ship_queue);
        row["repair_queue"] = std::move(repair_queue);
        base_rows.emplace_back(std::move(row));
    }
    view["bases"] = std::move(base_rows);
    json::object research;
    json::array research_queue;
    for (int i = 0; i < BRANCHES.size(); ++i) {
        research[BRANCHES[i].toStdString()] = 1 + i;
        research_queue.emplace_back(job(BRANCHES[i].toUtf8().constData(), now + 100.0 * i, now + 100.0 * (i + 1), 2 + i));
    }
    view["research"] = std::move(research);
    view["research_queue"] = std::move(research_queue);
    json::array mission_rows;
    // Missions 0, 3, 6 and so on attack a planet and the others go to a mine, so each row has one
    // kind of target. max keeps the remainder from dividing by zero when there are no bases.
    for (int m = 0; m < missions; ++m)
        mission_rows.emplace_back(mission_row(m + 1, m % std::max(bases, 1), now - m, m % 3 == 0 ? "attack" : "",
                                              m % 3 == 0 ? -1 : m, m % 3 == 0 ? m : -1, json::object{{"fighter", 1 + m % 4}}));
    view["missions"] = std::move(mission_rows);
    static const char* const KINDS[] = {"module", "ships", "research", "landed", "raided", "raid", "ambush"};
    json::array events;
    for (int e = 0; e < news; ++e) {
        // The rows run oldest first, 10 seconds apart, and end 10 seconds ago: three rows lie 30,
        // 20 and 10 seconds back.
        json::object row = event_row(e + 1, now - 10.0 * (news - e), KINDS[e % 7]);
        row["what"] = "fighter";
        row["amount"] = 2;
        // Kinds 4 to 6 are raided, raid and ambush, the ones with a fight, so they alone get loot
        // and a battle. Reordering KINDS means changing this bound too.
        if (e % 7 >= 4) {
            row["loot"] = json::array{10.0, 20.0, 30.0};
            row["battle"] = battle(e);
        }
        events.emplace_back(std::move(row));
    }
    view["events"] = std::move(events);
    // Planet 100 is the one given to the first base above, so the threat points at a base of this
    // view when there is one.
    view["threats"] = json::array{json::object{{"planet_id", 100}, {"ships", json::object{{"fighter", 3}}}, {"arrive_at", now + 60.0}}};
    view["max_fleets"] = missions + 5;
    view["max_bases"] = bases + 2;
    view["offers_v"] = 0;
    return view;
}

// Starts from the fixed list and replaces the research and module offers with ones that follow the
// given state. Classes, ship offers and repair offers keep their fixed values.
json::object FakeWorld::_live_price_list(const json::object& state) const
{
    json::object list = _fixed_price_list();
    // Tolerates a missing list or id by returning level 0, as the second account has no research
    // at all.
    auto level_in = [](const json::value* held, const QString& id) {
        return held && held->is_object() ? int(number(held->get_object(), id.toStdString())) : 0;
    };
    auto queued = [](const json::value* queue, const QString& id) {
        if (!queue || !queue->is_array())
            return false;
        return std::any_of(queue->get_array().begin(), queue->get_array().end(), [&id](const json::value& job) {
            return job.is_object() && qtext(job.get_object(), "what") == id;
        });
    };
    const json::value* research = state.if_contains("research");
    const json::value* science = state.if_contains("research_queue");
    // One research job blocks all branches, while a module job further down blocks only its own
    // module. The main account starts with warfare in research, so its branches all show
    // queue_busy.
    const bool science_busy = science && science->is_array() && !science->get_array().empty();
    json::array offers;
    for (int i = 0; i < BRANCHES.size(); ++i) {
        const int level = level_in(research, BRANCHES[i]);
        const char* reason = level >= LIVE_MAX_LEVEL ? "max_level" : science_busy ? "queue_busy" : "";
        json::object row = offer_row(BRANCHES[i], level, 200.0 + 100.0 * i, reason);
        row.erase("needs");
        // Paired with BRANCHES by index, so a fifth branch needs a fifth entry here.
        static const char* const KINDS[] = {"mining", "hold", "scan", "combat"};
        row["effects"] = json::array{json::object{{"kind", KINDS[i]}, {"now", 0.1 * level}, {"next", 0.1 * (level + 1)}}};
        offers.emplace_back(std::move(row));
    }
    list["research_offers"] = std::move(offers);
    const json::value* bases = state.if_contains("bases");
    json::array& priced = list["bases"].as_array();
    // The number of bases comes from the fixed list, which is three. For an account with fewer,
    // base is null in the spare entries, and their modules are priced at level 0 with no reason.
    for (std::size_t b = 0; b < priced.size(); ++b) {
        const json::object* base = bases && bases->is_array() && b < bases->get_array().size()
            ? bases->get_array()[b].if_object() : nullptr;
        json::array modules;
        for (int i = 0; i < MODULES.size(); ++i) {
            const int level = base ? level_in(base->if_contains("modules"), MODULES[i]) : 0;
            const bool building = base && queued(base->if_contains("queue"), MODULES[i]);
            // The top level is tested first, so it wins over a job in the queue. Home's drill, at
            // level 2 with a job waiting, shows already_building as long as the top level is above
            // 2.
            const char* reason = level >= LIVE_MAX_LEVEL ? "max_level" : building ? "already_building" : "";
            modules.emplace_back(module_offer_row(MODULES[i], level, 100.0 * (i + 1), reason));
        }
        priced[b].as_object()["module_offers"] = std::move(modules);
    }
    return list;
}

// Adds five fleets, each caught at another stage of its trip. Departures count back from _now, so
// the stages hold whether or not the wall clock is in use.
void FakeWorld::add_fleets_in_flight()
{
    Account& account = _accounts[MAIN_TOKEN];
    json::object& state = account.state;
    const double t0 = _now;
    json::array& missions = list_at(state, "missions");
    // A mining fleet already on its way home with a full hold.
    json::object home = mission_row(3, 0, t0 - 700.0, "", FakeBelt::FIRST_MINE_ID + 12, -1,
        json::object{{"miner", 2}, {"hauler", 1}});
    // Departed 700 seconds ago, this fleet stopped mining at 600 and returns at 900, so it has 200
    // seconds to go. Its amount is set to the 150 that mission_row gives as the final cargo.
    home["cargo_amount"] = 150.0;
    missions.emplace_back(std::move(home));
    missions.emplace_back(mission_row(4, 0, t0 - 60.0, "scout", -1, 9, json::object{{"scout", 1}}));
    missions.emplace_back(mission_row(5, 1, t0 - 120.0, "colony", -1, 16, json::object{{"colony", 1}, {"fighter", 2}}));
    // A raid at its target, waiting for the battle.
    missions.emplace_back(mission_row(6, 2, t0 - 400.0, "attack", -1, 24, json::object{{"fighter", 5}, {"corvette", 1}}));
    missions.emplace_back(mission_row(7, 0, t0 - 20.0, "", FakeBelt::FIRST_MINE_ID + 30, -1,
        json::object{{"miner", 3}, {"hauler", 4}, {"fighter", 1}}));
    // The fleets would exceed the old limit of 3, so it is raised to two above the number now out:
    // a fresh main account has 2 + 5 = 7 missions and gets a limit of 9.
    state["max_fleets"] = std::int64_t(missions.size()) + 2;
    // Members seated along the belt, so that the territory spreads beyond the home stretch.
    if (json::object* alliance = account.alliance.if_object()) {
        // The new users get ids 10 to 13, which do not clash with members 1 to 3 or the invited
        // user 9.
        json::array& members = list_at(*alliance, "members");
        const int planets[] {41, 58, 77, 96};
        for (int i = 0; i < 4; ++i) {
            members.emplace_back(json::object{{"user", 10 + i}, {"name", text(QStringLiteral("Wing %1").arg(i + 1))},
                {"planet", planets[i]}, {"points", 100 * (4 - i)}});
        }
    }
}

// Appends scans and tenants to the belt, so a second call would list them twice. Being tied to no
// account, it can be used on a belt alone.
void FakeWorld::add_known_places(FakeBelt& belt)
{
    for (int i = 0; i < 24; ++i) {
        // Scans every third mine, from offset 0 to 69. The mines that add_fleets_in_flight uses,
        // at offsets 12 and 30, are therefore among them. Capacities run from 400 to 630, all
        // above the 300 remaining.
        belt.scans.emplace_back(json::object{{"id", FakeBelt::FIRST_MINE_ID + i * 3}, {"res", i % 3},
            {"capacity", 400.0 + 10.0 * i}, {"at", START - 3600.0}, {"remaining", 300.0}});
    }
    // Two other alliances, each with a few planets on either side of the player's.
    const int held[][2] {{48, 71}, {52, 71}, {63, 71}, {85, 72}, {89, 72}, {33, 72}};
    // Each pair is a planet and the alliance that holds it. The tag below is chosen from the
    // alliance number, so a third alliance would need its own case there.
    for (const auto& [planet, alliance] : held) {
        belt.tenants.emplace_back(json::object{{"planet", planet}, {"user", 200 + planet}, {"alliance", alliance},
            {"tag", alliance == 71 ? "DU" : "VX"}, {"seen_at", START - 1800.0}});
    }
}
