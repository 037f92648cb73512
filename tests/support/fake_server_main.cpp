// quivern-fake-server: the fake game server with its deterministic world, for running the
// client against it by hand and for GUI tests. It listens on 127.0.0.1 only.
//
//   quivern-fake-server --port N [--tls]

#include "fake_belt.h"
#include "fake_server.h"
#include "fake_world.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quivern-fake-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake game server with a small deterministic world."));
    parser.addHelpOption();
    const QCommandLineOption port_option(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                         QStringLiteral("N"), QStringLiteral("8443"));
    const QCommandLineOption tls_option(QStringLiteral("tls"), QStringLiteral("Speak TLS with the test certificate."));
    parser.addOption(port_option);
    parser.addOption(tls_option);
    parser.process(app);

    bool port_ok = false;
    const uint port = parser.value(port_option).toUInt(&port_ok);
    if (!port_ok || port > 65535) {
        std::fprintf(stderr, "fake server: --port needs a number from 0 to 65535\n");
        return 2;
    }

    // A belt big enough that the world's bases (planets 3, 12, 20, 44) and targets stand on it.
    // Laid out as a belt is, for a player's eye; the suites keep the plain grid.
    FakeBelt belt(240, 1200, 400);
    belt.scatter(FakeBelt::SCATTER_SEED);
    FakeWorld world;
    world.set_belt(&belt);
    // A client run by hand compares the server's clock with its own, as with a real server.
    world.follow_wall_clock();
    belt.now = world.now();
    // What the belt map draws beyond the bodies: fleets under way, territory, scanned mines.
    world.add_fleets_in_flight();
    FakeWorld::add_known_places(belt);
    FakeServer server(parser.isSet(tls_option) ? FakeServer::Security::TLS : FakeServer::Security::PLAIN);
    server.set_handler(&world);
    if (!server.listen(quint16(port))) {
        std::fprintf(stderr, "fake server: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("fake server: listening on %s\n", qUtf8Printable(server.url()));
    std::fflush(stdout);
    return app.exec();
}
