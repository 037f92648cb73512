#include "net/net_client.h"

#include "core/build_config.h"
#include "core/wire_read.h"
#include "net/program_arguments.h"
#include "net/server_switch.h"
#include "net/web_socket_transport.h"

#include <QHostAddress>
#include <QUrl>
#include <QtGlobal>
#include <boost/json/serialize.hpp>
#include <utility>

namespace {
const QString OFFLINE_CODE = QStringLiteral("offline");
} // namespace

// Suspends a request until its answer is handed over; the link keeps the handle and the slot.
class NetClient::AnswerAwaiter {
public:
    AnswerAwaiter(NetClient& link, int id)
        : _link(link)
        , _id(id)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { _link._pending[_id] = Waiter { handle, &_answer }; }
    NetAnswer await_resume() { return std::move(_answer); }

private:
    NetClient& _link;
    int _id;
    NetAnswer _answer;
};

NetClient::NetClient(QObject* parent)
    : NetClient(default_url(), {}, parent)
{
}

NetClient::NetClient(const QString& url, TransportFactory factory, QObject* parent)
    : QObject(parent)
    , _url(url)
    , _factory(std::move(factory))
{
    if (!_factory)
        _factory = [] { return std::make_unique<WebSocketTransport>(); };
}

NetClient::~NetClient()
{
    // Waiting callers still get their answer, so no coroutine is left suspended forever.
    _want_open = false;
    _state = Link::OFFLINE;
    const QSignalBlocker quiet(this);
    _inbox.clear();
    _fail_waiting(QStringLiteral("the connection was closed"));
    _peer.reset();
}

void NetClient::open()
{
    _want_open = true;
    _retry_delay = RETRY_MIN;
    _retry_left = 0.0;
}

void NetClient::close(const QString& reason)
{
    _want_open = false;
    const bool was_online = _state == Link::ONLINE;
    _state = Link::OFFLINE;
    _inbox.clear();
    _fail_waiting(QStringLiteral("the connection was closed"));
    if (_peer && !_closing) {
        _peer->close(1000, reason);
        _closing = true;
        _closing_for = 0.0;
    }
    if (was_online)
        emit closed(true, reason);
}

QCoro::Task<NetAnswer> NetClient::request(const QString& method, boost::json::object params)
{
    const int id = ++_next_id;
    if (_state != Link::ONLINE || !_peer || _closing)
        co_return NetAnswer::fault(id, OFFLINE_CODE, QStringLiteral("no connection to %1").arg(redacted(_url)));

    boost::json::object frame;
    frame["id"] = id;
    const QByteArray name = method.toUtf8();
    frame["method"] = boost::json::string_view(name.constData(), std::size_t(name.size()));
    if (!params.empty())
        frame["params"] = std::move(params);
    const std::string text = boost::json::serialize(frame);
    int error = 0;
    if (!_peer->send_text(QByteArray::fromRawData(text.data(), qsizetype(text.size())), error))
        co_return NetAnswer::fault(id, OFFLINE_CODE, QStringLiteral("could not send %1: error %2").arg(method).arg(error));

    co_return co_await AnswerAwaiter(*this, id);
}

void NetClient::poll(double delta)
{
    if (_closing) {
        _closing_for += delta;
        // A peer that never confirms the close is let go after the handshake limit.
        if (!_peer || _peer->state() == LinkTransport::State::CLOSED || _closing_for > CONNECT_TIMEOUT) {
            _peer.reset();
            _closing = false;
        }
        return;
    }
    if (!_want_open)
        return;
    if (!_peer) {
        _retry_left -= delta;
        if (_retry_left <= 0.0)
            _dial();
        return;
    }
    LinkTransport* peer = _peer.get();
    switch (peer->state()) {
    case LinkTransport::State::OPEN:
        if (_state != Link::ONLINE) {
            _state = Link::ONLINE;
            _retry_delay = RETRY_MIN;
            emit opened();
        }
        _take_frames();
        break;
    case LinkTransport::State::CLOSED:
        // Frames that arrived before the close still reach their callers, those still being
        // read on a worker too: the drop waits for them.
        _take_frames();
        if (_peer.get() == peer && !_closing && _inbox.empty())
            _drop(peer->close_reason());
        break;
    case LinkTransport::State::CONNECTING:
        _connecting_for += delta;
        if (_connecting_for > CONNECT_TIMEOUT)
            _drop(QStringLiteral("the handshake did not finish"));
        break;
    case LinkTransport::State::CLOSING:
        break;
    }
}

void NetClient::_dial()
{
    _state = Link::CONNECTING;
    _connecting_for = 0.0;
    const QUrl address(_url);
    // The socket dials the host that QUrl reads, while the folder key and the redacted log text
    // follow the authority up to its first "/". An address on which the two disagree (an "@"
    // after a "?" or "#") would pass off one host as another, so it is not dialled at all.
    QUrl our_reading;
    our_reading.setHost(host_of(_url));
    if (!address.host().isEmpty() && address.host() != our_reading.host()) {
        qWarning().noquote() << QStringLiteral("net: refusing to dial %1: its host is ambiguous").arg(redacted(_url));
        _state = Link::OFFLINE;
        _schedule_dial();
        return;
    }
    const bool loopback = is_loopback_host(address.host());
    // The greeting carries the account token, so it travels in the clear only to this machine.
    if (address.scheme() == QLatin1String("ws") && !loopback) {
        qWarning().noquote() << QStringLiteral("net: refusing to dial %1 without TLS").arg(redacted(_url));
        _state = Link::OFFLINE;
        _schedule_dial();
        return;
    }
    _peer = _factory();
    if (!_peer || !_peer->start(address, !loopback)) {
        qWarning().noquote() << QStringLiteral("net: cannot dial %1").arg(redacted(_url));
        _peer.reset();
        _state = Link::OFFLINE;
        _schedule_dial();
    }
}

void NetClient::_drop(const QString& reason)
{
    _peer.reset();
    _inbox.clear();
    const bool was_online = _state == Link::ONLINE;
    _state = Link::OFFLINE;
    _fail_waiting(QStringLiteral("the connection dropped"));
    if (was_online)
        emit closed(false, reason);
    _schedule_dial();
}

void NetClient::_schedule_dial()
{
    if (!_want_open)
        return;
    _retry_left = _retry_delay;
    _retry_delay = qMin(2.0 * _retry_delay, RETRY_MAX);
}

void NetClient::_fail_waiting(const QString& message)
{
    // Callers resumed here may make new requests; those fail at once, as the link is down.
    while (!_pending.empty()) {
        const int id = _pending.begin()->first;
        _resume(id, NetAnswer::fault(id, OFFLINE_CODE, message));
    }
}

void NetClient::_resume(int id, NetAnswer answer)
{
    const auto found = _pending.find(id);
    if (found == _pending.end())
        return;
    const Waiter waiter = found->second;
    _pending.erase(found);
    *waiter.answer = std::move(answer);
    waiter.handle.resume();
}

void NetClient::_take_frames()
{
    LinkTransport* peer = _peer.get();
    if (!peer || _state != Link::ONLINE || _closing)
        return;
    // Everything waiting is taken at once, so large frames are read on workers side by side.
    LinkFrame frame;
    while (peer->take_frame(frame))
        _inbox.push_back(InboundFrame::start(std::move(frame), _unpacked, std::size_t(INBOUND_BUFFER)));
    // A listener may close, drop or even poll the link from inside a delivery; the head is
    // taken off the queue before it is delivered, and a link that closed has emptied it.
    while (!_inbox.empty() && _inbox.front()->ready() && _peer.get() == peer && _state == Link::ONLINE && !_closing) {
        std::shared_ptr<ParsedFrame> document = _inbox.front()->take();
        _inbox.pop_front();
        if (!_deliver(std::move(document)))
            return;
    }
}

bool NetClient::_deliver(std::shared_ptr<ParsedFrame> document)
{
    if (document->outcome == ParsedFrame::Outcome::NOT_UNPACKED) {
        qCritical("net: a packed frame could not be unpacked; dropping the connection");
        _drop(QStringLiteral("a frame arrived that could not be unpacked"));
        return false;
    }
    // The frame's memory is one arena that answers and event holders keep alive; nothing in it
    // is freed piece by piece, and events are read straight from it.
    if (document->outcome != ParsedFrame::Outcome::OBJECT) {
        qWarning("net: a frame that is not an object was dropped");
        return true;
    }
    boost::json::object& object = document->value.get_object();

    // Wire integers truncate toward zero; an id of another type counts as missing, that is 0.
    const qint64 id = WireRead::int64_at(object, "id");
    if (id != 0) {
        if (id < 1 || id > _next_id || !_pending.count(int(id)))
            return true;
        NetAnswer answer;
        const auto* fault = object.if_contains("error");
        if (fault && fault->is_object()) {
            const auto& details = fault->get_object();
            QString code = WireRead::id_at(details, "code");
            if (code.isEmpty())
                code = QStringLiteral("internal");
            const auto* args = details.if_contains("args");
            answer = NetAnswer::fault(int(id), code, WireRead::text_at(details, "message"),
                args && args->is_object() ? boost::json::object(args->get_object(), {}) : boost::json::object());
        } else if (auto* result = object.if_contains("result")) {
            answer = NetAnswer::of(int(id), std::move(*result), document);
        } else {
            answer = NetAnswer::of(int(id), boost::json::object());
        }
        _resume(int(id), std::move(answer));
        return true;
    }

    const QString method = WireRead::id_at(object, "method");
    if (method.isEmpty()) {
        qWarning("net: a frame with neither id nor method was dropped");
        return true;
    }
    const auto* params = object.if_contains("params");
    if (params && params->is_object()) {
        const boost::json::object& fields = params->get_object();
        // A listener that resumes the link inside its slot must not see this frame as its own.
        const auto outer = std::exchange(_event_params, std::shared_ptr<const boost::json::object>(document, &fields));
        emit event(method, fields);
        _event_params = outer;
    } else {
        emit event(method, boost::json::object());
    }
    return true;
}

QString NetClient::default_url()
{
    const QString server_flag = QStringLiteral("--server=");
    for (const QString& argument : ProgramArguments::all()) {
        if (argument.startsWith(server_flag))
            return argument.mid(server_flag.size());
    }
    const QString from_env = qEnvironmentVariable("QUIVERN_SERVER");
    if (!from_env.isEmpty())
        return from_env;
    const QString live = ServerSwitch::url();
    if (!live.isEmpty())
        return live;
    return build_url();
}

QString NetClient::build_url()
{
    const QString configured = QString::fromUtf8(build_config::SERVER_URL);
    return configured.isEmpty() ? QString::fromLatin1(DEFAULT_URL) : configured;
}

QString NetClient::redacted(const QString& url)
{
    const qsizetype scheme_end = url.indexOf(QLatin1String("://"));
    const qsizetype start = scheme_end < 0 ? 0 : scheme_end + 3;
    qsizetype end = url.indexOf(QLatin1Char('/'), start);
    if (end < 0)
        end = url.size();
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at < start)
        return url;
    return url.left(start) + url.mid(at + 1);
}

QString NetClient::host_of(const QString& url)
{
    const QString bare = redacted(url);
    const qsizetype scheme_end = bare.indexOf(QLatin1String("://"));
    QString authority = scheme_end < 0 ? bare : bare.mid(scheme_end + 3);
    const qsizetype slash = authority.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        authority.truncate(slash);
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        return close < 0 ? authority.mid(1) : authority.mid(1, close - 1);
    }
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    return colon < 0 ? authority : authority.left(colon);
}

bool NetClient::is_loopback_host(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
