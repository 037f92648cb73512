#pragma once

#include "net/link_transport.h"

#include <QObject>
#include <QWebSocket>
#include <deque>

// LinkTransport on a QWebSocket. Inbound messages are queued as they arrive and handed out
// by take_frame; the socket's buffers are capped at the link's 2 MiB.
class WebSocketTransport : public QObject, public LinkTransport {
    Q_OBJECT
public:
    explicit WebSocketTransport(QObject* parent = nullptr);
    ~WebSocketTransport() override;

    bool start(const QUrl& url, bool verify_peer) override;
    State state() const override;
    bool take_frame(LinkFrame& frame) override;
    bool send_text(const QByteArray& utf8, int& error) override;
    void close(int code, const QString& reason) override;
    QString close_reason() const override;

    // The TLS errors of the last handshake, for the log.
    QString ssl_error_text() const { return _ssl_errors; }

private:
    QWebSocket _socket;
    std::deque<LinkFrame> _inbound;
    bool _started = false;
    bool _opened = false;
    bool _failed = false; // the handshake failed before the socket opened
    QString _ssl_errors;
};
