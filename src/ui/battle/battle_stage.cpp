/*
 * Keeps the ship definitions the stage works from and clears the field. Lookups by id search the
 * list lent through set_defs, or else the running game's. strike() frees the models, empties the
 * effects and resets the round and wreckage state.
 */
#include "ui/battle/battle_stage.h"

#include "core/ship_def.h"
#include "ui/battle/battle_light.h"
#include "ui/looks/stage_rig.h"
#include "singletons/game.h"

#include <QQuick3DObject>

BattleStage::BattleStage(QObject* parent)
    : QObject(parent)
    , _light(new BattleLight(this))
{
}

BattleStage::~BattleStage() = default;

void BattleStage::set_defs(const Defs& defs)
{
    _given_defs = defs;
    _has_defs = true;
}

const BattleStage::Defs& BattleStage::_defs() const
{
    static const Defs none;
    if (_has_defs)
        return _given_defs;
    const Game* game = Game::instance();
    return game ? game->data().ships : none;
}

std::shared_ptr<ShipDef> BattleStage::_def_of(const QString& id) const
{
    for (const std::shared_ptr<ShipDef>& def : _defs()) {
        if (def && def->id == id)
            return def;
    }
    return nullptr;
}

void BattleStage::strike()
{
    _running = false;
    for (Hull& hull : _hulls) {
        if (hull.node)
            StageRig::free_after_sync(hull.node, _window);
    }
    _hulls.clear();
    _shots.clear();
    _wrecks.clear();
    _debris.clear();
    _live.clear();
    _bursts.clear();
    _ticks.clear();
    _muzzles.clear();
    _mesh.clear();
    _marks.clear();
    _upload();
    // No round has index -2, so the next drawn moment announces its round even when that is round
    // 0.
    _announced = -2;
    // With the start above the end no t lies in the window, so _draw_field skips the debris.
    _wreckage_from = std::numeric_limits<double>::infinity();
    _wreckage_until = -std::numeric_limits<double>::infinity();
    emit round_changed(-1, 0);
}
