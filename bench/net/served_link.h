/*
 * Stands in for a server in benchmarks: requests made through ask() go out on the link, and each
 * timer turn pairs what was sent with the frames by position, not by content.
 */
#pragma once

#include "net/net_client.h"
#include "net/world_walk.h"
#include "support/scripted_dialer.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <boost/json/object.hpp>
#include <memory>
#include <vector>

// A link on an open scripted socket that answers each request with the next packed frame; a
// zero-interval timer polls it once per turn of the event loop.
class ServedLink {
public:
    explicit ServedLink(const std::vector<QByteArray>& frames)
        : _frames(frames)
    {
        _dialer.next.state = LinkTransport::State::OPEN;
        _link = std::make_unique<NetClient>(QStringLiteral("wss://127.0.0.1:8443/ws"), _dialer.factory());
        _link->open();
        _link->poll(0.0);
        _link->poll(0.0);
        QObject::connect(&_driver, &QTimer::timeout, [this] { _frame(); });
        _driver.start(0);
    }
    WorldWalk::Ask ask()
    {
        // The callable keeps this pointer, so it must not outlive the object.
        return [this](QString method, boost::json::object params) { return _link->request(method, std::move(params)); };
    }
    bool overrun() const { return _overrun; }

private:
    void _frame()
    {
        ScriptedPeer& peer = _dialer.last();
        // The count persists between turns, so a message is answered once; with 3 frames and 5
        // messages, the last two only set _overrun.
        for (; _answered < std::size_t(peer.sent.size()); ++_answered) {
            if (_answered < _frames.size())
                peer.push_binary(_frames[_answered]);
            else
                _overrun = true;
        }
        _link->poll(1.0 / 60.0);
    }

    // Held by reference: the caller's vector must outlive this object.
    const std::vector<QByteArray>& _frames;
    ScriptedDialer _dialer;
    std::unique_ptr<NetClient> _link;
    // Declared after _link, so it is destroyed first and cannot fire into a dead link.
    QTimer _driver;
    std::size_t _answered = 0;
    bool _overrun = false;
};

