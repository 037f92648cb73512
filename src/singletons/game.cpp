/*
 * Holds the client's copy of the player's game and keeps it in step with a server over one link.
 * Base and fleet commands are answered with a whole state view, which _apply_view checks and
 * unpacks before the signals go out; pushed views take the same path. Between views tick() moves
 * the stocks on from the last view's numbers. Requests are coroutines, so members may have changed
 * by the time one resumes, and _connection tells the opening sequence whether its link is still
 * the same. Failed commands are reported through the refused signal and leave the held records as
 * they were.
 */
#include "singletons/game.h"

#include "core/data_paths.h"
#include "core/settings.h"
#include "core/text_tables.h"
#include "core/view_unpack.h"
#include "core/wire_read.h"
#include "net/account.h"
#include "net/net_client.h"
#include "net/program_arguments.h"
#include "singletons/stock_extrapolation.h"

#include <QSignalBlocker>
#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>
#include <cmath>

namespace json = boost::json;

namespace {

// The size goes along with the pointer, so a zero character inside the text does not cut it short.
json::string json_text(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return json::string(json::string_view(utf8.constData(), std::size_t(utf8.size())));
}

json::array json_ints(const QVector<int>& numbers)
{
    json::array list;
    for (int number : numbers)
        list.emplace_back(number);
    return list;
}

// Counts a request as under way for as long as the coroutine that holds it waits.
class Underway {
public:
    explicit Underway(int& count)
        : _count(count)
    {
        ++_count;
    }
    ~Underway() { --_count; }
    // A copy would count down a second time for a single count up.
    Underway(const Underway&) = delete;
    Underway& operator=(const Underway&) = delete;

private:
    int& _count;
};

const json::object& no_row()
{
    static const json::object none;
    return none;
}

// The view held before any view and after the account is forgotten: the one empty object, owned
// by nobody.
std::shared_ptr<const json::object> no_view()
{
    // The aliasing constructor with an empty owner gives a pointer that is not null yet owns
    // nothing, so the static object is never deleted and _view can be dereferenced before the
    // first view arrives.
    return std::shared_ptr<const json::object>(std::shared_ptr<const void>(), &no_row());
}

// An answer's result to hold as a view, still in the frame's memory; null when it is no object.
std::shared_ptr<const json::object> result_object(NetAnswer& answer)
{
    if (!answer.result.is_object())
        return nullptr;
    const std::shared_ptr<const json::value> result = answer.take_result();
    // Points at the object but shares ownership of the whole value, so the tree lives for as long
    // as the view is held.
    return std::shared_ptr<const json::object>(result, &result->get_object());
}

// The game of this run, for the few widgets that read it by themselves.
QPointer<Game>& live()
{
    // QPointer turns null when its object is destroyed, so instance() gives null before a Game
    // exists and after it is gone. A Game made later takes the place of an earlier one.
    static QPointer<Game> game;
    return game;
}

} // namespace

Game::Game(QObject* parent)
    : Game(nullptr, parent)
{
}

// A null link makes the Game create its own NetClient. Either way _attach sets this object as the
// parent, so a link passed in belongs to the Game from here on.
Game::Game(NetClient* net, QObject* parent)
    : QObject(parent)
    , _empire(std::make_shared<EmpireState>())
    , _alliance(std::make_shared<AllianceView>())
    , _view(no_view())
    , _prices(std::make_shared<PriceList>())
{
    _attach_world();
    _attach(net ? net : new NetClient(this));
    live() = this;
}

Game* Game::instance()
{
    return live();
}

Game::~Game()
{
    // Waiting requests end here with "offline" while every member is still alive; nobody
    // listens any more, so the signals of that last run-down stay quiet.
    const QSignalBlocker quiet(this);
    // Set before the close, so that a greeting cut short by it is not logged as a session the
    // server refused.
    _leaving = true;
    if (_net)
        _net->close(QStringLiteral("goodbye"));
    // A walk waiting for its worker ends here too, once the link is closed.
    _world->abandon();
    // Deleted here and not left to the QObject base, which would destroy its children only after
    // the members of this class are gone.
    delete _net;
}

void Game::_attach(NetClient* net)
{
    _net = net;
    net->setParent(this);
    net->setObjectName(QStringLiteral("Net"));
    // _on_opened is a coroutine whose task is dropped here; a QCoro task starts at once and runs
    // on without its handle.
    connect(net, &NetClient::opened, this, [this] { _on_opened(); });
    connect(net, &NetClient::closed, this, &Game::_on_closed);
    connect(net, &NetClient::event, this, &Game::_on_event);
}

bool Game::start()
{
    return start(DataPaths::data_file(QStringLiteral("game_data.json")), DataPaths::data_file(QStringLiteral("ships")));
}

// The link is opened only after the game data has loaded. An offline run returns true as well, so
// true means that the data is there, not that a server has answered.
bool Game::start(const QString& data_path, const QString& ships_dir)
{
    if (!_data.load(data_path, ships_dir)) {
        qCritical("failed to load %s", qUtf8Printable(data_path));
        return false;
    }
    _offline = ProgramArguments::offline();
    if (!_offline && _net)
        _net->open();
    return true;
}

void Game::tick(double delta)
{
    if (_net && _net->polling())
        _net->poll(delta);
    _since_tick += delta;
    // The sum goes back to zero instead of down by TICK, so one long frame brings one advance and
    // not several. No time is lost by this, as _extrapolate counts from the clock and not from
    // `delta`.
    if (_since_tick >= TICK) {
        _since_tick = 0.0;
        _extrapolate();
        emit state_advanced();
    }
}

void Game::window_closing()
{
    _link_goodbye();
}

void Game::application_paused()
{
    _link_goodbye();
}

void Game::application_resumed()
{
    // Opens the link again that application_paused closed; an offline run stays without one.
    if (_net && !_offline)
        _net->open();
}

void Game::_link_goodbye()
{
    if (_net)
        _net->close(QStringLiteral("goodbye"));
}

// ---- time and greeting ----

double Game::now() const
{
    // Server time in seconds. A local clock of 1000.0 with an offset of 2.5 gives 1002.5.
    return _clock.unix_seconds() + _clock_offset;
}

double Game::view_age() const
{
    // A view time of zero, as _forget_account leaves it, means that there is no age to tell, and
    // -1 says so. A view stamped a little ahead of our clock has the age 0 below, so a negative
    // result has this one meaning.
    if (_view_now <= 0.0)
        return -1.0;
    return std::max(0.0, now() - _view_now);
}

QString Game::server_url() const
{
    return _net ? _net->url() : QString();
}

json::object Game::hello_params(const QString& locale) const
{
    json::object params;
    params["version"] = API_VERSION;
    params["locale"] = json_text(locale);
    params["accepts"] = json::array { "deflate" };
    const QString token = Account::token();
    // Without a stored token the key is left out and not sent as an empty text.
    if (!token.isEmpty())
        params["token"] = json_text(token);
    return params;
}

QString Game::_greeting_locale() const
{
    return Settings::language();
}

// The arguments are taken by value, because the coroutine can outlive its caller's frame while it
// waits. A missing link gives an ordinary fault with the code "offline", so callers handle it like
// any other failed answer.
QCoro::Task<NetAnswer> Game::_request(QString method, json::object params)
{
    if (!_net)
        co_return NetAnswer::fault(0, QStringLiteral("offline"), QStringLiteral("the link is gone"));
    co_return co_await _net->request(method, std::move(params));
}

// ---- the opening sequence and the link's events ----

QCoro::Task<> Game::_on_opened()
{
    // A wait that outlasts its connection (a walk building a large belt across a reconnect)
    // must not carry the rest of this chain over to the next connection, interleaved with the
    // chain of that one.
    const int connection = _connection;
    // _on_closed raises _connection, so a difference after a wait means that the link has gone
    // down since this run began.
    const auto cut = [this, connection] { return _connection != connection; };
    const qint64 greeted_at = _clock.monotonic_msec();
    const NetAnswer hello = co_await _request(QStringLiteral("session.hello"), hello_params(_greeting_locale()));
    if (!hello.ok()) {
        if (!_leaving)
            qCritical("net: the server refused the session: %s", qUtf8Printable(hello.message));
        _fault(QStringLiteral("hello"), hello);
        co_return;
    }
    _keep_account(hello);
    _link_down_reason.clear();
    // The greeting's round trip doubles as a ping reading. The monotonic clock keeps a change of
    // the system time out of it.
    _ping_msec = int(_clock.monotonic_msec() - greeted_at);
    // A greeting whose result is no object is read as an empty row, so the sequence goes on with
    // the defaults of the readers.
    const json::object* answer = hello.result.if_object();
    const json::object& fields = answer ? *answer : no_row();
    _take_greeting(fields);
    _adopt_locale(WireRead::text_at(fields, "locale"));
    _set_clock_offset(WireRead::real_at(fields, "server_time"));
    // Raised after the greeting's fields, the locale and the clock offset are in place, so
    // listeners of link_changed can already rely on them. _pushes starts again for each
    // connection.
    _online = true;
    _pushes = 0;
    emit link_changed(true);

    co_await _sync_world(connection);
    if (cut())
        co_return;

    NetAnswer state = co_await _request(QStringLiteral("state.get"));
    if (cut())
        co_return;
    // A failed or broken answer is reported but does not end the sequence: the alliance, the
    // subscription and the world still follow, and a later push can bring the view.
    if (!state.ok()) {
        _fault(QStringLiteral("state"), state);
    } else if (const char* problem = _apply_view(result_object(state))) {
        qWarning("game: state.get answered with %s; the records were kept", problem);
        _refuse(QStringLiteral("state"), QStringLiteral("internal"));
    } else {
        emit command_applied();
        emit state_advanced();
    }

    co_await load_alliance();
    if (cut())
        co_return;

    const NetAnswer subscribed = co_await _request(QStringLiteral("state.subscribe"));
    if (cut())
        co_return;
    if (!subscribed.ok())
        _fault(QStringLiteral("subscribe"), subscribed);

    // The world is synced a second time after subscribing, which covers changes that fell between
    // the first pass and the subscription.
    co_await _sync_world(connection);
    if (cut())
        co_return;
    co_await _ask_mining();
    if (cut())
        co_return;
    _rebuild_layer();
}

// False only when a token came and could not be stored; a greeting without one counts as success.
// _on_opened does not look at the result, so the session goes on either way and the player learns
// of it through refused.
bool Game::_keep_account(const NetAnswer& hello)
{
    const json::object* answer = hello.result.if_object();
    const QString token = WireRead::text_at(answer ? *answer : no_row(), "token");
    if (token.isEmpty())
        return true;
    if (Account::keep(token))
        return true;
    _refuse(QStringLiteral("account"), QStringLiteral("token_not_saved"));
    qCritical("net: the account token could not be written down; this empire is unreachable next launch");
    return false;
}

void Game::_take_greeting(const json::object& answer)
{
    _server_version = WireRead::int_at(answer, "version");
    _server_build = WireRead::text_at(answer, "build");
    _world_seed = WireRead::int64_at(answer, "world_seed");
    _name_limit = WireRead::int_at(answer, "name_limit");
    _player_name = WireRead::text_at(answer, "name");
    _account_email = WireRead::text_at(answer, "email");
    _player_name_limit = WireRead::int_at(answer, "player_name_limit");
}

// The server's language goes into _run_locale and the text tables but not into Settings, unlike a
// choice made through choose_language. A code outside LANGUAGES changes nothing.
void Game::_adopt_locale(const QString& code)
{
    if (!Settings::LANGUAGES.contains(code))
        return;
    _run_locale = code;
    TextTables::set_locale(code);
}

void Game::_set_clock_offset(double server_msec)
{
    // An overflowing number (1e400) would make every time infinite, for the rest of the run.
    if (!std::isfinite(server_msec)) {
        qWarning("game: the greeting's server time is not a finite number; the clock offset was kept");
        return;
    }
    // Zero or less is taken as no time given, and the earlier offset stays.
    if (server_msec <= 0.0)
        return;
    // A finite but absurd time (1e308) would read every timer as 0:00 and put the server ages
    // ahead; no honest clock is a year off ours.
    const double offset = server_msec / 1000.0 - _clock.unix_seconds();
    if (std::abs(offset) > CLOCK_OFFSET_MAX) {
        qWarning("game: the greeting's server time is more than a year off the local clock; the clock offset was kept");
        return;
    }
    // The server sends milliseconds and the offset is in seconds: 1000500 against a local clock of
    // 998.0 gives 2.5.
    _clock_offset = offset;
}

void Game::_on_closed(bool, const QString& reason)
{
    // The count goes up before the signal, so an opening sequence still waiting on the old link
    // stops at its next cut(). The records stay, and the screens can go on showing the last view.
    ++_connection;
    _online = false;
    _link_down_reason = reason;
    emit link_changed(false);
}

void Game::_on_event(const QString& method, const json::object& params)
{
    if (method == QLatin1String("state.push")) {
        // The link's own events share the frame's memory; params from anywhere else are copied,
        // as they are gone once the signal returns.
        std::shared_ptr<const json::object> view = _net ? _net->event_params() : nullptr;
        if (view.get() != &params)
            view = std::make_shared<const json::object>(params, json::make_shared_resource<json::monotonic_resource>());
        take_push(std::move(view));
    } else if (method == QLatin1String("alliance.changed")) {
        // The event's parameters are not read; it only sets off a fresh load of the whole
        // alliance.
        load_alliance();
    } else if (method == QLatin1String("world.push")) {
        ++_pushes;
        _apply_belt_push(params);
    }
}

// ---- state views ----

void Game::take_push(std::shared_ptr<const json::object> view)
{
    ++_pushes;
    if (const char* problem = _apply_view(std::move(view)))
        qWarning("game: a pushed state held %s; the records were kept", problem);
    // Both signals go out for a view that was turned down as well; listeners then read the kept
    // records again.
    emit command_applied();
    emit state_advanced();
}

// Returns null on success, else words for the log that name the problem. The checks run before the
// first member is written, so a view that is turned down leaves nothing half changed.
const char* Game::_apply_view(std::shared_ptr<const json::object> fields)
{
    // Every state answer is a whole view; one without its bases list (an empty object above
    // all) is a broken answer, and taking it would wipe the player's bases off the screens.
    const json::array* rows = fields ? WireRead::list_of(WireRead::at(*fields, "bases")) : nullptr;
    if (!rows)
        return "no state view";
    // The stocks are moved on from the view's time and its bases' numbers; one infinity among
    // them makes every stock NaN, which would even pass for affordable.
    const bool finite = std::isfinite(WireRead::real_at(*fields, "now"))
        && std::all_of(rows->begin(), rows->end(), [](const json::value& row) {
               // A row that is no object passes, since _extrapolate reads it as an empty row.
               return !row.is_object() || StockExtrapolation::finite_row(row.get_object());
           });
    if (!finite)
        return "a time or amount that is not a finite number";
    // The view is held whole because _extrapolate and _base_row read from it later. From here on
    // `view` must be used, as `fields` is empty after the move.
    _view = std::move(fields);
    const json::object& view = *_view;
    _view_now = WireRead::real_at(view, "now");
    _march_cargo = WireRead::int_at(view, "march_cargo");
    _march_war = WireRead::int_at(view, "march_war");
    _march_cargo_top = WireRead::int_at(view, "march_cargo_top");
    _march_war_top = WireRead::int_at(view, "march_war_top");
    _max_fleets = WireRead::int_at(view, "max_fleets");
    _max_bases = WireRead::int_at(view, "max_bases", 1);
    _seen_at = WireRead::real_at(view, "seen_at");

    // Events and threats are rebuilt from each view and not merged, so one that the server no
    // longer sends disappears here too. Pointers handed out earlier keep their old objects alive.
    _events.clear();
    WireRead::each_row(WireRead::at(view, "events"),
                       [this](const json::object& row) { _events.append(GameEvent::from_view(row)); });
    _threats.clear();
    WireRead::each_row(WireRead::at(view, "threats"),
                       [this](const json::object& row) { _threats.append(Threat::from_view(row)); });
    _empire = ViewUnpack::empire(view, _view_now);
    // The new view may hold fewer bases. With 2 left the valid indices are 0 and 1, so a selection
    // of 2 goes back to 0.
    if (_selected_base >= _empire->bases.size())
        _selected_base = 0;
    // Brings the stocks from the view's time up to the present at once, before any listener reads
    // them and without waiting for the next tick.
    _extrapolate();

    if (const json::value* offers = WireRead::at(view, "offers"))
        _prices->take(*offers);
    // The version is compared after any offers inside the view were taken; a difference that
    // remains sets off a request of its own.
    if (WireRead::int_at(view, "offers_v") != _prices->version)
        _ask_prices();
    return nullptr;
}

void Game::_extrapolate()
{
    const json::array* rows = WireRead::list_of(WireRead::at(view(), "bases"));
    if (!rows)
        return;
    // Each call starts from the view's own rows and time and not from the stocks shown now, so
    // repeated calls do not pile up errors. A view dated 100 read at 107 gives 7 seconds; one
    // dated ahead of our clock gives 0, so stocks do not run backwards.
    const double seconds = std::max(0.0, now() - _view_now);
    // Rows and unpacked bases are matched by position, and the shorter list sets the end.
    const qsizetype count = std::min(qsizetype(rows->size()), _empire->bases.size());
    for (qsizetype i = 0; i < count; ++i) {
        const json::object* row = (*rows)[std::size_t(i)].if_object();
        _empire->bases[i]->stocks = StockExtrapolation::stocks_after(row ? *row : no_row(), seconds);
    }
}

// The shared path of commands that answer with a state view. `what` is the label under which a
// failure reaches the listeners of refused; true means that the server agreed and its view was
// taken.
QCoro::Task<bool> Game::_command(QString method, json::object params, QString what)
{
    NetAnswer answer = co_await _request(method, std::move(params));
    if (!answer.ok()) {
        _fault(what, answer);
        co_return false;
    }
    // The server has already agreed at this point, so false from here tells that its view could
    // not be used, not that the command had no effect.
    if (const char* problem = _apply_view(result_object(answer))) {
        qWarning("game: %s answered with %s; the records were kept", qUtf8Printable(method), problem);
        _refuse(what, QStringLiteral("internal"));
        co_return false;
    }
    emit command_applied();
    emit state_advanced();
    co_return true;
}

void Game::_fault(const QString& what, const NetAnswer& answer)
{
    // With the code "refused" the actual reason sits inside the answer; another code, such as
    // "offline", is itself the reason.
    const QString reason = answer.code == QLatin1String("refused") ? answer.reason() : answer.code;
    const json::value args(answer.args);
    emit refused(what, reason, WireRead::variant_map(&args));
}

void Game::_refuse(const QString& what, const QString& reason)
{
    emit refused(what, reason, QVariantMap());
}

// ---- base commands ----

json::object Game::_base_params(int base_index) const
{
    json::object params;
    // Resolved through _index just as in base(), so a command and a local query mean the same base
    // for the same argument.
    params["base"] = _index(base_index);
    return params;
}

QCoro::Task<> Game::build(QString id, int base_index)
{
    json::object params = _base_params(base_index);
    params["id"] = json_text(id);
    co_await _command(QStringLiteral("build.module"), std::move(params), QStringLiteral("module"));
}

QCoro::Task<> Game::research(QString id)
{
    json::object params;
    params["id"] = json_text(id);
    co_await _command(QStringLiteral("build.research"), std::move(params), QStringLiteral("research"));
}

QCoro::Task<> Game::build_ships(QString id, int amount, int base_index)
{
    json::object params = _base_params(base_index);
    params["id"] = json_text(id);
    params["amount"] = amount;
    co_await _command(QStringLiteral("build.ships"), std::move(params), QStringLiteral("ships"));
}

QCoro::Task<> Game::repair(QString id, int amount, int base_index)
{
    json::object params = _base_params(base_index);
    params["id"] = json_text(id);
    params["amount"] = amount;
    co_await _command(QStringLiteral("build.repair"), std::move(params), QStringLiteral("repair"));
}

QCoro::Task<bool> Game::rename_base(QString new_name, int base_index)
{
    json::object params = _base_params(base_index);
    params["name"] = json_text(new_name);
    co_return co_await _command(QStringLiteral("base.rename"), std::move(params), QStringLiteral("rename"));
}

QCoro::Task<> Game::mark_seen()
{
    // With nothing unseen no request is sent, so repeated calls cost no traffic.
    if (unseen_events() == 0)
        co_return;
    co_await _command(QStringLiteral("state.seen"), {}, QStringLiteral("seen"));
}

QCoro::Task<bool> Game::star_event(int event_id, bool on)
{
    // Event ids start at 1, as in event_by_id, whereas star_report takes planet 0 as valid. Both
    // send the same method, and the key "event" or "planet" tells the server which is meant.
    if (event_id < 1)
        co_return false;
    json::object params;
    params["event"] = event_id;
    params["on"] = on;
    co_return co_await _command(QStringLiteral("state.star"), std::move(params), QStringLiteral("star"));
}

QCoro::Task<bool> Game::star_report(int planet_id, bool on)
{
    if (planet_id < 0)
        co_return false;
    json::object params;
    params["planet"] = planet_id;
    params["on"] = on;
    co_return co_await _command(QStringLiteral("state.star"), std::move(params), QStringLiteral("star"));
}

QCoro::Task<bool> Game::drop_mail(QVector<int> event_ids, QVector<int> planet_ids, bool all)
{
    json::object params;
    // `all` wins over the lists. Without it two empty lists send nothing and give false, and a
    // single empty list is left out of the request.
    if (all) {
        params["all"] = true;
    } else {
        if (event_ids.isEmpty() && planet_ids.isEmpty())
            co_return false;
        if (!event_ids.isEmpty())
            params["events"] = json_ints(event_ids);
        if (!planet_ids.isEmpty())
            params["planets"] = json_ints(planet_ids);
    }
    co_return co_await _command(QStringLiteral("state.drop"), std::move(params), QStringLiteral("drop"));
}

// ---- base queries ----

std::shared_ptr<BaseState> Game::base(int index) const
{
    // Null for an index outside the bases, which is the case for any index while the empire has
    // none.
    const int resolved = _index(index);
    if (resolved < 0 || resolved >= _empire->bases.size())
        return nullptr;
    return _empire->bases[resolved];
}

void Game::select_base(int index)
{
    // Selecting the same base again is ignored, which spares listeners a needless update. The
    // choice is local and sends no request; the signals go out because the offers shown depend on
    // it.
    if (index < 0 || index >= _empire->bases.size() || index == _selected_base)
        return;
    _selected_base = index;
    emit command_applied();
    emit state_advanced();
}

std::shared_ptr<const Offer> Game::module_offer(const QString& id) const
{
    // Module, ship and repair offers are looked up for the selected base, so the same id can give
    // another offer after select_base. Research offers are looked up by id alone.
    return _prices->module_offer(_selected_base, id);
}

std::shared_ptr<const Offer> Game::ship_offer(const QString& id) const
{
    return _prices->ship_offer(_selected_base, id);
}

std::shared_ptr<const Offer> Game::repair_offer(const QString& id) const
{
    return _prices->repair_offer(_selected_base, id);
}

std::shared_ptr<const Offer> Game::research_offer(const QString& id) const
{
    return _prices->research_offer(id);
}

// The reference points into the held view and is good only until another view takes its place, so
// it must not be kept across a wait. A bad index or a row that is no object gives the shared empty
// row.
const json::object& Game::_base_row(int index) const
{
    const json::array* rows = WireRead::list_of(WireRead::at(view(), "bases"));
    const int resolved = _index(index);
    if (!rows || resolved < 0 || std::size_t(resolved) >= rows->size())
        return no_row();
    const json::object* row = (*rows)[std::size_t(resolved)].if_object();
    return row ? *row : no_row();
}

double Game::_base_number(int index, const char* key, double fallback) const
{
    return WireRead::real_at(_base_row(index), key, fallback);
}

double Game::_base_entry(int index, const char* key, int res) const
{
    const json::array* list = WireRead::list_of(WireRead::at(_base_row(index), key));
    // `res` is a position in the list; one outside it gives 0, the same as a missing list.
    if (!list || res < 0 || std::size_t(res) >= list->size())
        return 0.0;
    return WireRead::real_of(&(*list)[std::size_t(res)], 0.0);
}

QVector<std::shared_ptr<GameEvent>> Game::events() const
{
    // Reverses the order of the view, so the result is newest first as long as the view lists the
    // oldest first.
    QVector<std::shared_ptr<GameEvent>> newest_first(_events.rbegin(), _events.rend());
    return newest_first;
}

std::shared_ptr<GameEvent> Game::event_by_id(int id) const
{
    if (id < 1)
        return nullptr;
    for (const auto& event : _events) {
        if (event->id == id)
            return event;
    }
    return nullptr;
}

int Game::unseen_events() const
{
    return int(std::count_if(_events.begin(), _events.end(),
                             [this](const auto& event) { return is_unseen(*event); }));
}

bool Game::is_unseen(const GameEvent& event) const
{
    // Strictly later, so an event at exactly the time of _seen_at counts as seen.
    return event.at > _seen_at;
}

QVector<std::shared_ptr<Threat>> Game::threats_at(int planet_id) const
{
    QVector<std::shared_ptr<Threat>> aimed;
    for (const auto& threat : _threats) {
        if (threat->planet_id == planet_id)
            aimed.append(threat);
    }
    return aimed;
}

QCoro::Task<std::optional<StandingsPage>> Game::standings(int from, int limit)
{
    json::object params;
    // 0 and -5 both ask from 1. A limit of 0 or less is left out of the request.
    params["from"] = std::max(from, 1);
    if (limit > 0)
        params["limit"] = limit;
    const NetAnswer answer = co_await _request(QStringLiteral("world.standings"), std::move(params));
    // A failure gives nullopt and emits no refused signal, unlike the commands.
    if (!answer.ok())
        co_return std::nullopt;
    co_return ViewUnpack::standings(answer.result);
}

// ---- fleet orders and forecasts ----

QCoro::Task<> Game::_fleet_order(QString method, QString what, const char* target_key, int target_id,
                                 IdCounts ships, int base_index)
{
    // A negative id stands for no target and ends the order quietly, with neither a request nor a
    // refused signal. `target_key` says what the id means, "mine" or "planet".
    if (target_id < 0)
        co_return;
    json::object params = _base_params(base_index);
    params[target_key] = target_id;
    params["ships"] = ViewUnpack::stack(ships);
    co_await _command(method, std::move(params), what);
}

QCoro::Task<> Game::send_mining(int mine_id, IdCounts ships, int base_index)
{
    // The order functions are no coroutines themselves; they pass on the task of _fleet_order and
    // differ only in method, label and key.
    return _fleet_order(QStringLiteral("fleet.send"), QStringLiteral("send"), "mine", mine_id, ships, base_index);
}

QCoro::Task<> Game::send_scout(int mine_id, IdCounts ships, int base_index)
{
    return _fleet_order(QStringLiteral("fleet.scout"), QStringLiteral("scout"), "mine", mine_id, ships, base_index);
}

QCoro::Task<> Game::send_spy(int planet_id, IdCounts ships, int base_index)
{
    // Spying uses the same method as scouting a mine; only the "planet" key makes the difference.
    return _fleet_order(QStringLiteral("fleet.scout"), QStringLiteral("scout"), "planet", planet_id, ships, base_index);
}

QCoro::Task<> Game::send_raid(int planet_id, IdCounts ships, int base_index)
{
    return _fleet_order(QStringLiteral("fleet.attack"), QStringLiteral("attack"), "planet", planet_id, ships,
                        base_index);
}

QCoro::Task<> Game::colonize(int planet_id, IdCounts ships, int base_index)
{
    return _fleet_order(QStringLiteral("fleet.colonize"), QStringLiteral("colonize"), "planet", planet_id, ships,
                        base_index);
}

QCoro::Task<> Game::send_home(int mission_id)
{
    json::object params;
    params["mission"] = mission_id;
    co_await _command(QStringLiteral("fleet.recall"), std::move(params), QStringLiteral("recall"));
}

QCoro::Task<bool> Game::_fleet_plan(const char* target_key, int target_id, IdCounts ships, int base_index,
                                    const char* kind)
{
    if (target_id < 0)
        co_return false;
    json::object params = _base_params(base_index);
    params[target_key] = target_id;
    params["ships"] = ViewUnpack::stack(ships);
    // Mining and colony plans are asked without a kind, and _ask_plan takes a planet without a
    // known kind as a colony.
    if (kind)
        params["kind"] = kind;
    co_return co_await _ask_plan(std::move(params));
}

QCoro::Task<bool> Game::request_plan(int mine_id, IdCounts ships, int base_index)
{
    return _fleet_plan("mine", mine_id, ships, base_index, nullptr);
}

QCoro::Task<bool> Game::request_scout_plan(int mine_id, IdCounts ships, int base_index)
{
    return _fleet_plan("mine", mine_id, ships, base_index, "scout");
}

QCoro::Task<bool> Game::request_spy_plan(int planet_id, IdCounts ships, int base_index)
{
    return _fleet_plan("planet", planet_id, ships, base_index, "scout");
}

QCoro::Task<bool> Game::request_raid_plan(int planet_id, IdCounts ships, int base_index)
{
    return _fleet_plan("planet", planet_id, ships, base_index, "attack");
}

QCoro::Task<bool> Game::request_colony_plan(int planet_id, IdCounts ships, int base_index)
{
    return _fleet_plan("planet", planet_id, ships, base_index, nullptr);
}

QCoro::Task<bool> Game::_ask_plan(json::object params)
{
    // Kind and target are read out before the request, because `params` is moved into it and
    // cannot be read afterwards.
    const QString kind = WireRead::text_at(params, "kind");
    const bool at_planet = WireRead::has(params, "planet");
    const int target = WireRead::int_at(params, at_planet ? "planet" : "mine", -1);
    // Declared outside the block so that it outlives the count: _plans_waiting is down again
    // before refused or plan_ready goes out, and a listener that checks it sees this request as
    // finished.
    NetAnswer answer;
    {
        // The wait ends with the answer whatever it is, so the panel may always ask again.
        const Underway waiting(_plans_waiting);
        answer = co_await _request(QStringLiteral("fleet.plan"), std::move(params));
    }
    if (!answer.ok()) {
        _fault(QStringLiteral("plan"), answer);
        co_return false;
    }
    auto plan = ViewUnpack::plan(answer.result);
    plan->asked_id = target;
    // The plan keeps what was asked, so it can be matched to a later choice. At a mine the kind is
    // stored as sent; at a planet "scout" becomes KIND_SPY and "attack" KIND_RAID, since the
    // target changes what the word means.
    if (!at_planet)
        plan->asked_kind = kind;
    else if (kind == QLatin1String("scout"))
        plan->asked_kind = MissionPlan::KIND_SPY;
    else if (kind == QLatin1String("attack"))
        plan->asked_kind = Mission::KIND_RAID;
    else
        plan->asked_kind = Mission::KIND_COLONY;
    // With several requests under way the answer that arrives last stays. A failed request does
    // not get here and leaves the earlier plan in place.
    _plan = std::move(plan);
    emit plan_ready();
    co_return true;
}

// More missions than the allowance give 0 and not a negative count: with 2 allowed and 3 out the
// difference is -1, which is raised to 0.
int Game::fleets_free() const
{
    // The allowance is the server's and may be the smallest int.
    return int(std::max<qint64>(0, qint64(_max_fleets) - _empire->missions.size()));
}

// ---- alliance ----

bool Game::_take_alliance(const json::value& answer)
{
    // A result that is no object keeps the held alliance and sends no signal.
    if (!answer.is_object())
        return false;
    _alliance = ViewUnpack::alliance(answer);
    emit alliance_changed();
    return true;
}

QCoro::Task<> Game::load_alliance()
{
    // Besides the opening sequence, alliance.changed events start this too. A failure keeps the
    // held alliance and emits nothing.
    const NetAnswer answer = co_await _request(QStringLiteral("alliance.get"));
    if (answer.ok())
        _take_alliance(answer.result);
}

QCoro::Task<bool> Game::_alliance_command(QString method, json::object params, QString what)
{
    const NetAnswer answer = co_await _request(method, std::move(params));
    if (!answer.ok()) {
        _fault(what, answer);
        co_return false;
    }
    // The answer carries the alliance and not a state view, so _apply_view has no part here. True
    // means that the server agreed, even if the result was no object and nothing was taken over.
    _take_alliance(answer.result);
    co_return true;
}

QCoro::Task<bool> Game::alliance_create(QString name, QString tag)
{
    json::object params;
    params["name"] = json_text(name);
    params["tag"] = json_text(tag);
    return _alliance_command(QStringLiteral("alliance.create"), std::move(params), QStringLiteral("alliance"));
}

QCoro::Task<bool> Game::alliance_invite(QString name)
{
    json::object params;
    params["name"] = json_text(name);
    // Inviting and renaming have labels of their own, so a listener of refused can tell them from
    // the other alliance commands, which share "alliance".
    return _alliance_command(QStringLiteral("alliance.invite"), std::move(params), QStringLiteral("alliance_invite"));
}

QCoro::Task<bool> Game::alliance_revoke(int user)
{
    json::object params;
    params["user"] = user;
    return _alliance_command(QStringLiteral("alliance.revoke"), std::move(params), QStringLiteral("alliance"));
}

QCoro::Task<bool> Game::alliance_accept(int id)
{
    json::object params;
    params["alliance"] = id;
    return _alliance_command(QStringLiteral("alliance.accept"), std::move(params), QStringLiteral("alliance"));
}

QCoro::Task<bool> Game::alliance_decline(int id)
{
    json::object params;
    params["alliance"] = id;
    return _alliance_command(QStringLiteral("alliance.decline"), std::move(params), QStringLiteral("alliance"));
}

QCoro::Task<bool> Game::alliance_leave()
{
    return _alliance_command(QStringLiteral("alliance.leave"), {}, QStringLiteral("alliance"));
}

QCoro::Task<bool> Game::alliance_kick(int user)
{
    json::object params;
    params["user"] = user;
    return _alliance_command(QStringLiteral("alliance.kick"), std::move(params), QStringLiteral("alliance"));
}

QCoro::Task<bool> Game::alliance_rank(int user, QString rank)
{
    json::object params;
    params["user"] = user;
    params["rank"] = json_text(rank);
    return _alliance_command(QStringLiteral("alliance.rank"), std::move(params), QStringLiteral("alliance"));
}

QCoro::Task<bool> Game::alliance_disband()
{
    return _alliance_command(QStringLiteral("alliance.disband"), {}, QStringLiteral("alliance"));
}

QCoro::Task<bool> Game::alliance_rename(QString name, QString tag)
{
    json::object params;
    params["name"] = json_text(name);
    params["tag"] = json_text(tag);
    return _alliance_command(QStringLiteral("alliance.rename"), std::move(params), QStringLiteral("alliance_rename"));
}

// ---- the player and the account ----

QCoro::Task<bool> Game::rename_player(QString new_name)
{
    json::object params;
    params["name"] = json_text(new_name);
    const bool renamed = co_await _command(QStringLiteral("player.rename"), std::move(params),
                                           QStringLiteral("player_rename"));
    // _apply_view does not set the player's name, which otherwise comes with the greeting, so it
    // is taken over here once the server has agreed. The trimming is done on this side.
    if (renamed)
        _player_name = new_name.trimmed();
    co_return renamed;
}

// Gives the number the server sends as "expires", or 0 after a failure, which has then been
// reported under "mail".
QCoro::Task<int> Game::mail_send(QString email, QString purpose)
{
    json::object params;
    params["email"] = json_text(email);
    params["purpose"] = json_text(purpose);
    NetAnswer answer;
    {
        const Underway busy(_mail_requests);
        answer = co_await _request(QStringLiteral("account.mail.send"), std::move(params));
    }
    if (!answer.ok()) {
        _fault(QStringLiteral("mail"), answer);
        co_return 0;
    }
    const json::object* result = answer.result.if_object();
    co_return WireRead::int_at(result ? *result : no_row(), "expires");
}

// Success has two forms. Without a token in the answer only the address held here changes; with
// one the client moves to the account of that token, so it is stored, the old records are dropped
// and the link is made anew.
QCoro::Task<bool> Game::mail_confirm(QString email, QString purpose, QString code)
{
    json::object params;
    params["email"] = json_text(email);
    params["purpose"] = json_text(purpose);
    params["code"] = json_text(code);
    NetAnswer answer;
    {
        const Underway busy(_mail_requests);
        answer = co_await _request(QStringLiteral("account.mail.confirm"), std::move(params));
    }
    if (!answer.ok()) {
        _fault(QStringLiteral("mail"), answer);
        co_return false;
    }
    const json::object* result = answer.result.if_object();
    const json::object& fields = result ? *result : no_row();
    // An answer without an address keeps the one known so far.
    const QString bound = WireRead::text_at(fields, "email", _account_email);
    const QString token = WireRead::text_at(fields, "token");
    if (token.isEmpty()) {
        _account_email = bound;
        co_return true;
    }
    // Fetched before the new token is kept, to have something to go back to when storing fails.
    const QString previous = Account::token();
    if (!Account::keep(token)) {
        // The link would otherwise greet with the token held in memory and switch accounts
        // behind the records' back at the next reconnect.
        if (previous.isEmpty())
            Account::forget_unsaved();
        else
            Account::keep(previous);
        _refuse(QStringLiteral("mail"), QStringLiteral("token_not_saved"));
        qCritical("net: the signed-in token could not be written down");
        co_return false;
    }
    // The order matters. The records go only after the new token is stored, the address is set
    // after _forget_account because that clears it, and the reconnect comes last so that its
    // greeting carries the new token.
    _forget_account();
    _account_email = bound;
    reconnect();
    co_return true;
}

void Game::_forget_account()
{
    // Empty objects take the place of the old ones instead of null, so the queries go on working
    // without a null test. They are new objects and not cleared ones, so whoever still holds an
    // old pointer keeps its contents.
    _view = no_view();
    _view_now = 0.0;
    _empire = std::make_shared<EmpireState>();
    _selected_base = 0;
    _plan.reset();
    _alliance = std::make_shared<AllianceView>();
    _player_name.clear();
    _account_email.clear();

    // A new list drops the old account's offers along with their version, so the next view's
    // offers_v is compared afresh.
    _prices = std::make_shared<PriceList>();
    _march_cargo = _march_war = _march_cargo_top = _march_war_top = 0;
    _max_fleets = 0;
    _max_bases = 0;
    _events.clear();
    _threats.clear();
    _seen_at = 0.0;

    // The knowledge and the live amounts go; the belt's rows stay, being the same for everyone.
    // The world copy rebuilds the layer, which emits field_changed and state_advanced.
    _world->forget_account();
    // The records above are replaced by now, so listeners that read back find the empty state and
    // nothing of the old account.
    emit alliance_changed();
    emit command_applied();
}

// ---- link tools ----

QCoro::Task<> Game::choose_language(QString code)
{
    // The new language shows at once, also while offline. When online, a second greeting tells the
    // server; its answer is used only to report a failure, and no fields are taken from it.
    Settings::set_language(code);
    if (Settings::LANGUAGES.contains(code))
        TextTables::set_locale(code);
    if (!_online)
        co_return;
    const NetAnswer answer = co_await _request(QStringLiteral("session.hello"), hello_params(code));
    if (!answer.ok())
        _fault(QStringLiteral("hello"), answer);
}

// Repeats the greeting and times the round trip. Both being offline and a failed answer give -1,
// which is also stored, so an old reading does not linger.
QCoro::Task<int> Game::measure_ping()
{
    if (!_online) {
        _ping_msec = -1;
        co_return -1;
    }
    const qint64 sent_at = _clock.monotonic_msec();
    const NetAnswer answer = co_await _request(QStringLiteral("session.hello"), hello_params(_greeting_locale()));
    _ping_msec = answer.ok() ? int(_clock.monotonic_msec() - sent_at) : -1;
    co_return _ping_msec;
}

// Closing ends the requests still waiting and makes a running opening sequence stop. Opening then
// starts that sequence over, with the token read anew in hello_params.
void Game::reconnect()
{
    if (!_net)
        return;
    _net->close(QStringLiteral("reconnect"));
    _net->open();
}

// ---- prices ----

std::shared_ptr<const ShipClass> Game::ship_class(const QString& id) const
{
    return _prices->ship_class(id);
}

QCoro::Task<> Game::_ask_prices()
{
    // One request at a time: views that arrive during the wait find the flag set and do not ask
    // again.
    if (!_online || _prices_in_flight)
        co_return;
    _prices_in_flight = true;
    const NetAnswer answer = co_await _request(QStringLiteral("state.offers"));
    // Lowered before the answer is tested, so a failed request does not block the ones after it.
    _prices_in_flight = false;
    if (!answer.ok()) {
        _fault(QStringLiteral("offers"), answer);
        co_return;
    }
    _prices->take(answer.result);
    emit state_advanced();
}
