// The staging: every choice of the film, drawn from one generator in a fixed order.
#include "ui/battle/battle_stage.h"

#include "core/battle.h"
#include "core/battle_side.h"
#include "core/ship_def.h"
#include "ui/battle/battle_light.h"
#include "ui/battle/battle_look.h"
#include "ui/looks/ship_parts.h"
#include "ui/map/march_fleet.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double TWO_PI = 6.283185307179586;

// A NaN length fails the greater-than test and an infinite one fails the finite test, so both take
// the fallback along with near-zero vectors, and the division never yields a broken direction.
QVector3D unit_or(const QVector3D& v, const QVector3D& fallback)
{
    const float length = v.length();
    // A drawn axis of zero length has no direction to keep.
    if (!(length > 1e-6f) || !std::isfinite(length))
        return fallback;
    return v / length;
}
}

// Scales a class's real losses down to its drawn models. A partial loss shows at least one death
// and at least one survivor. With 5 drawn of 100 sent, 30 lost gives 1.5 and rounds to 2; 1 lost
// gives 0.05 and is raised to 1; 99 lost gives 4.95, rounds to 5 and is held at 4.
int BattleStage::_deaths_drawn(int drawn, int sent, int lost)
{
    if (lost <= 0 || drawn <= 0 || sent <= 0)
        return 0;
    if (lost >= sent)
        return drawn;
    // A lone model can't show both a death and a survivor, and the clamp below would get a range
    // of 1 to 0. So it dies once at least half are lost: 5 of 10 kills it, 4 of 10 doesn't. The
    // 2LL keeps the doubling from overflowing int.
    if (drawn == 1)
        return 2LL * lost >= sent ? 1 : 0;
    const double share = double(drawn) * double(lost) / double(sent);
    const int rounded = int(std::round(share)); // half away from zero
    return std::clamp(rounded, 1, drawn - 1);
}

// A Fisher-Yates shuffle of 0 to count - 1. It takes count - 1 draws, and none for a count of 0 or
// 1, so the count alone decides how far the generator moves on.
QVector<int> BattleStage::_order(BattleDice& dice, int count)
{
    QVector<int> order(std::max(count, 0));
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    for (int i = count - 1; i >= 1; --i)
        std::swap(order[i], order[dice.whole(0, i)]);
    return order;
}

// How far the two sides have closed in at time t: 0 until the lead-in ends, then linear to 1 at
// the end of the last round.
double BattleStage::closing(double t) const
{
    const BattleLook* look = BattleLook::shared();
    const double span = _rounds * look->round_seconds;
    // A zero, negative or NaN span can't be divided by, so the closing becomes a step at the end
    // of the lead-in.
    if (!(span > 0.0))
        return t >= look->lead_in ? 1.0 : 0.0;
    return std::clamp((t - look->lead_in) / span, 0.0, 1.0);
}

// Moves a place towards z = 0 from whichever side it stands on; a place at exactly 0 stays. All
// rows take the same step, so a formation keeps its depth. With _lead 2, apart_first 10 and
// apart_last 6, the full step is 4, and a front row at -10 ends at -6.
QVector3D BattleStage::closed_place(const QVector3D& home, double closed) const
{
    const BattleLook* look = BattleLook::shared();
    const double step = closed * _lead * (look->apart_first - look->apart_last) * 0.5;
    QVector3D place = home;
    if (home.z() < 0.0f)
        place.setZ(float(home.z() + step));
    else if (home.z() > 0.0f)
        place.setZ(float(home.z() - step));
    return place;
}

double BattleStage::round_start(int r) const
{
    const BattleLook* look = BattleLook::shared();
    return look->lead_in + r * look->round_seconds;
}

int BattleStage::drawn(int side) const
{
    return int(std::count_if(_hulls.begin(), _hulls.end(), [side](const Hull& hull) { return hull.side == side; }));
}

// Returns false for a null or incomplete battle before touching any member, so an earlier staging
// stays as it was. The battle and _near must be set before _build, since _stand places and turns
// the hulls by _near. Any near other than 1 counts as 0.
bool BattleStage::stage(const std::shared_ptr<const Battle>& battle, int near)
{
    if (!battle || !battle->is_whole())
        return false;
    _battle = battle;
    _near = near == 1 ? 1 : 0;
    BattleDice dice(battle->seed, _draw_watch);
    _build(dice);
    return !_hulls.empty();
}

// The steps depend on each other: _lead scales every place and size, _stand marks who dies,
// _deal_rounds gives the deaths their rounds, and the volleys and wreckage read those rounds. All
// of them draw from the same dice, so moving a step or adding a draw changes everything drawn
// after it.
void BattleStage::_build(BattleDice& dice)
{
    strike();
    const BattleLook* look = BattleLook::shared();
    _lead = 1.0;
    for (const std::shared_ptr<BattleSide>& side : _battle->sides) {
        if (!side)
            continue;
        const std::shared_ptr<ShipDef> lead = MarchFleet::lead_of(side->start, _defs());
        // The longest finite lead hull of either side becomes the unit of length, never below 1.0,
        // so both sides are spaced on the same scale.
        if (lead && std::isfinite(lead->hull_length))
            _lead = std::max(_lead, lead->hull_length);
    }
    _paint[0] = ShipParts::linear(look->side_ours);
    _paint[1] = ShipParts::linear(look->side_theirs);
    // At least one round, because _deal_rounds draws from 0 to _rounds - 1 and takes remainders by
    // _rounds.
    _rounds = std::max(_battle->rounds, 1);
    _length = look->lead_in + _rounds * look->round_seconds + look->tail;
    _light->lay(_bursts, _ticks, _muzzles, _wrecks);
    _stand(dice, _battle->ours(), 0);
    _stand(dice, _battle->theirs(), 1);
    _deal_rounds(dice);
    _plan_volleys(dice);
    _plan_wreckage(dice);
    _ring = BattleLight::ring_mesh(look->mark_hole);
    _frame();
}

// Composes one side's squad and sets it out in rows, front row first. The doomed places are drawn
// before any tumble axis, and each hull then takes three draws.
void BattleStage::_stand(BattleDice& dice, const std::shared_ptr<BattleSide>& side, int which)
{
    if (!side)
        return;
    const BattleLook* look = BattleLook::shared();
    const QList<QString> squad = MarchFleet::compose(side->start, look->squad_max, _defs());
    if (squad.isEmpty())
        return;
    // The near side stands at negative z and the other at positive z. The facing turns a hull's
    // own +x axis towards z = 0, and the same sign puts later rows farther from the middle.
    const double toward = which == _near ? 1.0 : -1.0;
    const QQuaternion facing = QQuaternion::fromAxisAndAngle(0.0f, 1.0f, 0.0f, float(-90.0 * toward));
    const double depth = -_lead * look->apart_first * 0.5 * toward;
    const QVector<int> doomed = _doomed(dice, squad, *side);
    const int width = std::max(look->line_width, 1);
    const int count = int(squad.size());
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<ShipDef> def = _def_of(squad[i]);
        // An unknown class leaves its place in the row empty and takes no tumble draws. The index
        // i still counts it, so the doomed indices keep matching the squad.
        if (!def)
            continue;
        const int row = i / width;
        // The last row may be short and is centred on its own count. With a width of 4 and 6
        // ships, the second row holds 2, at -0.5 and 0.5 gaps from the middle.
        const int in_row = std::min(width, count - row * width);
        const double across = (i % width) - (in_row - 1) / 2.0;
        const double offset_x = across * _lead * look->gap_across;
        const double offset_z = -row * _lead * look->gap_behind;
        Hull hull;
        hull.side = which;
        hull.id = def->id;
        hull.facing = facing;
        hull.home = QVector3D(float(offset_x), 0.0f, float(depth + offset_z * toward));
        // 0 only marks the hull as doomed until _deal_rounds sets the real round; -1 means it
        // survives.
        hull.dies = doomed.contains(i) ? 0 : -1;
        // Drawn in separate statements because C++ leaves the evaluation order of function
        // arguments open, and the order of draws has to be fixed.
        const double tx = dice.real(-1.0, 1.0);
        const double ty = dice.real(-1.0, 1.0);
        const double tz = dice.real(-1.0, 1.0);
        hull.tumble = unit_or(QVector3D(float(tx), float(ty), float(tz)), QVector3D(0.0f, 1.0f, 0.0f));
        hull.guns = def->gun_slots;
        hull.fx = def->effects();
        hull.bolt_long = look->bolt_length * hull.fx.bolt_long_share * _lead;
        hull.bolt_wide = look->bolt_width * hull.fx.bolt_wide_share * _lead;
        // The node is made after the hull's draws and the hull is kept either way, so a staging
        // without a parent node draws the same film.
        if (_hulls_node)
            hull.node = _model_of(*def, which, i);
        _hulls.push_back(hull);
    }
}

// Picks the squad indices that will die, class by class in order of first appearance, which keeps
// the draws in a fixed order.
QVector<int> BattleStage::_doomed(BattleDice& dice, const QList<QString>& squad, const BattleSide& side) const
{
    QVector<int> doomed;
    QList<QString> classes;
    for (const QString& id : squad) {
        if (!classes.contains(id))
            classes.append(id);
    }
    for (const QString& id : classes) {
        QVector<int> places;
        for (int i = 0; i < squad.size(); ++i) {
            if (squad[i] == id)
                places.append(i);
        }
        const int sent = side.start.value(id);
        const int lost = sent - side.survivors.value(id);
        const int take = _deaths_drawn(int(places.size()), sent, lost);
        // Shuffled even when nobody dies, so the number of draws depends on the places and not on
        // the losses. The take never exceeds the number of places, so the index below stays in
        // range.
        const QVector<int> order = _order(dice, int(places.size()));
        for (int k = 0; k < take; ++k)
            doomed.append(places[order[k]]);
    }
    return doomed;
}

// Spreads each side's deaths over the rounds from a drawn start, one per round and wrapping round.
// With 3 rounds, a start of 2 and four doomed, the deaths fall in rounds 2, 0, 1 and 2. The
// pointers hold because _hulls doesn't grow here.
void BattleStage::_deal_rounds(BattleDice& dice)
{
    for (int side = 0; side < 2; ++side) {
        QVector<Hull*> doomed;
        int standing = 0;
        for (Hull& hull : _hulls) {
            if (hull.side != side)
                continue;
            ++standing;
            if (hull.dies >= 0)
                doomed.append(&hull);
        }
        if (doomed.isEmpty())
            continue;
        const int at = dice.whole(0, _rounds - 1);
        for (int i = 0; i < doomed.size(); ++i)
            doomed[i]->dies = (at + i) % _rounds;
        // A side that is wiped out keeps one model fighting to the last round.
        if (doomed.size() == standing)
            doomed.last()->dies = _rounds - 1;
    }
}

// For each round, first gives every dying hull a killer's volley, then draws one spare volley for
// each fighter and keeps a shuffled part of them. All spares are drawn before the cap applies, so
// changing volley_max leaves the later draws alone.
void BattleStage::_plan_volleys(BattleDice& dice)
{
    const BattleLook* look = BattleLook::shared();
    for (int r = 0; r < _rounds; ++r) {
        QVector<const Hull*> fighters[2];
        for (const Hull& hull : _hulls) {
            if (hull.fights_in(r))
                fighters[hull.side].append(&hull);
        }
        Bolts aimed;
        int aimed_volleys = 0;
        for (const Hull& hull : _hulls) {
            if (hull.dies != r)
                continue;
            const QVector<const Hull*>& others = fighters[1 - hull.side];
            if (others.isEmpty())
                continue;
            // Drawn anew for each death, so one fighter may be the killer of several hulls in the
            // same round.
            const Hull* killer = others[dice.whole(0, int(others.size()) - 1)];
            _shot(dice, *killer, hull, r, true, aimed);
            ++aimed_volleys;
        }
        std::vector<Bolts> spare;
        for (int side = 0; side < 2; ++side) {
            const QVector<const Hull*>& others = fighters[1 - side];
            for (const Hull* fighter : fighters[side]) {
                if (others.isEmpty())
                    continue;
                const Hull* mark = others[dice.whole(0, int(others.size()) - 1)];
                Bolts volley;
                _shot(dice, *fighter, *mark, r, false, volley);
                spare.push_back(std::move(volley));
            }
        }
        const QVector<int> order = _order(dice, int(spare.size()));
        _shots.insert(_shots.end(), aimed.begin(), aimed.end());
        // Volleys are counted, not bolts: every death's volley flies, the spares fill up to the cap.
        const int keep = std::min(std::max(look->volley_max - aimed_volleys, 0), int(spare.size()));
        for (int k = 0; k < keep; ++k) {
            const Bolts& volley = spare[size_t(order[k])];
            _shots.insert(_shots.end(), volley.begin(), volley.end());
        }
    }
}

// Appends one volley, a bolt for each gun, all sharing the same aim, start, end and spin. It takes
// two draws whatever the number of guns.
void BattleStage::_shot(BattleDice& dice, const Hull& shooter, const Hull& target, int r, bool lands, Bolts& into) const
{
    const BattleLook* look = BattleLook::shared();
    // Both ends are fixed where the ships stand in the middle of the round, though the sides keep
    // closing while the bolts fly.
    const double middle = round_start(r) + 0.5 * look->round_seconds;
    const double closed = closing(middle);
    const QVector3D raise(0.0f, float(_lead * look->aim_height), 0.0f);
    const QVector3D aim = closed_place(target.home, closed) + raise;
    // The stagger is the share of the flight window by which a start may be delayed. With a 4
    // second round, a window from 0.2 to 0.8 and a stagger of 0.5, volleys leave 0.8 to 2.0
    // seconds into the round and all arrive at 3.2.
    const double slack = (look->volley_to - look->volley_from) * look->round_seconds * look->volley_stagger;
    const double leaves = round_start(r) + look->volley_from * look->round_seconds + dice.real(0.0, slack);
    const double spin = dice.real(0.0, TWO_PI);
    const QVector3D place = closed_place(shooter.home, closed);
    // A hull without gun slots still fires one bolt, from the raised point above its place.
    const int bolts = std::max(int(shooter.guns.size()), 1);
    for (int i = 0; i < bolts; ++i) {
        BattleBolt bolt;
        bolt.from = shooter.guns.isEmpty() ? place + raise : place + shooter.facing.rotatedVector(shooter.guns[i]);
        bolt.to = aim;
        bolt.paint = _paint[shooter.side];
        bolt.length = shooter.bolt_long;
        bolt.wide = shooter.bolt_wide;
        bolt.grow_at = shooter.fx.muzzle_share;
        bolt.grow_until = shooter.fx.burst_share;
        bolt.spin = spin;
        // Only the first bolt of a killing volley is marked as landing, so a death has one hit
        // however many guns fired.
        bolt.lands = lands && i == 0;
        bolt.at = leaves;
        bolt.until = round_start(r) + look->volley_to * look->round_seconds;
        into.push_back(bolt);
    }
}

void BattleStage::_plan_wreckage(BattleDice& dice)
{
    const BattleLook* look = BattleLook::shared();
    for (const Hull& hull : _hulls) {
        if (hull.dies < 0)
            continue;
        // The same instant at which the killing volley's bolts end, so the wreck starts on the
        // hit. With a lead-in of 2, 4 second rounds, death in round 1 and volley_to 0.8, that is
        // 9.2 seconds.
        const double moment = look->lead_in + (hull.dies + look->volley_to) * look->round_seconds;
        const QVector3D place = closed_place(hull.home, closing(moment));
        BattleBolt wreck;
        wreck.from = place;
        wreck.to = place;
        wreck.at = moment;
        wreck.paint = _paint[hull.side];
        wreck.spin = dice.real(0.0, TWO_PI);
        // In a wreck this field carries the hull's debris reach share, whereas in a shot it holds
        // the muzzle share.
        wreck.grow_at = hull.fx.debris_reach_share;
        _wrecks.push_back(wreck);
        // A share of zero or less throws no debris, while any positive share throws at least one
        // piece: 10 pieces at a share of 0.25 give 2.5, rounded up to 3.
        const int pieces = hull.fx.debris_share <= 0.0
            ? 0
            : std::max(int(std::ceil(look->debris_count * hull.fx.debris_share)), 1);
        for (int k = 0; k < pieces; ++k) {
            const double turn = dice.real(0.0, TWO_PI);
            const double lift = dice.real(-1.0, 1.0) * look->debris_lift;
            const QVector3D way = unit_or(QVector3D(float(std::cos(turn)), float(lift), float(std::sin(turn))),
                QVector3D(1.0f, 0.0f, 0.0f));
            const double speed = dice.real(look->debris_slowest, 1.0);
            BattleBolt shard;
            shard.from = place;
            shard.to = place + way * float(_lead * look->debris_reach * hull.fx.debris_reach_share * speed);
            shard.at = moment;
            shard.until = moment + look->debris_seconds;
            shard.paint = wreck.paint;
            shard.length = look->debris_long * _lead;
            shard.wide = look->debris_wide * _lead;
            _debris.push_back(shard);
        }
        // Widens one window over all wrecks, from the earliest hit until the longer of debris and
        // smoke has run out after the latest.
        _wreckage_from = std::min(_wreckage_from, moment);
        _wreckage_until = std::max(_wreckage_until, moment + std::max(look->debris_seconds, look->smoke_seconds));
    }
    // The tail may be shorter than the last wreck's debris or smoke, so the film is lengthened to
    // let them finish, and never shortened.
    if (!_wrecks.empty())
        _length = std::max(_length, _wreckage_until);
}
