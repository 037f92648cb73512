#include "net/net_client.h"
#include "support/fake_server.h"
#include "support/link_trace.h"
#include "support/scripted_dialer.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

namespace {
using State = LinkTransport::State;
using Trace = LinkTrace;

QCoro::Task<> ask(NetClient& link, QString method, Trace& trace, boost::json::object params = {})
{
    return trace.ask(link, std::move(method), std::move(params));
}

QByteArray q(const char* text)
{
    return LinkTrace::q(text);
}

QString json(const boost::json::value& value)
{
    return LinkTrace::json(value);
}

const QString URL = QStringLiteral("wss://127.0.0.1:8443/ws");
}

class TestNetClient : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        _trace = Trace {};
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }
    void cleanup()
    {
        _link.reset();
        _dialer.reset();
    }

    void failing_dials_back_off_data()
    {
        QTest::addColumn<bool>("can_start");
        QTest::newRow("handshake refused") << true;
        QTest::newRow("socket cannot start") << false;
    }
    void failing_dials_back_off()
    {
        QFETCH(bool, can_start);
        ScriptedDialer dialer;
        dialer.next.state = State::CLOSED;
        dialer.next.can_start = can_start;
        NetClient link(URL, dialer.factory());
        for (int dial = 0; !can_start && dial < 8; ++dial)
            QTest::ignoreMessage(QtWarningMsg, "net: cannot dial wss://127.0.0.1:8443/ws");
        link.open();
        // Quarter-second frames keep the sums exact.
        QList<double> dial_times;
        int seen = 0;
        for (int frame = 0; frame < 240 && dial_times.size() < 8; ++frame) {
            link.poll(0.25);
            if (dialer.dials() > seen) {
                seen = dialer.dials();
                dial_times << frame * 0.25;
            }
        }
        QCOMPARE(dial_times.size(), 8);
        QList<double> gaps;
        for (int i = 1; i < dial_times.size(); ++i)
            gaps << dial_times[i] - dial_times[i - 1];
        // A failed handshake is noticed one frame after its dial; an unstartable socket at once.
        const double notice = can_start ? 0.25 : 0.0;
        QList<double> expected;
        for (double wait : { 0.5, 1.0, 2.0, 4.0, 8.0, 10.0, 10.0 })
            expected << wait + notice;
        QCOMPARE(gaps, expected);
        link.poll(0.25);
        QCOMPARE(link.state(), NetClient::Link::OFFLINE);
    }

    void drop_after_open_redials_after_half_a_second()
    {
        _online();
        _dialer->last().state = State::CLOSED;
        _dialer->last().close_reason = QStringLiteral("restart");
        _link->poll(0.25);
        QCOMPARE(_trace.lines, QStringList({ "opened", "closed drop restart" }));
        QCOMPARE(_dialer->last().destroyed, true);
        _link->poll(0.25);
        QCOMPARE(_dialer->dials(), 1);
        _link->poll(0.25);
        QCOMPARE(_dialer->dials(), 2);
    }

    void handshake_limit()
    {
        ScriptedDialer dialer;
        NetClient link(URL, dialer.factory());
        _trace.watch(link);
        link.open();
        link.poll(0.0);
        QCOMPARE(dialer.dials(), 1);
        link.poll(9.9);
        dialer.last().state = State::OPEN;
        link.poll(0.0);
        QCOMPARE(link.state(), NetClient::Link::ONLINE);

        // A second socket that never finishes: exactly 10 s still stands, past it is dropped.
        dialer.last().state = State::CLOSED;
        link.poll(0.0);
        link.poll(0.5);
        QCOMPARE(dialer.dials(), 2);
        link.poll(10.0);
        QCOMPARE(link.state(), NetClient::Link::CONNECTING);
        link.poll(0.01);
        QCOMPARE(link.state(), NetClient::Link::OFFLINE);
        QCOMPARE(dialer.last().destroyed, true);
        // The timed-out socket never opened, so only the first opening reports a close.
        QCOMPARE(_trace.lines, QStringList({ "opened", "closed drop " }));
    }

    void requests_while_offline_fail_at_once_and_use_up_ids()
    {
        ScriptedDialer dialer;
        dialer.next.state = State::OPEN;
        NetClient link(QStringLiteral("wss://player:hunter2@game.example.org/ws"), dialer.factory());
        ask(link, QStringLiteral("state.get"), _trace);
        ask(link, QStringLiteral("state.get"), _trace);
        // The password in the address never reaches the message.
        QCOMPARE(_trace.lines, QStringList({ "answer 1 offline no connection to wss://game.example.org/ws",
                                   "answer 2 offline no connection to wss://game.example.org/ws" }));
        link.open();
        link.poll(0.0);
        link.poll(0.0);
        ask(link, QStringLiteral("state.get"), _trace);
        ask(link, QStringLiteral("build.module"), _trace, boost::json::object { { "base", 0 }, { "id", "drill" } });
        QCOMPARE(dialer.last().sent, QByteArrayList({ q("{'id':3,'method':'state.get'}"),
                                         q("{'id':4,'method':'build.module','params':{'base':0,'id':'drill'}}") }));
        QCOMPARE(link.waiting(), 2);
    }

    void send_failure_is_offline_at_once()
    {
        _online();
        _dialer->last().send_error = 7;
        ask(*_link, QStringLiteral("state.get"), _trace);
        QCOMPARE(_trace.lines.last(), QStringLiteral("answer 1 offline could not send state.get: error 7"));
        QCOMPARE(_link->waiting(), 0);
    }

    void close_fails_waiting_requests_before_closed()
    {
        _online();
        ask(*_link, QStringLiteral("state.get"), _trace);
        ask(*_link, QStringLiteral("alliance.get"), _trace);
        _link->close(QStringLiteral("reconnect"));
        QCOMPARE(_trace.lines, QStringList({ "opened", "answer 1 offline the connection was closed",
                                   "answer 2 offline the connection was closed", "closed clean reconnect" }));
        QCOMPARE(_dialer->last().close_code, 1000);
        QCOMPARE(_dialer->last().closed_with, QStringLiteral("reconnect"));

        // Opened again at once: no new socket until the old one has closed.
        _link->open();
        _link->poll(1.0);
        _link->poll(1.0);
        QCOMPARE(_dialer->dials(), 1);
        _dialer->last().state = State::CLOSED;
        _link->poll(0.0);
        QVERIFY(_dialer->last().destroyed);
        _link->poll(0.0);
        QCOMPARE(_dialer->dials(), 2);
    }

    void drop_fails_waiting_requests_in_order_before_closed()
    {
        _online();
        for (const char* method : { "state.get", "alliance.get", "world.sync" })
            ask(*_link, QString::fromLatin1(method), _trace);
        _dialer->last().state = State::CLOSED;
        _dialer->last().close_reason = QStringLiteral("gone");
        _link->poll(0.01);
        QCOMPARE(_trace.lines, QStringList({ "opened", "answer 1 offline the connection dropped", "answer 2 offline the connection dropped",
                                   "answer 3 offline the connection dropped", "closed drop gone" }));
        // Whatever the callers did next already failed, so nothing waits on the dead link.
        QCOMPARE(_link->waiting(), 0);
    }

    void frames_that_came_before_a_close_still_count()
    {
        _online();
        ask(*_link, QStringLiteral("state.get"), _trace);
        _dialer->last().push_text(q("{'id':1,'result':{'tick':9}}"));
        _dialer->last().state = State::CLOSED;
        _link->poll(0.01);
        QCOMPARE(_trace.lines, QStringList({ "opened", "answer 1 ok ", "closed drop " }));
        QCOMPARE(json(_trace.answers[0].result), QString::fromUtf8(q("{'tick':9}")));
    }

    void answers_out_of_order_reach_their_callers()
    {
        _online();
        Trace first, second, third;
        ask(*_link, QStringLiteral("a"), first);
        ask(*_link, QStringLiteral("b"), second);
        ask(*_link, QStringLiteral("c"), third);
        _dialer->last().push_text(q("{'id':3,'result':'c'}"));
        _dialer->last().push_text(q("{'id':1,'result':'a'}"));
        _link->poll(0.01);
        QCOMPARE(first.answers.size(), size_t(1));
        QCOMPARE(second.answers.size(), size_t(0));
        _dialer->last().push_text(q("{'id':2,'result':'b'}"));
        _link->poll(0.01);
        QCOMPARE(json(first.answers.at(0).result), QStringLiteral("\"a\""));
        QCOMPARE(json(second.answers.at(0).result), QStringLiteral("\"b\""));
        QCOMPARE(json(third.answers.at(0).result), QStringLiteral("\"c\""));
    }

    void reading_an_answer_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("reason");
        QTest::newRow("error without code") << QByteArray(q("{'id':1,'error':{'message':'x'}}")) << QStringLiteral("internal") << QStringLiteral("x") << QStringLiteral("null") << QStringLiteral("");
        QTest::newRow("no result") << QByteArray(q("{'id':1}")) << QStringLiteral("") << QStringLiteral("") << QStringLiteral("{}") << QStringLiteral("");
        QTest::newRow("any result") << QByteArray(q("{'id':1,'result':[1,'two']}")) << QStringLiteral("") << QStringLiteral("") << QString::fromUtf8(q("[1,'two']")) << QStringLiteral("");
        QTest::newRow("refusal") << QByteArray(q("{'id':1,'error':{'code':'refused','message':'m','args':{'reason':'funds','need':3}}}"))
                                 << QStringLiteral("refused") << QStringLiteral("m") << QStringLiteral("null") << QStringLiteral("funds");
        QTest::newRow("args not an object") << QByteArray(q("{'id':1,'error':{'code':'refused','args':[1]}}")) << QStringLiteral("refused") << QStringLiteral("") << QStringLiteral("null") << QStringLiteral("");
        QTest::newRow("error not an object") << QByteArray(q("{'id':1,'error':'bad','result':7}")) << QStringLiteral("") << QStringLiteral("") << QStringLiteral("7") << QStringLiteral("");
        QTest::newRow("real id truncated") << QByteArray(q("{'id':1.9,'result':true}")) << QStringLiteral("") << QStringLiteral("") << QStringLiteral("true") << QStringLiteral("");
    }
    void reading_an_answer()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, result);
        QFETCH(QString, reason);
        _online();
        ask(*_link, QStringLiteral("state.get"), _trace);
        _dialer->last().push_text(frame);
        _link->poll(0.01);
        QCOMPARE(_trace.answers.size(), size_t(1));
        const NetAnswer& answer = _trace.answers[0];
        QCOMPARE(answer.id, 1);
        QCOMPARE(answer.code, code);
        QCOMPARE(answer.message, message);
        QCOMPARE(json(answer.result), result);
        QCOMPARE(answer.reason(), reason);
    }

    void answer_outlives_its_frame()
    {
        _online();
        ask(*_link, QStringLiteral("state.get"), _trace);
        _dialer->last().push_text(q("{'id':1,'result':{'bases':[{'name':'Home','stocks':[1,2,3]}]}}"));
        _dialer->last().push_text(q("{'method':'state.push','params':{'bases':[]}}"));
        _link->poll(0.01);
        QCOMPARE(_trace.answers.size(), size_t(1));

        // Copies and assignments keep the frame's memory alive after the original has gone.
        NetAnswer copy = _trace.answers[0];
        NetAnswer assigned;
        assigned = copy;
        NetAnswer moved;
        moved = std::move(_trace.answers[0]);
        _trace.answers.clear();
        copy = NetAnswer::fault(9, QStringLiteral("offline"), QStringLiteral("gone"));
        boost::json::object kept;
        kept = moved.result.as_object();
        moved = NetAnswer();
        const QString expected = QString::fromUtf8(q("{'bases':[{'name':'Home','stocks':[1,2,3]}]}"));
        QCOMPARE(json(assigned.result), expected);
        QCOMPARE(json(kept), expected);
        QCOMPARE(copy.code, QStringLiteral("offline"));
    }

    void taken_results_and_held_params_outlive_their_frames()
    {
        _online();
        std::shared_ptr<const boost::json::object> held;
        QStringList seen;
        connect(_link.get(), &NetClient::event, _link.get(), [&](const QString& method, const boost::json::object& params) {
            const auto shared = _link->event_params();
            seen << method + (shared && shared.get() == &params ? " shared" : shared ? " other" : " none");
            if (method == QLatin1String("state.push"))
                held = shared;
        });
        ask(*_link, QStringLiteral("state.get"), _trace);
        _dialer->last().push_text(q("{'id':1,'result':{'bases':[{'name':'Home'}]}}"));
        _dialer->last().push_text(q("{'method':'state.push','params':{'bases':[{'name':'Far'}]}}"));
        _dialer->last().push_text(q("{'method':'alliance.changed'}"));
        _link->poll(0.01);
        QCOMPARE(seen, QStringList({ "state.push shared", "alliance.changed none" }));
        QVERIFY(!_link->event_params());
        QCOMPARE(_trace.answers.size(), size_t(1));

        const std::shared_ptr<const boost::json::value> taken = _trace.answers[0].take_result();
        QVERIFY(_trace.answers[0].result.is_null());
        _trace.answers.clear();
        _dialer->last().push_text(q("{'method':'world.push','params':{'mines':[1,2,3]}}"));
        _link->poll(0.01);
        QCOMPARE(json(*taken), QString::fromUtf8(q("{'bases':[{'name':'Home'}]}")));
        QCOMPARE(json(*held), QString::fromUtf8(q("{'bases':[{'name':'Far'}]}")));
    }

    void events()
    {
        _online();
        _dialer->last().push_text(q("{'id':0,'method':'state.push','params':3}"));
        _dialer->last().push_text(q("{'method':'world.push','params':{'mines':[1]}}"));
        _dialer->last().push_text(q("{'method':'alliance.changed'}"));
        _link->poll(0.01);
        QCOMPARE(_trace.lines, QStringList({ "opened", "event state.push {}", q("event world.push {'mines':[1]}"), "event alliance.changed {}" }));
    }

    // Each bad frame arrives while request 1 waits, followed by its real answer and a repeat.
    void bad_frames_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("log_type");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QStringList>("seen");

        const QString unpack = QStringLiteral("net: a packed frame could not be unpacked; dropping the connection");
        const QStringList dropped { "answer 1 offline the connection dropped", "closed drop a frame arrived that could not be unpacked" };
        const QStringList answered { "answer 1 ok " };
        const int none = -1;

        // An event of exactly the cap once inflated, and one byte more.
        const QByteArray head = q("{'method':'big','params':{'pad':'");
        const QByteArray tail = q("'}}");
        QByteArray exact = head + QByteArray(NetClient::INBOUND_BUFFER - head.size() - tail.size(), 'x') + tail;
        QByteArray over = head + QByteArray(NetClient::INBOUND_BUFFER + 1 - head.size() - tail.size(), 'x') + tail;
        QByteArray cut = FakeServer::deflate(q("{'method':'x'}"));
        cut.chop(6);

        QTest::newRow("not JSON") << false << QByteArray("{\"id\":1,") << int(QtWarningMsg) << QStringLiteral("net: a frame that is not an object was dropped") << answered;
        QTest::newRow("JSON with more after it") << false << QByteArray(q("{'id':1,'result':'x'} {'id':1}")) << int(QtWarningMsg) << QStringLiteral("net: a frame that is not an object was dropped") << answered;
        QTest::newRow("JSON not an object") << false << QByteArray("[1,2]") << int(QtWarningMsg) << QStringLiteral("net: a frame that is not an object was dropped") << answered;
        QTest::newRow("packed JSON not an object") << true << FakeServer::deflate("17") << int(QtWarningMsg) << QStringLiteral("net: a frame that is not an object was dropped") << answered;
        QTest::newRow("binary not zlib") << true << QByteArray(q("{'id':1,'result':'raw'}")) << int(QtCriticalMsg) << unpack << dropped;
        QTest::newRow("zlib stream cut short") << true << cut << int(QtCriticalMsg) << unpack << dropped;
        QTest::newRow("bytes after the zlib stream") << true << FakeServer::deflate(q("{'id':1,'result':'a'}")) + FakeServer::deflate(q("{'id':1,'result':'b'}"))
                                                    << int(QtCriticalMsg) << unpack << dropped;
        QTest::newRow("inflates to 0 bytes") << true << FakeServer::deflate("") << int(QtCriticalMsg) << unpack << dropped;
        QTest::newRow("inflates to exactly 2 MiB") << true << FakeServer::deflate(exact) << none << QStringLiteral("") << QStringList { "event big {\"pad\"", "answer 1 ok " };
        QTest::newRow("inflates to 2 MiB + 1") << true << FakeServer::deflate(over) << int(QtCriticalMsg) << unpack << dropped;
        QTest::newRow("answer with a string id") << false << QByteArray(q("{'id':'1','result':'forged'}")) << int(QtWarningMsg)
                                                 << QStringLiteral("net: a frame with neither id nor method was dropped") << answered;
        QTest::newRow("event without a method") << false << QByteArray(q("{'params':{}}")) << int(QtWarningMsg)
                                                << QStringLiteral("net: a frame with neither id nor method was dropped") << answered;
        QTest::newRow("answer nobody waits for") << false << QByteArray(q("{'id':42,'result':'stray'}")) << none << QStringLiteral("") << answered;
        QTest::newRow("negative id") << false << QByteArray(q("{'id':-1,'result':'stray'}")) << none << QStringLiteral("") << answered;
    }
    void bad_frames()
    {
        QFETCH(bool, binary);
        QFETCH(QByteArray, frame);
        QFETCH(int, log_type);
        QFETCH(QString, log);
        QFETCH(QStringList, seen);
        _online();
        ask(*_link, QStringLiteral("state.get"), _trace);
        ScriptedPeer& peer = _dialer->last();
        if (binary)
            peer.push_binary(frame);
        else
            peer.push_text(frame);
        peer.push_text(q("{'id':1,'result':'real'}"));
        peer.push_text(q("{'id':1,'result':'again'}"));
        if (log_type >= 0)
            QTest::ignoreMessage(QtMsgType(log_type), log.toUtf8().constData());
        _link->poll(0.01);

        QStringList lines = _trace.lines.mid(1);
        for (QString& line : lines)
            line.truncate(qMin<qsizetype>(line.size(), 60));
        for (int i = 0; i < seen.size() && i < lines.size(); ++i)
            lines[i].truncate(qMin(lines[i].size(), seen[i].size()));
        QCOMPARE(lines, seen);
        QCOMPARE(_trace.answers.size(), size_t(1));
        const bool drops = seen.last().startsWith(QStringLiteral("closed"));
        if (!drops)
            QCOMPARE(json(_trace.answers[0].result), QStringLiteral("\"real\""));
        QCOMPARE(_link->state(), drops ? NetClient::Link::OFFLINE : NetClient::Link::ONLINE);
        // After a drop the frames behind the bad one are not taken.
        QCOMPARE(peer.destroyed, drops);
    }

    void plain_address_is_dialled_only_to_loopback_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("dials");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QString>("log");
        const QString plain = QStringLiteral("net: refusing to dial ws://game.example.org/ws without TLS");
        QTest::newRow("wss IPv4 loopback") << QStringLiteral("wss://127.0.0.1:8443/ws") << 1 << false << QString();
        QTest::newRow("wss IPv6 loopback") << QStringLiteral("wss://[::1]:8443/ws") << 1 << false << QString();
        QTest::newRow("wss localhost") << QStringLiteral("wss://localhost/ws") << 1 << false << QString();
        QTest::newRow("wss other host") << QStringLiteral("wss://game.example.org/ws") << 1 << true << QString();
        QTest::newRow("wss loopback-looking name") << QStringLiteral("wss://127.0.0.1.example.org/ws") << 1 << true << QString();
        QTest::newRow("wss with credentials") << QStringLiteral("wss://u:p@127.0.0.1/ws") << 1 << false << QString();
        QTest::newRow("wss loopback in the user part") << QStringLiteral("wss://127.0.0.1:8443@game.example.org/ws") << 1 << true << QString();
        QTest::newRow("ws loopback") << QStringLiteral("ws://127.0.0.1:8080/ws") << 1 << false << QString();
        QTest::newRow("ws other host") << QStringLiteral("ws://game.example.org/ws") << 0 << true << plain;
        QTest::newRow("ws other host, password not logged") << QStringLiteral("ws://me:secret@game.example.org/ws") << 0 << true << plain;
        // The socket would dial game.example.org, while a reading up to the first "/" sees a
        // loopback host behind the "@": neither unchecked nor in the clear.
        QTest::newRow("wss loopback after a query") << QStringLiteral("wss://game.example.org?@127.0.0.1/ws") << 0 << true
                                                    << QStringLiteral("net: refusing to dial wss://127.0.0.1/ws: its host is ambiguous");
        QTest::newRow("ws loopback after a fragment") << QStringLiteral("ws://game.example.org#@127.0.0.1/ws") << 0 << true
                                                      << QStringLiteral("net: refusing to dial ws://127.0.0.1/ws: its host is ambiguous");
        QTest::newRow("wss other server after a query") << QStringLiteral("wss://game.example.org?@other.example.org/ws") << 0 << true
                                                        << QStringLiteral("net: refusing to dial wss://other.example.org/ws: its host is ambiguous");
    }
    void plain_address_is_dialled_only_to_loopback()
    {
        QFETCH(QString, url);
        QFETCH(int, dials);
        QFETCH(bool, verify);
        QFETCH(QString, log);
        ScriptedDialer dialer;
        NetClient link(url, dialer.factory());
        if (!log.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, log.toUtf8().constData());
        link.open();
        link.poll(0.0);
        QCOMPARE(dialer.dials(), dials);
        if (dials) {
            QCOMPARE(dialer.last().verify_peer, verify);
            QCOMPARE(dialer.last().url.host(), NetClient::host_of(url));
        } else {
            QCOMPARE(link.state(), NetClient::Link::OFFLINE);
        }
    }

    void greeting_sent_from_opened_goes_out()
    {
        ScriptedDialer dialer;
        dialer.next.state = State::OPEN;
        NetClient link(URL, dialer.factory());
        connect(&link, &NetClient::opened, &link, [&] { ask(link, QStringLiteral("session.hello"), _trace); });
        dialer.next.inbound.push_back(LinkFrame { false, q("{'id':1,'result':{'token':'t'}}") });
        link.open();
        link.poll(0.0);
        link.poll(0.0);
        QCOMPARE(dialer.last().sent, QByteArrayList({ q("{'id':1,'method':'session.hello'}") }));
        // An answer already waiting on the socket is taken in the same frame as the opening.
        QCOMPARE(_trace.lines, QStringList({ "answer 1 ok " }));
    }

    void opened_once_per_opening()
    {
        _online();
        _link->open();
        _link->poll(0.5);
        _link->poll(0.5);
        QCOMPARE(_trace.lines, QStringList({ "opened" }));
        QCOMPARE(_dialer->dials(), 1);
    }

    void a_request_made_while_answers_are_taken()
    {
        // A caller that asks again from inside its answer gets its new answer from a later frame.
        _online();
        Trace inner;
        auto chain = [](NetClient& link, Trace& outer, Trace& inner) -> QCoro::Task<> {
            NetAnswer first = co_await link.request(QStringLiteral("a"));
            outer.answers.push_back(first);
            NetAnswer second = co_await link.request(QStringLiteral("b"));
            inner.answers.push_back(second);
        };
        chain(*_link, _trace, inner);
        _dialer->last().push_text(q("{'id':1,'result':1}"));
        _dialer->last().push_text(q("{'id':2,'result':2}"));
        _link->poll(0.01);
        QCOMPARE(_trace.answers.size(), size_t(1));
        QCOMPARE(inner.answers.size(), size_t(1));
        QCOMPARE(json(inner.answers[0].result), QStringLiteral("2"));
    }

    void destroying_the_link_ends_waiting_requests()
    {
        _online();
        ask(*_link, QStringLiteral("state.get"), _trace);
        _link.reset();
        QCOMPARE(_trace.lines.last(), QStringLiteral("answer 1 offline the connection was closed"));
    }

    // A large frame is read on a worker; the small frames behind it wait for it, so nothing
    // overtakes it, and a close or a bad frame behind it still comes after it.
    void frames_behind_a_large_one_keep_their_order_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("seen");
        const QString big = QStringLiteral("event big {\"pad\":\"xxxxxxxx");
        QTest::newRow("small frames behind") << QStringLiteral("frames")
                                             << QStringList { big, "event a {}", "answer 1 ok ", "answer 2 ok ", "event b {}" };
        QTest::newRow("the server closes behind") << QStringLiteral("close")
                                                  << QStringList { big, "event a {}", "answer 1 ok ", "answer 2 offline the connection dropped", "closed drop bye" };
        QTest::newRow("a bad packed frame behind") << QStringLiteral("bad")
                                                   << QStringList { big, "event a {}", "answer 1 offline the connection dropped",
                                                                    "answer 2 offline the connection dropped", "closed drop a frame arrived that could not be unpacked" };
    }
    void frames_behind_a_large_one_keep_their_order()
    {
        QFETCH(QString, after);
        QFETCH(QStringList, seen);
        const QString big = seen.first();
        _online();
        ask(*_link, QStringLiteral("state.get"), _trace);
        ask(*_link, QStringLiteral("world.sync"), _trace);
        ScriptedPeer& peer = _dialer->last();
        const QByteArray head = q("{'method':'big','params':{'pad':'");
        peer.push_text(head + QByteArray(int(InboundFrame::WORKER_FROM_TEXT), 'x') + q("'}}"));
        peer.push_text(q("{'method':'a'}"));
        if (after == QLatin1String("bad")) {
            QTest::ignoreMessage(QtCriticalMsg, "net: a packed frame could not be unpacked; dropping the connection");
            peer.push_binary(q("{'id':1,'result':1}"));
        }
        peer.push_text(q("{'id':1,'result':1}"));
        if (after == QLatin1String("close")) {
            peer.state = State::CLOSED;
            peer.close_reason = QStringLiteral("bye");
        } else {
            peer.push_text(q("{'id':2,'result':2}"));
            peer.push_text(q("{'method':'b'}"));
        }
        // Each frame the worker may or may not have finished; what is delivered is always the
        // start of the arrival order.
        for (int frame = 0; frame < 4 && _trace.lines.size() < seen.size() + 1; ++frame) {
            _link->poll(0.01);
            QVERIFY(_trace.lines.size() == 1 || _trace.lines[1].startsWith(big));
            QThreadPool::globalInstance()->waitForDone();
        }
        QStringList lines = _trace.lines.mid(1);
        if (!lines.isEmpty())
            lines[0].truncate(big.size());
        QCOMPARE(lines, seen);
    }

private:
    // A link whose first dial has opened; each test gets fresh ones.
    std::unique_ptr<ScriptedDialer> _dialer;
    std::unique_ptr<NetClient> _link;
    Trace _trace;

    void _online()
    {
        _dialer = std::make_unique<ScriptedDialer>();
        _dialer->next.state = State::OPEN;
        _link = std::make_unique<NetClient>(URL, _dialer->factory());
        _trace.watch(*_link);
        _link->open();
        _link->poll(0.0);
        _link->poll(0.0);
        QCOMPARE(_link->state(), NetClient::Link::ONLINE);
    }
};

QTEST_GUILESS_MAIN(TestNetClient)
#include "test_net_client.moc"
