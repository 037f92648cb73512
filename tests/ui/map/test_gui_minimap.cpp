// The minimap strip in the map's top bar over the fake server's belt: the bake, its marks and
// refreshes, and picking by press and drag that puts the map's camera there.

#include "map_fixture.h"

#include "net/planet.h"
#include "ui/map/minimap.h"
#include "ui/map/minimap_look.h"
#include "ui/shell/layout_nodes.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

class TestGuiMinimap : public QObject {
    Q_OBJECT

    MapFixture _f;
    Minimap* _mini = nullptr;

    QPoint picture_point(const Minimap* mini, double x, double y) const
    {
        const Layer& layer = _f.game->layer();
        return QPoint(int(x / layer.width * mini->picture().width()), int(y / layer.height * mini->picture().height()));
    }

private slots:
    void init()
    {
        QVERIFY(_f.start());
        QVERIFY(_f.show());
        QQuickItem* hud = LayoutNodes::find(_f.map, QStringLiteral("HUD"));
        _mini = qobject_cast<Minimap*>(LayoutNodes::find(hud, QStringLiteral("Minimap")));
        QVERIFY(_mini);
        QTRY_VERIFY(_mini->width() > 100.0 && _mini->height() > 4.0);
        _mini->bake_now();
    }

    void cleanup()
    {
        _f.close();
        _f.game.reset();
    }

    void the_picture_holds_the_belt_with_the_players_bases_marked_last()
    {
        const QImage& picture = _mini->picture();
        QCOMPARE(picture.size(), QSize(int(_mini->width()), int(_mini->height())));
        QCOMPARE(_mini->length_for(10.0), 10.0 * _f.game->layer().width / _f.game->layer().height);
        const QRgb own = MinimapLook::shared()->own.rgba();
        for (const std::shared_ptr<Planet>& base : _f.map->occupied_planets()) {
            const QPoint at = picture_point(_mini, base->x, base->y);
            QCOMPARE(picture.pixel(at.x() < picture.width() ? at.x() : picture.width() - 1, at.y()), own);
        }
        // Moving the camera redraws the frame only; a new look's dust is made at the next bake.
        const int bakes = _mini->bakes();
        const int dusts = _mini->dust_bakes();
        _f.map->focus_on(_f.map->camera().focus().x() + 1.0, _f.map->camera().focus().y());
        _mini->frame_check();
        _mini->bake_now();
        QCOMPARE(_mini->bakes(), bakes);
        MinimapLook* look = MinimapLook::shared();
        const double share = look->dust_share;
        look->dust_share = 0.9;
        emit look->changed();
        _mini->bake_now();
        QCOMPARE(_mini->dust_bakes(), dusts + 1);
        QCOMPARE(_mini->bakes(), bakes + 1);
        look->dust_share = share;
        emit look->changed();
    }

    void a_press_and_a_drag_put_the_camera_under_the_finger()
    {
        // The layer is cut anew as the camera moves: its width is taken once.
        const double belt_width = _f.game->layer().width;
        // No flight of the opening left to carry the camera away from where it is put.
        _f.map->stop_motion();
        const QPointF local(_mini->width() * 0.25, _mini->height() * 0.5);
        const QPoint window = _mini->mapToScene(local).toPoint();
        QTest::mousePress(_f.window.get(), Qt::LeftButton, {}, window);
        const double wanted = (int(local.x()) + 0.0) / int(_mini->width()) * belt_width;
        QTRY_VERIFY2(std::abs(_f.map->camera().focus().x() - wanted) < belt_width / _mini->width() * 1.5,
            qPrintable(QStringLiteral("focus %1, wanted %2").arg(_f.map->camera().focus().x()).arg(wanted)));
        QVERIFY(!_f.map->selected());
        // A drag keeps moving it, further than the press.
        const double pressed = _f.map->camera().focus().x();
        QTest::mouseMove(_f.window.get(), window + QPoint(40, 0));
        QTRY_VERIFY(_f.map->camera().focus().x() > pressed + 30.0 * belt_width / _mini->width());
        QTest::mouseRelease(_f.window.get(), Qt::LeftButton, {}, window + QPoint(40, 0));
    }
};

QTEST_MAIN(TestGuiMinimap)
#include "test_gui_minimap.moc"
