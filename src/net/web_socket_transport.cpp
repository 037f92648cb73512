/*
 * Runs a LinkTransport over one QWebSocket, turning its signals into state the owner polls. The
 * constructor wires the signals before start dials; arriving messages wait in one queue until
 * take_frame removes them. state derives from the socket's own state, except that a dial failing
 * before the socket opened reads as CLOSED at once.
 */
#include "net/web_socket_transport.h"

#include "net/net_client.h"

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>

WebSocketTransport::WebSocketTransport(QObject* parent)
    : QObject(parent)
{
    _socket.setMaxAllowedIncomingFrameSize(quint64(NetClient::INBOUND_BUFFER));
    _socket.setMaxAllowedIncomingMessageSize(quint64(NetClient::INBOUND_BUFFER));
    _socket.setReadBufferSize(NetClient::INBOUND_BUFFER);
    // Text and binary share one queue, so frames come out in arrival order; the flag tells them
    // apart.
    connect(&_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        _inbound.push_back(LinkFrame { false, text.toUtf8() });
    });
    connect(&_socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& data) {
        _inbound.push_back(LinkFrame { true, data });
    });
    // A refused upgrade (an HTTP error status) or a failed TLS handshake is reported here, while
    // the socket itself may stay "connecting" until the server hangs up, which some servers do
    // only after a grace period or never. The dial has failed now, so the back-off starts now.
    connect(&_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this](QAbstractSocket::SocketError) {
        // Errors after opening don't set the flag; from then on the socket's own state tells when
        // the link ends.
        if (!_opened)
            _failed = true;
    });
    connect(&_socket, &QWebSocket::connected, this, [this] { _opened = true; });
    // The errors are only recorded. Nothing here ignores them, so with VerifyPeer the handshake
    // still fails.
    connect(&_socket, &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& error : errors)
            texts << error.errorString();
        _ssl_errors = texts.join(QStringLiteral("; "));
    });
}

WebSocketTransport::~WebSocketTransport()
{
    // Disconnected first, so that signals raised by the abort or the socket's destruction can't
    // reach handlers that use members already destroyed.
    _socket.disconnect(this);
    _socket.abort();
}

bool WebSocketTransport::start(const QUrl& url, bool verify_peer)
{
    const QString scheme = url.scheme();
    // A rejected URL leaves _started false, so state keeps reading CONNECTING; the return value
    // alone tells the caller.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("wss") && scheme != QLatin1String("ws")))
        return false;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(verify_peer ? QSslSocket::VerifyPeer : QSslSocket::VerifyNone);
    _socket.setSslConfiguration(tls);
    _started = true;
    _socket.open(QNetworkRequest(url));
    return true;
}

LinkTransport::State WebSocketTransport::state() const
{
    if (_failed)
        return State::CLOSED;
    switch (_socket.state()) {
    case QAbstractSocket::ConnectedState:
        return State::OPEN;
    case QAbstractSocket::ClosingState:
        return State::CLOSING;
    case QAbstractSocket::UnconnectedState:
        // An unconnected socket means two things: before start it has yet to dial, afterwards it
        // has ended.
        return _started ? State::CLOSED : State::CONNECTING;
    default:
        return State::CONNECTING;
    }
}

bool WebSocketTransport::take_frame(LinkFrame& frame)
{
    if (_inbound.empty())
        return false;
    frame = std::move(_inbound.front());
    _inbound.pop_front();
    return true;
}

bool WebSocketTransport::send_text(const QByteArray& utf8, int& error)
{
    const qint64 sent = _socket.sendTextMessage(QString::fromUtf8(utf8));
    if (sent == utf8.size())
        return true;
    // Written only on failure; after a full send the caller's value is untouched.
    error = int(_socket.error());
    return false;
}

void WebSocketTransport::close(int code, const QString& reason)
{
    _socket.close(QWebSocketProtocol::CloseCode(code), reason);
}

QString WebSocketTransport::close_reason() const
{
    return _socket.closeReason();
}
