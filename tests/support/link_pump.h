#pragma once

#include <functional>

class NetClient;

// Drives a link the way the frame loop does: Qt events, then one poll of delta seconds, until
// a condition holds. Frames take no time unless a delta is given, so real sockets cannot run
// into the link's own time limits; the real-time bound only keeps a broken test from hanging.
class LinkPump {
public:
    LinkPump() = delete;

    static bool until(NetClient& link, const std::function<bool()>& done, double delta = 0.0, int limit_ms = 10000);
    // Runs frames for a while, for checks that something does not happen.
    static void frames(NetClient& link, int count, double delta = 0.0);
    // Only Qt events, for servers and sockets without a link.
    static bool events_until(const std::function<bool()>& done, int limit_ms = 10000);
};
