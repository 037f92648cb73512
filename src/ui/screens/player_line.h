#pragma once

#include <QString>

class Planet;
class PlaceLink;

// How the standings and the alliance roster name a player and show where the player sits.
class PlayerLine {
public:
    PlayerLine() = delete;

    // The player's name; when empty, the planet's name; when that is empty too or there is no
    // planet, the unknown text.
    static QString name_of(const QString& name, const Planet* planet);
    // With a planet, the link leads to its cell and shows its belt address; without one it
    // leads nowhere and reads the no-address mark.
    static void show_place(PlaceLink* link, const Planet* planet);
};
