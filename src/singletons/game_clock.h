#pragma once

#include <QtGlobal>
#include <functional>

// Where the game object reads the time. The wall clock gives local Unix seconds (with their
// fraction) and the monotonic clock milliseconds for measuring the link's delay; tests replace
// either so that extrapolation and delays can be checked at chosen moments.
class GameClock {
public:
    using UnixSeconds = std::function<double()>;
    using MonotonicMsec = std::function<qint64()>;

    GameClock();

    double unix_seconds() const { return _unix_seconds(); }
    qint64 monotonic_msec() const { return _monotonic_msec(); }

    // An empty function restores the platform's own clock.
    void set_unix_seconds(UnixSeconds source);
    void set_monotonic_msec(MonotonicMsec source);

private:
    UnixSeconds _unix_seconds;
    MonotonicMsec _monotonic_msec;
};
