#pragma once

#include "core/standing.h"

#include <QVector>

// One page of the standings with the player's own place and points.
class StandingsPage {
public:
    QVector<Standing> rows;
    int count = 0;  // rows in the whole table
    int place = 0;  // 0 or below: the player has no place
    int points = 0;

    bool whole() const { return rows.size() >= count; }
};
