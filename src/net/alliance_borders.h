#pragma once

#include <QPoint>

// The territory of alliances on the sector grid. A seat is one alliance-held cell, from which
// territory is drawn.
class AllianceBorders {
public:
    AllianceBorders() = delete;

    struct Seat {
        Seat(QPoint cell, int side)
            : cell(cell)
            , side(side)
        {
        }

        QPoint cell; // sector column and row of the held planet
        int side = 0; // id of the alliance that holds it

        bool operator==(const Seat& other) const = default;
    };
};
