// The steps of the opening sequence, the pushes and the account switch that belong to the belt:
// the walk of the belt, the live amounts of worked mines, the belt's pushes, the drawing layer
// and what the belt forgets with an account. Kept apart so that the belt's code can grow here.

#include "singletons/game.h"

namespace json = boost::json;

QCoro::Task<> Game::_sync_world()
{
    co_return;
}

QCoro::Task<> Game::_ask_mining()
{
    co_return;
}

void Game::_apply_belt_push(const json::object&)
{
}

// With no belt held yet the layer stays empty; the screens are still told it was rebuilt.
void Game::_rebuild_layer()
{
    emit field_changed();
    emit state_advanced();
}

void Game::_forget_belt()
{
}
