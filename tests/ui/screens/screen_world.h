#pragma once

// The real game on the fake server's world, for the screens' suites: a fresh user folder, the
// project's own definitions, live offers that follow the world's state, and helpers that run the
// link until what a test waits for has happened.

#include "core/text_tables.h"
#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"

#include <QTemporaryDir>
#include <boost/json.hpp>
#include <functional>
#include <memory>

class ScreenWorld {
public:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<FakeWorld> world;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<Game> game;
    double t = FakeWorld::START;

    // Starts the game against a new world (changed by `before` first) and runs its opening
    // chain to the end; false when any of it fails.
    bool open(const std::function<void(FakeWorld&)>& before = {})
    {
        home = UserHome::fresh();
        world = std::make_unique<FakeWorld>();
        world->set_live_offers(true);
        if (before)
            before(*world);
        server = std::make_unique<FakeServer>();
        server->set_handler(world.get());
        if (!home->isValid() || !server->listen())
            return false;
        game = std::make_unique<Game>(new NetClient(server->url(), {}));
        game->clock().set_unix_seconds([this] { return t; });
        const QString data = QStringLiteral(QUIVERN_TEST_DATA_DIR);
        if (!game->start(data + QStringLiteral("/game_data.json"), data + QStringLiteral("/ships")))
            return false;
        return until([this] {
            return server->methods().count(QStringLiteral("world.mining")) == 1 && settled();
        });
    }

    void close()
    {
        game.reset();
        server.reset();
        world.reset();
        home.reset();
    }

    // Nothing is waiting for an answer, the price list included.
    bool settled() const { return game->net()->waiting() == 0 && !game->prices_in_flight(); }
    bool until(const std::function<bool()>& done) { return LinkPump::until(*game->net(), done); }
    // Runs until every request sent so far has its answer.
    bool settle() { return until([this] { return settled(); }); }

    // The world's state pushed to the game (after the test changed it), applied when this returns.
    bool push()
    {
        const int before = game->pushes();
        world->push_state(*server);
        return until([this, before] { return game->pushes() > before; }) && settle();
    }
    // A state view of the world's own with the price list the test gives, pushed and applied.
    bool push_offers(const boost::json::object& offers)
    {
        boost::json::object view = world->view();
        view["offers"] = offers;
        view["offers_v"] = offers.at("v");
        const int before = game->pushes();
        server->push(QStringLiteral("state.push"), view);
        return until([this, before] { return game->pushes() > before; }) && settle();
    }
    // One tick of the game's clock: the stocks move on and state_advanced is emitted.
    void tick(double seconds = Game::TICK)
    {
        t += seconds;
        game->tick(seconds);
    }

    const FakeRequest* last(const QString& method) const
    {
        const auto& all = server->requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->method == method)
                return &*it;
        }
        return nullptr;
    }
};

// The offer row of that id in a price list's wire form (research when `base` is -1), to patch.
inline boost::json::object& offer_in(boost::json::object& list, const char* id, int base = -1)
{
    boost::json::array& rows = base < 0 ? list["research_offers"].as_array()
                                        : list["bases"].as_array()[std::size_t(base)].as_object()["module_offers"].as_array();
    for (boost::json::value& row : rows) {
        if (row.as_object()["id"].as_string() == id)
            return row.as_object();
    }
    static boost::json::object none;
    return none;
}
