#pragma once

#include "net/inbound_frame.h"
#include "net/link_transport.h"
#include "net/net_answer.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <boost/json/object.hpp>
#include <coroutine>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

// The link to the game server: one WebSocket, dialled with a back-off and polled once a
// frame by the frame driver (poll). Requests are awaited; an answer resumes its caller
// synchronously inside poll, in the order the frames arrived. Large frames are inflated and
// parsed on a worker while the frames behind them wait their turn. Nothing is thrown.
class NetClient : public QObject {
    Q_OBJECT
public:
    enum class Link { OFFLINE, CONNECTING, ONLINE };
    Q_ENUM(Link)

    static constexpr const char* DEFAULT_URL = "wss://127.0.0.1:8443/ws";
    static constexpr double RETRY_MIN = 0.5;
    static constexpr double RETRY_MAX = 10.0;
    static constexpr double CONNECT_TIMEOUT = 10.0;
    static constexpr int INBOUND_BUFFER = 2097152;
    static constexpr const char* URL_SETTING = "quivern/server_url";

    using TransportFactory = std::function<std::unique_ptr<LinkTransport>()>;

    // The link dials default_url() on a WebSocketTransport.
    explicit NetClient(QObject* parent = nullptr);
    // For tests: a chosen address and transport.
    NetClient(const QString& url, TransportFactory factory, QObject* parent = nullptr);
    ~NetClient() override;

    QString url() const { return _url; }
    Link state() const { return _state; }
    // The frame driver needs to call poll only while this is true.
    bool polling() const { return _want_open || _closing; }
    // The id given to the last request (0 before the first).
    int last_id() const { return _next_id; }
    int waiting() const { return int(_pending.size()); }
    // Inside a slot of `event`: its params, sharing the frame's memory, which stays alive for as
    // long as the pointer is held. Null outside the signal and for an event without params.
    std::shared_ptr<const boost::json::object> event_params() const { return _event_params; }

    void open();
    void close(const QString& reason = QString());
    QCoro::Task<NetAnswer> request(const QString& method, boost::json::object params = {});
    // One frame of the link; delta is the frame's length in seconds.
    void poll(double delta);

    // The address choice: "--server=", QUIVERN_SERVER, the development switch, the build
    // setting, DEFAULT_URL; the first that names one wins.
    static QString default_url();
    // The build's own server: the build setting, else DEFAULT_URL.
    static QString build_url();
    // The address without user name and password, for log lines.
    static QString redacted(const QString& url);
    // The host of an address: after "://", up to the first "/", without port and brackets.
    static QString host_of(const QString& url);
    static bool is_loopback_host(const QString& host);

signals:
    void opened();
    void closed(bool clean, const QString& reason);
    // params live in the frame's memory for the length of the signal: keep them by assigning
    // into an object of your own, not by copy-constructing one, or hold event_params().
    void event(const QString& method, const boost::json::object& params);

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        NetAnswer* answer = nullptr;
    };
    class AnswerAwaiter;

    void _dial();
    void _drop(const QString& reason);
    void _schedule_dial();
    void _fail_waiting(const QString& message);
    void _resume(int id, NetAnswer answer);
    // False when the frame could not be unpacked and the link has dropped.
    bool _deliver(std::shared_ptr<ParsedFrame> document);
    void _take_frames();

    QString _url;
    TransportFactory _factory;
    std::unique_ptr<LinkTransport> _peer;
    Link _state = Link::OFFLINE;
    bool _want_open = false;
    int _next_id = 0;
    std::map<int, Waiter> _pending;
    double _retry_delay = RETRY_MIN;
    double _retry_left = 0.0;
    double _connecting_for = 0.0;
    bool _closing = false;
    double _closing_for = 0.0;
    // Inflated frames read on the main thread land here; kept between frames so a packed frame
    // allocates nothing.
    std::string _unpacked;
    // Frames taken off the socket and not yet delivered, oldest first.
    std::deque<std::shared_ptr<InboundFrame>> _inbox;
    std::shared_ptr<const boost::json::object> _event_params;
};
