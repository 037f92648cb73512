#pragma once

#include "planetgen/seeded_random.h"

#include <QtGlobal>
#include <functional>

// The one generator of a staging: uniform reals between two bounds and uniform whole numbers
// over an inclusive range, seeded with the battle's 64-bit seed. A watcher may hear every draw
// with its kind and bounds, so a change in the order of draws shows at once.
class BattleDice {
public:
    enum Kind { REAL, WHOLE };
    struct Draw {
        Kind kind = REAL;
        double lo = 0.0;
        double hi = 0.0;
    };
    using Watch = std::function<void(const Draw&)>;

    explicit BattleDice(qint64 seed, Watch watch = {});

    // Uniform between a and b, also when b is below a.
    double real(double a, double b);
    // Uniform from a to b, both ends included; a when b is below a.
    int whole(int a, int b);

private:
    SeededRandom _random;
    Watch _watch;
};
