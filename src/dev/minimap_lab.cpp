/*
 * Starts a client with its own game and main scene, waits on frame time for the first belt, then
 * opens the map and lays a QML panel over it. Control runs from open() through _wait_for_belt()
 * and _open_map() to _build_panel(), and on to _settle() when a picture is asked for. Timers and
 * drawn frames separate the stages that must let the driver or the view finish first. The panel is
 * offered rows() and the setters, which work on the one shared MinimapLook and raise its change
 * signal.
 */
#include "dev/minimap_lab.h"

#include "dev/lab_files.h"
#include "dev/look_knobs.h"
#include "dev/next_frame.h"

#include "net/layer.h"
#include "net/planet.h"
#include "singletons/game.h"
#include "singletons/sfx.h"
#include "ui/looks/look_file.h"
#include "ui/map/map_screen.h"
#include "ui/map/minimap_look.h"
#include "ui/shell/app_root.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/ui_kit.h"

#include <QGuiApplication>
#include <QMetaClassInfo>
#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {
void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe is held in a buffer; the flush lets a reader see the line while the bench
    // still runs.
    std::fflush(stdout);
}

QString number_text(const QVariant& value)
{
    return value.typeId() == QMetaType::Int ? QString::number(value.toInt()) : QString::asprintf("%.2f", value.toDouble());
}
}

MinimapLab::MinimapLab(const QStringList& arguments, QObject* parent)
    : QObject(parent), _arguments(arguments), _wide(!arguments.contains(QStringLiteral("strip")))
{
}

MinimapLab::~MinimapLab()
{
    // The scene goes down hidden, its 3D views' render work ended, before the game it reads.
    if (_window)
        _window->hide();
    // The engine goes first, and the scene with it; after this body _frames, _game and _sfx are
    // destroyed in that order, the reverse of their declaration.
    _engine.reset();
    AppRoot::set_game_access({});
}

int MinimapLab::tap_min() { return UiKit::TAP_MIN; }

QString MinimapLab::caption() const { return _wide ? QStringLiteral("широкая карта") : QStringLiteral("полоска в шапке"); }

bool MinimapLab::open()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        say(QStringLiteral("minimap_lab: headless draws nothing — run it with a window"));
        // Raised from the event loop, so open() has returned true before the bench reports that it
        // is done.
        QTimer::singleShot(0, this, [this] { emit finished(0); });
        return true;
    }
    // As in the client: the sounds and the game first, then the main scene over them.
    _sfx = std::make_unique<Sfx>();
    _game = std::make_unique<Game>();
    if (!_game->start())
        return false;
    _frames = std::make_unique<FrameDriver>();
    Game* game = _game.get();
    _frames->add(FrameDriver::LINK, game, [game](double delta) { game->tick(delta); });
    // Set before the scene loads, so that the game is within reach while the scene's items are
    // being built.
    AppRoot::set_game_access(AppRoot::access_to(game));

    _engine = std::make_unique<QQmlApplicationEngine>();
    _engine->addImportPath(QStringLiteral("qrc:/"));
    _engine->load(QUrl(QString::fromLatin1(SCREEN)));
    // A scene that fails to load leaves no root object, and a root that is not a window casts to
    // null; both end in the error below.
    _window = _engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(_engine->rootObjects().first());
    if (!_window) {
        qCritical("minimap_lab: the main scene could not be built");
        return false;
    }
    _window->setTitle(QStringLiteral("quivern-lab · minimap"));
    _sfx->watch(_window);
    _frames->attach(_window);
    // The wait counts the frames' own durations, drawn or paced while the scene stands idle.
    _waiting = true;
    connect(game, &Game::command_applied, this, [this] { _state_seen = true; });
    _frames->add(FrameDriver::BATTLE, this, [this](double delta) { _wait_for_belt(delta); });
    return true;
}

void MinimapLab::_wait_for_belt(double delta)
{
    if (!_waiting)
        return;
    // With both a belt and a state the wait ends at once. After 8 seconds it ends anyway: a belt
    // without a state still opens the map, and no belt finishes with code 1.
    const bool belt = !_game->layer().planets.isEmpty();
    // The first state as well, when it comes in time: it may open the mail pane, which would
    // take the screen from the map.
    if ((!belt || !_state_seen) && _waited < BELT_WAIT) {
        _waited += delta;
        return;
    }
    // Cleared before the timer fires, so that another frame in between does not queue the next
    // stage twice.
    _waiting = false;
    // Not from inside the driver's own pass.
    QTimer::singleShot(0, this, [this, belt] {
        _frames->remove(FrameDriver::BATTLE, this);
        if (!belt) {
            say(QStringLiteral("minimap_lab: no belt — is the server up? (make -C server start)"));
            emit finished(1);
            return;
        }
        _open_map();
    });
}

void MinimapLab::_open_map()
{
    // Both items are looked up by object name as well as by type, so renaming either in QML ends
    // the bench here with code 1.
    auto* root = _window->findChild<AppRoot*>(QStringLiteral("AppRoot"));
    auto* map = _window->findChild<MapScreen*>(QStringLiteral("Map"));
    if (!root || !map) {
        qCritical("minimap_lab: the main scene has no map");
        emit finished(1);
        return;
    }
    root->show_map();
    // The frame in between gives the newly shown map its size before the flight to the home
    // planet.
    NextFrame::then(_window, this, [this, map] {
        if (const std::shared_ptr<Planet> home = _game->home_planet())
            map->fly_to(home->x, home->y, ZOOM);
        if (_wide) {
            QQuickItem* hud = map->findChild<QQuickItem*>(QStringLiteral("HUD"));
            if (!hud || !QMetaObject::invokeMethod(hud, "open_wide")) {
                qWarning("minimap_lab: this map has no wide map — the header strip shows instead");
                // This must be settled before the panel is built: caption() is a constant
                // property, so a binding reads it once and would keep the wrong name.
                _wide = false;
            }
        }
        _build_panel();
        if (_arguments.contains(QStringLiteral("shot")))
            _settle();
    });
}

void MinimapLab::_build_panel()
{
    QQmlComponent panel(_engine.get(), QUrl(QString::fromLatin1(PANEL)));
    auto* context = new QQmlContext(_engine->rootContext(), this);
    context->setContextProperty(QStringLiteral("lab"), this);
    _panel = qobject_cast<QQuickItem*>(panel.create(context));
    if (!_panel) {
        qCritical().noquote() << "minimap_lab: the panel does not load:" << panel.errorString();
        return;
    }
    // After the main scene, so that it is drawn over it.
    _panel->setParent(_window->contentItem());
    // The object parent above decides who deletes the panel; this visual parent is what puts it on
    // the screen.
    _panel->setParentItem(_window->contentItem());
    _panel->setPosition(QPointF(16.0, 16.0));
}

void MinimapLab::_settle()
{
    // The map may stand idle: every drawn frame asks for the next until the count is reached.
    auto counting = std::make_shared<QMetaObject::Connection>();
    *counting = connect(_window, &QQuickWindow::frameSwapped, this, [this, counting] {
        // With a count of 240, the first 239 frames ask for another; the 240th drops the
        // connection, and the capture waits for one more.
        if (++_settled < SETTLE_FRAMES) {
            _window->update();
            return;
        }
        disconnect(*counting);
        NextFrame::then(_window, this, [this] {
            const QString path = NextFrame::capture(_window, QStringLiteral("minimap_lab.png"), "minimap_lab");
            if (path.isEmpty()) {
                emit finished(1);
                return;
            }
            say(QStringLiteral("minimap_lab: %1").arg(path));
            emit finished(0);
        });
    }, Qt::QueuedConnection);
    _window->update();
}

QVariantList MinimapLab::rows() const
{
    QVariantList out;
    const MinimapLook* look = MinimapLook::shared();
    const QMetaObject* meta = look->metaObject();
    // Starts past QObject's own properties, so objectName does not become a row.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isDesignable())
            continue;
        const QString name = QString::fromLatin1(property.name());
        const QVariant value = property.read(look);
        // A designable property that is neither a colour, a colour list nor a knob gets no row.
        if (property.typeId() == QMetaType::QColor) {
            out.append(QVariantMap {{"kind", "colour"}, {"name", name}, {"index", -1}, {"caption", name}, {"value", value}});
        } else if (property.typeId() == QMetaType::fromType<QList<QColor>>().id()) {
            const QList<QColor> colours = value.value<QList<QColor>>();
            for (qsizetype at = 0; at < colours.size(); ++at) {
                // The first three colours are named after the resources and the rest by number: a
                // fourth entry in "ore" is captioned "ore 3".
                const QString caption = at < 3 ? QStringLiteral("%1 · %2").arg(name, UiKit::res_names()[size_t(at)])
                                               : QStringLiteral("%1 %2").arg(name).arg(at);
                out.append(QVariantMap {{"kind", "colour"}, {"name", name}, {"index", int(at)}, {"caption", caption},
                                        {"value", colours[at]}});
            }
        } else if (const std::optional<LookFile::Range> range = LookKnobs::range_of(meta, property)) {
            out.append(QVariantMap {{"kind", "number"}, {"name", name}, {"index", -1}, {"caption", number_caption(name)},
                                    {"value", value.toDouble()}, {"min", range->low}, {"max", range->high},
                                    {"step", range->step}, {"integer", property.typeId() == QMetaType::Int}});
        }
    }
    return out;
}

void MinimapLab::set_colour(const QString& name, int index, const QColor& colour)
{
    MinimapLook* look = MinimapLook::shared();
    if (!colour.isValid())
        return;
    // The index is the one rows() gave out: -1 means a single colour property, zero or more an
    // element of the list.
    if (index >= 0) {
        // The list has no setter of its own: its element is replaced in place.
        if (name != QLatin1String("ore") || index >= look->ore.size())
            return;
        look->ore[index] = colour;
    } else {
        const int at = look->metaObject()->indexOfProperty(name.toLatin1().constData());
        if (at < 0 || look->metaObject()->property(at).typeId() != QMetaType::QColor)
            return;
        look->metaObject()->property(at).write(look, colour);
    }
    // Each refusal above returns early, so the notice follows a write. The list element depends on
    // it, since no setter ran that could have raised one.
    emit look->changed();
}

void MinimapLab::set_number(const QString& name, double value)
{
    MinimapLook* look = MinimapLook::shared();
    if (LookKnobs::set(look, name, value))
        emit look->changed();
}

QString MinimapLab::number_caption(const QString& name) const
{
    // Reads the look and not the slider, so after 3.7 is set on an integer field the caption shows
    // 3.
    return QStringLiteral("%1   %2").arg(name, number_text(MinimapLook::shared()->property(name.toLatin1().constData())));
}

void MinimapLab::save() { LabFiles::save(MinimapLook::shared(), QStringLiteral("minimap_lab")); }
