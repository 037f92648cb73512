#pragma once

#include "../screens/screen_stage.h"
#include "net/layer.h"
#include "ui/looks/belt_shapes.h"
#include "ui/map/map_screen.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <memory>

// The map screen with its own layout in a window, over the real game linked to the fake server
// and its belt (100 columns of 10 units, the player's bases on planets 3, 12 and 20). The game
// opens as the screens' stage opens it; the map has a window of its own.
struct MapFixture : ScreenStage {
    // The map's own view, in place of the stage's window.
    std::unique_ptr<QQuickView> window;
    MapScreen* map = nullptr;
    // The definitions the game starts on: the test fixtures' (no ship classes) unless set.
    QString definitions;
    QString ships;

    // Starts the game and runs its opening chain; the belt may be changed before through `edit`.
    bool start(const std::function<void(FakeBelt&)>& edit = {})
    {
        Opening opening;
        opening.belt = [edit] {
            auto belt = std::make_unique<FakeBelt>();
            if (edit)
                edit(*belt);
            return belt;
        };
        if (!definitions.isEmpty())
            opening.game_data = definitions;
        if (!ships.isEmpty())
            opening.ships = ships;
        return ScreenStage::start(opening);
    }

    // Takes the window down: hidden first, so that no frame is being drawn while its scene goes.
    void close()
    {
        if (window) {
            window->hide();
            QCoreApplication::processEvents();
        }
        window.reset();
        map = nullptr;
    }

    // The map's layout in a window of that size, made after the game so that it finds it.
    bool show(QSize size = {1280, 720})
    {
        window = std::make_unique<QQuickView>();
        window->engine()->addImportPath(QStringLiteral("qrc:/"));
        window->setResizeMode(QQuickView::SizeRootObjectToView);
        window->resize(size);
        window->setSource(QUrl(QStringLiteral("qrc:/Quivern/Map/map/MapScreen.qml")));
        map = qobject_cast<MapScreen*>(window->rootObject());
        if (!map)
            return false;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        map->frame_step(0.0);
        return true;
    }

    // A few frame steps, each drawn, then the window as shown, saved as screenshots/<name> in the
    // build folder.
    QImage shoot(const QString& name)
    {
        for (int i = 0; i < 3; ++i) {
            map->frame_step(1.0 / 60.0);
            QSignalSpy drawn(window.get(), &QQuickWindow::frameSwapped);
            window->update();
            drawn.wait(5000);
        }
        const QImage shot = window->grabWindow();
        const QString dir = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(dir);
        shot.save(dir + "/" + name);
        return shot;
    }

    // The shape caches build on workers; the frames hand their meshes over. Steps frames until
    // every look asked for is built, and one more to hand the last over, so that no planet
    // shows its stand-in sphere for want of time; false when they are not built in two minutes.
    bool shapes_built()
    {
        const bool built = QTest::qWaitFor([this] {
            map->frame_step(1.0 / 60.0);
            return map->planet_shapes()->started() > 0 && map->planet_shapes()->pending() == 0
                && map->rock_shapes()->started() > 0 && map->rock_shapes()->pending() == 0;
        }, 120000);
        if (built)
            map->frame_step(1.0 / 60.0);
        return built;
    }

    void zoom_to(double zoom)
    {
        map->camera().apply_zoom(zoom / map->camera().zoom());
        map->apply_camera();
    }

    // The window point of a belt point, for real pointer events.
    QPoint window_point(QPointF belt_point) const
    {
        const QPointF pixel = map->to_screen(belt_point);
        return map->view()->mapToScene(pixel).toPoint();
    }
};
