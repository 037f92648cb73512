#pragma once

#include "core/battle_side.h"

#include <boost/json/fwd.hpp>
#include <QVector>
#include <memory>

// A fought battle: the replay stages it from its seed and the two sides' ships.
// A battle always has at least two sides; the reader gives none otherwise.
class Battle {
public:
    qint64 seed = 0;
    int rounds = 0;
    int winner = -1; // index into `sides`; -1 when neither won
    QVector<std::shared_ptr<BattleSide>> sides; // the player's first

    // None for a value that is not an object or that holds fewer than two sides.
    static std::shared_ptr<Battle> from_view(const boost::json::value* value);

    std::shared_ptr<BattleSide> ours() const { return sides.size() > 0 ? sides[0] : nullptr; }
    std::shared_ptr<BattleSide> theirs() const { return sides.size() > 1 ? sides[1] : nullptr; }
    bool is_whole() const { return sides.size() >= 2; }
    // 1 the player's side won, -1 another side won, 0 neither.
    int outcome() const;
};
