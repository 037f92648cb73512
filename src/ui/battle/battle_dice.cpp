/*
 * Passes each draw's kind and bounds to the watcher, if there is one, before producing the number
 * from the seeded generator.
 */
#include "ui/battle/battle_dice.h"

BattleDice::BattleDice(qint64 seed, Watch watch)
    : _random(seed)
    , _watch(std::move(watch))
{
}

double BattleDice::real(double a, double b)
{
    if (_watch)
        _watch(Draw {REAL, a, b});
    return _random.uniform(a, b);
}

int BattleDice::whole(int a, int b)
{
    if (_watch)
        _watch(Draw {WHOLE, double(a), double(b)});
    // This path is reported to the watcher but takes nothing from the generator.
    if (b <= a)
        return a;
    // Subtracting in 64 bits avoids int overflow; 2 to 5 gives a span of 4.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a + 1);
    return static_cast<int>(static_cast<std::int64_t>(a) + _random.below(span));
}
