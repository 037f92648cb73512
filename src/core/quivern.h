#pragma once

#include <array>
#include <QMap>
#include <QString>

#include "core/id_counts.h"

// A resource amount: three reals indexed by Quivern::Res.
using ResList = std::array<double, 3>;

// The global enums, constants and three small helpers that every part of the client uses.
// The numeric values are stored in definitions and, for PlanetType, sent by the server.
class Quivern {
public:
    Quivern() = delete;

    enum Res { METAL = 0, CRYSTAL = 1, ISOTOPE = 2 };
    enum ModuleKind { COMMAND = 0, DRILL = 1, POWER = 2, STORAGE = 3, SHIPYARD = 4, LAB = 5, RADAR = 6, DOCK = 7, FACTORY = 8 };
    static constexpr int MODULE_KIND_COUNT = 9;
    enum Branch { INDUSTRY = 0, LOGISTICS = 1, RECON = 2, WARFARE = 3 };
    static constexpr int BRANCH_COUNT = 4;
    enum MarchKind { MINE = 0, HOME = 1, HOLD = 2, SETTLE = 3, ATTACK = 4, SCAN = 5 };
    enum class PlanetType { M = 0, S = 1, C = 2 };

    static constexpr int RES_COUNT = 3;
    static constexpr double SECONDS_PER_MINUTE = 60.0;
    static constexpr double SECONDS_PER_HOUR = 3600.0;
    static constexpr double SECONDS_PER_DAY = 86400.0;
    // The belt map camera's zoom range: its distance from the focus point in world units.
    static constexpr double BELT_ZOOM_MIN = 60.0;
    static constexpr double BELT_ZOOM_MAX = 1650.0;

    static ResList zero_res() { return ResList{0.0, 0.0, 0.0}; }

    static PlanetType type_of_letter(const QString& letter)
    {
        if (letter == QLatin1String("M"))
            return PlanetType::M;
        if (letter == QLatin1String("S"))
            return PlanetType::S;
        return PlanetType::C;
    }

    static Res favoured_res(PlanetType type)
    {
        switch (type) {
        case PlanetType::M: return METAL;
        case PlanetType::S: return CRYSTAL;
        default: return ISOTOPE;
        }
    }
};
