/*
 * Both waiting calls share one loop that tests the condition, lets Qt deliver its events and then
 * runs a frame step, which is a poll of the link or nothing at all.
 */
#include "link_pump.h"

#include "net/net_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
bool run_until(const std::function<bool()>& done, const std::function<void()>& frame, int limit_ms)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns true without a
    // frame, and one met by the last frame counts even past the limit.
    while (!done()) {
        if (clock.elapsed() > limit_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        frame();
    }
    return true;
}
}

bool LinkPump::until(NetClient& link, const std::function<bool()>& done, double delta, int limit_ms)
{
    return run_until(done, [&link, delta] { link.poll(delta); }, limit_ms);
}

void LinkPump::frames(NetClient& link, int count, double delta)
{
    for (int i = 0; i < count; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        link.poll(delta);
    }
}

bool LinkPump::events_until(const std::function<bool()>& done, int limit_ms)
{
    return run_until(done, [] {}, limit_ms);
}
