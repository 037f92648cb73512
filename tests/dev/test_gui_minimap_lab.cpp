// The minimap bench: the program run whole against the fake game server (its capture) and
// against no server (its exit), and the panel's rows over the minimap look.
#include "dev/minimap_lab.h"

#include "ui/map/minimap_look.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <QtQml/qqmlextensionplugin.h>

// The imports register the static QML plugins in this test's own process. The quivern-lab program
// it starts is a separate executable and gains nothing from them.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace {
// Starts from the system's environment, because an environment set on a QProcess replaces the
// inherited one entirely and the program would lose its paths and display. insert overrides a
// variable that is already set.
QProcessEnvironment lab_environment(const QString& user, const QString& server)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUIVERN_USER_DIR"), user);
    environment.insert(QStringLiteral("QUIVERN_SERVER"), server);
    // Makes Mesa render in software, so the capture does not depend on the machine's graphics
    // card.
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    return environment;
}

// A local address that nobody answers: a port taken and given back.
QString dead_address()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. It is read before close, because a closed server
    // reports port 0.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("ws://127.0.0.1:%1").arg(port);
}
}

class TestGuiMinimapLab : public QObject {
    Q_OBJECT
private slots:
    void against_the_fake_server_it_captures_the_map()
    {
        const QStringList arguments {QStringLiteral("minimap"), QStringLiteral("shot")};
        QProcess server;
        // The server picks its own free port as well, so parallel runs do not collide; the address
        // has to be read from its output.
        server.start(QStringLiteral(QUIVERN_FAKE_SERVER_PATH), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(server.waitForStarted(20000));
        QByteArray listening;
        // The condition has a side effect on purpose: each poll appends what has arrived, until a
        // full line is there.
        QTRY_VERIFY_WITH_TIMEOUT((listening += server.readAllStandardOutput()).contains('\n'), 20000);
        const QString url = QString::fromUtf8(listening.mid(listening.indexOf("ws://")).trimmed());
        QVERIFY2(url.startsWith(QLatin1String("ws://127.0.0.1:")), listening.constData());

        QTemporaryDir user;
        QProcess lab;
        lab.setProcessEnvironment(lab_environment(user.path(), url));
        lab.start(QStringLiteral(QUIVERN_TEST_BINARY_DIR "/quivern-lab"), arguments);
        QVERIFY(lab.waitForFinished(240000));
        const QByteArray said = lab.readAllStandardOutput();
        const QByteArray log = lab.readAllStandardError();
        // Stopped before the checks, since a failing one returns at once and would leave the
        // server running until its QProcess is destroyed.
        server.kill();
        server.waitForFinished(5000);
        // Comes before the exit code, which means something only after a normal exit.
        QCOMPARE(lab.exitStatus(), QProcess::NormalExit);
        QVERIFY2(lab.exitCode() == 0, (said + log).constData());
        QVERIFY2(!log.contains("has no wide map"), log.constData());
        const QString path = QDir(user.path()).filePath(QStringLiteral("minimap_lab.png"));
        QCOMPARE(QString::fromUtf8(said).trimmed(), QStringLiteral("minimap_lab: ") + path);

        // The map is on the screen, not the base: the wide map's camera frame is drawn right of
        // the panel.
        const QImage shot(path);
        QVERIFY(!shot.isNull());
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        // QFile::copy does not overwrite, so a picture from an earlier run would make the copy
        // fail.
        QFile::remove(folder + QStringLiteral("/minimap_lab.png"));
        QVERIFY(QFile::copy(path, folder + QStringLiteral("/minimap_lab.png")));
        const QColor frame = MinimapLook::shared()->frame;
        // Counts pixels close to the frame colour, leaving out 400 columns at the left and 200 at
        // the right. The tolerance is a sum over the channels: 13 off in each gives 39 and counts,
        // 14 in each gives 42 and does not.
        int framed = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 400; x < shot.width() - 200; ++x) {
                const QColor c = shot.pixelColor(x, y);
                framed += std::abs(c.red() - frame.red()) + std::abs(c.green() - frame.green()) + std::abs(c.blue() - frame.blue()) < 40;
            }
        }
        QVERIFY2(framed > 40, qPrintable(QString::number(framed)));
    }

    void without_a_server_it_gives_up_after_the_wait()
    {
        QTemporaryDir user;
        QProcess lab;
        lab.setProcessEnvironment(lab_environment(user.path(), dead_address()));
        lab.start(QStringLiteral(QUIVERN_TEST_BINARY_DIR "/quivern-lab"), {QStringLiteral("minimap"), QStringLiteral("shot")});
        // The limit only has to be longer than the program's own wait for the server; the program
        // must end by itself with code 1.
        QVERIFY(lab.waitForFinished(120000));
        QCOMPARE(lab.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lab.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(lab.readAllStandardOutput()).trimmed(),
                 QStringLiteral("minimap_lab: no belt — is the server up? (make -C server start)"));
        // A run that gave up must leave no picture behind that could pass for a result.
        QVERIFY(!QFile::exists(QDir(user.path()).filePath(QStringLiteral("minimap_lab.png"))));
    }

    void without_a_display_it_draws_nothing_and_says_so()
    {
        QTemporaryDir user;
        QProcess lab;
        QProcessEnvironment environment = lab_environment(user.path(), dead_address());
        // Qt's offscreen platform opens no real window. The address is a dead one here too, so the
        // different message and exit code 0 show that the program stops for the missing display
        // and not for the missing server.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        lab.setProcessEnvironment(environment);
        lab.start(QStringLiteral(QUIVERN_TEST_BINARY_DIR "/quivern-lab"), {QStringLiteral("minimap"), QStringLiteral("shot")});
        QVERIFY(lab.waitForFinished(60000));
        QCOMPARE(lab.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lab.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(lab.readAllStandardOutput()).trimmed(),
                 QStringLiteral("minimap_lab: headless draws nothing — run it with a window"));
        QVERIFY(!QFile::exists(QDir(user.path()).filePath(QStringLiteral("minimap_lab.png"))));
    }

    void the_panel_has_a_row_for_every_colour_and_ranged_number()
    {
        MinimapLab lab({});
        const QVariantList rows = lab.rows();
        QStringList colours, numbers;
        for (const QVariant& row : rows) {
            // The conditional picks the list that is appended to, so any kind other than "colour"
            // lands among the numbers.
            const QVariantMap map = row.toMap();
            (map.value("kind") == QLatin1String("colour") ? colours : numbers).append(map.value("caption").toString());
        }
        MinimapLook* look = MinimapLook::shared();
        // The ore list gives one row per entry on top of ten single colours, so three ores make 13
        // rows.
        QCOMPARE(colours.size(), 10 + look->ore.size());
        QCOMPARE(numbers.size(), 10);
        QVERIFY(colours.contains(QStringLiteral("ore · Металл")));
        QVERIFY(colours.contains(QStringLiteral("ore · Кристалл")));
        QVERIFY(colours.contains(QStringLiteral("ore · Изотоп")));
        QCOMPARE(lab.number_caption(QStringLiteral("mark_floor")), QStringLiteral("mark_floor   %1").arg(look->mark_floor));
        QCOMPARE(lab.number_caption(QStringLiteral("dust_share")), QStringLiteral("dust_share   %1").arg(look->dust_share, 0, 'f', 2));

        // A fourth ore colour gets its index; a slider cuts an integer field; each edit notifies.
        const QList<QColor> kept = look->ore;
        look->ore.append(QColor(Qt::red));
        QVERIFY(lab.rows().size() == rows.size() + 1);
        bool fourth = false;
        for (const QVariant& row : lab.rows())
            fourth = fourth || row.toMap().value("caption") == QLatin1String("ore 3");
        QVERIFY(fourth);
        // Created after the direct append above, so the spy counts only the edits made through the
        // panel.
        QSignalSpy changed(look, &MinimapLook::changed);
        lab.set_colour(QStringLiteral("ore"), 3, QColor(0, 255, 0, 128));
        QCOMPARE(look->ore[3], QColor(0, 255, 0, 128));
        // Index 9 lies beyond the four entries. The edit must be ignored without a notice, which
        // the count of three further down confirms.
        lab.set_colour(QStringLiteral("ore"), 9, QColor(Qt::blue));
        const int floor = look->mark_floor;
        // The fraction is cut off and not rounded: 3.9 becomes 3, where rounding would give 4.
        lab.set_number(QStringLiteral("mark_floor"), 3.9);
        QCOMPARE(look->mark_floor, 3);
        QCOMPARE(lab.number_caption(QStringLiteral("mark_floor")), QStringLiteral("mark_floor   3"));
        const QColor ground = look->ground;
        // A colour that is not part of a list is addressed with index -1.
        lab.set_colour(QStringLiteral("ground"), -1, QColor(10, 20, 30));
        QCOMPARE(look->ground, QColor(10, 20, 30));
        // One notice each for ore 3, mark_floor and ground.
        QCOMPARE(changed.size(), 3);
        look->ore = kept;
        look->mark_floor = floor;
        look->ground = ground;
    }
};

QTEST_MAIN(TestGuiMinimapLab)
#include "test_gui_minimap_lab.moc"
