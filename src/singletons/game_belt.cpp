// The steps of the opening sequence, the pushes and the account switch that belong to the belt.
// The world copy does the work; the game hands it the link, the server time and the empire,
// and passes its signals on as its own.

#include "singletons/game.h"

namespace json = boost::json;

void Game::_attach_world()
{
    _world = new WorldCopy([this] { return now(); }, [this]() -> const EmpireState& { return *_empire; }, this);
    _world->setObjectName(QStringLiteral("World"));
    connect(_world, &WorldCopy::field_changed, this, &Game::field_changed);
    connect(_world, &WorldCopy::state_advanced, this, &Game::state_advanced);
    connect(_world, &WorldCopy::command_applied, this, &Game::command_applied);
    connect(_world, &WorldCopy::looks_loaded, this, &Game::looks_loaded);
    connect(_world, &WorldCopy::refused, this, &Game::refused);
    connect(_world, &WorldCopy::request_failed, this, &Game::_fault);
}

WorldCopy::Ask Game::_ask()
{
    // The world copy outlives no request: it is the game's child, and the game's link answers
    // every waiting request before the game is gone.
    return [this](QString method, json::object params) { return _request(std::move(method), std::move(params)); };
}

QCoro::Task<> Game::_sync_world(int connection)
{
    co_await _world->sync(_ask(), [this, connection] { return _connection == connection; });
}

QCoro::Task<> Game::_ask_mining()
{
    if (_online)
        co_await _world->ask_mining(_ask());
}

void Game::_apply_belt_push(const json::object& params)
{
    _world->apply_push(params);
}

void Game::_rebuild_layer()
{
    _world->rebuild_layer();
}

QCoro::Task<> Game::load_looks(int planet_id)
{
    co_await _world->load_looks(_ask(), planet_id);
}

QMap<int, bool> Game::raider_planets() const
{
    QMap<int, bool> raiders;
    for (const auto& event : _events) {
        if (event->kind == GameEvent::RAIDED && event->raider_planet >= 0)
            raiders.insert(event->raider_planet, true);
    }
    return raiders;
}
