#pragma once

// What the screen suites share: the real game object on the fake server and its world (two
// accounts, an alliance the player leads, an invitation from another, a small belt whose
// planets hold the members and the standings' players), and a window with one screen's layout
// loaded from a fixture.

#include "core/data_paths.h"
#include "core/settings.h"
#include "core/text_tables.h"
#include "net/net_client.h"
#include "net/program_arguments.h"
#include "singletons/game.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"
#include "ui/shell/app_root.h"
#include "ui/shell/theme.h"
#include "ui/shell/touch_scroll.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

class ScreenStage {
public:
    static inline const QString GAME_FIXTURES = QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/singletons/fixtures");

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<FakeBelt> belt;
    std::unique_ptr<FakeWorld> world;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<Game> game;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    double t = FakeWorld::START;

    // Once per suite: windows closing never end the run, and the theme's own fonts draw.
    static void start_suite()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        Theme::instance()->load_fonts();
    }

    // What a suite's world holds beyond the screens' own: its belt, what it adds to the world
    // before the server opens, and the game's definitions.
    struct Opening {
        std::function<std::unique_ptr<FakeBelt>()> belt = [] { return std::make_unique<FakeBelt>(80, 0, 100); };
        std::function<void(FakeWorld&)> world;
        QString game_data = GAME_FIXTURES + "/game_data.json";
        QString ships = GAME_FIXTURES;
    };

    // A fresh user folder, the world and its server, and a game through its opening chain.
    bool start() { return start(Opening()); }
    bool start(const Opening& opening)
    {
        home = UserHome::fresh();
        Settings::forget();
        belt = opening.belt();
        world = std::make_unique<FakeWorld>();
        if (opening.world)
            opening.world(*world);
        world->set_belt(belt.get());
        server = std::make_unique<FakeServer>();
        server->set_handler(world.get());
        if (!server->listen())
            return false;
        game = std::make_unique<Game>(new NetClient(server->url(), {}));
        game->clock().set_unix_seconds([this] { return t; });
        if (!game->start(opening.game_data, opening.ships))
            return false;
        return pump([this] { return openings_done(1); });
    }
    void stop()
    {
        // The window goes down hidden, so that no frame is drawn while its scene is taken apart.
        if (window) {
            window->hide();
            QCoreApplication::processEvents();
        }
        engine.reset();
        window = nullptr;
        game.reset();
        server.reset();
        world.reset();
        belt.reset();
        ProgramArguments::set_override(std::nullopt);
        Settings::forget();
        DataPaths::set_user_dir({});
    }
    // The live amounts are the opening chain's last request.
    bool openings_done(int openings) const
    {
        return server->methods().count(QStringLiteral("world.mining")) == openings && game->net()->waiting() == 0;
    }
    // `delta` is each frame's length in seconds: a dropped link dials again only once its
    // back-off has passed.
    bool pump(const std::function<bool()>& done, double delta = 0.0) { return LinkPump::until(*game->net(), done, delta); }
    // Waits until every request sent has been answered and applied: whatever a press sent has
    // then reached the server, so that a check that nothing was sent can trust its count.
    bool settle() { return pump([this] { return game->net()->waiting() == 0; }); }
    // Pushes the world's state to the game and waits until the game has applied it.
    bool push_state()
    {
        const int before = game->pushes();
        world->push_state(*server);
        return pump([this, before] { return game->pushes() > before; });
    }
    int sent(const QString& method) const { return server->methods().count(method); }
    // The request of that method made last, or null.
    const FakeRequest* last(const QString& method) const
    {
        const auto& all = server->requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->method == method)
                return &*it;
        }
        return nullptr;
    }

    bool load(const QString& fixture)
    {
        return load_scene(QUrl::fromLocalFile(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/screens/fixtures/") + fixture));
    }
    // A whole scene, the program's main one ("qrc:/Quivern/main.qml") included.
    bool load_scene(const QUrl& scene)
    {
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->load(scene);
        if (engine->rootObjects().size() != 1)
            return false;
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        return window && QTest::qWaitForWindowExposed(window);
    }
    // The program's main scene over the game alone, or over `access`, which the root reads as it
    // builds; null when the scene does not build. Its window is the root's.
    AppRoot* open_main_scene()
    {
        AppRoot::GameAccess access;
        access.game = game.get();
        return open_main_scene(access);
    }
    AppRoot* open_main_scene(const AppRoot::GameAccess& access)
    {
        AppRoot::set_game_access(access);
        if (!load_scene(QUrl(QStringLiteral("qrc:/Quivern/main.qml"))))
            return nullptr;
        return find<AppRoot>(QStringLiteral("AppRoot"));
    }
    // The main scene goes, its window hidden first, and with it the root's access.
    void close_main_scene()
    {
        AppRoot::set_game_access({});
        if (window) {
            window->hide();
            QCoreApplication::processEvents();
        }
        engine.reset();
        window = nullptr;
    }
    template <typename T = QQuickItem>
    T* find(const QString& name) const
    {
        return window->findChild<T*>(name);
    }
    // A node of `root` by name, its nested rows included.
    static QQuickItem* node(QObject* root, const QString& name) { return root->findChild<QQuickItem*>(name); }
    static QString text_of(QObject* root, const QString& name)
    {
        QQuickItem* item = node(root, name);
        return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }
    // Lays out every item now, as the next frame would, so that a press lands where it shows.
    // Nested layouts settle over a few passes: a list placed by its parent's layout sizes that
    // layout again.
    static void polish(QQuickItem* item)
    {
        for (int pass = 0; pass < 4; ++pass)
            polish_once(item);
    }
    static void polish_once(QQuickItem* item)
    {
        item->ensurePolished();
        for (QQuickItem* child : item->childItems())
            polish_once(child);
    }
    static bool click(QQuickItem* button)
    {
        if (button == nullptr || !button->isVisible() || !button->isEnabled())
            return false;
        polish(button->window()->contentItem());
        // A player scrolls a button into sight before pressing it.
        for (QQuickItem* up = button->parentItem(); up; up = up->parentItem()) {
            if (auto* scroll = qobject_cast<TouchScroll*>(up)) {
                const qreal at = button->mapToItem(scroll, QPointF(0, 0)).y() + scroll->scroll_y();
                scroll->set_scroll_y(int(at - scroll->height() / 2));
                polish(button->window()->contentItem());
            }
        }
        QTest::mouseClick(button->window(), Qt::LeftButton, {},
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        return true;
    }
    // The window's picture under the build folder; false when it could not be saved or shows
    // nothing but a flat fill.
    bool shoot(const QString& name) const
    {
        const QString path = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots/") + name + ".png";
        QDir().mkpath(QFileInfo(path).absolutePath());
        polish(window->contentItem());
        const QImage shot = window->grabWindow();
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 4) {
            for (int x = 0; x < shot.width(); x += 4)
                colours.insert(shot.pixel(x, y));
        }
        return colours.size() > 8 && shot.save(path);
    }
};
