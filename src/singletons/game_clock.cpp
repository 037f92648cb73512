/*
 * Reads wall time and monotonic milliseconds through two replaceable functions. The constructor
 * passes empty functions to its own setters, which install the platform readers, so both can be
 * called at once.
 */
#include "singletons/game_clock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {
double platform_unix_seconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

qint64 platform_monotonic_msec()
{
    // The timer starts on the first call, so only differences between readings mean anything.
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}
}

GameClock::GameClock()
{
    set_unix_seconds({});
    set_monotonic_msec({});
}

void GameClock::set_unix_seconds(UnixSeconds source)
{
    _unix_seconds = source ? std::move(source) : UnixSeconds(platform_unix_seconds);
}

void GameClock::set_monotonic_msec(MonotonicMsec source)
{
    _monotonic_msec = source ? std::move(source) : MonotonicMsec(platform_monotonic_msec);
}
