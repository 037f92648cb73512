#pragma once

#include <QByteArray>
#include <QPoint>
#include <QVector>
#include <QtGlobal>

#include <functional>

// The territory of alliances on the sector grid. A seat is one alliance-held cell, from which
// territory is drawn: every sector belongs to the alliance of its nearest seat within a reach
// (columns wrap, rows do not), and to nobody where seats of two alliances are equally near.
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

    // One colour, channels 0 to 1.
    struct Colour {
        double r = 0.0;
        double g = 0.0;
        double b = 0.0;
        double a = 1.0;
    };
    using ColourOf = std::function<Colour(qint64 side)>;
    // Sector owners row by row (index = row × width + column).
    using Owners = QVector<qint64>;

    static constexpr qint64 NOBODY = -1;

    // The owner of every sector of a width × height grid; all NOBODY for an empty grid or a
    // negative reach. The result does not depend on the order of the seats.
    static Owners claim(const QVector<Seat>& seats, int width, int height, int reach);
    // Whether an owned sector borders another owner (or nobody) or the grid's top or bottom row.
    static bool is_edge(const Owners& owners, int width, int height, int x, int y);
    // Width × height texels of 8-bit RGBA, row 0 first: an owned sector in its owner's colour at
    // edge_alpha on an edge and fill_alpha inside (times the colour's own alpha); nobody's clear.
    static QByteArray paint(const Owners& owners, int width, int height, const ColourOf& colour_of,
        double fill_alpha, double edge_alpha);
    // A hash of the seat set and the reach, the same whatever the seats' order; never 0.
    static quint64 key_of(const QVector<Seat>& seats, int reach);
    // A colour channel 0 to 1 as a byte, rounded and clamped.
    static quint8 byte_of(double channel);
};
