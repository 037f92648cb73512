#pragma once

#include "fake_request.h"

class FakeServer;

// The fake server's game: it answers every request that no per-test script claims. The
// default, when none is set, answers each request with an empty object.
class FakeHandler {
public:
    virtual ~FakeHandler() = default;

    // Reply through server.answer / fail / refuse, now or later, or never.
    virtual void handle(FakeServer& server, const FakeRequest& request) = 0;
    // A connection finished its handshake.
    virtual void connected(FakeServer& server, int client)
    {
        Q_UNUSED(server);
        Q_UNUSED(client);
    }
};
