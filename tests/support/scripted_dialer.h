#pragma once

#include "scripted_peer.h"
#include "scripted_transport.h"

#include "net/net_client.h"

#include <memory>
#include <vector>

// Hands the link a fresh scripted socket at every dial and keeps them all for the test.
class ScriptedDialer {
public:
    // Settings every new socket starts from.
    ScriptedPeer next;

    NetClient::TransportFactory factory()
    {
        return [this] {
            peers.push_back(std::make_shared<ScriptedPeer>(next));
            return std::make_unique<ScriptedTransport>(peers.back());
        };
    }
    int dials() const { return int(peers.size()); }
    ScriptedPeer& last() { return *peers.back(); }

    std::vector<std::shared_ptr<ScriptedPeer>> peers;
};
