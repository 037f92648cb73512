#include "outside_close.h"
#include "net/net_client.h"

#include "core/settings.h"
#include "core/text_tables.h"
#include "net/planet.h"
#include "singletons/game.h"
#include "singletons/sfx.h"
#include "ui/shell/app_root.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/theme.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
#ifdef QUIVERN_HAS_SCREENS
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)
#endif
#ifdef QUIVERN_HAS_MAP
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
#endif
#ifdef QUIVERN_HAS_BATTLE
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)
#endif

int main(int argc, char* argv[])
{
    QGuiApplication::setApplicationName(QStringLiteral("quivern"));
    QGuiApplication::setOrganizationName(QStringLiteral("quivern"));
    // The swap interval binds when the window's surface is made, so it is set before the window.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(Settings::get_flag(Settings::VSYNC) ? 1 : 0);
    QSurfaceFormat::setDefaultFormat(format);

    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The tables serve the layouts' qsTr() from the first frame, in the platform's language
    // until the saved or adopted one is set.
    TextTables::install();

    Theme::instance()->load_fonts();

    // Game and Sfx exist before the main scene and outlive it.
    Sfx sfx;
    Game game;
    if (!game.start())
        return 1;
    // One driver runs every frame's work in order: the link poll first, then the map and the
    // screens that register as they are shown.
    FrameDriver frames;
    frames.add(FrameDriver::LINK, &game, [&game](double delta) { game.tick(delta); });

    AppRoot::set_game_access(AppRoot::access_to(&game));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Quivern/main.qml")));
    if (engine.rootObjects().isEmpty()) {
        qCritical("shell: the main scene could not be built");
        return 1;
    }
    sfx.watch(engine.rootObjects().first());
    auto* main_window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (main_window)
        frames.attach(main_window);
    OutsideClose outside_close(main_window);
    // The exit suite and the map benchmarks start the client on the map.
    if (qEnvironmentVariableIsSet("QUIVERN_START_ON_MAP") && main_window) {
        if (auto* root = main_window->findChild<AppRoot*>(QStringLiteral("AppRoot"))) {
            root->show_map();
            qInfo("shell: started on the map");
        }
    }
    // The start-up benchmark times the run from process start to the first frame, or ("base") to
    // the first frame that shows the base screen with its bases: one synchronised after the
    // first state was taken. The window's render thread reads the flag while the main thread
    // waits on the synchronisation.
    if (qEnvironmentVariableIsSet("QUIVERN_QUIT_AFTER_FIRST_FRAME") && main_window) {
        const bool to_base = qgetenv("QUIVERN_QUIT_AFTER_FIRST_FRAME") == "base";
        auto state_taken = std::make_shared<std::atomic<bool>>(!to_base);
        auto frame_has_state = std::make_shared<std::atomic<bool>>(false);
        QObject::connect(&game, &Game::state_advanced, &app, [state_taken, main_window, &game] {
            if (game.base() && !state_taken->exchange(true))
                main_window->update();
        });
        QObject::connect(main_window, &QQuickWindow::beforeSynchronizing, main_window, [state_taken, frame_has_state] {
            if (*state_taken)
                *frame_has_state = true;
        }, Qt::DirectConnection);
        QObject::connect(main_window, &QQuickWindow::frameSwapped, main_window, [&app, frame_has_state] {
            if (*frame_has_state)
                QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
        }, Qt::DirectConnection);
    }
    const int code = app.exec();
    // With its native window destroyed from outside, freeing the window's graphics makes the
    // render thread's context current on a drawable that no longer exists, which corrupts the
    // software renderer's heap. Everything the player holds is saved as it changes; the server
    // gets its goodbye, and the process ends without that teardown.
    if (outside_close.window_destroyed()) {
        if (NetClient* net = game.net())
            net->close(QStringLiteral("goodbye"));
        QCoreApplication::processEvents();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    // The scene goes down hidden, as a closed window does: the 3D views' render work has
    // ended before their nodes are freed.
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first()))
        window->hide();
    AppRoot::set_game_access({});
    return code;
}
