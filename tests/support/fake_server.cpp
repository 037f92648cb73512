/*
 * Takes TCP or TLS connections on the local host, upgrades them to WebSocket and turns each text
 * message into a recorded request that a script, the handler or a default answers. A connection
 * passes from _listener to _server and then to _accept, which files it in _sockets under a client
 * number; sends look it up there. Replies pass through _reply, which marks the request as replied,
 * while pushes skip that mark; both end in _send. _requests and _replied are parallel vectors, so
 * an entry added to one needs its partner in the other.
 */
#include "fake_server.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <zlib.h>

namespace {
// A missing value and one that is not a string both give an empty text, so a frame without a
// usable method is still handled like the others.
QString text_of(const boost::json::value* value)
{
    if (!value || !value->is_string())
        return QString();
    return QString::fromUtf8(value->get_string().data(), qsizetype(value->get_string().size()));
}

// The view borrows the bytes, so the array must outlive it; that is why callers keep a named
// QByteArray instead of passing toUtf8() directly.
boost::json::string_view view_of(const QByteArray& utf8)
{
    return boost::json::string_view(utf8.constData(), std::size_t(utf8.size()));
}

// When either file cannot be opened, this only warns and returns the default configuration, which
// carries no test certificate; the constructor goes on regardless.
QSslConfiguration test_tls()
{
    const QString folder = QStringLiteral(QUIVERN_TEST_CERT_DIR);
    QFile cert_file(folder + QStringLiteral("/fake_server.crt"));
    QFile key_file(folder + QStringLiteral("/fake_server.key"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!cert_file.open(QIODevice::ReadOnly) || !key_file.open(QIODevice::ReadOnly)) {
        qWarning("fake server: the test certificate is missing from %s", qPrintable(folder));
        return tls;
    }
    tls.setLocalCertificate(QSslCertificate(cert_file.readAll(), QSsl::Pem));
    tls.setPrivateKey(QSslKey(key_file.readAll(), QSsl::Rsa, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}
}

FakeServer::FakeServer(Security security, QObject* parent)
    : QObject(parent)
    , _security(security)
{
    if (security == Security::TLS) {
        auto* secure = new QSslServer(this);
        secure->setSslConfiguration(test_tls());
        _listener = secure;
    } else {
        _listener = new QTcpServer(this);
    }
    // The WebSocket server never listens itself: it upgrades what the listener hands it.
    _server = new QWebSocketServer(QStringLiteral("fake game server"), QWebSocketServer::NonSecureMode, this);
    // This signal comes once a connection is in the pending queue, which for TLS is after the
    // handshake, so nextPendingConnection has a socket to give.
    connect(_listener, &QTcpServer::pendingConnectionAvailable, this, &FakeServer::_take_connections);
    connect(_server, &QWebSocketServer::newConnection, this, &FakeServer::_accept);
}

FakeServer::~FakeServer()
{
    // Sockets lose their parent in _accept, so they are deleted by hand. Disconnecting first
    // matters: abort would otherwise run the disconnected slot, which removes entries from the map
    // this loop walks.
    for (QWebSocket* socket : std::as_const(_sockets)) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    _server->close();
    _listener->close();
}

bool FakeServer::listen(quint16 port)
{
    return _listener->listen(QHostAddress::LocalHost, port);
}

quint16 FakeServer::port() const
{
    return _listener->serverPort();
}

QString FakeServer::url(const QString& host) const
{
    // The host goes into the text only; the listener stays on the local address. The port is read
    // now, so call this after listen.
    const QString scheme = _security == Security::TLS ? QStringLiteral("wss") : QStringLiteral("ws");
    return QStringLiteral("%1://%2:%3/ws").arg(scheme, host).arg(port());
}

void FakeServer::set_accepting(bool on)
{
    if (on)
        _listener->resumeAccepting();
    else
        _listener->pauseAccepting();
}

void FakeServer::_take_connections()
{
    while (_listener->hasPendingConnections()) {
        QTcpSocket* socket = _listener->nextPendingConnection();
        if (_refusal_status != 0)
            _refuse_upgrade(socket);
        else
            _server->handleConnection(socket);
    }
}

// Plays a bare HTTP server on the raw socket. The status is copied, so a later refuse_upgrades(0)
// does not change the reply to a connection already taken.
void FakeServer::_refuse_upgrade(QTcpSocket* socket)
{
    const int status = _refusal_status;
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Answered once the whole upgrade request is in; the connection then stays open.
    struct Upgrade {
        QByteArray request;
        bool answered = false;
    };
    auto upgrade = std::make_shared<Upgrade>();
    auto answer = [this, socket, status, upgrade] {
        upgrade->request.append(socket->readAll());
        // The request may arrive in pieces, so they are gathered until the blank line that ends an
        // HTTP header. Input after the answer is read and ignored.
        if (upgrade->answered || !upgrade->request.contains("\r\n\r\n"))
            return;
        upgrade->answered = true;
        socket->write(QStringLiteral("HTTP/1.1 %1 Refused\r\nContent-Length: 0\r\n\r\n").arg(status).toLatin1());
        socket->flush();
        emit upgrade_refused(++_refused);
    };
    connect(socket, &QTcpSocket::readyRead, this, answer);
    // Bytes that arrived before readyRead was connected raise no new signal, so the buffer is
    // looked at once by hand.
    answer();
}

void FakeServer::_accept()
{
    while (_server->hasPendingConnections()) {
        QWebSocket* socket = _server->nextPendingConnection();
        // Without a parent the socket's life follows _sockets: it goes after its disconnected
        // signal, or in the destructor.
        socket->setParent(nullptr);
        const int client = ++_opened;
        _sockets.insert(client, socket);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, client](const QString& text) { _take(client, text); });
        connect(socket, &QWebSocket::disconnected, this, [this, client, socket] {
            // The reason is copied before the socket is scheduled for deletion, so it can still be
            // asked for once the client is gone.
            _close_reasons.insert(client, socket->closeReason());
            _sockets.remove(client);
            socket->deleteLater();
            emit client_closed(client);
        });
        // The socket is already in _sockets here, so the handler may push to this client from
        // connected.
        if (_handler)
            _handler->connected(*this, client);
        emit client_connected(client);
    }
}

// A frame that does not parse, or is no object, is still recorded and dispatched, with id 0 and an
// empty method.
void FakeServer::_take(int client, const QString& text)
{
    FakeRequest request;
    request.client = client;
    request.text = text.toUtf8();
    boost::json::error_code error;
    const boost::json::value parsed = boost::json::parse(view_of(request.text), error);
    if (!error && parsed.is_object()) {
        const auto& frame = parsed.get_object();
        if (const auto* id = frame.if_contains("id"); id && id->is_int64())
            request.id = id->get_int64();
        request.method = text_of(frame.if_contains("method"));
        if (const auto* params = frame.if_contains("params")) {
            request.has_params = true;
            if (params->is_object())
                request.params = params->get_object();
        }
    }
    // Recording comes before dispatch because _reply finds the request by searching _requests; a
    // script may answer at once.
    _requests.push_back(request);
    _replied.push_back(false);
    emit request_received(request);

    if (const auto script = _scripts.constFind(request.method); script != _scripts.constEnd())
        (*script)(request);
    else if (_handler)
        _handler->handle(*this, request);
    else
        answer(request, boost::json::object());
}

void FakeServer::answer(const FakeRequest& request, const boost::json::value& result)
{
    if (_mutator && request.method != QLatin1String("session.hello")) {
        // Only a copy of the result is damaged. The id stays intact, so the client can still match
        // the reply to its request.
        boost::json::value damaged = result;
        _mutator->mutate(damaged);
        _reply(request, boost::json::object { { "id", request.id }, { "result", std::move(damaged) } });
        return;
    }
    _reply(request, boost::json::object { { "id", request.id }, { "result", result } });
}

void FakeServer::fail(const FakeRequest& request, const QString& code, const QString& message, const boost::json::object& args)
{
    const QByteArray code_text = code.toUtf8();
    const QByteArray message_text = message.toUtf8();
    boost::json::object fault { { "code", view_of(code_text) }, { "message", view_of(message_text) }, { "args", args } };
    _reply(request, boost::json::object { { "id", request.id }, { "error", std::move(fault) } });
}

void FakeServer::refuse(const FakeRequest& request, const QString& reason, boost::json::object args)
{
    const QByteArray reason_text = reason.toUtf8();
    // This replaces a "reason" the caller may have put in args. Refusing with "no_ships" sends the
    // code "refused", an empty message and args whose reason is "no_ships".
    args["reason"] = view_of(reason_text);
    fail(request, QStringLiteral("refused"), QString(), args);
}

// Ids are matched together with the client, as two clients may use the same one. Requests from one
// client that share an id are all marked by one reply.
void FakeServer::_reply(const FakeRequest& request, const boost::json::value& frame)
{
    for (std::size_t i = 0; i < _requests.size(); ++i) {
        if (_requests[i].client == request.client && _requests[i].id == request.id)
            _replied[i] = true;
    }
    _send(request.client, QByteArray::fromStdString(boost::json::serialize(frame)));
}

void FakeServer::push(const QString& method, const boost::json::value& params, int client)
{
    const QByteArray name = method.toUtf8();
    boost::json::value sent = params;
    // Damage is done once, before the loop, so all targets of a push receive the same frame.
    if (_mutator)
        _mutator->mutate(sent);
    const QByteArray text = QByteArray::fromStdString(
        boost::json::serialize(boost::json::object { { "method", view_of(name) }, { "params", std::move(sent) } }));
    for (int target : _targets(client))
        _send(target, text);
}

void FakeServer::_send(int client, const QByteArray& text)
{
    QByteArray frame = text;
    // This edits plain JSON text, so it must run before the frame is compressed.
    if (_mutator)
        FakeMutator::finish(frame);
    if (_deflate)
        send_deflated(frame, client);
    else
        send_text(frame, client);
}

// Sends the text as given, past the mutator and the deflate switch, so a test can send frames that
// are not valid JSON.
void FakeServer::send_text(const QByteArray& text, int client)
{
    for (int target : _targets(client))
        _sockets.value(target)->sendTextMessage(QString::fromUtf8(text));
}

void FakeServer::send_binary(const QByteArray& data, int client)
{
    for (int target : _targets(client))
        _sockets.value(target)->sendBinaryMessage(data);
}

void FakeServer::send_deflated(const QByteArray& text, int client)
{
    send_binary(deflate(text), client);
}

void FakeServer::drop(int client)
{
    // _targets returns its own list, so the loop is not disturbed when a cut connection leaves
    // _sockets.
    for (int target : _targets(client))
        _sockets.value(target)->abort();
}

void FakeServer::close(const QString& reason, int client)
{
    for (int target : _targets(client))
        _sockets.value(target)->close(QWebSocketProtocol::CloseCodeNormal, reason);
}

QStringList FakeServer::methods() const
{
    QStringList names;
    for (const FakeRequest& request : _requests)
        names << request.method;
    return names;
}

std::vector<FakeRequest> FakeServer::held() const
{
    std::vector<FakeRequest> waiting;
    for (std::size_t i = 0; i < _requests.size(); ++i) {
        if (!_replied[i])
            waiting.push_back(_requests[i]);
    }
    return waiting;
}

int FakeServer::clients() const
{
    return int(_sockets.size());
}

// An unknown or closed client gives an empty list, which turns a send into a no-op and lets
// callers use the looked-up socket without a null check.
QList<int> FakeServer::_targets(int client) const
{
    if (client == EVERY_CLIENT)
        return _sockets.keys();
    return _sockets.contains(client) ? QList<int> { client } : QList<int>();
}

QByteArray FakeServer::deflate(const QByteArray& text)
{
    // compressBound gives the largest size the result can need; compress2 then overwrites size
    // with the real length, to which the buffer is cut. A failure returns an empty array.
    uLongf size = compressBound(uLong(text.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.constData()),
            uLong(text.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return QByteArray();
    packed.resize(qsizetype(size));
    return packed;
}
