#pragma once

#include <QString>

// One row of the standings table.
class Standing {
public:
    int place = 0; // from 1
    int user = 0;
    QString name;
    QString tag; // empty when the player has no alliance
    int points = 0;
    int bases = 0;
    int planet_id = -1;
    bool you = false;
};
