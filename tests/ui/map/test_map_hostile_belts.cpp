// The map over belts no sane server sends: bodies at the far ends of the doubles, non-finite
// records, boards of no, negative or vast width, sectors of no size, one row, one column, and no
// bodies at all. Each is panned, zoomed and tapped all over; the camera stays finite, a tap
// picks only a body that is drawn where it was tapped, and nothing but the client's own lines
// about the bad records is logged.

#include "map_fixture.h"

#include "ui/looks/belt_shapes.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <boost/json.hpp>

#include <cmath>
#include <limits>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace json = boost::json;

namespace {
QStringList g_foreign_lines;
QtMessageHandler g_previous = nullptr;

// Keeps every warning that is not one of the client's own tagged lines.
void keep_foreign(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    static const QStringList own = {QStringLiteral("belt: "), QStringLiteral("net: "), QStringLiteral("map: "),
        QStringLiteral("settings: "), QStringLiteral("sfx: ")};
    const bool ours = std::any_of(own.begin(), own.end(), [&](const QString& tag) { return text.startsWith(tag); });
    if (type != QtDebugMsg && type != QtInfoMsg && !ours)
        g_foreign_lines << text;
    if (g_previous)
        g_previous(type, context, text);
}

const double HUGE_X = 1e300;
const double NAN_X = std::numeric_limits<double>::quiet_NaN();
const double INF_X = std::numeric_limits<double>::infinity();

void set_in_rows(json::array& rows, int index, const char* key, double value)
{
    if (index < int(rows.size()))
        rows[std::size_t(index)].as_object()[key] = value;
}

bool finite_point(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}
}

using Edit = std::function<void(FakeBelt&)>;
Q_DECLARE_METATYPE(Edit)

namespace {
// The wire carries no NaN or infinity (a frame with them is dropped whole), so non-finite
// records reach the map as a layer of its own: copies of the belt's bodies with places, sizes
// and turns that are not numbers or not finite.
std::shared_ptr<const Layer> poisoned(const Layer& layer)
{
    auto copy = std::make_shared<Layer>(layer);
    for (int i = 0; i < copy->planets.size(); ++i) {
        auto planet = std::make_shared<Planet>(*copy->planets[i]);
        switch (i % 5) {
        case 0: planet->x = NAN_X; break;
        case 1: planet->y = INF_X; break;
        case 2: planet->x = -INF_X; break;
        case 3: planet->spin_seconds = NAN_X; break;
        default: break;
        }
        copy->planets[i] = planet;
    }
    for (int i = 0; i < copy->mines.size(); ++i) {
        auto mine = std::make_shared<Mine>(*copy->mines[i]);
        switch (i % 4) {
        case 0: mine->x = INF_X; break;
        case 1: mine->y = NAN_X; break;
        case 2: mine->spin_seconds = INF_X; break;
        default: break;
        }
        copy->mines[i] = mine;
    }
    return copy;
}
}

class TestMapHostileBelts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { g_previous = qInstallMessageHandler(keep_foreign); }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    void the_map_stays_finite_and_picks_only_drawn_bodies_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("poison");
        QTest::newRow("bodies at the far doubles") << Edit([](FakeBelt& b) {
            set_in_rows(b.rocks, 0, "x", HUGE_X);
            set_in_rows(b.rocks, 1, "x", -HUGE_X);
            set_in_rows(b.rocks, 2, "x", 1e308);
            set_in_rows(b.rocks, 4, "y", 1e308);
            set_in_rows(b.mines, 0, "x", HUGE_X);
            set_in_rows(b.mines, 1, "y", -HUGE_X);
        }) << false;
        QTest::newRow("non-finite records") << Edit() << true;
        QTest::newRow("board of width 0") << Edit([](FakeBelt& b) { b.board["width"] = 0.0; }) << false;
        QTest::newRow("board of negative width") << Edit([](FakeBelt& b) { b.board["width"] = -1000.0; }) << false;
        QTest::newRow("board of width 1e300") << Edit([](FakeBelt& b) { b.board["width"] = 1e300; }) << false;
        QTest::newRow("sectors of no size") << Edit([](FakeBelt& b) { b.board["sector_size"] = 0.0; }) << false;
        QTest::newRow("one row") << Edit([](FakeBelt& b) {
            b.board["sectors_y"] = 1;
            b.board["height"] = FakeBelt::SECTOR_SIZE;
        }) << false;
        QTest::newRow("one column") << Edit([](FakeBelt& b) {
            b.board["sectors_x"] = 1;
            b.board["width"] = FakeBelt::SECTOR_SIZE;
        }) << false;
        QTest::newRow("an empty belt") << Edit([](FakeBelt& b) {
            b.rocks.clear();
            b.mines.clear();
        }) << false;
    }

    void the_map_stays_finite_and_picks_only_drawn_bodies()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, poison);
        g_foreign_lines.clear();
        MapFixture f;
        QVERIFY(f.start(edit));
        QVERIFY(f.show());
        MapScreen* map = f.map;
        if (poison) {
            const std::shared_ptr<const Layer> layer = poisoned(f.game->layer());
            map->set_belt([layer] { return layer; }, [](int, int) {});
        }
        map->set_processing(true);
        const QSizeF size(map->view()->width(), map->view()->height());
        QVERIFY(size.width() > 0 && size.height() > 0);

        const auto camera_is_finite = [&] {
            return finite_point(map->camera().focus()) && std::isfinite(map->camera().zoom())
                && map->camera().zoom() > 0.0 && std::isfinite(map->frame_world_per_pixel());
        };
        // A picked planet or mine is one the map draws: a body of the drawn layer, at a finite
        // place on the screen.
        const auto pick_is_drawn = [&] {
            const auto layer = map->slotted_layer();
            QPointF at;
            bool listed = false;
            if (const auto planet = map->selected()) {
                at = QPointF(planet->x, planet->y);
                listed = layer && layer->planets.contains(planet);
            } else if (const auto mine = map->selected_mine()) {
                at = QPointF(mine->x, mine->y);
                listed = layer && layer->mines.contains(mine);
            } else {
                return true;
            }
            return listed && finite_point(at) && finite_point(map->to_screen(at));
        };

        for (const double zoom : {BeltCamera::ZOOM_MIN, 420.0, BeltCamera::ZOOM_MAX}) {
            map->camera().apply_zoom(zoom / map->camera().zoom());
            map->apply_camera();
            // A pan by a drag's worth across the window, then a fling's drift run out.
            map->camera().pan({size.width() * 0.6, -size.height() * 0.3});
            map->camera().set_drift({2000.0, 500.0});
            for (int i = 0; i < 30; ++i)
                map->frame_step(1.0 / 30.0);
            QVERIFY2(camera_is_finite(), qPrintable(QString::number(zoom)));
            for (int gy = 0; gy <= 4; ++gy) {
                for (int gx = 0; gx <= 6; ++gx) {
                    // Inside the overlay's side lists (marches left, plates right), where a tap
                    // reaches the belt.
                    const QPointF point(size.width() * (0.15 + 0.7 * gx / 6.0), size.height() * (0.1 + 0.8 * gy / 4.0));
                    const QString where = QStringLiteral("zoom %1 tap %2,%3").arg(zoom).arg(gx).arg(gy);
                    // Every third point gets a double tap: two taps on the same point. A tap on
                    // one of the overlay's base plates selects that base, not a body.
                    QSignalSpy plates(map, &MapScreen::base_requested);
                    map->tap(point, false);
                    if (gx % 3 == 2)
                        map->tap(point, true);
                    QVERIFY2(!plates.isEmpty() || pick_is_drawn(), qPrintable(where));
                    map->frame_step(1.0 / 30.0);
                    QVERIFY2(camera_is_finite(), qPrintable(where));
                    map->deselect();
                }
            }
        }
        map->set_processing(false);
        map->planet_shapes()->finish();
        map->rock_shapes()->finish();
        f.close();
        QVERIFY2(g_foreign_lines.isEmpty(), qPrintable(g_foreign_lines.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestMapHostileBelts)
#include "test_map_hostile_belts.moc"
