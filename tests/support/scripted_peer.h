#pragma once

#include "net/link_transport.h"

#include <QByteArrayList>
#include <QString>
#include <QUrl>
#include <deque>

// What one scripted socket is and did: the test sets its state and inbound frames, the link
// leaves what it sent and how it started and closed it.
struct ScriptedPeer {
    LinkTransport::State state = LinkTransport::State::CONNECTING;
    bool can_start = true;
    int send_error = 0; // not 0: every send fails with this number
    QString close_reason;
    std::deque<LinkFrame> inbound;

    QUrl url;
    bool verify_peer = true;
    QByteArrayList sent;
    int close_code = 0; // 0 until the link closes it
    QString closed_with;
    bool destroyed = false;

    void push_text(const QByteArray& text) { inbound.push_back(LinkFrame { false, text }); }
    void push_binary(const QByteArray& data) { inbound.push_back(LinkFrame { true, data }); }
};
