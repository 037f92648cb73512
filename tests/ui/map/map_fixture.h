#pragma once

#include "net/layer.h"
#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"
#include "ui/map/map_screen.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QTest>
#include <QTemporaryDir>

#include <memory>

// The map screen with its own layout in a window, over the real game linked to the fake server
// and its belt (100 columns of 10 units, the player's bases on planets 3, 12 and 20).
struct MapFixture {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<FakeBelt> belt;
    std::unique_ptr<FakeWorld> world;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<Game> game;
    std::unique_ptr<QQuickView> window;
    MapScreen* map = nullptr;
    double now = FakeWorld::START;
    // The definitions the game starts on: the test fixtures' (no ship classes) unless set.
    QString definitions;
    QString ships;

    // Starts the game and runs its opening chain; the belt may be changed before through `edit`.
    bool start(const std::function<void(FakeBelt&)>& edit = {})
    {
        home = UserHome::fresh();
        belt = std::make_unique<FakeBelt>();
        if (edit)
            edit(*belt);
        world = std::make_unique<FakeWorld>();
        world->set_belt(belt.get());
        server = std::make_unique<FakeServer>();
        server->set_handler(world.get());
        if (!server->listen())
            return false;
        game = std::make_unique<Game>(new NetClient(server->url(), {}));
        game->clock().set_unix_seconds([this] { return now; });
        const QString fixtures = QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/singletons/fixtures");
        if (!game->start(definitions.isEmpty() ? fixtures + "/game_data.json" : definitions,
                ships.isEmpty() ? fixtures : ships))
            return false;
        return pump([this] {
            return server->methods().count(QStringLiteral("world.mining")) == 1 && game->net()->waiting() == 0;
        });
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

    bool pump(const std::function<bool()>& done) { return LinkPump::until(*game->net(), done); }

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

    // Runs frame steps until the shape caches have handed over every look.
    void settle_shapes(int frames = 400)
    {
        for (int i = 0; i < frames; ++i) {
            map->frame_step(1.0 / 60.0);
            QTest::qWait(5);
        }
    }

    // The window point of a belt point, for real pointer events.
    QPoint window_point(QPointF belt_point) const
    {
        const QPointF pixel = map->to_screen(belt_point);
        return map->view()->mapToScene(pixel).toPoint();
    }
};
