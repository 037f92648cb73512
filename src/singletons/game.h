#pragma once

#include "core/alliance_view.h"
#include "core/empire_state.h"
#include "core/game_data.h"
#include "core/game_event.h"
#include "core/mission_plan.h"
#include "core/standings_page.h"
#include "core/threat.h"
#include "net/alliance_borders.h"
#include "net/net_answer.h"
#include "net/net_client.h"
#include "net/price_list.h"
#include "net/world_copy.h"
#include "singletons/game_clock.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <memory>
#include <optional>


// The client's one object that talks to the game server. It owns the link, greets the server
// each time the link opens and runs the opening sequence, applies every state view into the
// records, moves the stocks on four times a second, takes the server's pushes, sends the
// screens' commands and reports every failed request through `refused`. Screens hold no game
// state: they read this object and redraw on its signals.
//
// Everything runs on the main thread. The frame driver calls tick() once a frame; it polls the
// link (answers resume their callers inside it) and runs the extrapolation every 0.25 s.
class Game : public QObject {
    Q_OBJECT
public:
    static constexpr const char* DATA_PATH = "data/game_data.json";
    static constexpr int API_VERSION = 24;
    static constexpr double TICK = 0.25;
    // The largest clock offset taken from a greeting, in seconds: a year.
    static constexpr double CLOCK_OFFSET_MAX = 365.0 * 86400.0;
    // The bounds of a sync of the belt: pages of one walk, and walks started again after the
    // first when the belt moved under it.
    static constexpr int PAGES_MAX = WorldCopy::PAGES_MAX;
    static constexpr int SYNC_RESTARTS = WorldCopy::SYNC_RESTARTS;

    // The link dials the address the program was given (NetClient::default_url).
    explicit Game(QObject* parent = nullptr);
    // A link made by the caller (tests point it at a fake server); the game takes it as its
    // child "Net".
    explicit Game(NetClient* net, QObject* parent = nullptr);
    ~Game() override;

    // The game made last and still alive, or null: what the widgets that read the game by
    // themselves (the stock chips) find.
    static Game* instance();

    // Loads the definitions and opens the link unless the program runs "--offline". False, with
    // the critical line "failed to load <path>", when the definitions cannot be read.
    bool start();
    bool start(const QString& data_path, const QString& ships_dir);
    // The frame driver: `delta` is the frame's length in seconds.
    void tick(double delta);
    GameClock& clock() { return _clock; }

    // The window's and the application's life, as the shell hears of it. Each is ignored once
    // the link is gone.
    void window_closing();
    void application_paused();
    void application_resumed();

    // ---- fields the screens read ----
    const GameData& data() const { return _data; }
    const EmpireState& empire() const { return *_empire; }
    int selected_base() const { return _selected_base; }
    bool online() const { return _online; }
    const AllianceView& alliance() const { return *_alliance; }
    QString player_name() const { return _player_name; }
    QString account_email() const { return _account_email; }
    int server_version() const { return _server_version; }
    QString server_build() const { return _server_build; }
    qint64 world_seed() const { return _world_seed; }
    int ping_msec() const { return _ping_msec; }
    QString link_down_reason() const { return _link_down_reason; }
    int pushes() const { return _pushes; }
    // Server time of the last update of the mines' live amounts; 0 before any.
    double belt_at() const { return _world->belt_at(); }
    // The last fleet forecast; null before the first and after the account is forgotten.
    std::shared_ptr<const MissionPlan> plan() const { return _plan; }
    // The locale the server named for this run, empty when it named none of ours.
    QString run_locale() const { return _run_locale; }
    NetClient* net() const { return _net; }

    // ---- time and greeting ----
    double now() const;
    double clock_offset() const { return _clock_offset; }
    double view_age() const;
    QString server_url() const;
    boost::json::object hello_params(const QString& locale) const;
    // The state view held, exactly as received.
    const boost::json::object& view() const { return *_view; }
    // A pushed state view, as the link's "state.push" hands it over: applied whole into the
    // records, then command_applied and state_advanced. The view is held as it is (no copy), so
    // what it points into must stay unchanged while the pointer lives.
    void take_push(std::shared_ptr<const boost::json::object> view);

    // ---- base commands and state queries ----
    QCoro::Task<> build(QString id, int base_index = -1);
    QCoro::Task<> research(QString id);
    QCoro::Task<> build_ships(QString id, int amount, int base_index = -1);
    QCoro::Task<> repair(QString id, int amount, int base_index = -1);
    QCoro::Task<bool> rename_base(QString new_name, int base_index = -1);
    QCoro::Task<> mark_seen();
    QCoro::Task<bool> star_event(int event_id, bool on);
    QCoro::Task<bool> star_report(int planet_id, bool on);
    QCoro::Task<bool> drop_mail(QVector<int> event_ids, QVector<int> planet_ids, bool all = false);

    std::shared_ptr<BaseState> base(int index = -1) const;
    void select_base(int index);
    std::shared_ptr<const Offer> module_offer(const QString& id) const;
    std::shared_ptr<const Offer> ship_offer(const QString& id) const;
    std::shared_ptr<const Offer> repair_offer(const QString& id) const;
    std::shared_ptr<const Offer> research_offer(const QString& id) const;

    // Numbers of a base row as the view held tells them; they move only with a new view.
    double rate(int res, int index = -1) const { return _base_entry(index, "rates", res); }
    double cap(int res, int index = -1) const { return _base_entry(index, "caps", res); }
    double energy_generated(int index = -1) const { return _base_number(index, "energy_gen", 0.0); }
    double energy_used(int index = -1) const { return _base_number(index, "energy_use", 0.0); }
    double energy_coverage(int index = -1) const { return _base_number(index, "energy_coverage", 0.0); }
    double energy_surplus(int index = -1) const { return _base_number(index, "energy_surplus", 1.0); }
    double dock_capacity(int index = -1) const { return _base_number(index, "dock_capacity", 0.0); }
    double dock_used(int index = -1) const { return _base_number(index, "dock_used", 0.0); }

    // 1 when the view lacks it; 0 before any view and after the account is forgotten.
    int max_bases() const { return _max_bases; }
    int name_limit() const { return _name_limit; }
    int player_name_limit() const { return _player_name_limit; }

    // News newest first (the reverse of the view's order).
    QVector<std::shared_ptr<GameEvent>> events() const;
    std::shared_ptr<GameEvent> event_by_id(int id) const;
    int unseen_events() const;
    bool is_unseen(const GameEvent& event) const;
    QVector<std::shared_ptr<Threat>> threats() const { return _threats; }
    QVector<std::shared_ptr<Threat>> threats_at(int planet_id) const;

    // One page of the standings; none when the request fails (no refusal).
    QCoro::Task<std::optional<StandingsPage>> standings(int from = 1, int limit = 0);

    // ---- fleet orders and forecasts ----
    // Targets are given by id; a negative id is a missing target and sends nothing.
    QCoro::Task<> send_mining(int mine_id, IdCounts ships, int base_index = -1);
    QCoro::Task<> send_scout(int mine_id, IdCounts ships, int base_index = -1);
    QCoro::Task<> send_spy(int planet_id, IdCounts ships, int base_index = -1);
    QCoro::Task<> send_raid(int planet_id, IdCounts ships, int base_index = -1);
    QCoro::Task<> colonize(int planet_id, IdCounts ships, int base_index = -1);
    QCoro::Task<> send_home(int mission_id);
    // The same orders aimed at bodies of the belt copy; a null body is a missing target.
    QCoro::Task<> send_mining(const std::shared_ptr<Mine>& mine, IdCounts ships, int base_index = -1)
    {
        return send_mining(_id_of(mine), std::move(ships), base_index);
    }
    QCoro::Task<> send_scout(const std::shared_ptr<Mine>& mine, IdCounts ships, int base_index = -1)
    {
        return send_scout(_id_of(mine), std::move(ships), base_index);
    }
    QCoro::Task<> send_spy(const std::shared_ptr<Planet>& planet, IdCounts ships, int base_index = -1)
    {
        return send_spy(_id_of(planet), std::move(ships), base_index);
    }
    QCoro::Task<> send_raid(const std::shared_ptr<Planet>& planet, IdCounts ships, int base_index = -1)
    {
        return send_raid(_id_of(planet), std::move(ships), base_index);
    }
    QCoro::Task<> colonize(const std::shared_ptr<Planet>& planet, IdCounts ships, int base_index = -1)
    {
        return colonize(_id_of(planet), std::move(ships), base_index);
    }

    // Each gives true when its forecast was stored in plan() (plan_ready), false when nothing
    // was asked or the request failed; either way its wait has ended.
    QCoro::Task<bool> request_plan(int mine_id, IdCounts ships, int base_index = -1);
    QCoro::Task<bool> request_scout_plan(int mine_id, IdCounts ships, int base_index = -1);
    QCoro::Task<bool> request_spy_plan(int planet_id, IdCounts ships, int base_index = -1);
    QCoro::Task<bool> request_raid_plan(int planet_id, IdCounts ships, int base_index = -1);
    QCoro::Task<bool> request_colony_plan(int planet_id, IdCounts ships, int base_index = -1);
    QCoro::Task<bool> request_plan(const std::shared_ptr<Mine>& mine, IdCounts ships, int base_index = -1)
    {
        return request_plan(_id_of(mine), std::move(ships), base_index);
    }
    QCoro::Task<bool> request_scout_plan(const std::shared_ptr<Mine>& mine, IdCounts ships, int base_index = -1)
    {
        return request_scout_plan(_id_of(mine), std::move(ships), base_index);
    }
    QCoro::Task<bool> request_spy_plan(const std::shared_ptr<Planet>& planet, IdCounts ships, int base_index = -1)
    {
        return request_spy_plan(_id_of(planet), std::move(ships), base_index);
    }
    QCoro::Task<bool> request_raid_plan(const std::shared_ptr<Planet>& planet, IdCounts ships, int base_index = -1)
    {
        return request_raid_plan(_id_of(planet), std::move(ships), base_index);
    }
    QCoro::Task<bool> request_colony_plan(const std::shared_ptr<Planet>& planet, IdCounts ships, int base_index = -1)
    {
        return request_colony_plan(_id_of(planet), std::move(ships), base_index);
    }
    // Forecasts asked and not yet answered or failed.
    int plans_waiting() const { return _plans_waiting; }

    int fleets_free() const;
    int max_fleets() const { return _max_fleets; }
    int march_cargo() const { return _march_cargo; }
    int march_war() const { return _march_war; }
    int march_cargo_top() const { return _march_cargo_top; }
    int march_war_top() const { return _march_war_top; }

    // ---- the belt copy, its drawing layer and the knowledge of other planets ----
    const BeltCache& belt() const { return _world->belt(); }
    const Layer& layer() const { return _world->layer(); }
    std::shared_ptr<const Layer> layer_ptr() const { return _world->layer_ptr(); }
    const Knowledge& knowledge() const { return _world->knowledge(); }
    // The map's window: the column under its centre and a width in columns.
    void watch(int cx, int w) { _world->watch(cx, w); }
    std::shared_ptr<Planet> rock(int planet_id) const { return _world->rock(planet_id); }
    BeltCache::Body object_at(int cx, int cy) const { return _world->object_at(cx, cy); }
    QVector<std::shared_ptr<Planet>> belt_planets() const { return _world->belt_planets(); }
    BeltCache::Mines belt_mines() const { return _world->belt_mines(); }
    int planets_version() const { return _world->planets_version(); }
    int mines_version() const { return _world->mines_version(); }
    // The planet of the selected base in the current layer, or none.
    std::shared_ptr<Planet> home_planet() const { return _world->home_planet(*_empire, _selected_base); }

    std::shared_ptr<PlanetReport> report_of(int planet_id) const { return knowledge().report_of(planet_id); }
    PlanetReport::List reports_of(int planet_id) const { return knowledge().reports_of(planet_id); }
    bool has_reports() const { return knowledge().has_reports(); }
    const PlanetReport::ByPlanet& scouted_rocks() const { return knowledge().scouted(); }
    PlanetReport::List reports() const { return knowledge().reports(); }
    int looks_count(int planet_id) const { return knowledge().looks_count(planet_id); }
    bool more_looks(int planet_id) const { return knowledge().more_looks(planet_id); }
    std::optional<Tenant> tenant_of(int planet_id) const { return knowledge().tenant_of(planet_id); }
    const QVector<std::shared_ptr<Planet>>& held_planets() const { return knowledge().held_planets(); }
    // Asks for the next older page of the planet's reports; `looks_loaded` tells when one came.
    QCoro::Task<> load_looks(int planet_id);
    // The raiders' planets of the news held, each mapped to true.
    QMap<int, bool> raider_planets() const;

    // ---- alliance, player name, e-mail sign-in, link tools ----
    // The alliance-held cells the map draws territory from, the player's own first.
    QVector<AllianceBorders::Seat> alliance_seats() const { return _world->alliance_seats(*_empire, *_alliance); }
    // The planet is held by a member of the player's alliance (never one of the player's bases).
    bool ally_holds(int planet_id) const { return _world->ally_holds(planet_id, *_empire, *_alliance); }
    QCoro::Task<> load_alliance();
    QCoro::Task<bool> alliance_create(QString name, QString tag);
    QCoro::Task<bool> alliance_invite(QString name);
    QCoro::Task<bool> alliance_revoke(int user);
    QCoro::Task<bool> alliance_accept(int id);
    QCoro::Task<bool> alliance_decline(int id);
    QCoro::Task<bool> alliance_leave();
    QCoro::Task<bool> alliance_kick(int user);
    QCoro::Task<bool> alliance_rank(int user, QString rank);
    QCoro::Task<bool> alliance_disband();
    QCoro::Task<bool> alliance_rename(QString name, QString tag);

    QCoro::Task<bool> rename_player(QString new_name);
    // The code's lifetime in seconds; 0 when refused or failed.
    QCoro::Task<int> mail_send(QString email, QString purpose);
    QCoro::Task<bool> mail_confirm(QString email, QString purpose, QString code);
    // An e-mail request (code or confirmation) is under way; it ends with its answer or failure.
    bool mail_busy() const { return _mail_requests > 0; }

    QCoro::Task<> choose_language(QString code);
    QCoro::Task<int> measure_ping();
    void reconnect();

    // ---- prices ----
    std::shared_ptr<const ShipClass> ship_class(const QString& id) const;
    const PriceList& prices() const { return *_prices; }
    bool prices_in_flight() const { return _prices_in_flight; }

signals:
    void state_advanced();
    void command_applied();
    void field_changed();
    void link_changed(bool is_online);
    void refused(const QString& what, const QString& reason, const QVariantMap& args);
    void alliance_changed();
    void plan_ready();
    void looks_loaded(int planet_id);

private:
    void _attach(NetClient* net);
    QCoro::Task<> _on_opened();
    void _on_closed(bool clean, const QString& reason);
    void _on_event(const QString& method, const boost::json::object& params);

    // Null when the view was taken, held as given until the next one; otherwise what was wrong
    // with it ("no state view", ...), and the records are left as they were.
    const char* _apply_view(std::shared_ptr<const boost::json::object> view);
    void _extrapolate();
    QCoro::Task<bool> _command(QString method, boost::json::object params, QString what);
    void _fault(const QString& what, const NetAnswer& answer);
    void _refuse(const QString& what, const QString& reason);
    bool _keep_account(const NetAnswer& hello);
    void _take_greeting(const boost::json::object& answer);
    void _adopt_locale(const QString& code);
    void _set_clock_offset(double server_msec);
    QCoro::Task<bool> _alliance_command(QString method, boost::json::object params, QString what);
    bool _take_alliance(const boost::json::value& answer);
    QCoro::Task<bool> _ask_plan(boost::json::object params);
    QCoro::Task<> _ask_prices();
    QCoro::Task<NetAnswer> _request(QString method, boost::json::object params = {});
    QCoro::Task<> _fleet_order(QString method, QString what, const char* target_key, int target_id,
                               IdCounts ships, int base_index);
    QCoro::Task<bool> _fleet_plan(const char* target_key, int target_id, IdCounts ships, int base_index,
                                  const char* kind);
    void _forget_account();
    void _link_goodbye();
    QString _greeting_locale() const;

    int _index(int base_index) const { return base_index < 0 ? _selected_base : base_index; }
    boost::json::object _base_params(int base_index) const;
    const boost::json::object& _base_row(int index) const;
    double _base_number(int index, const char* key, double fallback) const;
    double _base_entry(int index, const char* key, int res) const;

    // The belt's steps, done by the world copy: the walk of the belt, the live amounts of
    // worked mines, the pushes about the belt and the drawing layer.
    void _attach_world();
    WorldCopy::Ask _ask();
    QCoro::Task<> _sync_world(int connection);
    QCoro::Task<> _ask_mining();
    void _apply_belt_push(const boost::json::object& params);
    void _rebuild_layer();
    template <class Body>
    static int _id_of(const std::shared_ptr<Body>& body)
    {
        return body ? body->id : -1;
    }

    GameClock _clock;
    GameData _data;
    std::shared_ptr<EmpireState> _empire;
    int _selected_base = 0;
    bool _online = false;
    std::shared_ptr<AllianceView> _alliance;
    QString _player_name;
    QString _account_email;
    int _server_version = 0;
    QString _server_build;
    qint64 _world_seed = 0;
    int _ping_msec = -1;
    QString _link_down_reason;
    int _pushes = 0;
    std::shared_ptr<const MissionPlan> _plan;
    QString _run_locale;

    QPointer<NetClient> _net;
    WorldCopy* _world = nullptr; // child
    // The view held: it shares the memory of the frame it came in (or owns its copy) and keeps
    // that memory alive until the next view replaces it. Never null.
    std::shared_ptr<const boost::json::object> _view;
    double _view_now = 0.0;
    std::shared_ptr<PriceList> _prices;
    bool _prices_in_flight = false;
    int _march_cargo = 0;
    int _march_war = 0;
    int _march_cargo_top = 0;
    int _march_war_top = 0;
    int _max_fleets = 0;
    int _max_bases = 0;
    int _name_limit = 0;
    int _player_name_limit = 0;
    QVector<std::shared_ptr<GameEvent>> _events;
    QVector<std::shared_ptr<Threat>> _threats;
    double _seen_at = 0.0;
    double _clock_offset = 0.0;
    double _since_tick = 0.0;
    bool _offline = false;
    int _plans_waiting = 0;
    int _mail_requests = 0;
    bool _leaving = false; // the object is being destroyed: requests still end, quietly
    // Counts the connections that went: an opening sequence notes it when it starts and ends,
    // without sending, as soon as it changed under one of its waits.
    int _connection = 0;
};
