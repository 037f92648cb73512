// The game object against the fake server and its world over loopback sockets: the opening
// chain with its walks of the belt, a drop inside it, commands and refusals, state and belt
// pushes, the price rule, the e-mail sign-in, the alliance and its seats on the belt, the map's
// window, and the offline start.

#include <QThreadPool>
#include "core/data_paths.h"
#include "core/settings.h"
#include "net/account.h"
#include "net/belt_cache.h"
#include "net/net_client.h"
#include "net/program_arguments.h"
#include "net/server_profile.h"
#include "singletons/game.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <boost/json.hpp>

namespace json = boost::json;

namespace {
const QString FIXTURES = QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/singletons/fixtures");

// JSON written with single quotes, for readable expectations.
QByteArray q(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

// The world's own handler, but the n-th request of the first connection is held unanswered.
class HoldOne : public FakeHandler {
public:
    HoldOne(FakeHandler& world, int index)
        : _world(world)
        , _index(index)
    {
    }
    void handle(FakeServer& server, const FakeRequest& request) override
    {
        if (request.client == 1 && _seen++ == _index)
            held = true;
        else
            _world.handle(server, request);
    }
    void connected(FakeServer& server, int client) override { _world.connected(server, client); }
    bool held = false;

private:
    FakeHandler& _world;
    int _index;
    int _seen = 0;
};

QString text_of(const json::object& row, const char* key)
{
    const json::value* found = row.if_contains(key);
    return found && found->is_string() ? QString::fromStdString(std::string(found->get_string())) : QString();
}
}

class TestGameLink : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _home;
    std::unique_ptr<FakeBelt> _belt;
    std::unique_ptr<FakeWorld> _world;
    std::unique_ptr<FakeServer> _server;
    std::unique_ptr<Game> _game;
    double _t = FakeWorld::START;
    QStringList _signals; // what the game emitted, in order

    void make_game(int mines = 420, int page_rows = 100)
    {
        // Five pages a walk: the planets finish on the third, the mines on the fifth.
        _belt = std::make_unique<FakeBelt>(250, mines, page_rows);
        _world = std::make_unique<FakeWorld>();
        _world->set_belt(_belt.get());
        _server = std::make_unique<FakeServer>();
        _server->set_handler(_world.get());
        QVERIFY(_server->listen());
        _game = std::make_unique<Game>(new NetClient(_server->url(), {}));
        _game->clock().set_unix_seconds([this] { return _t; });
        Game* game = _game.get();
        connect(game, &Game::state_advanced, this, [this] { _signals << "state_advanced"; });
        connect(game, &Game::command_applied, this, [this] { _signals << "command_applied"; });
        connect(game, &Game::field_changed, this, [this] { _signals << "field_changed"; });
        connect(game, &Game::alliance_changed, this, [this] { _signals << "alliance_changed"; });
        connect(game, &Game::plan_ready, this, [this] { _signals << "plan_ready"; });
        connect(game, &Game::link_changed, this,
                [this](bool on) { _signals << (on ? "link_changed(true)" : "link_changed(false)"); });
        connect(game, &Game::refused, this, [this](const QString& what, const QString& reason, const QVariantMap&) {
            _signals << QStringLiteral("refused(%1,%2)").arg(what, reason);
        });
        QVERIFY(_game->start(FIXTURES + "/game_data.json", FIXTURES));
    }
    bool pump(const std::function<bool()>& done) { return LinkPump::until(*_game->net(), done); }
    // The live amounts are the chain's last request, and the layer is cut as soon as they come:
    // with nothing left waiting, that many chains have run to their end.
    bool chains_done(int openings) const
    {
        return _server->methods().count(QStringLiteral("world.mining")) == openings && _game->net()->waiting() == 0;
    }
    // Started and through its whole opening chain.
    void open_game()
    {
        make_game();
        QVERIFY(pump([this] { return chains_done(1); }));
    }
    QStringList methods_of(int client) const
    {
        QStringList names;
        for (const FakeRequest& request : _server->requests()) {
            if (request.client == client)
                names << request.method;
        }
        return names;
    }
    const FakeRequest* last_request(const QString& method) const
    {
        const auto& all = _server->requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->method == method)
                return &*it;
        }
        return nullptr;
    }
    QStringList after(qsizetype mark) const { return _signals.mid(mark); }
    template <class T>
    std::shared_ptr<std::optional<T>> result_of(QCoro::Task<T>&& task)
    {
        auto out = std::make_shared<std::optional<T>>();
        QCoro::connect(std::move(task), this, [out](T value) { *out = value; });
        return out;
    }

private slots:
    void init()
    {
        _home = UserHome::fresh();
        QVERIFY(_home->isValid());
        _t = FakeWorld::START;
        _signals.clear();
    }
    void cleanup()
    {
        _game.reset();
        _server.reset();
        _world.reset();
        _belt.reset();
        ProgramArguments::set_override(std::nullopt);
    }

    void the_opening_chain_runs_in_order()
    {
        _t = FakeWorld::START - 100.0; // the local clock is behind the server's
        make_game();
        const int worked = FakeBelt::FIRST_MINE_ID + 1;
        _belt->stock = json::array{json::object{{"id", worked}, {"remaining", 80.0}, {"at", FakeBelt::NOW - 10.0}, {"drain", 2.0}}};
        QVERIFY(pump([this] { return chains_done(1); }));
        // The first walk takes five pages; the second finds the versions held and takes one. The
        // view's price version (3) differs from none held, so the list is asked for at once.
        const QStringList walk(5, QStringLiteral("world.sync"));
        QCOMPARE(methods_of(1), (QStringList{"session.hello"} + walk +
                                 QStringList{"state.get", "state.offers", "alliance.get", "state.subscribe",
                                             "world.sync", "world.mining"}));
        const FakeRequest& hello = _server->requests().front();
        QCOMPARE(hello.params, (json::object{{"version", 24}, {"locale", ""}, {"accepts", json::array{"deflate"}}}));
        QCOMPARE(_server->requests()[1].params,
                 (json::object{{"have", json::object{{"board", 0}, {"planets", 0}, {"mines", 0}}},
                               {"from", json::object{{"planets", 0}, {"mines", 0}}}}));
        QCOMPARE(last_request("world.sync")->params,
                 (json::object{{"have", json::object{{"board", 4}, {"planets", 11}, {"mines", 7}}},
                               {"from", json::object{{"planets", 0}, {"mines", 0}}}}));
        QVERIFY(!last_request("state.get")->has_params);
        QVERIFY(!last_request("state.subscribe")->has_params);
        QVERIFY(!last_request("world.mining")->has_params);
        // Each step tells the screens once: the belt built by the first walk, the view, the
        // prices, the alliance; the second walk brings no rows; then the live amounts and the
        // layer cut at the end.
        QCOMPARE(_signals, (QStringList{"link_changed(true)", "field_changed", "state_advanced", "command_applied",
                                        "state_advanced", "state_advanced", "alliance_changed", "field_changed",
                                        "state_advanced", "field_changed", "state_advanced"}));

        QCOMPARE(_game->belt_planets().size(), 250);
        QCOMPARE(_game->belt_mines().size(), 420);
        QCOMPARE(_game->planets_version(), 11);
        QCOMPARE(_game->mines_version(), 7);
        QCOMPARE(_game->layer().sectors_x, FakeBelt::SECTORS_X);
        QVERIFY(QFile::exists(BeltCache::path()));
        QCOMPARE(_game->belt_at(), FakeBelt::NOW);
        QCOMPARE(_game->belt_mines().value(worked)->remaining_at(FakeBelt::NOW + 10.0), 40.0);
        QCOMPARE(_game->home_planet()->id, 3);
        QCOMPARE(_game->rock(12)->name, QStringLiteral("P-12"));
        QCOMPARE(_game->raider_planets(), (QMap<int, bool>{{30, true}}));

        QCOMPARE(Account::token(), FakeWorld::MAIN_TOKEN);
        QCOMPARE(_game->clock_offset(), 100.0);
        QVERIFY(_game->online());
        QCOMPARE(_game->player_name(), QStringLiteral("Pilot"));
        QCOMPARE(_game->server_version(), 24);
        QCOMPARE(_game->name_limit(), 24);
        QCOMPARE(_game->empire().bases.size(), 3);
        QCOMPARE(_game->empire().missions.size(), 2);
        QCOMPARE(_game->unseen_events(), 2);
        QVERIFY(_game->events().first()->id == 3);
        QVERIFY(_game->event_by_id(2)->battle);
        QCOMPARE(_game->threats_at(3).size(), 1);
        QVERIFY(_game->alliance().joined);
        QCOMPARE(_game->alliance().members.size(), 3);
        QCOMPARE(_game->prices().version, 3);
        QVERIFY(_game->ship_class("scout")->can("scout"));
        QVERIFY(_game->module_offer("dock"));
        QCOMPARE(_game->fleets_free(), 1);

        // The next opening greets with the token kept, and both its walks find the belt held.
        _game->reconnect();
        QVERIFY(pump([this] { return chains_done(2); }));
        QCOMPARE(text_of(_server->requests()[methods_of(1).size()].params, "token"), FakeWorld::MAIN_TOKEN);
        QCOMPARE(_game->link_down_reason(), QString());
        QCOMPARE(methods_of(2).count("world.sync"), 2);
        QCOMPARE(_game->belt_planets().size(), 250);
    }

    void a_new_run_starts_from_the_cache_file()
    {
        open_game();
        // The next run on the same server builds the belt from "belt.dat" before its first page,
        // so both its walks report the versions held and bring no rows.
        _game.reset();
        _game = std::make_unique<Game>(new NetClient(_server->url(), {}));
        _game->clock().set_unix_seconds([this] { return _t; });
        QVERIFY(_game->start(FIXTURES + "/game_data.json", FIXTURES));
        QVERIFY(pump([this] { return chains_done(2); }));
        QCOMPARE(methods_of(2).count("world.sync"), 2);
        const json::object held{{"board", 4}, {"planets", 11}, {"mines", 7}};
        for (const FakeRequest& request : _server->requests()) {
            if (request.client == 2 && request.method == QLatin1String("world.sync"))
                QCOMPARE(request.params.at("have").as_object(), held);
        }
        QCOMPARE(_game->belt_planets().size(), 250);
        QCOMPARE(_game->belt_mines().size(), 420);
        QVERIFY(_game->layer().planet(3));
    }

    void a_game_left_while_its_belt_is_built_drops_the_build()
    {
        // Enough mines that the copy is built on a worker.
        make_game(WorldCopy::INLINE_ROWS + 900, 1000);
        const auto* world = _game->findChild<WorldCopy*>(QStringLiteral("World"));
        QVERIFY(pump([&] { return world->waiting(); }));
        QVERIFY(!_server->methods().contains(QStringLiteral("state.get")));
        // The game goes while its opening chain waits for the worker: the chain runs down at
        // once, and the build, when it ends, lands nowhere.
        _game.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(BeltCache::path()));
    }

    void a_drop_inside_the_chain_fails_the_rest_in_order()
    {
        make_game();
        // Two pages of the first walk come; the socket is cut while the chain waits for the third.
        _server->on(QStringLiteral("world.sync"), [this](const FakeRequest& request) {
            if (_belt->pages_served() < 2)
                _belt->handle(*_server, request);
            else
                _server->drop();
        });
        QVERIFY(pump([this] { return _signals.contains("link_changed(false)"); }));
        const qsizetype online = _signals.indexOf("link_changed(true)");
        QVERIFY(online >= 0);
        QCOMPARE(after(online + 1),
                 (QStringList{"refused(world,offline)", "refused(state,offline)", "refused(subscribe,offline)",
                              "refused(world,offline)", "refused(mining,offline)", "field_changed", "state_advanced",
                              "link_changed(false)"}));
        QVERIFY(!_game->online());
        QCOMPARE(_game->empire().bases.size(), 0);
        // The cut walk kept none of its rows and wrote no cache file.
        QVERIFY(_game->belt_planets().isEmpty());
        QCOMPARE(_game->planets_version(), 0);
        QVERIFY(!QFile::exists(BeltCache::path()));
    }

    void a_cut_opening_never_runs_on_into_the_next_connection()
    {
        // A belt large enough to be built on a worker. The player reconnects at each wait of the
        // first opening in turn: at each of its requests (held unanswered), and while the walk's
        // rows are built. The second connection then sees one whole opening of its own, in
        // order, and the first connection nothing more.
        const QStringList whole = QStringList{"session.hello"} + QStringList(5, QStringLiteral("world.sync"))
            + QStringList{"state.get", "state.offers", "alliance.get", "state.subscribe", "world.sync", "world.mining"};
        const int requests = int(whole.size());
        const QStringList opening{"session.hello", "world.sync", "state.get", "alliance.get", "state.subscribe",
                                  "world.sync", "world.mining"};
        for (int stop = -1; stop < requests; ++stop) {
            const QString name = stop < 0 ? QStringLiteral("while the belt is built") : QStringLiteral("at request %1").arg(stop);
            cleanup();
            init();
            make_game(WorldCopy::INLINE_ROWS + 900, 1000);
            HoldOne hold(*_world, stop);
            _server->set_handler(&hold);
            const auto* world = _game->findChild<WorldCopy*>(QStringLiteral("World"));
            QVERIFY2(pump([&] { return stop < 0 ? world->waiting() : hold.held; }), qPrintable(name));
            _game->reconnect();
            QVERIFY2(pump([&] { return methods_of(2).contains("world.mining") && _game->net()->waiting() == 0; }),
                     qPrintable(name));
            // Whatever the cut chain still had to do has come back from its worker by now.
            QThreadPool::globalInstance()->waitForDone();
            QVERIFY2(pump([&] { return !world->waiting() && _game->net()->waiting() == 0; }), qPrintable(name));
            LinkPump::frames(*_game->net(), 20);

            QStringList seen; // runs of pages as one step; the price list is not the chain's
            for (const QString& method : methods_of(2)) {
                if (method != QLatin1String("state.offers") && (seen.isEmpty() || seen.last() != method))
                    seen << method;
            }
            QVERIFY2(seen == opening, qPrintable(name + ": " + seen.join(' ')));
            // The first connection saw a part of its own opening, and nothing twice.
            const QStringList first = methods_of(1);
            QVERIFY2(first == whole.mid(0, first.size()), qPrintable(name + ": " + first.join(' ')));
            QVERIFY2(_game->online(), qPrintable(name));
            QCOMPARE(_game->belt_mines().size(), WorldCopy::INLINE_ROWS + 900);
            _server->set_handler(_world.get());
        }
    }

    void a_refused_command_reports_the_servers_reason()
    {
        open_game();
        _world->refuse_next(QStringLiteral("build.module"), QStringLiteral("funds"), json::object{{"need", 250}});
        const qsizetype mark = _signals.size();
        QVariantMap args;
        connect(_game.get(), &Game::refused, this, [&](const QString&, const QString&, const QVariantMap& given) { args = given; });
        _game->build(QStringLiteral("dock"));
        QVERIFY(pump([&] { return _signals.size() > mark; }));
        QCOMPARE(after(mark), QStringList{"refused(module,funds)"});
        QCOMPARE(args.value("need").toInt(), 250);
        QCOMPARE(args.value("reason").toString(), QStringLiteral("funds"));
        QCOMPARE(_game->base(0)->queue.size(), 2);
    }

    void a_state_command_replaces_the_records()
    {
        open_game();
        _game->select_base(1);
        const qsizetype mark = _signals.size();
        _game->build(QStringLiteral("dock"));
        QVERIFY(pump([&] { return _signals.size() > mark; }));
        QCOMPARE(last_request("build.module")->params, (json::object{{"base", 1}, {"id", "dock"}}));
        QCOMPARE(after(mark), (QStringList{"command_applied", "state_advanced"}));
        const auto outpost = _game->base(1);
        QCOMPARE(outpost->queue.size(), 1);
        QCOMPARE(outpost->queue[0].what, QStringLiteral("dock"));
        QCOMPARE(outpost->queue[0].target_level, 2);
        QCOMPARE(_game->selected_base(), 1);

        // A fleet order answers with a view that holds the new mission.
        auto ships_left = _game->base(0)->ship_count("fighter");
        _game->send_raid(30, IdCounts{{"fighter", 2}}, 0);
        QVERIFY(pump([this] { return _game->empire().missions.size() == 3; }));
        QCOMPARE(_game->base(0)->ship_count("fighter"), ships_left - 2);
        QCOMPARE(_game->empire().missions.last()->kind, QStringLiteral("attack"));
        QCOMPARE(_game->fleets_free(), 0);
    }

    void every_command_sends_its_request_and_names_its_refusal()
    {
        open_game();
        _game->select_base(1);
        const IdCounts miners{{"miner", 1}, {"hauler", 0}};
        const IdCounts scouts{{"scout", 1}};
        const IdCounts fighters{{"fighter", 2}};
        const IdCounts settlers{{"colony", 1}};
        struct Row {
            const char* name;
            std::function<void()> send;
            QString method;
            QByteArray params; // as sent, in order; empty: the request carries no params
            QString what;      // empty: a failure is not reported
        };
        Game& game = *_game;
        const std::vector<Row> rows{
            {"build", [&] { game.build("dock"); }, "build.module", q("{'base':1,'id':'dock'}"), "module"},
            {"research", [&] { game.research("recon"); }, "build.research", q("{'id':'recon'}"), "research"},
            {"build_ships", [&] { game.build_ships("fighter", 3); }, "build.ships", q("{'base':1,'id':'fighter','amount':3}"), "ships"},
            {"repair", [&] { game.repair("fighter", 2, 0); }, "build.repair", q("{'base':0,'id':'fighter','amount':2}"), "repair"},
            {"rename_base", [&] { game.rename_base(" North ", 2); }, "base.rename", q("{'base':2,'name':' North '}"), "rename"},
            {"mark_seen", [&] { game.mark_seen(); }, "state.seen", {}, "seen"},
            {"star_event", [&] { game.star_event(3, true); }, "state.star", q("{'event':3,'on':true}"), "star"},
            {"star_report", [&] { game.star_report(30, false); }, "state.star", q("{'planet':30,'on':false}"), "star"},
            {"drop_mail", [&] { game.drop_mail({1, 2}, {30}); }, "state.drop", q("{'events':[1,2],'planets':[30]}"), "drop"},
            {"drop_mail all", [&] { game.drop_mail({}, {}, true); }, "state.drop", q("{'all':true}"), "drop"},
            {"standings", [&] { game.standings(0, 10); }, "world.standings", q("{'from':1,'limit':10}"), ""},
            {"send_mining", [&] { game.send_mining(40, miners); }, "fleet.send", q("{'base':1,'mine':40,'ships':{'miner':1}}"), "send"},
            {"send_scout", [&] { game.send_scout(41, scouts, 0); }, "fleet.scout", q("{'base':0,'mine':41,'ships':{'scout':1}}"), "scout"},
            {"send_spy", [&] { game.send_spy(30, scouts); }, "fleet.scout", q("{'base':1,'planet':30,'ships':{'scout':1}}"), "scout"},
            {"send_raid", [&] { game.send_raid(30, fighters, 0); }, "fleet.attack", q("{'base':0,'planet':30,'ships':{'fighter':2}}"), "attack"},
            {"colonize", [&] { game.colonize(31, settlers, 0); }, "fleet.colonize", q("{'base':0,'planet':31,'ships':{'colony':1}}"), "colonize"},
            {"send_home", [&] { game.send_home(2); }, "fleet.recall", q("{'mission':2}"), "recall"},
            {"request_plan", [&] { game.request_plan(40, miners); }, "fleet.plan", q("{'base':1,'mine':40,'ships':{'miner':1}}"), "plan"},
            {"request_scout_plan", [&] { game.request_scout_plan(40, scouts); }, "fleet.plan", q("{'base':1,'mine':40,'ships':{'scout':1},'kind':'scout'}"), "plan"},
            {"request_spy_plan", [&] { game.request_spy_plan(30, scouts, 0); }, "fleet.plan", q("{'base':0,'planet':30,'ships':{'scout':1},'kind':'scout'}"), "plan"},
            {"request_raid_plan", [&] { game.request_raid_plan(30, fighters); }, "fleet.plan", q("{'base':1,'planet':30,'ships':{'fighter':2},'kind':'attack'}"), "plan"},
            {"request_colony_plan", [&] { game.request_colony_plan(31, settlers); }, "fleet.plan", q("{'base':1,'planet':31,'ships':{'colony':1}}"), "plan"},
            {"load_alliance", [&] { game.load_alliance(); }, "alliance.get", {}, ""},
            {"alliance_create", [&] { game.alliance_create("Iron", "IR"); }, "alliance.create", q("{'name':'Iron','tag':'IR'}"), "alliance"},
            {"alliance_invite", [&] { game.alliance_invite("Nova"); }, "alliance.invite", q("{'name':'Nova'}"), "alliance_invite"},
            {"alliance_revoke", [&] { game.alliance_revoke(9); }, "alliance.revoke", q("{'user':9}"), "alliance"},
            {"alliance_accept", [&] { game.alliance_accept(8); }, "alliance.accept", q("{'alliance':8}"), "alliance"},
            {"alliance_decline", [&] { game.alliance_decline(8); }, "alliance.decline", q("{'alliance':8}"), "alliance"},
            {"alliance_leave", [&] { game.alliance_leave(); }, "alliance.leave", {}, "alliance"},
            {"alliance_kick", [&] { game.alliance_kick(3); }, "alliance.kick", q("{'user':3}"), "alliance"},
            {"alliance_rank", [&] { game.alliance_rank(2, "member"); }, "alliance.rank", q("{'user':2,'rank':'member'}"), "alliance"},
            {"alliance_disband", [&] { game.alliance_disband(); }, "alliance.disband", {}, "alliance"},
            {"alliance_rename", [&] { game.alliance_rename("Ring", "RG"); }, "alliance.rename", q("{'name':'Ring','tag':'RG'}"), "alliance_rename"},
            {"rename_player", [&] { game.rename_player(" Ace "); }, "player.rename", q("{'name':' Ace '}"), "player_rename"},
            {"mail_send", [&] { game.mail_send("me@example.org", "attach"); }, "account.mail.send", q("{'email':'me@example.org','purpose':'attach'}"), "mail"},
            {"mail_confirm", [&] { game.mail_confirm("me@example.org", "login", "123456"); }, "account.mail.confirm",
             q("{'email':'me@example.org','purpose':'login','code':'123456'}"), "mail"},
            {"measure_ping", [&] { game.measure_ping(); }, "session.hello", q("{'version':24,'locale':'','accepts':['deflate'],'token':'tok-main'}"), ""},
            {"choose_language", [&] { game.choose_language("uk"); }, "session.hello", q("{'version':24,'locale':'uk','accepts':['deflate'],'token':'tok-main'}"), "hello"},
        };
        for (const Row& row : rows) {
            _world->refuse_next(row.method, QStringLiteral("scripted"));
            const std::size_t sent = _server->requests().size();
            const qsizetype mark = _signals.size();
            row.send();
            QVERIFY2(pump([&] { return _server->requests().size() > sent && _game->net()->waiting() == 0; }), row.name);
            QCOMPARE(_server->requests().size(), sent + 1);
            const FakeRequest& request = _server->requests().back();
            QVERIFY2(request.method == row.method, row.name);
            QVERIFY2(request.has_params == !row.params.isEmpty(), row.name);
            if (request.has_params)
                QCOMPARE(QByteArray::fromStdString(json::serialize(request.params)), row.params);
            const QStringList told = after(mark).filter(QStringLiteral("refused("));
            QCOMPARE(told, row.what.isEmpty() ? QStringList() : QStringList{QStringLiteral("refused(%1,scripted)").arg(row.what)});
        }
        // Nothing refused changed the records; a mining trip the world takes then goes out.
        QCOMPARE(_game->empire().missions.size(), 2);
        QCOMPARE(_game->alliance().name, QStringLiteral("Iron Ring"));
        const qsizetype mark = _signals.size();
        _game->send_mining(FakeBelt::FIRST_MINE_ID + 2, IdCounts{{"miner", 2}}, 0);
        QVERIFY(pump([this] { return _game->empire().missions.size() == 3; }));
        QCOMPARE(after(mark), (QStringList{"command_applied", "state_advanced"}));
        QCOMPARE(_game->empire().missions.last()->mine_id, FakeBelt::FIRST_MINE_ID + 2);
        QCOMPARE(_game->empire().missions.last()->kind, QString());
        QCOMPARE(_game->base(0)->ship_count("miner"), 0);
    }

    void selecting_a_base_tells_the_screens_once()
    {
        open_game();
        QCOMPARE(_game->selected_base(), 0);
        qsizetype mark = _signals.size();
        _game->select_base(2);
        QCOMPARE(after(mark), (QStringList{"command_applied", "state_advanced"}));
        QCOMPARE(_game->selected_base(), 2);
        QCOMPARE(_game->base()->planet_id, 20);
        QCOMPARE(_game->home_planet()->id, 20);
        // The same base again, one past the end and a negative index change nothing and say nothing.
        mark = _signals.size();
        for (int index : {2, 3, -1})
            _game->select_base(index);
        QCOMPARE(after(mark), QStringList());
        QCOMPARE(_game->selected_base(), 2);
    }

    void a_hostile_fleet_allowance_frees_no_fleet()
    {
        // The allowance clamps to the smallest int; taking the fleets under way off it must not
        // wrap round to two billion free slots.
        open_game();
        QCOMPARE(_game->fleets_free(), 1);
        _world->edit_account([](json::object& state) { state["max_fleets"] = -1e300; });
        _world->push_state(*_server);
        QVERIFY(pump([this] { return _game->pushes() == 1; }));
        QCOMPARE(_game->empire().missions.size(), 2);
        QCOMPARE(_game->fleets_free(), 0);
    }

    void pushes_are_applied_like_answers()
    {
        open_game();
        _world->set_now(FakeWorld::START + 60.0);
        const qsizetype mark = _signals.size();
        _world->push_state(*_server);
        QVERIFY(pump([&] { return _signals.size() > mark; }));
        QCOMPARE(after(mark), (QStringList{"command_applied", "state_advanced"}));
        QCOMPARE(_game->pushes(), 1);
        QCOMPARE(_game->view_age(), 0.0); // the view's now is the local clock plus the offset

        // Told that the alliance changed, the game fetches it again.
        const int fetches = methods_of(1).count("alliance.get");
        _world->push_alliance_changed(*_server);
        QVERIFY(pump([&] { return methods_of(1).count("alliance.get") == fetches + 1 && _signals.last() == "alliance_changed"; }));
        QCOMPARE(_game->pushes(), 1);
    }

    void belt_pushes_land_in_the_copy()
    {
        open_game();
        const auto layer_before = _game->layer_ptr();
        qsizetype mark = _signals.size();
        // One planet held, one not: the held one is renamed and saved, the version stays.
        _belt->push(*_server, _belt->rename(json::array{json::object{{"id", 7}, {"name", "Aster"}},
                                                        json::object{{"id", 9999}, {"name", "Ghost"}}}));
        QVERIFY(pump([&] { return _signals.size() > mark; }));
        QCOMPARE(after(mark), (QStringList{"field_changed", "state_advanced"}));
        QCOMPARE(_game->pushes(), 1);
        QCOMPARE(_game->rock(7)->name, QStringLiteral("Aster"));
        QCOMPARE(_game->planets_version(), 11);
        QVERIFY(_game->layer_ptr() == layer_before);
        QCOMPARE(_game->layer().planet(7)->name, QStringLiteral("Aster")); // the copy's own object
        // The file is written on a worker.
        const auto* world = _game->findChild<WorldCopy*>(QStringLiteral("World"));
        QVERIFY(pump([&] { return !world->saving(); }));
        BeltCache saved;
        QVERIFY(saved.read());
        saved.build();
        QCOMPARE(saved.rock(7)->name, QStringLiteral("Aster"));

        // A vanished mine leaves the copy, and the layer is cut without it.
        const int gone = FakeBelt::FIRST_MINE_ID; // column 0: in the first window
        QVERIFY(_game->layer().mine(gone));
        mark = _signals.size();
        _belt->push(*_server, _belt->vanish(json::array{gone}));
        QVERIFY(pump([&] { return _signals.size() > mark; }));
        QCOMPARE(after(mark), (QStringList{"field_changed", "state_advanced"}));
        QCOMPARE(_game->pushes(), 2);
        QVERIFY(!_game->belt_mines().contains(gone));
        QVERIFY(!_game->layer().mine(gone));
        QCOMPARE(_game->mines_version(), 0);
    }

    void the_maps_window_cuts_the_layer()
    {
        open_game();
        auto in_layer = [this](int planet_id) { return bool(_game->layer().planet(planet_id)); };
        // The first window: 60 columns around column 0, across the belt's seam, and the mine the
        // player's fleet works outside it (column 35; the mine after it, column 42, is not drawn).
        QVERIFY(in_layer(71) && in_layer(31) && !in_layer(51));
        QVERIFY(_game->layer().mine(FakeBelt::FIRST_MINE_ID + 5) && !_game->layer().mine(FakeBelt::FIRST_MINE_ID + 6));

        qsizetype mark = _signals.size();
        _game->watch(50, 60);
        QCOMPARE(after(mark), (QStringList{"field_changed", "state_advanced"}));
        QVERIFY(in_layer(51) && in_layer(71) && !in_layer(5) && !in_layer(96));
        QVERIFY(in_layer(3) && in_layer(12)); // the player's own planets stay outside the window
        // A quarter of the width or less is no move worth a cut.
        mark = _signals.size();
        _game->watch(65, 60);
        QCOMPARE(after(mark), QStringList());
        QVERIFY(!in_layer(96));

        // A narrower window across x = 0.
        _game->watch(98, 10);
        QCOMPARE(after(mark), (QStringList{"field_changed", "state_advanced"}));
        QVERIFY(in_layer(2) && in_layer(96) && !in_layer(5) && !in_layer(51));

        // The cell lookup reads the whole copy, not the layer; a planet wins a cell it shares.
        QCOMPARE(_game->object_at(50, 0).planet->id, 51);
        QCOMPARE(_game->object_at(0, 0).planet->id, 1);
        QVERIFY(_game->object_at(99, 7).empty());
    }

    void knowledge_comes_with_the_walk_and_goes_with_the_account()
    {
        const int scanned = FakeBelt::FIRST_MINE_ID + 2;
        make_game(); // it only dials: the belt below is set before its first page is asked for
        _belt->scans = json::array{json::object{{"id", scanned}, {"res", 1}, {"capacity", 500.0},
                                                {"at", FakeBelt::NOW - 100.0}, {"remaining", 300.0}}};
        // Holders: a member's planet, a stranger's, a member recorded on one of the player's
        // bases, a stranger sharing a member's cell, and one of no alliance.
        _belt->tenants = json::array{json::object{{"planet", 27}, {"user", 3}, {"alliance", 5}},
                                     json::object{{"planet", 60}, {"user", 99}, {"alliance", 9}},
                                     json::object{{"planet", 12}, {"user", 2}, {"alliance", 5}},
                                     json::object{{"planet", 25}, {"user", 98}, {"alliance", 9}},
                                     json::object{{"planet", 61}, {"user", 97}, {"alliance", 0}}};
        _belt->seen = json::array{json::object{{"planet", 60}, {"user", 99}, {"at", FakeBelt::NOW - 50.0}, {"looks", 3}}};
        _belt->older_looks[60] = json::array{json::object{{"planet", 60}, {"user", 99}, {"at", FakeBelt::NOW - 50.0}},
                                             json::object{{"planet", 60}, {"user", 99}, {"at", FakeBelt::NOW - 500.0}},
                                             json::object{{"planet", 60}, {"user", 99}, {"at", FakeBelt::NOW - 900.0}}};
        QVERIFY(pump([this] { return chains_done(1); }));

        QCOMPARE(_game->belt_mines().value(scanned)->res, 1);
        QCOMPARE(_game->tenant_of(60)->alliance, 9);
        QCOMPARE(_game->report_of(60)->user, 99);
        QCOMPARE(_game->held_planets().size(), 1);
        QCOMPARE(_game->looks_count(60), 3);
        QVERIFY(_game->more_looks(60));

        // The player's cells first (bases, then members), one seat a cell, none of alliance 0.
        using Seat = AllianceBorders::Seat;
        QCOMPARE(_game->alliance_seats(),
                 (QVector<Seat>{Seat({2, 0}, 5), Seat({11, 0}, 5), Seat({19, 0}, 5), Seat({24, 0}, 5),
                                Seat({26, 0}, 5), Seat({59, 0}, 9)}));
        QVERIFY(_game->ally_holds(27));
        QVERIFY(!_game->ally_holds(12)); // the player's own base, whoever is recorded there
        QVERIFY(!_game->ally_holds(60));

        QSignalSpy loaded(_game.get(), &Game::looks_loaded);
        _game->load_looks(60);
        QVERIFY(!_game->more_looks(60)); // one page at a time
        QVERIFY(pump([&] { return loaded.count() == 1; }));
        QCOMPARE(loaded[0][0].toInt(), 60);
        QCOMPARE(_game->reports_of(60).size(), 3);
        QCOMPARE(last_request("world.looks")->params, (json::object{{"planet", 60}, {"before", -1}}));
        QVERIFY(!_game->more_looks(60));

        // Signed in to another account: what this player learnt is gone, the belt stays.
        auto signed_in = result_of(_game->mail_confirm(FakeWorld::SECOND_EMAIL, QStringLiteral("login"), FakeWorld::MAIL_CODE));
        QVERIFY(pump([&] { return signed_in->has_value(); }));
        QVERIFY(**signed_in);
        QVERIFY(!_game->has_reports());
        QVERIFY(!_game->tenant_of(60));
        QVERIFY(_game->held_planets().isEmpty());
        QVERIFY(!_game->belt_mines().value(scanned)->known());
        QVERIFY(_game->alliance_seats().isEmpty());
        QCOMPARE(_game->belt_at(), 0.0);
        QCOMPARE(_game->belt_planets().size(), 250);
        QCOMPARE(_game->planets_version(), 11);
        QVERIFY(QFile::exists(BeltCache::path()));
    }

    void stocks_move_every_quarter_second_from_the_view()
    {
        open_game();
        _t = FakeWorld::START + 60.0;
        _game->tick(Game::TICK);
        const auto home = _game->base(0);
        QCOMPARE(home->stocks[0], 500.0 + 2.0 * 60.0);
        QCOMPARE(home->stocks[2], 100.0 + 0.5 * 60.0);
        const auto outpost = _game->base(1);
        QCOMPARE(outpost->stocks[0], 1200.0); // over its cap of 1000: left as told
        QCOMPARE(outpost->stocks[1], 50.0 - 0.5 * 60.0);
        _t = FakeWorld::START + 3600.0;
        _game->tick(Game::TICK);
        QCOMPARE(_game->base(2)->stocks[1], 100.0); // capped
        QCOMPARE(outpost->stocks[1], 0.0);         // drained, never below 0
    }

    void one_price_request_at_a_time()
    {
        open_game();
        QCOMPARE(methods_of(1).count("state.offers"), 1);
        // A newer list; hold its request so that a second view comes while it is out.
        _world->set_price_version(7);
        std::vector<FakeRequest> held;
        _server->on(QStringLiteral("state.offers"), [&](const FakeRequest& request) { held.push_back(request); });
        _world->push_state(*_server);
        _world->push_state(*_server);
        QVERIFY(pump([&] { return _game->pushes() == 2 && !held.empty(); }));
        LinkPump::frames(*_game->net(), 5);
        QVERIFY(_game->prices_in_flight());
        QCOMPARE(held.size(), std::size_t(1));
        _server->answer(held.front(), _world->price_list());
        QVERIFY(pump([this] { return !_game->prices_in_flight(); }));
        QCOMPARE(_game->prices().version, 7);

        // A view whose version matches asks for nothing; one that carries the list itself
        // (same version as its own "offers_v") takes it without a request.
        _world->push_state(*_server);
        _world->set_price_version(8);
        _world->set_offers_in_view(true);
        _world->push_state(*_server);
        QVERIFY(pump([this] { return _game->pushes() == 4; }));
        LinkPump::frames(*_game->net(), 5);
        QCOMPARE(held.size(), std::size_t(1));
        QCOMPARE(methods_of(1).count("state.offers"), 2);
        QCOMPARE(_game->prices().version, 8);
    }

    void a_failed_price_request_clears_its_mark()
    {
        make_game();
        _world->fail_next(QStringLiteral("state.offers"), QStringLiteral("internal"));
        QVERIFY(pump([this] { return _signals.contains("refused(offers,internal)") && chains_done(1); }));
        QVERIFY(!_game->prices_in_flight());
        _world->push_state(*_server);
        QVERIFY(pump([this] { return methods_of(1).count("state.offers") == 2 && !_game->prices_in_flight(); }));
        QCOMPARE(_game->prices().version, 3);
    }

    void a_view_without_a_price_version_asks_only_when_a_list_is_held()
    {
        open_game();
        QCOMPARE(_game->prices().version, 3);
        json::object bare = _world->view();
        bare.erase("offers_v");
        _server->push(QStringLiteral("state.push"), bare);
        QVERIFY(pump([this] { return methods_of(1).count("state.offers") == 2 && !_game->prices_in_flight(); }));
    }

    void e_mail_sign_in_switches_the_account()
    {
        open_game();
        auto lifetime = result_of(_game->mail_send(FakeWorld::SECOND_EMAIL, QStringLiteral("login")));
        QVERIFY(_game->mail_busy());
        QVERIFY(pump([&] { return lifetime->has_value(); }));
        QCOMPARE(**lifetime, FakeWorld::MAIL_EXPIRES);
        QVERIFY(!_game->mail_busy());
        // What the old account leaves behind: a selection, a forecast, a push, a measured delay.
        _game->select_base(2);
        auto planned = result_of(_game->request_raid_plan(30, IdCounts{{"fighter", 1}}));
        _world->push_state(*_server);
        auto ping = result_of(_game->measure_ping());
        QVERIFY(pump([&] { return planned->has_value() && ping->has_value() && _game->pushes() == 1; }));
        QVERIFY(_game->plan());
        QVERIFY(_game->max_fleets() > 0 && _game->march_cargo() > 0 && !_game->threats().isEmpty());
        const double offset = _game->clock_offset();
        GameEvent early;
        early.at = 1.0;
        QVERIFY(!_game->is_unseen(early));

        const qsizetype mark = _signals.size();
        auto signed_in = result_of(_game->mail_confirm(FakeWorld::SECOND_EMAIL, QStringLiteral("login"), FakeWorld::MAIL_CODE));
        QVERIFY(pump([&] { return signed_in->has_value(); }));
        QVERIFY(**signed_in);
        QVERIFY(!_game->mail_busy());
        QCOMPARE(Account::token(), FakeWorld::SECOND_TOKEN);
        // Everything of the old account is gone before the link comes back.
        QCOMPARE(after(mark), (QStringList{"field_changed", "state_advanced", "alliance_changed", "command_applied",
                                           "link_changed(false)"}));
        QCOMPARE(_game->empire().bases.size(), 0);
        QVERIFY(!_game->alliance().joined);
        QVERIFY(_game->events().isEmpty());
        QCOMPARE(_game->prices().version, 0);
        QCOMPARE(_game->view_age(), -1.0);
        QCOMPARE(_game->account_email(), FakeWorld::SECOND_EMAIL);
        QCOMPARE(_game->link_down_reason(), QStringLiteral("reconnect"));
        QVERIFY(_game->view().empty());
        QCOMPARE(_game->selected_base(), 0);
        QVERIFY(!_game->plan());
        QCOMPARE(_game->alliance().members.size(), 0);
        QCOMPARE(_game->player_name(), QString());
        QCOMPARE((QList<int>{_game->march_cargo(), _game->march_war(), _game->march_cargo_top(), _game->march_war_top(),
                             _game->max_fleets(), _game->max_bases()}),
                 (QList<int>{0, 0, 0, 0, 0, 0}));
        QVERIFY(_game->threats().isEmpty());
        QVERIFY(_game->is_unseen(early)); // the seen time is back to 0
        QVERIFY(!_game->module_offer(QStringLiteral("dock")));
        // The greeting's marks stay until the next greeting.
        QCOMPARE(_game->clock_offset(), offset);
        QCOMPARE(_game->server_build(), QStringLiteral("fake-1"));
        QCOMPARE(_game->world_seed(), 777);
        QCOMPARE(_game->name_limit(), 24);
        QCOMPARE(_game->player_name_limit(), 16);
        QCOMPARE(_game->ping_msec(), **ping);
        QCOMPARE(_game->pushes(), 1);
        QCOMPARE(_game->belt_planets().size(), 250);

        QVERIFY(pump([this] { return chains_done(2); }));
        QCOMPARE(text_of(last_request("session.hello")->params, "token"), FakeWorld::SECOND_TOKEN);
        QCOMPARE(_game->player_name(), QStringLiteral("Second"));
        QCOMPARE(_game->empire().bases.size(), 1);
    }

    void e_mail_requests_end_their_wait_when_they_fail()
    {
        open_game();
        auto refused_code = result_of(_game->mail_send(QStringLiteral("not-an-address"), QStringLiteral("attach")));
        QVERIFY(pump([&] { return refused_code->has_value(); }));
        QCOMPARE(**refused_code, 0);
        QVERIFY(!_game->mail_busy());
        QVERIFY(_signals.contains("refused(mail,email_bad)"));

        auto wrong = result_of(_game->mail_confirm(QStringLiteral("me@example.org"), QStringLiteral("attach"), QStringLiteral("000000")));
        QVERIFY(pump([&] { return wrong->has_value(); }));
        QVERIFY(!**wrong);
        QVERIFY(!_game->mail_busy());

        // A request cut off by the link's close ends too, and the next one can go.
        _server->on(QStringLiteral("account.mail.send"), [](const FakeRequest&) {});
        auto cut = result_of(_game->mail_send(QStringLiteral("me@example.org"), QStringLiteral("attach")));
        QVERIFY(pump([this] { return last_request("account.mail.send") && _server->held().size() == 1; }));
        QVERIFY(_game->mail_busy());
        _game->window_closing();
        QCOMPARE(**cut, 0);
        QVERIFY(!_game->mail_busy());
        QVERIFY(_signals.contains("refused(mail,offline)"));

        // Attaching an address changes nothing else.
        _server->clear_scripts();
        _game->reconnect();
        QVERIFY(pump([this] { return _game->online() && chains_done(2); }));
        auto attached = result_of(_game->mail_confirm(QStringLiteral("me@example.org"), QStringLiteral("attach"), FakeWorld::MAIL_CODE));
        QVERIFY(pump([&] { return attached->has_value(); }));
        QVERIFY(**attached);
        QCOMPARE(_game->account_email(), QStringLiteral("me@example.org"));
        QCOMPARE(_game->empire().bases.size(), 3);
        QCOMPARE(Account::token(), FakeWorld::MAIN_TOKEN);
    }

    void alliance_commands_replace_the_alliance()
    {
        open_game();
        auto left = result_of(_game->alliance_leave());
        QVERIFY(pump([&] { return left->has_value(); }));
        QVERIFY(**left);
        QVERIFY(!_game->alliance().joined);
        QCOMPARE(_game->alliance().invites.size(), 1);

        auto again = result_of(_game->alliance_leave());
        QVERIFY(pump([&] { return again->has_value(); }));
        QVERIFY(!**again);
        QVERIFY(_signals.contains("refused(alliance,no_alliance)"));

        auto joined = result_of(_game->alliance_accept(8));
        QVERIFY(pump([&] { return joined->has_value(); }));
        QVERIFY(**joined);
        QCOMPARE(_game->alliance().tag, QStringLiteral("DU"));
        QCOMPARE(last_request("alliance.accept")->params, (json::object{{"alliance", 8}}));
    }

    void renaming_the_player_trims_the_name_kept()
    {
        open_game();
        auto renamed = result_of(_game->rename_player(QStringLiteral("  Ace  ")));
        QVERIFY(pump([&] { return renamed->has_value(); }));
        QVERIFY(**renamed);
        QCOMPARE(text_of(last_request("player.rename")->params, "name"), QStringLiteral("  Ace  "));
        QCOMPARE(_game->player_name(), QStringLiteral("Ace"));
    }

    void standings_and_the_language()
    {
        open_game();
        auto page = result_of(_game->standings(26, 25));
        QVERIFY(pump([&] { return page->has_value(); }));
        QVERIFY(page->value().has_value());
        QCOMPARE(page->value()->rows.size(), 25);
        QCOMPARE(page->value()->rows.first().place, 26);
        QCOMPARE(page->value()->place, 7);

        _game->choose_language(QStringLiteral("uk"));
        QVERIFY(pump([this] { return text_of(last_request("session.hello")->params, "locale") == "uk"; }));
        QCOMPARE(Settings::language(), QStringLiteral("uk"));
        auto ping = result_of(_game->measure_ping());
        QVERIFY(pump([&] { return ping->has_value(); }));
        QVERIFY(**ping >= 0);
        QCOMPARE(_game->ping_msec(), **ping);
    }

    void closing_says_goodbye_and_resuming_opens_again()
    {
        open_game();
        _game->application_paused();
        QVERIFY(pump([this] { return !_server->client_close_reason(1).isEmpty(); }));
        QCOMPARE(_server->client_close_reason(1), QStringLiteral("goodbye"));
        QCOMPARE(_game->link_down_reason(), QStringLiteral("goodbye"));
        QVERIFY(!_game->online());
        _game->application_resumed();
        QVERIFY(pump([this] { return _game->online(); }));
        QCOMPARE(_server->connections(), 2);
    }

    void offline_start_never_dials_until_asked()
    {
        ProgramArguments::set_override(QStringList{"--offline"});
        make_game();
        LinkPump::frames(*_game->net(), 50, 0.1);
        _game->application_resumed();
        LinkPump::frames(*_game->net(), 50, 0.1);
        QCOMPARE(_server->connections(), 0);
        QVERIFY(!_game->online());
        _game->reconnect();
        QVERIFY(pump([this] { return _game->online(); }));
        QCOMPARE(_server->connections(), 1);
    }
};

QTEST_GUILESS_MAIN(TestGameLink)
#include "test_game_link.moc"
