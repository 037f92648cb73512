/*
 * Shows the developer benches in real Quick windows and judges them mostly by their pixels. A
 * LabHost opens a bench, _open ties the window's frameSwapped signal to a shared frame counter,
 * _shot waits on that counter before it grabs the window, and lit and changed count pixels inside
 * a given rectangle. The knob tests also drive a slider with mouse events and compare the pictures
 * before and after. Two tests start the built quivern-lab program instead and read its output and
 * exit code. initTestCase has to run first, because it points ProjectRoot at the temporary project
 * that the benches and the started programs use.
 */
#include "dev/asteroid_lab.h"
#include "dev/inspector.h"
#include "dev/lab_host.h"
#include "dev/planet_lab.h"
#include "dev/project_root.h"
#include "dev/ring_lab.h"
#include "dev/sfx_lab.h"
#include "dev/sky_lab.h"
#include "dev/ship_anim_lab.h"
#include "dev/ship_fx_lab.h"
#include "core/data_paths.h"

#include "planetgen/planet_presets.h"
#include "support/render_log.h"

#include <QDir>
#include <QElapsedTimer>

#include <functional>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin is registered only when the program imports it by name, so a
// module the windows need has to be listed here as well as linked.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace {
QString shot_path(const QString& name)
{
    // mkpath also succeeds when the folder is already there, so a caller needs no preparation. A
    // name used twice gives the same path, and the later picture replaces the earlier.
    const QString dir = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// An item of the window by its name, searched along the visual tree (delegates of a list have
// no object parent).
QQuickItem* item_named(QQuickItem* from, const QString& name)
{
    // The item itself is tried before its children and each child's subtree is finished before the
    // next, so the first match in depth-first order wins when a name occurs twice. The starting
    // item must not be null.
    if (from->objectName() == name)
        return from;
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = item_named(child, name))
            return found;
    }
    return nullptr;
}

// Weighs the 0 to 255 channels as they are stored, so the result has the same range: white gives
// 255, pure green about 182, pure red about 54 and pure blue about 18.
float luminance(QRgb c) { return 0.2126f * float(qRed(c)) + 0.7152f * float(qGreen(c)) + 0.0722f * float(qBlue(c)); }

// Pixels of the preview that differ between two shots.
int changed(const QImage& a, const QImage& b, const QRect& area)
{
    // Every second pixel is sampled in both directions, so the count is about a quarter of the
    // pixels concerned; the thresholds of the callers are in samples. The area must lie inside
    // both images.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The sums bind tighter than the comparison, so a sample adds 1 or 0. A shift of 8 in
            // all three channels sums to 24 and is still ignored, while 9 in each gives 27 and
            // counts.
            n += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24;
        }
    }
    return n;
}

// Pixels of the preview clearly brighter than its background: the lit body.
int lit(const QImage& shot, const QRect& area)
{
    // Counts samples on the same two-pixel grid as changed. With the limit at 60, a dim grey of 50
    // stays out, and so does pure red at about 54.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2)
            n += luminance(shot.pixel(x, y)) > 60.0f;
    }
    return n;
}
}

class TestGuiLabs : public QObject {
    Q_OBJECT

    QTemporaryDir _state;
    // Grows over the whole run and is not reset for a new window, so it means something only
    // relative to an earlier value, as _shot uses it.
    int _frames = 0;

    QImage _shot(QQuickView* view)
    {
        // Four further frames have to be swapped, so that a change made just before the call has
        // reached the screen. Entered at 10, the loop runs until the counter is 14. A window not
        // opened through _open never moves the counter, and the loop then lasts its full 30
        // seconds before grabbing anyway.
        const int until = _frames + 4;
        QElapsedTimer waited;
        waited.start();
        while (_frames < until && waited.elapsed() < 30000) {
            // A still scene asks for no new frames, so each pass requests one. qWait then runs the
            // event loop, which also delivers the counting.
            view->update();
            QTest::qWait(20);
        }
        return view->grabWindow();
    }

    // Drags a knob's slider handle sideways with the mouse, as a developer does.
    void _drag(QQuickView* view, QQuickItem* slider, double from_share, double to_share)
    {
        // Shares are parts of the slider's width, and the names mean start and end, not sides:
        // from 0.5 to 0.05 on a slider 200 wide goes leftwards from x 100 to x 10.
        const QPointF left = slider->mapToScene(QPointF(slider->width() * from_share, slider->height() / 2));
        const QPointF right = slider->mapToScene(QPointF(slider->width() * to_share, slider->height() / 2));
        QTest::mousePress(view, Qt::LeftButton, {}, left.toPoint());
        // Ten even steps make the movement a drag and not one jump. The last step lands exactly on
        // the point where the button is released.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(view, (left + (right - left) * (i / 10.0)).toPoint());
        QTest::mouseRelease(view, Qt::LeftButton, {}, right.toPoint());
    }

    // Scrolls the inspector to a knob's row, as a developer does, and gives its control.
    QQuickItem* _knob(LabHost& host, const QString& name)
    {
        auto* list = host.window()->rootObject()->findChild<QQuickItem*>(QStringLiteral("inspector"));
        if (!list)
            return nullptr;
        // Scrolling comes before the search because a list creates delegates only around its
        // visible part, so a far row may have no item yet. Mode 1 is the Center position of a
        // ListView.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, host.inspector()->row_of(name)), Q_ARG(int, 1));
        QQuickItem* found = nullptr;
        QElapsedTimer waited;
        waited.start();
        // The item is looked up anew on each call, since scrolling may create or replace the
        // delegate. A width of zero means it is not laid out yet, and the height check keeps later
        // mouse events inside the window.
        const auto on_screen = [&] {
            found = item_named(host.window()->rootObject(), QStringLiteral("knob_") + name);
            if (!found || found->width() <= 0)
                return false;
            const QPointF at = found->mapToScene(QPointF(0, 0));
            return at.y() >= 0 && at.y() + found->height() <= host.window()->height();
        };
        while (!on_screen() && waited.elapsed() < 5000)
            QTest::qWait(20);
        // The loop can also end by its time limit, so the test is repeated; an item that is only
        // partly visible is reported as null.
        return on_screen() ? found : nullptr;
    }

    // Opens the bench's window and counts its frames; false when it does not show.
    bool _open(LabHost& host)
    {
        if (!host.open())
            return false;
        // With the threaded render loop the signal comes from the render thread. Giving this
        // object as the context makes the lambda run in the object's own thread, so _frames needs
        // no lock.
        connect(host.window(), &QQuickWindow::frameSwapped, this, [this] { ++_frames; });
        return QTest::qWaitForWindowExposed(host.window());
    }

    // The preview's rectangle in the window.
    static QRect _preview(const LabHost& host)
    {
        // The scene's origin is the window's corner, so this rectangle is in window coordinates.
        // The pixel counters use it directly on the grabbed image, which matches at a device pixel
        // ratio of 1.
        QQuickItem* preview = host.preview();
        return preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height())).toRect();
    }

    // A failing check returns from this function only and not from the test that called it.
    // Further checks therefore go into more, which runs last, while the window is still open and
    // only when everything before it has passed.
    void _open_and_drag(Bench* bench, const QString& shot, const QString& knob, double from, double to,
                        const std::function<void(LabHost&)>& more = {})
    {
        // The log is shared by the whole process, so lines left by an earlier test would fail the
        // emptiness check below.
        RenderLog::lines().clear();
        LabHost host(bench);
        QVERIFY(_open(host));
        const QImage before = _shot(host.window());
        QVERIFY(before.save(shot_path(shot + QStringLiteral(".png"))));
        QVERIFY2(RenderLog::lines().isEmpty(), qPrintable(RenderLog::lines().join(QLatin1Char('\n'))));
        const QRect preview = _preview(host);
        // 800 samples stand for roughly 3200 bright pixels. On failure the message gives the count
        // that was reached.
        QVERIFY2(lit(before, preview) > 800, qPrintable(QString::number(lit(before, preview))));
        // The inspector shows the bench's knobs and buttons.
        QVERIFY(host.inspector()->rows().size() > 20);

        QQuickItem* slider = _knob(host, knob);
        QVERIFY(slider);
        const QVariant was = bench->knob(knob);
        _drag(host.window(), slider, from, to);
        // The value is polled, as the mouse events may take a moment to reach the bench. The
        // second picture is taken only once the knob has moved, otherwise it could equal the
        // first.
        QTRY_VERIFY(bench->knob(knob) != was);
        const QImage after = _shot(host.window());
        QVERIFY(after.save(shot_path(shot + QStringLiteral("_dragged.png"))));
        // Only the preview rectangle is compared, so a slider handle moving outside it does not
        // count as a change.
        QVERIFY2(changed(before, after, preview) > 400, qPrintable(QString::number(changed(before, after, preview))));
        if (more)
            more(host);
    }

private slots:
    void initTestCase()
    {
        RenderLog::install();
        // The benches write their state files into a project folder of the test's own, which
        // reads the project's presets, tables and assets through links.
        for (const char* part : {"data", "assets", "server"})
            QVERIFY(QFile::link(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/") + QLatin1String(part),
                                QDir(_state.path()).filePath(QLatin1String(part))));
        // Made as a real folder and not as a link, so files written into it stay in the temporary
        // project and out of the source tree.
        QDir().mkpath(QDir(_state.path()).filePath(QStringLiteral("scenes/dev")));
        ProjectRoot::set(_state.path());
        LabHost::load_fonts();
    }

    // An empty path brings back the default root, so ProjectRoot does not go on naming a folder
    // that is deleted along with _state.
    void cleanupTestCase() { ProjectRoot::set(QString()); }

    void the_sound_leveller_shows_its_report_whole()
    {
        // The bench is declared before its host here and in the tests below. Locals are destroyed
        // in reverse order, so the host goes first and does not outlive the bench it was given.
        SfxLab lab;
        LabHost host(&lab);
        QVERIFY(_open(host));
        QQuickItem* report = _knob(host, QStringLiteral("report"));
        QVERIFY(report);
        QVERIFY(lab.press(QStringLiteral("Level all")));
        // The text may follow the press a little later, so it is polled. The next check asks for a
        // real beginning, because two empty strings would also compare equal.
        QTRY_COMPARE(report->property("text").toString(), lab.report);
        QVERIFY(lab.report.startsWith(QStringLiteral("Button click — ")));
        // Every line fits the sheet: the widest report line is not cut off.
        QVERIFY2(report->property("contentWidth").toDouble() <= report->width(),
                 qPrintable(QString::number(report->property("contentWidth").toDouble())));
        QVERIFY(_shot(host.window()).save(shot_path(QStringLiteral("sfx_lab.png"))));
    }

    void the_idle_bench_stands_every_class_lit()
    {
        ShipAnimLab bench;
        LabHost host(&bench);
        QVERIFY(_open(host));
        // The expected number comes from the ship files themselves, so a new ship needs no change
        // here as long as the bench gives it a child in the row.
        QCOMPARE(bench.node("Row")->childItems().size(), QDir(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/data/ships")).entryList({"*.json"}).size());
        const QImage shot = _shot(host.window());
        QVERIFY(shot.save(shot_path(QStringLiteral("ship_anim_lab.png"))));
        const QRect preview = _preview(host);
        QVERIFY2(lit(shot, preview) > 400, qPrintable(QString::number(lit(shot, preview))));
    }

    void the_ring_bench_draws_the_planet_its_ring_and_the_card()
    {
        RingLab bench;
        LabHost host(&bench);
        QVERIFY(_open(host));
        QVERIFY(bench.node("Planet") && bench.node("Ring") && bench.node("CardPlate"));
        // Once the card has come in, the planet in the middle and the card right of it are drawn.
        QTRY_VERIFY_WITH_TIMEOUT(bench.veil() && !bench.veil()->is_playing(), 20000);
        // Switched off while the veil is at rest, before _shot lets more frames go by.
        bench.loop = false;
        const QImage shot = _shot(host.window());
        QVERIFY(shot.save(shot_path(QStringLiteral("ring_lab.png"))));
        const QRect preview = _preview(host);
        // The body stands left of the middle and the card right of it, both inside the preview.
        const QRect middle(preview.center() - QPoint(260, 60), QSize(120, 120));
        // Both rectangles are offsets from the preview's centre and do not overlap. With the
        // centre at (600, 400) the body's area spans x 340 to 459 and the card's area x 480 to
        // 799.
        const QRect card(preview.center() + QPoint(-120, -200), QSize(320, 400));
        QVERIFY2(lit(shot, middle) > 200, qPrintable(QString::number(lit(shot, middle))));
        QVERIFY2(lit(shot, card) > 40, qPrintable(QString::number(lit(shot, card))));
    }

    void the_sky_bench_shows_every_preset_in_a_frame_of_its_own()
    {
        SkyLab bench;
        LabHost host(&bench);
        QVERIFY(_open(host));
        const int presets = QDir(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/data/skies")).entryList({"*.json"}).size();
        QVERIFY(presets >= 3);
        QCOMPARE(bench.frames().size(), presets);
        // Frames get their size from the layout after the window opens; cropping earlier could
        // give empty pictures.
        QTRY_VERIFY(bench.frames().first()->width() > 100.0);
        const QImage shot = _shot(host.window());
        QVERIFY(shot.save(shot_path(QStringLiteral("sky_lab.png"))));
        // Each frame draws its own sky: no two look the same.
        QList<QColor> means;
        for (QQuickItem* frame : bench.frames()) {
            const QRect area = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())).toRect();
            // Smooth scaling down to a single pixel blends the whole frame, which gives one
            // representative colour per sky.
            const QImage part = shot.copy(area).scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            means.append(part.pixelColor(0, 0));
        }
        // Each frame is compared with the one before it. The channel differences must sum to more
        // than 3, so (10, 10, 10) beside (11, 11, 11) would fail.
        for (int i = 1; i < means.size(); ++i) {
            const QColor a = means[i - 1], b = means[i];
            QVERIFY2(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 3,
                     qPrintable(a.name() + QLatin1Char(' ') + b.name()));
        }
        // No columns still means one.
        QVERIFY(bench.set_knob(QStringLiteral("columns"), 0));
        // The size is tested first, so the indexing is not reached while the list is being
        // rebuilt. In a single column the second frame's cell has to lie below the first one's.
        QTRY_VERIFY(bench.frames().size() == presets && bench.frames()[1]->parentItem()->parentItem()->y() > bench.frames()[0]->parentItem()->parentItem()->y());
    }

    void the_effect_bench_shot_holds_the_moment_within_the_cycle()
    {
        QTemporaryDir user;
        QProcess lab;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Gives the started program a user folder of its own; the picture is looked for there
        // afterwards.
        environment.insert(QStringLiteral("QUIVERN_USER_DIR"), user.path());
        lab.setProcessEnvironment(environment);
        lab.start(QStringLiteral(QUIVERN_TEST_BINARY_DIR "/quivern-lab"),
                  {QStringLiteral("ship_fx"), QStringLiteral("shot"), QStringLiteral("10"), QStringLiteral("--project"), _state.path()});
        QVERIFY(lab.waitForFinished(120000));
        QCOMPARE(lab.exitCode(), 0);
        const QString path = QDir(user.path()).filePath(QStringLiteral("ship_fx_lab.png"));
        // The whole output has to match, so any extra line fails. It names the moment asked for,
        // 10 seconds, beside the cycle's length of 3.
        QCOMPARE(QString::fromUtf8(lab.readAllStandardOutput()), QStringLiteral("ship_fx_lab: %1 at 10.00s of 3.00\n").arg(path));
        const QImage shot(path);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(shot_path(QStringLiteral("ship_fx_lab.png"))));

        // The same run in this process: the moment drawn is the cycle's end.
        const QString was = DataPaths::user_dir();
        DataPaths::set_user_dir(user.path());
        ShipFxLab bench;
        LabHost host(&bench);
        QVERIFY(host.open());
        // The spy is connected before shoot starts the work. wait accepts only a signal that
        // arrives while it is waiting, so finished has to come after shoot has returned.
        QSignalSpy done(&bench, &ShipFxLab::finished);
        bench.shoot(host.window(), {QStringLiteral("shot"), QStringLiteral("10")});
        QVERIFY(done.wait(30000));
        // The user folder is a setting of the whole process. It is put back before the remaining
        // checks, since a failing one leaves the function at once.
        DataPaths::set_user_dir(was);
        QCOMPARE(done.first().first().toInt(), 0);
        // A moment past the end is held at the end: 10 becomes 3.0, where wrapping around the
        // cycle would have given 1.0.
        QCOMPARE(bench.shown(), 3.0);
        QVERIFY(!bench.moving());
    }

    void the_program_opens_a_bench_by_name_and_refuses_an_unknown_one()
    {
        const QString program = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/quivern-lab");
        QProcess unknown;
        unknown.start(program, {QStringLiteral("galaxy")});
        QVERIFY(unknown.waitForFinished(20000));
        QCOMPARE(unknown.exitCode(), 2);
        // The usage names every bench the program opens.
        const QStringList names = LabHost::bench_names();
        for (const char* bench : {"planet", "asteroid", "sfx", "ship_anim", "ship_fx", "ship", "ring", "sky"})
            QVERIFY2(names.contains(QLatin1String(bench)), bench);
        // Built from the same list in the same order, so the usage text has to follow bench_names
        // exactly.
        const QByteArray usage = "usage: quivern-lab <" + names.join(QLatin1Char('|')).toLatin1() + ">";
        QVERIFY(unknown.readAllStandardError().contains(usage));

        for (const char* bench : {"planet", "asteroid"}) {
            QProcess lab;
            lab.setProcessChannelMode(QProcess::MergedChannels);
            lab.start(program, {QString::fromLatin1(bench), QStringLiteral("--project"), _state.path()});
            QVERIFY(lab.waitForStarted(20000));
            QByteArray said;
            QElapsedTimer waited;
            waited.start();
            const QByteArray line = QByteArray(bench) + "_lab: ";
            // Output can arrive in pieces, so it is collected until the line is whole. The loop
            // also ends when the program exits or a minute has passed, and the checks below tell
            // these cases apart.
            while (!said.contains(line) && lab.state() == QProcess::Running && waited.elapsed() < 60000) {
                lab.waitForReadyRead(200);
                said += lab.readAll();
            }
            QVERIFY2(said.contains(line), said.constData());
            // A bench opened without further arguments stays open, so the program has to be
            // killed. The wait after that lets it end before its QProcess is destroyed.
            QCOMPARE(lab.state(), QProcess::Running);
            lab.kill();
            lab.waitForFinished(5000);
        }
    }

    void the_planet_lab_opens_lit_and_a_dragged_knob_changes_the_preview()
    {
        PlanetLab lab;
        // With the rotation off, a difference between the two pictures comes from the dragged knob
        // and not from the body turning.
        lab.spin = false;
        _open_and_drag(&lab, QStringLiteral("lab_planet"), QStringLiteral("ocean_fraction"), 0.5, 0.05, [&](LabHost& host) {
            // The sector diagram with its label, as "show_sector" draws it.
            QVERIFY(lab.set_knob(QStringLiteral("show_sector"), true));
            QVERIFY(!lab._sector_lines().empty());
            QVERIFY(_shot(host.window()).save(shot_path(QStringLiteral("lab_planet_sector.png"))));
            // The log was last cleared when _open_and_drag began, so this covers the drag and the
            // sector drawing together.
            QVERIFY2(RenderLog::lines().isEmpty(), qPrintable(RenderLog::lines().join(QLatin1Char('\n'))));
        });
    }

    void the_asteroid_lab_opens_lit_and_a_dragged_knob_changes_the_preview()
    {
        AsteroidLab lab;
        lab.spinning = false;
        _open_and_drag(&lab, QStringLiteral("lab_asteroid"), QStringLiteral("level"), 0.9, 0.1, [&](LabHost& host) {
            // Every level side by side in the map's cheap tier.
            QVERIFY(lab.set_knob(QStringLiteral("ladder"), true));
            QVERIFY(lab.set_knob(QStringLiteral("shown"), int(AsteroidLab::CHEAP)));
            QVERIFY(_shot(host.window()).save(shot_path(QStringLiteral("lab_asteroid_ladder.png"))));
            QVERIFY2(RenderLog::lines().isEmpty(), qPrintable(RenderLog::lines().join(QLatin1Char('\n'))));
        });
    }
};

// This main creates a GUI application, which the windows need. The moc file is included because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestGuiLabs)
#include "test_gui_labs.moc"
