#pragma once

#include "net/mine.h"
#include "net/planet.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

// The belt as drawn: the board's numbers and the planets and mines of the stretch the map looks
// at, plus the player's own and targeted bodies. x wraps at `width`, y does not. The bodies are
// the belt copy's own objects.
class Layer {
public:
    static constexpr int INDEX = 1; // the belt number that opens every address

    double width = 0.0;
    double height = 0.0;
    int sectors_x = 0;
    int sectors_y = 0;
    double sector_size = 0.0; // 0 on a layer made before any board; a board without it gives 1
    QVector<double> planet_radii;
    QVector<double> mine_radii;
    QVector<std::shared_ptr<Planet>> planets;
    QVector<std::shared_ptr<Mine>> mines;

    static QString address_of(int cx, int cy);

    std::shared_ptr<Planet> planet(int id) const;
    std::shared_ptr<Mine> mine(int id) const;
    // Before a board is known (width 0) positions are left as they are.
    double wrap_x(double x) const;
    double delta_x(double from_x, double to_x) const;
    double distance(double ax, double ay, double bx, double by) const;
    double planet_radius(int size) const;
    double mine_radius(int level) const;

private:
    mutable QHash<int, std::shared_ptr<Planet>> _planet_index;
};
