#include "net/net_client.h"
#include "net/web_socket_transport.h"
#include "support/fake_server.h"
#include "support/link_pump.h"
#include "support/link_trace.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTest>

namespace {
QByteArray q(const char* text)
{
    return LinkTrace::q(text);
}

// An event frame of exactly size bytes.
QByteArray event_of_size(int size)
{
    const QByteArray head = q("{'method':'big','params':{'pad':'");
    const QByteArray tail = q("'}}");
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}
}

// The link against the fake game server over real sockets on 127.0.0.1.
class TestNetLink : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        _trace = LinkTrace {};
        _server = std::make_unique<FakeServer>();
        QVERIFY(_server->listen());
    }
    void cleanup()
    {
        _link.reset();
        _server.reset();
    }

    void greeting_reaches_the_server()
    {
        _connect();
        _trace.ask(*_link, QStringLiteral("session.hello"),
            boost::json::object { { "version", 24 }, { "locale", "en" }, { "accepts", boost::json::array { "deflate" } } });
        QVERIFY(LinkPump::until(*_link, [&] { return _trace.answers.size() == 1; }));
        QCOMPARE(_server->requests().size(), size_t(1));
        QCOMPARE(_server->requests()[0].text, q("{'id':1,'method':'session.hello','params':{'version':24,'locale':'en','accepts':['deflate']}}"));
        QVERIFY(_trace.answers[0].ok());
    }

    void answers_out_of_order_reach_the_right_callers()
    {
        _server->on(QStringLiteral("ask"), [](const FakeRequest&) {});
        _connect();
        LinkTrace first, second, third;
        first.ask(*_link, QStringLiteral("ask"), { { "n", 1 } });
        second.ask(*_link, QStringLiteral("ask"), { { "n", 2 } });
        third.ask(*_link, QStringLiteral("ask"), { { "n", 3 } });
        QVERIFY(LinkPump::until(*_link, [&] { return _server->held().size() == 3; }));
        const std::vector<FakeRequest> held = _server->held();
        _server->answer(held[2], "three");
        _server->fail(held[0], QStringLiteral("not_found"), QStringLiteral("no such base"));
        _server->refuse(held[1], QStringLiteral("funds"), { { "metal", 40 } });
        QVERIFY(LinkPump::until(*_link, [&] { return first.answers.size() + second.answers.size() + third.answers.size() == 3; }));
        QCOMPARE(first.lines, QStringList({ "answer 1 not_found no such base" }));
        QCOMPARE(second.answers.at(0).reason(), QStringLiteral("funds"));
        QCOMPARE(LinkTrace::json(second.answers.at(0).args), QString::fromUtf8(q("{'metal':40,'reason':'funds'}")));
        QCOMPARE(LinkTrace::json(third.answers.at(0).result), QStringLiteral("\"three\""));
    }

    void drop_with_three_waiting()
    {
        _server->on(QStringLiteral("wait"), [](const FakeRequest&) {});
        _connect();
        for (int i = 0; i < 3; ++i)
            _trace.ask(*_link, QStringLiteral("wait"));
        QVERIFY(LinkPump::until(*_link, [&] { return _server->held().size() == 3; }));
        _server->drop();
        QVERIFY(LinkPump::until(*_link, [&] { return _link->state() != NetClient::Link::ONLINE; }));
        QCOMPARE(_trace.lines.mid(1), QStringList({ "answer 1 offline the connection dropped", "answer 2 offline the connection dropped",
                                          "answer 3 offline the connection dropped", "closed drop " }));
        // It dials again by itself after the back-off, and its ids go on.
        _link->poll(NetClient::RETRY_MIN);
        QVERIFY(LinkPump::until(*_link, [&] { return _link->state() == NetClient::Link::ONLINE; }));
        QCOMPARE(_server->connections(), 2);
        _trace.ask(*_link, QStringLiteral("state.get"));
        QVERIFY(LinkPump::until(*_link, [&] { return _trace.answers.size() == 4; }));
        QCOMPARE(_trace.answers.back().id, 4);
    }

    void server_close_reason_is_kept()
    {
        _connect();
        _server->close(QStringLiteral("maintenance"));
        QVERIFY(LinkPump::until(*_link, [&] { return _trace.lines.size() == 2; }));
        QCOMPARE(_trace.lines.last(), QStringLiteral("closed drop maintenance"));
    }

    void own_close_reason_reaches_the_server()
    {
        _connect();
        _link->close(QStringLiteral("goodbye"));
        QVERIFY(LinkPump::until(*_link, [&] { return _server->clients() == 0 && !_link->polling(); }));
        QCOMPARE(_server->client_close_reason(1), QStringLiteral("goodbye"));
        QCOMPARE(_trace.lines.last(), QStringLiteral("closed clean goodbye"));
    }

    void handshake_limit()
    {
        // The server takes the TCP connection but never answers the upgrade.
        _server->set_accepting(false);
        _link = std::make_unique<NetClient>(_server->url(), NetClient::TransportFactory());
        _trace.watch(*_link);
        _link->open();
        LinkPump::frames(*_link, 50, 0.0);
        QCOMPARE(_link->state(), NetClient::Link::CONNECTING);
        LinkPump::frames(*_link, 10, 1.0);
        QCOMPARE(_link->state(), NetClient::Link::CONNECTING);
        _link->poll(0.5);
        QCOMPARE(_link->state(), NetClient::Link::OFFLINE);
        QCOMPARE(_trace.lines, QStringList());
        QCOMPARE(_server->connections(), 0);
    }

    void refused_upgrades_over_tls_keep_the_back_off()
    {
        // The server answers each upgrade with 503 and leaves the hanging up to the client.
        FakeServer secure(FakeServer::Security::TLS);
        QVERIFY(secure.listen());
        secure.refuse_upgrades(503);
        double clock = 0.0; // the link's time: the sum of the frames it was given
        QVector<double> dials;
        _link = std::make_unique<NetClient>(secure.url(), [&] {
            dials << clock;
            return std::make_unique<WebSocketTransport>();
        });
        _trace.watch(*_link);
        _link->open();
        // While a dial is under way a frame lasts as long as the sockets really took; while the
        // link waits to dial again, 10 ms pass in no time.
        QElapsedTimer run;
        run.start();
        QElapsedTimer frame;
        frame.start();
        while (dials.size() < 5 && run.elapsed() < 8000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const double delta = _link->state() == NetClient::Link::CONNECTING ? double(frame.nsecsElapsed()) / 1e9 : 0.01;
            frame.restart();
            clock += delta;
            _link->poll(delta);
        }
        QCOMPARE(dials.size(), 5);
        QVERIFY(secure.refused_upgrades() >= 4);
        const double waits[] = { 0.5, 1.0, 2.0, 4.0 };
        for (int i = 0; i < 4; ++i) {
            const double gap = dials[i + 1] - dials[i];
            QVERIFY2(gap >= waits[i] && gap < waits[i] + 0.4, qPrintable(QStringLiteral("dial %1 came %2 s after the one before").arg(i + 2).arg(gap)));
        }
        // A socket that never opened reports no close.
        QCOMPARE(_trace.lines, QStringList());
        QCOMPARE(secure.connections(), 0);
        _link.reset();
    }

    void deflated_frames_up_to_the_cap_data()
    {
        QTest::addColumn<bool>("packed");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("packed, exactly 2 MiB") << true << NetClient::INBOUND_BUFFER << true;
        QTest::newRow("packed, 2 MiB + 1") << true << NetClient::INBOUND_BUFFER + 1 << false;
        QTest::newRow("text, exactly 2 MiB") << false << NetClient::INBOUND_BUFFER << true;
        QTest::newRow("text, 2 MiB + 1") << false << NetClient::INBOUND_BUFFER + 1 << false;
    }
    void deflated_frames_up_to_the_cap()
    {
        QFETCH(bool, packed);
        QFETCH(int, size);
        QFETCH(bool, taken);
        _connect();
        const QByteArray frame = event_of_size(size);
        if (packed)
            _server->send_deflated(frame);
        else
            _server->send_text(frame);
        _server->push(QStringLiteral("after"), boost::json::object());
        if (!taken && packed)
            QTest::ignoreMessage(QtCriticalMsg, "net: a packed frame could not be unpacked; dropping the connection");
        QVERIFY(LinkPump::until(*_link, [&] { return _trace.lines.size() >= 3 || _link->state() != NetClient::Link::ONLINE; }));
        if (taken) {
            QCOMPARE(_trace.lines.size(), 3);
            QVERIFY(_trace.lines[1].startsWith(QStringLiteral("event big {\"pad\":\"xxx")));
            QCOMPARE(_trace.lines[1].size(), size - 16);
            QCOMPARE(_trace.lines[2], QStringLiteral("event after {}"));
        } else {
            // A packed bomb drops with its own reason; an oversized text frame is refused by the socket.
            QCOMPARE(_trace.lines.size(), 2);
            QVERIFY(_trace.lines[1].startsWith(QStringLiteral("closed drop")));
            if (packed)
                QCOMPARE(_trace.lines[1], QStringLiteral("closed drop a frame arrived that could not be unpacked"));
        }
    }

    void answers_may_come_deflated()
    {
        _server->set_deflate(true);
        _connect();
        _trace.ask(*_link, QStringLiteral("state.get"));
        QVERIFY(LinkPump::until(*_link, [&] { return _trace.answers.size() == 1; }));
        QCOMPARE(_trace.lines.last(), QStringLiteral("answer 1 ok "));
    }

    void self_signed_certificate_on_loopback_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("IPv4 loopback") << QStringLiteral("127.0.0.1");
        QTest::newRow("localhost") << QStringLiteral("localhost");
    }
    void self_signed_certificate_on_loopback()
    {
        QFETCH(QString, host);
        if (host == QLatin1String("localhost") && !_resolves_to_loopback(host))
            QSKIP("localhost does not resolve to 127.0.0.1 here");
        FakeServer secure(FakeServer::Security::TLS);
        QVERIFY(secure.listen());
        _link = std::make_unique<NetClient>(secure.url(host), NetClient::TransportFactory());
        _link->open();
        QVERIFY(LinkPump::until(*_link, [&] { return _link->state() == NetClient::Link::ONLINE; }));
        _trace.ask(*_link, QStringLiteral("session.hello"));
        QVERIFY(LinkPump::until(*_link, [&] { return _trace.answers.size() == 1; }));
        QVERIFY(_trace.answers[0].ok());
        _link.reset();
    }

    void self_signed_certificate_refused_off_loopback()
    {
        // The machine's own name reaches the loopback server but is not a loopback host, so its
        // certificate is checked against the system's authorities.
        const QString name = QHostInfo::localHostName();
        if (name.isEmpty() || NetClient::is_loopback_host(name) || !_resolves_to_loopback(name))
            QSKIP("this machine's name does not lead to 127.0.0.1");
        FakeServer secure(FakeServer::Security::TLS);
        QVERIFY(secure.listen());
        _link = std::make_unique<NetClient>(secure.url(name), NetClient::TransportFactory());
        _trace.watch(*_link);
        _link->open();
        _link->poll(0.0);
        QCOMPARE(_link->state(), NetClient::Link::CONNECTING);
        QVERIFY(LinkPump::until(*_link, [&] { return _link->state() != NetClient::Link::CONNECTING; }));
        QCOMPARE(_link->state(), NetClient::Link::OFFLINE);
        QCOMPARE(secure.connections(), 0);
        QCOMPARE(_trace.lines, QStringList());
        _link.reset();
    }

    void verified_transport_refuses_self_signed_loopback()
    {
        // The same check on 127.0.0.1, for machines whose name leads elsewhere.
        FakeServer secure(FakeServer::Security::TLS);
        QVERIFY(secure.listen());
        WebSocketTransport transport;
        QVERIFY(transport.start(QUrl(secure.url()), true));
        QVERIFY(LinkPump::events_until([&] { return transport.state() == LinkTransport::State::CLOSED; }));
        QVERIFY(!transport.ssl_error_text().isEmpty());
        QCOMPARE(secure.connections(), 0);

        WebSocketTransport trusting;
        QVERIFY(trusting.start(QUrl(secure.url()), false));
        QVERIFY(LinkPump::events_until([&] { return trusting.state() == LinkTransport::State::OPEN; }));
    }

private:
    void _connect()
    {
        _link = std::make_unique<NetClient>(_server->url(), NetClient::TransportFactory());
        _trace.watch(*_link);
        _link->open();
        QVERIFY(LinkPump::until(*_link, [&] { return _link->state() == NetClient::Link::ONLINE; }));
    }

    static bool _resolves_to_loopback(const QString& name)
    {
        const QHostInfo info = QHostInfo::fromName(name);
        return info.addresses().contains(QHostAddress(QHostAddress::LocalHost));
    }

    LinkTrace _trace;
    std::unique_ptr<FakeServer> _server;
    std::unique_ptr<NetClient> _link;
};

QTEST_GUILESS_MAIN(TestNetLink)
#include "test_net_link.moc"
