#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// One inbound WebSocket message as it came off the socket.
struct LinkFrame {
    bool binary = false;
    QByteArray data;
};

// The seam between the link and its socket: the link polls it once a frame and never sees
// the socket's own events, so tests can drive the link with a scripted transport.
class LinkTransport {
public:
    enum class State { CONNECTING, OPEN, CLOSING, CLOSED };

    virtual ~LinkTransport() = default;

    // Starts the handshake towards url; false when it cannot even be started.
    // verify_peer false skips certificate checks (loopback hosts only).
    virtual bool start(const QUrl& url, bool verify_peer) = 0;
    virtual State state() const = 0;
    // Takes the oldest inbound message that has not been taken yet; false when none waits.
    virtual bool take_frame(LinkFrame& frame) = 0;
    // Sends one text message; false, with the platform's error number in error, when it
    // could not be sent. utf8 may be a view of the caller's buffer, valid only during the call.
    virtual bool send_text(const QByteArray& utf8, int& error) = 0;
    virtual void close(int code, const QString& reason) = 0;
    // The text of the peer's close frame, possibly empty.
    virtual QString close_reason() const = 0;
};
