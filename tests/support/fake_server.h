#pragma once

#include "fake_handler.h"
#include "fake_mutator.h"
#include "fake_request.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <boost/json/value.hpp>
#include <functional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

// A game server for tests, on 127.0.0.1 only, plain or TLS (a self-signed test certificate),
// on a port the system picks. It speaks the link's framing, records every request, and is
// scripted per test: per-method scripts first, then the handler (FakeHandler), then a default
// empty answer. A script that does not reply holds the request until the test answers it.
class FakeServer : public QObject {
    Q_OBJECT
public:
    enum class Security { PLAIN, TLS };
    using Script = std::function<void(const FakeRequest&)>;
    static constexpr int EVERY_CLIENT = -1;

    explicit FakeServer(Security security = Security::PLAIN, QObject* parent = nullptr);
    ~FakeServer() override;

    // Port 0 lets the system pick one.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // The address of this server under a host name of the test's choice.
    QString url(const QString& host = QStringLiteral("127.0.0.1")) const;
    // Stops finishing handshakes: a client's dial then hangs until the server accepts again.
    void set_accepting(bool on);
    // Answers every upgrade with this HTTP status (503, say) instead of the switch to WebSocket,
    // then leaves the hanging up to the client, as a server that waits out its grace period
    // does. 0 takes upgrades again.
    void refuse_upgrades(int status) { _refusal_status = status; }
    int refused_upgrades() const { return _refused; }

    void set_handler(FakeHandler* handler) { _handler = handler; } // not owned
    void on(const QString& method, Script script) { _scripts[method] = std::move(script); }
    void clear_scripts() { _scripts.clear(); }
    // Answers, fault replies and pushes go out as deflated binary frames.
    void set_deflate(bool on) { _deflate = on; }
    // A hostile server: every answer's result and every push is damaged by the mutator (not
    // owned; null stops it). The greeting's answer is never touched, so a client can always
    // greet again.
    void set_mutator(FakeMutator* mutator) { _mutator = mutator; }

    void answer(const FakeRequest& request, const boost::json::value& result);
    void fail(const FakeRequest& request, const QString& code, const QString& message = {},
        const boost::json::object& args = {});
    void refuse(const FakeRequest& request, const QString& reason, boost::json::object args = {});
    void push(const QString& method, const boost::json::value& params, int client = EVERY_CLIENT);
    void send_text(const QByteArray& text, int client = EVERY_CLIENT);
    void send_binary(const QByteArray& data, int client = EVERY_CLIENT);
    void send_deflated(const QByteArray& text, int client = EVERY_CLIENT);
    // Cuts the connection without a close frame.
    void drop(int client = EVERY_CLIENT);
    void close(const QString& reason, int client = EVERY_CLIENT);

    const std::vector<FakeRequest>& requests() const { return _requests; }
    QStringList methods() const;
    // Requests no reply has been sent for yet, oldest first.
    std::vector<FakeRequest> held() const;
    int clients() const; // connections open now
    int connections() const { return _opened; } // handshakes finished so far
    // The close reason a client gave when it closed, by client number.
    QString client_close_reason(int client) const { return _close_reasons.value(client); }

    // A zlib stream (RFC 1950) of the text.
    static QByteArray deflate(const QByteArray& text);

signals:
    void upgrade_refused(int count);
    void request_received(const FakeRequest& request);
    void client_connected(int client);
    void client_closed(int client);

private:
    void _take_connections();
    void _refuse_upgrade(QTcpSocket* socket);
    void _accept();
    void _take(int client, const QString& text);
    void _reply(const FakeRequest& request, const boost::json::value& frame);
    void _send(int client, const QByteArray& text);
    QList<int> _targets(int client) const;

    Security _security;
    // The listener hands each connection (after TLS, when secure) to the WebSocket server, or
    // refuses its upgrade itself.
    QTcpServer* _listener = nullptr;
    QWebSocketServer* _server = nullptr;
    int _refusal_status = 0;
    int _refused = 0;
    QMap<int, QWebSocket*> _sockets;
    QMap<int, QString> _close_reasons;
    int _opened = 0;
    FakeHandler* _handler = nullptr;
    QMap<QString, Script> _scripts;
    bool _deflate = false;
    FakeMutator* _mutator = nullptr;
    std::vector<FakeRequest> _requests;
    std::vector<bool> _replied;
};
