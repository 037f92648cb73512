#pragma once

#include "scripted_peer.h"

#include "net/link_transport.h"

#include <memory>

// A LinkTransport without a network, played from a ScriptedPeer that the test holds.
class ScriptedTransport : public LinkTransport {
public:
    explicit ScriptedTransport(std::shared_ptr<ScriptedPeer> peer)
        : _peer(std::move(peer))
    {
    }
    ~ScriptedTransport() override { _peer->destroyed = true; }

    bool start(const QUrl& url, bool verify_peer) override
    {
        _peer->url = url;
        _peer->verify_peer = verify_peer;
        return _peer->can_start;
    }
    State state() const override { return _peer->state; }
    bool take_frame(LinkFrame& frame) override
    {
        if (_peer->inbound.empty())
            return false;
        frame = std::move(_peer->inbound.front());
        _peer->inbound.pop_front();
        return true;
    }
    bool send_text(const QByteArray& utf8, int& error) override
    {
        if (_peer->send_error != 0) {
            error = _peer->send_error;
            return false;
        }
        // The link may hand a view of its own buffer; keep a copy that outlives the call.
        _peer->sent << QByteArray(utf8.constData(), utf8.size());
        return true;
    }
    void close(int code, const QString& reason) override
    {
        _peer->close_code = code;
        _peer->closed_with = reason;
        _peer->state = State::CLOSING;
    }
    QString close_reason() const override { return _peer->close_reason; }

private:
    std::shared_ptr<ScriptedPeer> _peer;
};
