/*
 * Runs the kept looks against a data folder without usable files and compares the log line by
 * line. The folder is set in main before a look exists, because each kept look reads its file when
 * it is first asked for. That makes the order of the first calls the order of the log.
 */
#include "ui/looks/asteroid_shine.h"
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/planet_surface.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList& lines()
{
    static QStringList kept;
    return kept;
}

// Keeps only whether a line was critical, so a look that merely warned would show up as "other"
// and fail the comparison.
void keep_line(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    lines().append(QStringLiteral("%1 %2").arg(type == QtCriticalMsg ? QStringLiteral("error") : QStringLiteral("other"), text));
}

QTemporaryDir& folder()
{
    static QTemporaryDir kept;
    return kept;
}

} // namespace

// A data folder where the look files are missing or damaged: each kept look says so once and
// runs on its defaults; the sun falls back without a word.
class TestLookRecordsMissing : public QObject {
    Q_OBJECT
private slots:
    void each_kept_look_logs_one_line_once_and_keeps_its_defaults()
    {
        const QString dir = folder().path();
        lines().clear();
        qInstallMessageHandler(keep_line);
        PlanetSurface* surface = PlanetSurface::shared();
        BeltBody* body = BeltBody::shared();
        AsteroidShine* shine = AsteroidShine::shared();
        BeltLight* sun = PlanetLook::light();
        // Asked again while the handler is still in place: a second read would add a second line
        // to the list.
        QVERIFY(PlanetSurface::shared() == surface && BeltBody::shared() == body && AsteroidShine::shared() == shine);
        QVERIFY(PlanetLook::light() == sun);
        // Taken off before the checks, so that nothing they print lands in the list.
        qInstallMessageHandler(nullptr);
        // Three lines for four looks, since the sun adds none. The list is compared whole, so an
        // extra line fails as well.
        QCOMPARE(lines(), QStringList({
            QStringLiteral("error planet_surface: %1/planet_surface.json cannot be read, the ground runs on the script's defaults").arg(dir),
            QStringLiteral("error belt_body: %1/belt_body.json cannot be read, the belt runs on the script's defaults").arg(dir),
            QStringLiteral("error asteroid_shine: %1/asteroid_shine.json cannot be read, the belt runs on the script's defaults").arg(dir),
        }));
        QCOMPARE(surface->night_keep(), 0.06f);
        QCOMPARE(body->halo_zoom_gone(), 1100.0f);
        QCOMPARE(shine->glint_sharpness(), 20.0f);
        QCOMPARE(sun->sun_energy(), 2.4f);
    }
};

int main(int argc, char** argv)
{
    // Before anything reads a look: an empty folder, with one file that is not an object.
    qputenv("QUIVERN_DATA_DIR", folder().path().toLocal8Bit());
    // Valid JSON, but a list where an object is needed. It must give the same message as a file
    // that is not there.
    QFile damaged(folder().filePath(QStringLiteral("asteroid_shine.json")));
    if (!damaged.open(QIODevice::WriteOnly))
        return 1;
    damaged.write("[1, 2, 3]\n");
    damaged.close();
    QCoreApplication app(argc, argv);
    TestLookRecordsMissing suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_look_records_missing.moc"
