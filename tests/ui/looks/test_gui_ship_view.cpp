#include "core/game_data.h"
#include "core/ship_def.h"
#include "ui/looks/ship_view.h"
#include "ui/looks/stage_rig.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace {

// The ship card's own background (the theme's "background"), which the portrait is seen over.
const QColor CARD(11, 15, 18);

// Every warning line of the run, so that a shader that fails to build (Qt only logs it) fails the suite.
QStringList& warnings()
{
    static QStringList lines;
    return lines;
}

void keep_warnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings().append(text);
    fprintf(stderr, "%s\n", qPrintable(text));
}

// A class of the project's own definitions.
std::shared_ptr<ShipDef> project_class(const char* id)
{
    return GameData::load_ship(QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships/%1.json").arg(QLatin1String(id)));
}

QString fixture(const char* name)
{
    return QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/looks/fixtures/") + QLatin1String(name);
}

// The scout's hull with crates of the fixtures.
std::shared_ptr<ShipDef> crated_class(const QList<QVector3D>& places, bool with_ore)
{
    auto def = std::make_shared<ShipDef>();
    def->id = with_ore ? QStringLiteral("crated_ore") : QStringLiteral("crated");
    def->hull = QStringLiteral("assets/ships/scout_hull.json");
    def->hull_material = QStringLiteral("assets/ships/scout_hull_material.json");
    def->crate = fixture("crate.json");
    def->crate_material = fixture("crate_material.json");
    def->crate_slots = places;
    if (with_ore) {
        def->ore = fixture("crate.json");
        def->ore_material = fixture("ore_material.json");
    }
    return def;
}

double light_of(QRgb p)
{
    return 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
}

struct Coverage {
    int ship = 0;   // pixels that are not the backdrop
    double left = 0.0;  // mean brightness of the ship's pixels in the left half
    double right = 0.0; // and in the right half
};

Coverage coverage_of(const QImage& shot, QColor backdrop)
{
    Coverage c;
    int left_count = 0, right_count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const int off = std::abs(qRed(p) - backdrop.red()) + std::abs(qGreen(p) - backdrop.green())
                            + std::abs(qBlue(p) - backdrop.blue());
            if (off < 12)
                continue;
            ++c.ship;
            const double light = light_of(p);
            if (x < shot.width() / 2) {
                c.left += light;
                ++left_count;
            } else {
                c.right += light;
                ++right_count;
            }
        }
    }
    c.left = left_count ? c.left / left_count : 0.0;
    c.right = right_count ? c.right / right_count : 0.0;
    return c;
}

// The same picture over two backdrops: a pixel of the ship that changes with the backdrop lets
// it show through. Only the additive flame and the softened outline may.
struct SeeThrough {
    int ship = 0;          // pixels that are not the backdrop in one picture or the other
    int through = 0;       // of those, pixels that follow the backdrop
    double solid_light = 0.0; // the median brightness of the pixels that do not
};

SeeThrough see_through_of(const QImage& over_a, QColor a, const QImage& over_b, QColor b)
{
    SeeThrough s;
    const int apart = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    auto off = [](QRgb p, QColor c) {
        return std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) + std::abs(qBlue(p) - c.blue());
    };
    std::vector<double> solid;
    for (int y = 0; y < over_a.height(); ++y) {
        for (int x = 0; x < over_a.width(); ++x) {
            const QRgb p = over_a.pixel(x, y), q = over_b.pixel(x, y);
            // A plate as dark as one backdrop still stands out against the other.
            if (off(p, a) < 12 && off(q, b) < 12)
                continue;
            ++s.ship;
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > apart / 2)
                ++s.through;
            else
                solid.push_back(light_of(p));
        }
    }
    if (!solid.empty()) {
        std::nth_element(solid.begin(), solid.begin() + qsizetype(solid.size() / 2), solid.end());
        s.solid_light = solid[solid.size() / 2];
    }
    return s;
}

} // namespace

class TestGuiShipView : public QObject {
    Q_OBJECT
    std::unique_ptr<QQuickView> _window;
    ShipView* _view = nullptr;

    void _open(QSize size = {400, 300})
    {
        _window = std::make_unique<QQuickView>();
        _window->setColor(CARD);
        _window->engine()->addImportPath(QStringLiteral("qrc:/"));
        _window->setResizeMode(QQuickView::SizeRootObjectToView);
        _window->resize(size);
        _window->setSource(QUrl::fromLocalFile(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/scenes/widgets/ShipView.qml")));
        QCOMPARE(_window->status(), QQuickView::Ready);
        _view = qobject_cast<ShipView*>(_window->rootObject());
        QVERIFY(_view);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    QImage _settled_shot()
    {
        // The offscreen view needs a frame or two after a change before its image shows.
        QImage shot;
        for (int i = 0; i < 8; ++i) {
            QTest::qWait(40);
            shot = _window->grabWindow();
        }
        return shot;
    }

    void _save(const QImage& shot, const QString& name)
    {
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        QVERIFY(shot.save(folder + QLatin1Char('/') + name));
    }

private slots:
    void initTestCase()
    {
        qInstallMessageHandler(keep_warnings);
    }

    void cleanup()
    {
        // Hidden first, so that no frame is being drawn while the scene is taken down.
        if (_window)
            _window->hide();
        _window.reset();
        _view = nullptr;
        QCOMPARE(warnings(), QStringList());
    }

    void a_class_without_a_model_shows_its_box_lit_from_the_key_side()
    {
        _open();
        const std::shared_ptr<ShipDef> hauler = project_class("hauler");
        QVERIFY(hauler && hauler->hull.isEmpty());
        QVERIFY(!_view->show_class(hauler));
        QVERIFY(!_view->property("has_model").toBool());
        QCOMPARE(_view->part_count(), 1);
        QCOMPARE(_view->model_max() - _view->model_min(), QVector3D(2.0f, 0.48f, 0.84f));
        const QImage shot = _settled_shot();
        _save(shot, QStringLiteral("ship_view_box.png"));
        const Coverage c = coverage_of(shot, _window->color());
        QVERIFY2(c.ship > 400 * 300 / 20, qPrintable(QString::number(c.ship)));
        QVERIFY2(c.left > c.right, qPrintable(QStringLiteral("%1 %2").arg(c.left).arg(c.right)));
    }

    void an_authored_model_is_drawn_and_framed_whole()
    {
        _open();
        const std::shared_ptr<ShipDef> scout = project_class("scout");
        QVERIFY(scout);
        scout->flame_idle = 0.35; // a flame one can see in the picture
        QVERIFY(_view->show_class(scout));
        QVERIFY(_view->property("has_model").toBool());
        QCOMPARE(_view->part_count(), 2); // hull and flame
        // The flame counts as drawn: root −0.37, tip −0.92 at full thrust.
        QVERIFY(std::abs(_view->model_min().x() - (-0.37f - 0.55f * 0.35f)) < 1e-4f);
        const QImage shot = _settled_shot();
        _save(shot, QStringLiteral("ship_view_scout.png"));
        const Coverage c = coverage_of(shot, _window->color());
        QVERIFY2(c.ship > 400 * 300 / 25, qPrintable(QString::number(c.ship)));
        QVERIFY2(c.left > c.right, qPrintable(QStringLiteral("%1 %2").arg(c.left).arg(c.right)));
        // Framed for every turn: nothing of the ship touches the edges.
        for (int x = 0; x < shot.width(); ++x) {
            QCOMPARE(shot.pixel(x, 0), _window->color().rgb());
            QCOMPARE(shot.pixel(x, shot.height() - 1), _window->color().rgb());
        }
    }

    void the_parts_follow_the_definition()
    {
        _open();
        // Crates without ore: the crates alone; no slots: one crate at the origin.
        QVERIFY(_view->show_class(crated_class({{0.0f, 0.1f, 0.2f}, {0.0f, 0.1f, -0.2f}}, false)));
        QCOMPARE(_view->part_count(), 3);
        QVERIFY(_view->show_class(crated_class({}, true)));
        QCOMPARE(_view->part_count(), 3); // hull, crate, shut ore
        // A hull without its material is no model, and a flame at rest is not drawn.
        auto half = std::make_shared<ShipDef>();
        half->id = QStringLiteral("half");
        half->hull = QStringLiteral("assets/ships/scout_hull.json");
        QVERIFY(!_view->show_class(half));
        QCOMPARE(_view->part_count(), 1); // its box
        const std::shared_ptr<ShipDef> resting = project_class("scout");
        resting->flame_idle = 0.0;
        QVERIFY(_view->show_class(resting));
        QCOMPARE(_view->part_count(), 1);
        // The same class again rebuilds nothing; none empties the view.
        QVERIFY(_view->show_class(resting));
        QVERIFY(!_view->show_class(nullptr));
        QCOMPARE(_view->part_count(), 0);
        QSignalSpy keeper(_view, &ShipView::model_changed);
        QVERIFY(_view->show_class(resting));
        QCOMPARE(keeper.count(), 1);
    }

    void one_finger_turns_the_model_within_the_pitch_limit()
    {
        _open();
        QVERIFY(_view->show_class(project_class("scout")));
        QCOMPARE(_view->yaw(), 219.7);
        QCOMPARE(_view->pitch(), 26.0);
        QPointingDevice* finger = QTest::createTouchDevice();
        QTest::touchEvent(_window.get(), finger).press(0, QPoint(150, 120), _window.get());
        QCOMPARE(_view->finger(), 0);
        QTest::touchEvent(_window.get(), finger).move(0, QPoint(250, 220), _window.get());
        // Qt Quick hands finger moves over with the next frame.
        QTRY_VERIFY(std::abs(_view->yaw() - 279.7) < 1e-9);
        QCOMPARE(_view->pitch(), 26.0); // held at the limit
        QTest::touchEvent(_window.get(), finger).move(0, QPoint(150, 20), _window.get());
        QTRY_COMPARE(_view->pitch(), -26.0);
        QVERIFY(std::abs(_view->yaw() - 219.7) < 1e-9);
        // A second finger neither takes over nor turns.
        QTest::touchEvent(_window.get(), finger).stationary(0).press(1, QPoint(300, 200), _window.get());
        QCOMPARE(_view->finger(), 0);
        QTest::touchEvent(_window.get(), finger).stationary(0).move(1, QPoint(380, 280), _window.get());
        QTest::touchEvent(_window.get(), finger).move(0, QPoint(150, 20), _window.get());
        _window->grabWindow(); // a frame for the moves
        QCOMPARE(_view->pitch(), -26.0);
        QVERIFY(std::abs(_view->yaw() - 219.7) < 1e-9);
        QTest::touchEvent(_window.get(), finger).stationary(0).release(1, QPoint(380, 280), _window.get());
        QCOMPARE(_view->finger(), 0);
        QTest::touchEvent(_window.get(), finger).release(0, QPoint(150, 20), _window.get());
        QCOMPARE(_view->finger(), -1);
        _save(_settled_shot(), QStringLiteral("ship_view_scout_from_below.png"));
        // Once turned by hand, the next class keeps the player's turn.
        QVERIFY(_view->turned_by_hand());
        auto other = project_class("scout");
        other->card_yaw = 90.0;
        QVERIFY(_view->show_class(other));
        QVERIFY(std::abs(_view->yaw() - 219.7) < 1e-9);
        QCOMPARE(_view->pitch(), -26.0);
    }

    void the_hull_is_solid_seen_from_above_and_from_below()
    {
        _open();
        QVERIFY(_view->show_class(project_class("scout")));
        // Held still, so that the pictures over the two backdrops show the same pose.
        QObject* idle = _view->findChild<QObject*>(QStringLiteral("Breath"))->property("idle").value<QObject*>();
        idle->setProperty("running", false);
        const QColor dark = _window->color(), bright(230, 120, 40);
        auto look = [&](const QString& name) {
            _window->setColor(dark);
            const QImage over_dark = _settled_shot();
            _save(over_dark, name);
            _window->setColor(bright);
            const QImage over_bright = _settled_shot();
            _window->setColor(dark);
            return see_through_of(over_dark, dark, over_bright, bright);
        };
        const SeeThrough above = look(QStringLiteral("ship_view_scout_solid_above.png"));
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(_window.get(), QPoint(200, 100));
        QTRY_COMPARE(_view->pitch(), -ShipView::PITCH_LIMIT);
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, QPoint(200, 100));
        const SeeThrough below = look(QStringLiteral("ship_view_scout_solid_below.png"));
        const QString counts = QStringLiteral("above %1/%2 below %3/%4, solid light %5 over %6")
                                   .arg(above.through).arg(above.ship).arg(below.through).arg(below.ship)
                                   .arg(below.solid_light).arg(light_of(dark.rgb()));
        // Belly and wings cover about as much from below as the top does from above, and
        // neither side lets the backdrop through its plating.
        QVERIFY2(below.ship > above.ship * 3 / 4, qPrintable(counts));
        QVERIFY2(above.through < above.ship / 10, qPrintable(counts));
        QVERIFY2(below.through < below.ship / 10, qPrintable(counts));
        // No lamp reaches the belly from below: the room's light alone shows it, a shade
        // brighter than the card behind it.
        QVERIFY2(below.solid_light > light_of(dark.rgb()) + 8.0, qPrintable(counts));
    }

    void hiding_the_view_lets_the_finger_go()
    {
        _open();
        QVERIFY(_view->show_class(project_class("scout")));
        QPointingDevice* finger = QTest::createTouchDevice();
        QTest::touchEvent(_window.get(), finger).press(3, QPoint(200, 150), _window.get());
        QCOMPARE(_view->finger(), 3);
        QObject* idle = _view->findChild<QObject*>(QStringLiteral("Breath"))->property("idle").value<QObject*>();
        QVERIFY(idle && idle->property("running").toBool());
        _view->setVisible(false);
        QCOMPARE(_view->finger(), -1);
        QVERIFY(!idle->property("running").toBool()); // a hidden portrait neither breathes nor draws
        QVERIFY(!_view->findChild<QQuickItem*>(QStringLiteral("Stage"))->isVisible());
        QCOMPARE(StageRig::pixels_of(_view->findChild<QQuickItem*>(QStringLiteral("Stage"))), StageRig::IDLE_SIZE);
        _view->setVisible(true);
        QCOMPARE(StageRig::pixels_of(_view->findChild<QQuickItem*>(QStringLiteral("Stage"))), QSize(400, 300));
        QTest::touchEvent(_window.get(), finger).move(3, QPoint(300, 150), _window.get());
        _window->grabWindow(); // a frame for the move
        QCOMPARE(_view->yaw(), 219.7);
        QTest::touchEvent(_window.get(), finger).release(3, QPoint(300, 150), _window.get());
    }

    void a_view_freed_while_it_draws_or_turns_leaves_the_window_drawing()
    {
        // Freed right after a class is shown, while the first frames are being drawn.
        _open();
        QVERIFY(_view->show_class(project_class("scout")));
        QVERIFY(!_view->show_class(project_class("hauler"))); // the scout's parts go at once
        delete _view;
        _view = nullptr;
        QVERIFY(!_settled_shot().isNull());
        // Freed under a turning finger.
        _open();
        QVERIFY(_view->show_class(project_class("scout")));
        QPointingDevice* finger = QTest::createTouchDevice();
        QTest::touchEvent(_window.get(), finger).press(0, QPoint(150, 120), _window.get());
        QTest::touchEvent(_window.get(), finger).move(0, QPoint(250, 220), _window.get());
        delete _view;
        _view = nullptr;
        QTest::touchEvent(_window.get(), finger).release(0, QPoint(250, 220), _window.get());
        QVERIFY(!_settled_shot().isNull());
    }

    void a_mouse_turns_it_like_a_finger()
    {
        _open();
        // Scrolling containers know the portrait by its class name and this property.
        QVERIFY(_view->inherits("ShipView"));
        QVERIFY(_view->show_class(project_class("scout")));
        QTest::mousePress(_window.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(_view->finger(), ShipView::MOUSE_FINGER);
        QTest::mouseMove(_window.get(), QPoint(150, 90));
        QTRY_VERIFY(std::abs(_view->yaw() - 249.7) < 1e-9);
        QCOMPARE(_view->pitch(), 20.0);
        QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, QPoint(150, 90));
        QCOMPARE(_view->finger(), -1);
    }

    void a_box_is_not_turned()
    {
        _open();
        QVERIFY(!_view->show_class(project_class("hauler")));
        QPointingDevice* finger = QTest::createTouchDevice();
        QTest::touchEvent(_window.get(), finger).press(0, QPoint(200, 150), _window.get());
        QCOMPARE(_view->finger(), -1);
        QTest::touchEvent(_window.get(), finger).move(0, QPoint(300, 150), _window.get());
        _window->grabWindow(); // a frame for the move
        QTest::touchEvent(_window.get(), finger).release(0, QPoint(300, 150), _window.get());
        QCOMPARE(_view->yaw(), 219.7);
    }

    void the_stage_is_sized_in_whole_pixels_up_to_the_cap()
    {
        QQuickView window;
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem zoom(window.contentItem());
        QQuickItem control(&zoom);
        QQuickItem stage(window.contentItem());
        zoom.setTransformOrigin(QQuickItem::TopLeft);
        struct Case {
            double scale;
            QSizeF control;
            QSize pixels;
        };
        for (const Case& c : {Case{4.0, {300, 200}, {900, 600}}, Case{0.5, {300, 200}, {300, 200}},
                              Case{1.0, {300.4, 200}, {301, 200}}, Case{2.0, {10, 10}, {20, 20}}}) {
            zoom.setScale(c.scale);
            control.setSize(c.control);
            QCOMPARE(StageRig::scale_of(&control), c.scale);
            StageRig::fit(&control, &stage, ShipView::PIXEL_SCALE_MAX);
            QCOMPARE(StageRig::pixels_of(&stage), c.pixels);
        }
        control.setSize(QSizeF(0, 50));
        StageRig::fit(&control, &stage, ShipView::PIXEL_SCALE_MAX);
        QCOMPARE(StageRig::pixels_of(&stage), QSize(20, 20)); // a side of 0 changes nothing
        StageRig::release(&stage);
        QCOMPARE(StageRig::pixels_of(&stage), StageRig::IDLE_SIZE);
        QQuickItem loose;
        QCOMPARE(StageRig::scale_of(&loose), 1.0);
        zoom.setScale(0.0);
        QCOMPARE(StageRig::scale_of(&control), 1.0);
    }
};

int main(int argc, char** argv)
{
    qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    TestGuiShipView suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_gui_ship_view.moc"
