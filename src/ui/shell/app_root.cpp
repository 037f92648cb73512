/*
 * Switches the game's full screens and fits the interface to its window. componentComplete() finds
 * the screens among the root's children by object name, builds the overlays, wires the screens'
 * signals to slots here and shows the base. From then on a request signal reaches a show method,
 * which goes through _switch_to() to record the trail and _apply() to change visibility, while
 * closing a screen leads to _step_back(). Screens are called by method name through invoke(). The
 * current screen is not stored: it is read back from which screen is visible.
 */
#include "ui/shell/app_root.h"

#include "core/settings.h"
#include "core/text_tables.h"
#include "singletons/sfx.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSurfaceFormat>

#include <algorithm>

namespace {
AppRoot::GameAccess& game_access()
{
    static AppRoot::GameAccess access;
    return access;
}

QSize& phone_viewport()
{
    static QSize size;
    return size;
}

// The screens whose showing defers the mail pane to the next step back.
bool defers_summary(int screen)
{
    return screen == AppRoot::OPTIONS || screen == AppRoot::REPORT || screen == AppRoot::BATTLE
        || screen == AppRoot::STANDINGS || screen == AppRoot::ALLIANCE;
}

// Milliseconds on the overlay's clock; tests lend their own.
std::function<qint64()>& fps_clock()
{
    static std::function<qint64()> clock;
    return clock;
}

// The steady clock starts at the first call, so a reading has meaning only as a difference from
// another reading.
qint64 fps_now()
{
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return fps_clock() ? fps_clock()() : steady.elapsed();
}

// Calls a screen's operation by name, whether the screen is a C++ class (typed arguments, bool
// result) or a layout function (QVariant arguments and result): each argument is converted to
// the parameter's own type. An absent operation does nothing; one that cannot take the
// arguments does nothing either, with a log line, since that is a fault of the layout.
bool invoke(QObject* target, const char* name, const QVariantList& args, bool* result = nullptr)
{
    // A null target is an absent screen. In the returns that find no method or cannot pass the
    // arguments, *result is left untouched, so callers preset it to false.
    if (!target)
        return false;
    constexpr int MAX_ARGS = 4;
    const QMetaObject* meta = target->metaObject();
    // The search runs from the last method back, so a function declared by a layout or subclass is
    // found before an inherited one of the same name. Signals are skipped, or a signal sharing the
    // name would be emitted instead.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (m.name() != name || m.parameterCount() != args.size() || m.methodType() == QMetaMethod::Signal)
            continue;
        // The arrays below have a fixed size; longer lists must stop here.
        if (args.size() > MAX_ARGS)
            return false;
        QVariant values[MAX_ARGS];
        // Slots left unfilled stay default-constructed, which QMetaMethod::invoke() takes as the
        // end of the arguments.
        QGenericArgument generic[MAX_ARGS];
        for (int a = 0; a < args.size(); ++a) {
            const QMetaType type = m.parameterMetaType(a);
            values[a] = args[a];
            if (type.id() == QMetaType::QVariant) {
                // A QVariant parameter needs the address of the variant itself; a typed one,
                // below, needs the address of the value inside it. Both point into values, which
                // outlives the direct call.
                generic[a] = QGenericArgument("QVariant", &values[a]);
                continue;
            }
            if (!values[a].convert(type)) {
                qWarning("shell: %s of %s cannot take a %s as argument %d", name, qPrintable(target->objectName()),
                         args[a].typeName(), a + 1);
                return false;
            }
            generic[a] = QGenericArgument(type.name(), values[a].constData());
        }
        if (m.returnType() == QMetaType::Bool) {
            bool out = false;
            const bool ok = m.invoke(target, Qt::DirectConnection, Q_RETURN_ARG(bool, out), generic[0], generic[1], generic[2], generic[3]);
            if (result)
                *result = ok && out;
            return ok;
        }
        if (m.returnType() == QMetaType::QVariant) {
            QVariant out;
            const bool ok = m.invoke(target, Qt::DirectConnection, Q_RETURN_ARG(QVariant, out), generic[0], generic[1], generic[2], generic[3]);
            if (result)
                *result = ok && out.toBool();
            return ok;
        }
        // With another return type, such as void, there is no answer to read, so having run counts
        // as true.
        const bool ok = m.invoke(target, Qt::DirectConnection, generic[0], generic[1], generic[2], generic[3]);
        if (result)
            *result = ok;
        return ok;
    }
    return false;
}
}

const std::array<const char*, AppRoot::SCREEN_COUNT> AppRoot::SCREEN_NAMES{
    "Base", "Map", "Options", "Report", "Battle", "Standings", "Alliance"};

// componentComplete() connects to the game object once, so the access must be set before then. The
// callbacks are looked up again at each use.
void AppRoot::set_game_access(const GameAccess& access)
{
    game_access() = access;
}

void AppRoot::set_phone_viewport(QSize size)
{
    phone_viewport() = size;
}

void AppRoot::set_fps_clock(const std::function<qint64()>& msec)
{
    fps_clock() = msec;
}

AppRoot::AppRoot(QQuickItem* parent)
    : QQuickItem(parent)
{
    setTransformOrigin(QQuickItem::TopLeft);
    // The overlay's text changes at most once a second.
    _fps_tick.setObjectName(QStringLiteral("FpsTick"));
    // Parenting makes the timer findable by name. As a member it is destroyed before the QObject
    // base, which takes it off the child list before the base deletes its children.
    _fps_tick.setParent(this);
    _fps_tick.setInterval(1000);
    connect(&_fps_tick, &QTimer::timeout, this, &AppRoot::_show_fps);
    connect(this, &QQuickItem::widthChanged, this, &AppRoot::_write_fps);
    connect(this, &QQuickItem::heightChanged, this, &AppRoot::_write_fps);
}

QSize AppRoot::auto_base(QSize window)
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return auto_base(window, true, phone_viewport());
#else
    return auto_base(window, false, phone_viewport());
#endif
}

// On a desktop the base follows the window but never falls below PHONE_BASE on either side: with
// one pixel per unit, 1920x1080 stays as it is and 1000x1200 becomes 1280x1200. On a phone the
// configured viewport wins if both its sides are positive.
QSize AppRoot::auto_base(QSize window, bool mobile, QSize configured)
{
    if (mobile)
        return configured.width() > 0 && configured.height() > 0 ? configured : PHONE_BASE;
    const int w = int(window.width() / DESKTOP_UNIT_PIXELS);
    const int h = int(window.height() / DESKTOP_UNIT_PIXELS);
    return QSize(std::max(w, PHONE_BASE.width()), std::max(h, PHONE_BASE.height()));
}

int AppRoot::current_screen() const
{
    // BASE is not tested, being the answer when no other screen is visible. isVisible() also takes
    // the parents into account, so a hidden root reads as BASE too.
    for (int s : {OPTIONS, STANDINGS, ALLIANCE, BATTLE, REPORT, MAP}) {
        if (_screens[size_t(s)] && _screens[size_t(s)]->isVisible())
            return s;
    }
    return BASE;
}

QQuickItem* AppRoot::screen(int which) const
{
    return which >= 0 && which < SCREEN_COUNT ? _screens[size_t(which)].data() : nullptr;
}

bool AppRoot::can_scout() const
{
    bool can = false;
    invoke(screen(MAP), "can_compose", {ASK_SPY}, &can);
    return can;
}

void AppRoot::show_base()
{
    _switch_to(BASE);
}

void AppRoot::show_map()
{
    _switch_to(MAP);
}

void AppRoot::show_map_at(int cx, int cy)
{
    // The cell is focused only after the switch, and not at all when the layout has no map.
    if (_switch_to(MAP))
        invoke(screen(MAP), "focus_cell", {cx, cy});
}

void AppRoot::show_map_at_rock(int planet_id)
{
    const GameAccess& g = game_access();
    // A planet without a known cell, or an access without the lookup, leaves the current screen
    // up.
    const std::optional<QPoint> cell = g.cell_of_planet ? g.cell_of_planet(planet_id) : std::nullopt;
    if (cell)
        show_map_at(cell->x(), cell->y());
}

void AppRoot::show_summary()
{
    // The summary is opened on the base before the switch, so the base appears with it already in
    // place.
    invoke(screen(BASE), "open_summary", {});
    _switch_to(BASE);
}

void AppRoot::show_standings()
{
    if (_switch_to(STANDINGS))
        invoke(screen(STANDINGS), "open", {});
}

void AppRoot::show_alliance()
{
    if (_switch_to(ALLIANCE))
        invoke(screen(ALLIANCE), "open", {});
}

void AppRoot::show_options()
{
    // Refreshed while still hidden, so the screen comes up with current values.
    invoke(screen(OPTIONS), "refresh", {});
    _switch_to(OPTIONS);
}

void AppRoot::show_replay(int event_id)
{
    if (!_switch_to(BATTLE))
        return;
    // The battle screen answers whether it could stage the event. If it could not, the player is
    // taken off it again by the ordinary step back, which may show an owed summary instead.
    bool staged = false;
    invoke(screen(BATTLE), "open", {event_id}, &staged);
    if (!staged)
        _step_back();
}

void AppRoot::show_report(int planet_id)
{
    invoke(screen(REPORT), "open", {planet_id});
    _switch_to(REPORT);
}

void AppRoot::componentComplete()
{
    QQuickItem::componentComplete();
    for (int s = 0; s < SCREEN_COUNT; ++s) {
        // Only direct children count; a name with no match leaves its pointer null, which the rest
        // of the class treats as an absent screen.
        for (QQuickItem* child : childItems()) {
            if (child->objectName() == QLatin1String(SCREEN_NAMES[size_t(s)]))
                _screens[size_t(s)] = child;
        }
    }
    // The root is a frame for the screens: pointer input passes through to them.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);

    // Applied here before the overlays are built, and again in _attach_window() once the window's
    // hooks are registered.
    Settings::apply();
    const QString language = Settings::language();
    if (!language.isEmpty())
        TextTables::set_locale(language);

    _fps = _make_label(QStringLiteral("Fps"), true, 304);
    _restart_fps();
    _sfx_name = _make_label(QStringLiteral("SfxName"), false, 464);
    _status = _make_status();
    // The status text is put together from translated strings, so a change of language has to
    // rebuild it.
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &AppRoot::_say_status);
    if (Sfx* sfx = Sfx::instance())
        connect(sfx, &Sfx::played, this, &AppRoot::_on_played);
    _refresh_overlays();

    _wire();
    // Until this is set, itemChange() ignores windows, because the screens and overlays would not
    // be ready. A window that came earlier is picked up just below.
    _started = true;
    if (window())
        _attach_window(window());
    // _apply() rather than _switch_to(): the first screen has nothing to go back to, so no step is
    // recorded.
    _apply(BASE);
    _trail.clear();

    if (QObject* game = game_access().game) {
        // The game is known here only as a QObject, so its signals are connected by their text.
        // The refused signal is optional and is looked up first, since connecting to a missing
        // signal logs a warning.
        connect(game, SIGNAL(command_applied()), this, SLOT(_offer_summary()));
        if (game->metaObject()->indexOfSignal("refused(QString,QString,QVariantMap)") >= 0)
            connect(game, SIGNAL(refused(QString, QString, QVariantMap)), this,
                    SLOT(_on_refused(QString, QString, QVariantMap)));
    }
}

void AppRoot::_on_refused(const QString& what, const QString& reason, const QVariantMap&)
{
    // The greeting's token that could not be written down: the empire is out of reach at the
    // next start, which the player must learn on whatever screen is up. (A signed-in token that
    // failed is told on the options screen, where the sign-in is made.)
    if (what != QLatin1String("account") || reason != QLatin1String("token_not_saved"))
        return;
    _token_unsaved = true;
    _say_status();
}

void AppRoot::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // The window is null when the root leaves a scene; the last window is then kept.
    if (change == ItemSceneChange && _started && value.window)
        _attach_window(value.window);
}

void AppRoot::_step_back()
{
    // An owed summary takes the place of one step back. The flag is cleared first, so the next
    // step back follows the trail.
    if (_summary_owed) {
        _summary_owed = false;
        show_summary();
        return;
    }
    _apply(_trail.back(BASE));
}

void AppRoot::_scout(int planet_id)
{
    show_map_at_rock(planet_id);
    // The ask carries no planet. The planet reaches the map only through the cell focused above,
    // so this order matters.
    invoke(screen(MAP), "compose", {ASK_SPY});
}

void AppRoot::_close_options()
{
    // The options may have turned the overlays on or off, so their flags are read again before
    // leaving.
    _refresh_overlays();
    _step_back();
}

void AppRoot::_fit_window()
{
    if (!_window)
        return;
    const QSize window_size = _window->size();
    // An empty window would give a scale of zero and a division by it below.
    if (window_size.isEmpty())
        return;
    const QSize chosen = Settings::base_size();
    _base = chosen.isEmpty() ? auto_base(window_size) : chosen;
    // The interface is laid out at the base size widened or heightened to the window's aspect,
    // then scaled to the window.
    const double scale = std::min(double(window_size.width()) / _base.width(), double(window_size.height()) / _base.height());
    setPosition(QPointF(0, 0));
    setScale(scale);
    setSize(QSizeF(window_size.width() / scale, window_size.height() / scale));
    emit fitted();
}

void AppRoot::_show_sfx_name(bool on)
{
    if (_sfx_name)
        _sfx_name->setVisible(on);
}

void AppRoot::_offer_summary()
{
    if (_summary_offered)
        return;
    // Set before the checks, so the first applied command settles the matter: if nothing is unseen
    // then, later commands do not bring the summary up.
    _summary_offered = true;
    const GameAccess& g = game_access();
    if (!g.unseen_events || g.unseen_events() <= 0)
        return;
    if (defers_summary(current_screen()))
        _summary_owed = true;
    else
        show_summary();
}

void AppRoot::_on_swapped()
{
    // Frames are counted as they are presented; the overlay never asks for one, so an idle
    // scene draws nothing. The tick runs only while frames come.
    if (!_fps || !_fps->isVisible())
        return;
    ++_frames;
    if (!_fps_tick.isActive()) {
        // The interval starts at the first frame after a rest, so the idle time before it does not
        // lower the rate.
        if (_frames == 1)
            _fps_since = fps_now();
        _fps_tick.start();
    }
}

void AppRoot::_show_fps()
{
    const qint64 now = fps_now();
    const qint64 ms = now - _fps_since;
    // No time has passed, so there is nothing to divide by; the frames stay counted for the next
    // tick.
    if (ms <= 0)
        return;
    // The one frame that the overlay's own change of text made is not the scene's.
    const int frames = _frames == 1 && _fps_own_frame ? 0 : _frames;
    // For example, 45 frames in 1500 ms give 30.
    const int shown = int(std::lround(frames * 1000.0 / double(ms)));
    _frames = 0;
    _fps_since = now;
    if (frames == 0)
        _fps_tick.stop();
    _fps_own_frame = shown != _fps_shown;
    _fps_shown = shown;
    _write_fps();
}

void AppRoot::_write_fps()
{
    // The size is the root's own, in layout units: a 1920x1200 window over a 1280x720 base reads
    // 1280×800.
    if (_fps)
        _fps->setProperty("text", QStringLiteral("%1 fps · %2×%3").arg(_fps_shown).arg(int(width())).arg(int(height())));
}

void AppRoot::_restart_fps()
{
    _frames = 0;
    _fps_shown = 0;
    _fps_own_frame = false;
    _fps_since = fps_now();
    _fps_tick.stop();
    _write_fps();
}

void AppRoot::_on_closing()
{
    if (game_access().window_closing)
        game_access().window_closing();
}

void AppRoot::_on_played(const QString& take, double seconds)
{
    // Sounds played while the label is hidden are not noted, so on being shown it keeps its
    // earlier text until the next sound.
    if (_sfx_name && _sfx_name->isVisible())
        _sfx_name->setProperty("text", QStringLiteral("%1 · %2 s").arg(take, QString::number(seconds, 'f', 2)));
}

bool AppRoot::_switch_to(int which)
{
    if (!screen(which)) {
        qInfo("shell: no %s screen in this build", SCREEN_NAMES[size_t(which)]);
        return false;
    }
    // Recorded before _apply(), because current_screen() reads the visibility that _apply()
    // changes, and because screen_changed also announces trail_depth.
    _trail.record(current_screen(), which);
    _apply(which);
    return true;
}

void AppRoot::_apply(int which)
{
    // Absent screens are skipped. Hiding the others and showing the chosen one in a single pass
    // keeps to one visible screen.
    for (int s = 0; s < SCREEN_COUNT; ++s) {
        if (_screens[size_t(s)])
            _screens[size_t(s)]->setVisible(s == which);
    }
    if (QQuickItem* map = screen(MAP)) {
        // A hidden map does no work and takes no input, and keeps no motion to resume later.
        map->setEnabled(which == MAP);
        invoke(map, "set_processing", {which == MAP});
        if (which != MAP)
            invoke(map, "stop_motion", {});
    }
    emit screen_changed();
}

// The texts here must match the declared signatures in normalized form, without spaces, and the
// targets must be declared as slots; _connect() silently drops a pair it cannot find.
void AppRoot::_wire()
{
    _connect(BASE, "map_requested()", "show_map()");
    _connect(BASE, "options_requested()", "show_options()");
    _connect(BASE, "standings_requested()", "show_standings()");
    _connect(STANDINGS, "closed()", "_step_back()");
    _connect(STANDINGS, "place_requested(int,int)", "show_map_at(int,int)");
    _connect(BASE, "alliance_requested()", "show_alliance()");
    _connect(ALLIANCE, "closed()", "_step_back()");
    _connect(ALLIANCE, "place_requested(int,int)", "show_map_at(int,int)");
    _connect(BASE, "report_requested(int)", "show_report(int)");
    _connect(BASE, "place_requested(int,int)", "show_map_at(int,int)");
    _connect(MAP, "base_requested()", "show_base()");
    _connect(MAP, "closed()", "_step_back()");
    _connect(MAP, "report_requested(int)", "show_report(int)");
    _connect(REPORT, "closed()", "_step_back()");
    _connect(BATTLE, "closed()", "_step_back()");
    _connect(BASE, "replay_requested(int)", "show_replay(int)");
    // The base screen's replay buttons show only when there is a replay screen to go to.
    invoke(screen(BASE), "set_replay_shown", {screen(BATTLE) != nullptr});
    _connect(REPORT, "map_requested(int)", "show_map_at_rock(int)");
    _connect(REPORT, "scout_requested(int)", "_scout(int)");
    _gate_report_scout();
    // Options closes through its own slot to refresh the overlays first. A new base size and the
    // sound label take effect at once, while the frame counter waits for the close.
    _connect(OPTIONS, "closed()", "_close_options()");
    _connect(OPTIONS, "base_chosen()", "_fit_window()");
    _connect(OPTIONS, "sfx_debug_changed(bool)", "_show_sfx_name(bool)");
}

void AppRoot::_connect(int sender, const char* signal, const char* slot)
{
    QQuickItem* from = screen(sender);
    if (!from)
        return;
    const int signal_index = from->metaObject()->indexOfSignal(signal);
    const int slot_index = metaObject()->indexOfSlot(slot);
    if (signal_index < 0 || slot_index < 0)
        return;
    connect(from, from->metaObject()->method(signal_index), this, metaObject()->method(slot_index));
}

void AppRoot::_gate_report_scout()
{
    // The report screen keeps the root as its gate and asks can_scout() at each refresh; a
    // layout function takes it as a variant, a class as an object.
    QQuickItem* report = screen(REPORT);
    if (!report)
        return;
    const QMetaObject* meta = report->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (m.name() != "gate_scout" || m.parameterCount() != 1 || m.methodType() == QMetaMethod::Signal)
            continue;
        // An overload with any other parameter type is passed over and the search goes on.
        if (m.parameterType(0) == QMetaType::QVariant) {
            m.invoke(report, Qt::DirectConnection, Q_ARG(QVariant, QVariant::fromValue<QObject*>(this)));
            return;
        }
        if (m.parameterType(0) == QMetaType::QObjectStar) {
            m.invoke(report, Qt::DirectConnection, Q_ARG(QObject*, this));
            return;
        }
    }
}

void AppRoot::_attach_window(QQuickWindow* window)
{
    // A second attach to the same window would double its connections, and each frame would count
    // twice.
    if (_window == window)
        return;
    if (_window)
        disconnect(_window, nullptr, this, nullptr);
    _window = window;
    connect(window, &QWindow::widthChanged, this, &AppRoot::_fit_window);
    connect(window, &QWindow::heightChanged, this, &AppRoot::_fit_window);
    // Queued: the threaded render loop reports swaps from its own thread.
    connect(window, &QQuickWindow::frameSwapped, this, &AppRoot::_on_swapped, Qt::QueuedConnection);
    // Connected by text, which needs no definition of the event type; the slot simply drops the
    // argument.
    connect(window, SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(_on_closing()));
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The flag pairs the calls: Hidden followed by Suspended pauses once, and Active resumes
        // only after a pause. Inactive is ignored, so merely losing focus does not pause the game.
        connect(app, &QGuiApplication::applicationStateChanged, this, [paused = false](Qt::ApplicationState state) mutable {
            const GameAccess& g = game_access();
            if ((state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) && !paused) {
                paused = true;
                if (g.application_paused)
                    g.application_paused();
            } else if (state == Qt::ApplicationActive && paused) {
                paused = false;
                if (g.application_resumed)
                    g.application_resumed();
            }
        });
    }
    // The window and the root are held by QPointer, so a hook called after they are gone does not
    // touch them.
    Settings::set_platform({
        [w = QPointer<QQuickWindow>(window)](bool on) {
            // The swap interval binds when a window's surface is made: the default format
            // carries it to windows made later, and this window takes it while not yet shown.
            // Only the interval changes, so the depth and stencil buffers Qt Quick asked for stay.
            QSurfaceFormat format = QSurfaceFormat::defaultFormat();
            format.setSwapInterval(on ? 1 : 0);
            QSurfaceFormat::setDefaultFormat(format);
            if (w && !w->handle()) {
                QSurfaceFormat own = w->requestedFormat();
                own.setSwapInterval(on ? 1 : 0);
                w->setFormat(own);
            }
        },
        [w = QPointer<QQuickWindow>(window)] { return w && w->format().swapInterval() == 0; },
        [] { Theme::instance()->refresh(); },
        [w = QPointer<QQuickWindow>(window)]() -> std::optional<bool> {
            // Before the native window exists there is no interval in force, hence no answer.
            if (!w || !w->handle())
                return std::nullopt;
            // The requested format changes only while the window is not made, so it still
            // holds the interval the window was made with.
            return w->requestedFormat().swapInterval() != 0;
        },
        [self = QPointer<AppRoot>(this)](bool saved) {
            if (!self)
                return;
            // A later save that succeeds clears the flag, and the message goes with it.
            self->_settings_unsaved = !saved;
            self->_say_status();
        },
    });
    // Applied again now that the hooks can reach this window; the fit then reads the chosen base
    // size.
    Settings::apply();
    _fit_window();
}

QQuickItem* AppRoot::_make_label(const QString& name, bool right, int width)
{
    // Overlay texts are never rich text and never translated.
    const QString qml = QStringLiteral(
        "import QtQuick\n"
        "Text {\n"
        "  width: %1; height: 40; z: 1000\n"
        "  textFormat: Text.PlainText\n"
        "  verticalAlignment: Text.AlignBottom\n"
        "  horizontalAlignment: %2\n"
        "  font.family: \"%3\"\n"
        "  font.pixelSize: 16\n"
        "}\n")
        .arg(width)
        .arg(right ? QStringLiteral("Text.AlignRight") : QStringLiteral("Text.AlignLeft"))
        .arg(Theme::instance()->font_family());
    QQuickItem* label = _make_overlay(name, qml);
    if (!label)
        return nullptr;
    label->setProperty("color", right ? UiKit::TEXT_MUTED : UiKit::DATA);
    // Keeps the label in its bottom corner as the root resizes. At 1280x720 a right label 304 wide
    // sits at x 960 and y 672. The label is the context of the connections, so they end with it.
    auto place = [label, right, width, this] {
        label->setX(right ? this->width() - 16 - width : 16);
        label->setY(this->height() - 8 - 40);
    };
    connect(this, &QQuickItem::widthChanged, label, place);
    connect(this, &QQuickItem::heightChanged, label, place);
    place();
    return label;
}

// Unlike the labels, this box follows the root through its own bindings. At a root width of 1280
// it grows to at most 1216, then wraps, and it grows upwards because y subtracts its height.
QQuickItem* AppRoot::_make_status()
{
    // Bottom centre, above the overlays, over every screen; plain text, set from code.
    const QString qml = QStringLiteral(
        "import QtQuick\n"
        "Rectangle {\n"
        "  z: 1001; visible: false; radius: 6; border.width: 1\n"
        "  color: \"%3\"; border.color: \"%4\"\n"
        "  width: Math.min(parent ? parent.width - 64 : 1200, line.implicitWidth + 40)\n"
        "  height: line.height + 20\n"
        "  x: parent ? Math.round((parent.width - width) / 2) : 0\n"
        "  y: parent ? parent.height - height - 64 : 0\n"
        "  property alias text: line.text\n"
        "  Text {\n"
        "    id: line; objectName: \"StatusText\"\n"
        "    x: 20; y: 10; width: parent.width - 40\n"
        "    textFormat: Text.PlainText; wrapMode: Text.Wrap\n"
        "    horizontalAlignment: Text.AlignHCenter\n"
        "    font.family: \"%1\"; font.pixelSize: 18\n"
        "    color: \"%2\"\n"
        "  }\n"
        "}\n")
        .arg(Theme::instance()->font_family(), UiKit::TEXT_PRIMARY.name(), UiKit::BG_PANEL.name(), UiKit::DANGER.name());
    return _make_overlay(QStringLiteral("Status"), qml);
}

QQuickItem* AppRoot::_make_overlay(const QString& name, const QString& qml)
{
    QQmlEngine* engine = qmlEngine(this);
    // A root that was not created by a QML engine gets no overlays; the code using them checks for
    // null.
    if (!engine)
        return nullptr;
    QQmlComponent component(engine);
    component.setData(qml.toUtf8(), QUrl());
    auto* overlay = qobject_cast<QQuickItem*>(component.beginCreate(qmlContext(this)));
    if (!overlay) {
        qWarning("shell: could not build the %s overlay: %s", qPrintable(name), qPrintable(component.errorString()));
        return nullptr;
    }
    overlay->setObjectName(name);
    // setParent() gives the root ownership, while setParentItem() puts the overlay in the scene.
    // Both come before completeCreate(), so the item completes with its parent in place.
    overlay->setParent(this);
    overlay->setParentItem(this);
    component.completeCreate();
    overlay->setAcceptedMouseButtons(Qt::NoButton);
    return overlay;
}

void AppRoot::_say_status()
{
    if (!_status)
        return;
    // Rebuilt whole from the flags each time, so both failures can stand together, one per line,
    // and the box hides when neither is set.
    QStringList lines;
    if (_token_unsaved)
        lines << UiKit::text(QStringLiteral("STATUS_TOKEN_NOT_SAVED"));
    if (_settings_unsaved)
        lines << UiKit::text(QStringLiteral("STATUS_SETTINGS_NOT_SAVED"));
    _status->setProperty("text", lines.join(QLatin1Char('\n')));
    _status->setVisible(!lines.isEmpty());
}

void AppRoot::_refresh_overlays()
{
    if (_fps) {
        const bool shown = Settings::get_flag(Settings::FPS_COUNTER);
        // A count kept while hidden would mix in the idle time; the rate starts afresh.
        if (shown && !_fps->isVisible())
            _restart_fps();
        _fps->setVisible(shown);
        if (!shown)
            _fps_tick.stop();
    }
    if (_sfx_name)
        _sfx_name->setVisible(Settings::get_flag(Settings::SFX_DEBUG));
}
