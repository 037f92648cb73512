/*
 * Draws a sky scene in real Quick windows and judges the grabbed frames by pixel counts and mean
 * brightness rather than against stored pictures. One view and one sky, prepared in initTestCase,
 * serve most of the tests, and Qt Test runs those in declaration order, so the scroll position or
 * a property one test leaves behind is what the next one draws with. Logged warnings gather in a
 * process-wide list that nothing here clears, so a warning raised in any earlier test also fails
 * the last one. The test about reopened windows keeps apart from this state with its own sky and
 * views.
 */
#include "ui/looks/belt_sky.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked plugin by name, so the linker keeps it and the scene's QML
// import can resolve.
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace {

QStringList& log_lines()
{
    static QStringList lines;
    return lines;
}

// Warnings and worse are kept for the tests to assert on; debug and info lines are only printed.
// Messages logged before initTestCase installs this handler are not in the list.
void keep_line(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        log_lines().append(text);
    fprintf(stderr, "%s\n", qPrintable(text));
}

// The weights add up to 1, so the result stays within 0 to 255. The magenta clear colour comes to
// 76.5 + 51 = 127.5, which would pass for a star in the first test, so holes are ruled out there
// before stars are judged.
float luma(QRgb c)
{
    return 0.3f * qRed(c) + 0.5f * qGreen(c) + 0.2f * qBlue(c);
}

QString shot_path(const QString& name)
{
    const QString dir = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
    // QImage::save does not create missing directories.
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

} // namespace

class TestGuiBeltSky : public QObject {
    Q_OBJECT

    QQuickView _view;
    // The view's root object, owned by the view; null until initTestCase has loaded the scene.
    QQuickItem* _view3d = nullptr;
    // Declared after the view, so it is destroyed first, while the scene it was applied to still
    // exists.
    BeltSky _sky;

    // A frame drawn after the sky's material had its chance to compile.
    static QImage drawn(QQuickWindow& window)
    {
        QImage shot;
        // Each round asks for a frame, lets the event loop run for 50 ms and grabs; only the last
        // grab is returned. Every call therefore costs at least 150 ms.
        for (int i = 0; i < 3; ++i) {
            window.update();
            QTest::qWait(50);
            shot = window.grabWindow();
        }
        return shot;
    }
    QImage _frame() { return drawn(_view); }

private slots:
    void initTestCase()
    {
        qInstallMessageHandler(keep_line);
        _view.setResizeMode(QQuickView::SizeRootObjectToView);
        _view.resize(1280, 720);
        _view.engine()->addImportPath(QStringLiteral("qrc:/"));
        _view.setSource(QUrl::fromLocalFile(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/looks/fixtures/belt_sky_scene.qml")));
        QCOMPARE(_view.status(), QQuickView::Ready);
        _view3d = _view.rootObject();
        QVERIFY(_sky.read(QStringLiteral(QUIVERN_TEST_DATA_DIR "/belt_sky.json")));
        _sky.apply(_view3d);
        // Any pixel the sphere leaves uncovered shows this.
        _view3d->property("environment").value<QObject*>()->setProperty("clearColor", QColor(255, 0, 255));
        _sky.follow(QVector2D(300, 0), 1200);
        _view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&_view));
    }

    void the_sky_fills_the_empty_view_behind_the_body()
    {
        const QImage shot = _frame();
        QVERIFY(shot.save(shot_path(QStringLiteral("belt_sky.png"))));
        QVERIFY2(log_lines().isEmpty(), qPrintable(log_lines().join(QLatin1Char('\n'))));
        int uncovered = 0;
        int stars = 0;
        double sum = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                const QRgb c = shot.pixel(x, y);
                uncovered += qRed(c) > 240 && qGreen(c) < 20 && qBlue(c) > 240;
                const float l = luma(c);
                // Counts bright samples, not separate stars: a star several pixels wide counts
                // more than once.
                stars += l > 120.0f;
                sum += l;
            }
        }
        QCOMPARE(uncovered, 0);
        // A starry deep blue, neither black nor washed out.
        const double mean = sum / ((shot.width() / 2) * (shot.height() / 2));
        QVERIFY2(mean > 12 && mean < 110, qPrintable(QString::number(mean)));
        QVERIFY2(stars > 20, qPrintable(QString::number(stars)));
        // The body stands in front of the sky.
        const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2);
        QVERIFY2(qRed(centre) > qBlue(centre) + 20, qPrintable(QString::number(centre, 16)));
    }

    void following_the_belt_scrolls_the_sky()
    {
        const QImage before = _frame();
        // The earlier picture shows the position 300 set in initTestCase. At a width of 1280 the
        // loop takes 320 samples along one row, and more than 80 of them must change.
        _sky.follow(QVector2D(420, 0), 1200);
        const QImage after = _frame();
        int changed = 0;
        for (int x = 0; x < before.width(); x += 4)
            changed += before.pixel(x, 40) != after.pixel(x, 40);
        QVERIFY(changed > before.width() / 16);
        // One whole repeat further on is the same sky.
        _sky.follow(QVector2D(420 + 1200, 0), 1200);
        // 1620 is one repeat of 1200 plus 420, so the expected drift is the one for 420. The value
        // is compared, not a third picture.
        QCOMPARE(_sky.drift(), QVector2D(2.1f, 0));
    }

    void the_sky_stays_round_a_camera_far_along_the_belt()
    {
        QObject* camera = _view3d->findChild<QObject*>(QStringLiteral("camera"));
        QVERIFY(camera);
        const QVector3D home = camera->property("position").value<QVector3D>();
        camera->setProperty("position", home + QVector3D(40000, 0, 0));
        const QImage shot = _frame();
        // Put back before the check, because a failing QCOMPARE returns at once and would leave
        // the camera far away for later tests.
        camera->setProperty("position", home);
        int uncovered = 0;
        for (int y = 0; y < shot.height(); y += 8)
            for (int x = 0; x < shot.width(); x += 8)
                uncovered += shot.pixel(x, y) == qRgb(255, 0, 255);
        QCOMPARE(uncovered, 0);
    }

    // The glow switched on over a drawn frame, round the brightest star, as what it adds to
    // the picture: at a few radii it adds as much along the axes as along the diagonals (a
    // separable blur gone wrong draws a square or a cross), and it fades outwards.
    void a_bright_star_glows_round()
    {
        // Tone and exposure are on in both frames, so the glow is the only setting that differs
        // between them.
        _sky.setProperty("tone_enabled", true);
        _sky.setProperty("exposure", 1.2);
        const QImage plain = _frame();
        _sky.setProperty("glow_enabled", true);
        const QImage glowing = _frame();
        _sky.setProperty("glow_enabled", false);
        _sky.setProperty("tone_enabled", false);
        _sky.setProperty("exposure", 1.0);
        // Averages the brightness gain over 3 by 3 pixels to damp single-pixel noise. With a
        // margin of 40 and a largest radius of 20, the ring samples stay inside the picture
        // without the clamp.
        const auto added = [&](int x, int y) {
            float sum = 0.0f;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint p(std::clamp(x + dx, 0, plain.width() - 1), std::clamp(y + dy, 0, plain.height() - 1));
                    sum += luma(glowing.pixel(p)) - luma(plain.pixel(p));
                }
            }
            return sum / 9.0f;
        };
        // The star whose glow adds the most, away from the edges.
        const int margin = 40;
        QPoint star;
        float most = 0.0f;
        for (int y = margin; y < plain.height() - margin; y += 2) {
            for (int x = margin; x < plain.width() - margin; x += 2) {
                if (const float a = added(x, y); a > most) {
                    most = a;
                    star = QPoint(x, y);
                }
            }
        }
        QVERIFY2(most > 10.0f, qPrintable(QString::number(most)));
        float inner = most;
        for (const int r : {6, 10, 14, 20}) {
            // The diagonal offset that lies about r away from the star: radius 6 gives 4, 10 gives
            // 7, 14 gives 10 and 20 gives 14.
            const int d = int(std::lround(r / std::sqrt(2.0)));
            const float axes = (added(star.x() + r, star.y()) + added(star.x() - r, star.y()) + added(star.x(), star.y() + r)
                                   + added(star.x(), star.y() - r)) / 4.0f;
            const float diagonals = (added(star.x() + d, star.y() + d) + added(star.x() - d, star.y() + d)
                                        + added(star.x() + d, star.y() - d) + added(star.x() - d, star.y() - d)) / 4.0f;
            const QString seen = QStringLiteral("at %1,%2 radius %3: axes %4, diagonals %5").arg(star.x()).arg(star.y()).arg(r).arg(axes).arg(diagonals);
            // The fixed 1.0 keeps faint outer rings from failing on rounding: axes 2.0 against
            // diagonals 1.1 differ by 0.9, within the 1.3 allowed.
            QVERIFY2(std::abs(axes - diagonals) < 0.15f * std::max(axes, diagonals) + 1.0f, qPrintable(seen));
            QVERIFY2(axes < inner, qPrintable(seen));
            // Each ring must be dimmer than the one inside it, starting from the peak itself.
            inner = axes;
        }
    }

    // The client's sky serves whatever window shows the map: a window opened after the first is
    // gone draws the same sky, nebula and all, not the stars alone.
    void a_window_opened_after_the_first_is_gone_draws_the_same_sky()
    {
        BeltSky sky;
        QVERIFY(sky.read(QStringLiteral(QUIVERN_TEST_DATA_DIR "/belt_sky.json")));
        // The view is local, so its window is gone when the lambda returns, while the sky outlives
        // both calls. QVERIFY cannot be used in a lambda that returns an image, so failures come
        // back as a null image and are caught below.
        const auto draw_in_a_window = [&sky] {
            QQuickView view;
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            view.resize(640, 360);
            view.engine()->addImportPath(QStringLiteral("qrc:/"));
            view.setSource(QUrl::fromLocalFile(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/looks/fixtures/belt_sky_scene.qml")));
            if (view.status() != QQuickView::Ready)
                return QImage();
            sky.apply(view.rootObject());
            sky.follow(QVector2D(300, 0), 1200);
            view.show();
            if (!QTest::qWaitForWindowExposed(&view))
                return QImage();
            return drawn(view);
        };
        const QImage first = draw_in_a_window();
        QCoreApplication::processEvents();
        const QImage second = draw_in_a_window();
        QVERIFY(!first.isNull() && !second.isNull());
        double first_sum = 0, second_sum = 0;
        int differ = 0, count = 0;
        for (int y = 0; y < first.height(); y += 2) {
            for (int x = 0; x < first.width(); x += 2) {
                const float a = luma(first.pixel(x, y)), b = luma(second.pixel(x, y));
                first_sum += a;
                second_sum += b;
                // Small differences up to 8 are tolerated. At 640 by 360 there are 57600 samples,
                // of which fewer than 1152 may differ by more.
                differ += std::abs(a - b) > 8.0f;
                ++count;
            }
        }
        const QString seen = QStringLiteral("mean %1 then %2, %3 of %4 pixels differ").arg(first_sum / count).arg(second_sum / count).arg(differ).arg(count);
        QVERIFY2(differ < count / 50, qPrintable(seen));
    }

    void the_frame_passes_draw_without_shader_faults()
    {
        _sky.setProperty("tone_enabled", true);
        _sky.setProperty("exposure", 1.2);
        _sky.setProperty("glow_enabled", true);
        _sky.setProperty("debanding", true);
        const QImage shot = _frame();
        QVERIFY(shot.save(shot_path(QStringLiteral("belt_sky_frame.png"))));
        QVERIFY2(log_lines().isEmpty(), qPrintable(log_lines().join(QLatin1Char('\n'))));
        double sum = 0;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                sum += luma(shot.pixel(x, y));
        const double mean = sum / ((shot.width() / 4) * (shot.height() / 4));
        QVERIFY2(mean > 12 && mean < 140, qPrintable(QString::number(mean)));
        // These frames are thrown away; each is drawn so that a shader fault in that mode reaches
        // the log checked below.
        for (const int mode : {0, 1, 2, 4}) {
            _sky.setProperty("tonemap", mode);
            _sky.setProperty("glow_blend", mode);
            _frame();
        }
        QVERIFY2(log_lines().isEmpty(), qPrintable(log_lines().join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    // Must be set before the first Quick window starts its scene graph, which reads the backend
    // from the environment.
    qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    // Holds a QQuickView as a member, so it has to be built after the application object and
    // destroyed before it.
    TestGuiBeltSky suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_gui_belt_sky.moc"
