#pragma once

#include "ui/shell/nav_trail.h"

#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QSize>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>

class QQuickWindow;

// The root of the main scene. It owns the seven full screens (children named "Base", "Map",
// "Options", "Report", "Battle", "Standings", "Alliance"), shows exactly one, and is the only
// place where one screen leads to another: screens emit requests, the root answers them and
// keeps the back trail. Screens are reached by name and wired by their signals' names, so a
// screen that a layout does not hold yet is simply absent: requests for it are ignored.
class AppRoot : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int current_screen READ current_screen NOTIFY screen_changed)
    Q_PROPERTY(int trail_depth READ trail_depth NOTIFY screen_changed)
    Q_PROPERTY(QSize base_size READ base_size NOTIFY fitted)
public:
    enum Screen { BASE = 0, MAP = 1, OPTIONS = 2, REPORT = 3, BATTLE = 4, STANDINGS = 5, ALLIANCE = 6 };
    Q_ENUM(Screen)
    static constexpr int SCREEN_COUNT = 7;
    static constexpr QSize PHONE_BASE{1280, 720};
    static constexpr double DESKTOP_UNIT_PIXELS = 1.0;
    // MapScreen's ask to spy on a planet (SendPanel.Ask.SPY).
    static constexpr int ASK_SPY = 4;
    static const std::array<const char*, SCREEN_COUNT> SCREEN_NAMES;

    // What the root asks of the central game object. The program fills it before the main
    // scene loads; tests give their own.
    struct GameAccess {
        QPointer<QObject> game;                          // emits command_applied()
        std::function<int()> unseen_events;
        std::function<std::optional<QPoint>(int planet_id)> cell_of_planet;
        std::function<void()> window_closing;
        std::function<void()> application_paused;
        std::function<void()> application_resumed;
    };
    static void set_game_access(const GameAccess& access);
    // The whole access of the program's game object (its events, its planets' cells, its window
    // and application hooks), written against the calls it offers, which this library does not
    // otherwise know; the game must outlive the access.
    template <class G>
    static GameAccess access_to(G* game)
    {
        GameAccess access;
        access.game = game;
        access.unseen_events = [game] { return game->unseen_events(); };
        access.cell_of_planet = [game](int planet_id) -> std::optional<QPoint> {
            const auto planet = game->rock(planet_id);
            return planet ? std::optional<QPoint>(QPoint(planet->cx, planet->cy)) : std::nullopt;
        };
        access.window_closing = [game] { game->window_closing(); };
        access.application_paused = [game] { game->application_paused(); };
        access.application_resumed = [game] { game->application_resumed(); };
        return access;
    }
    // The viewport a phone build configures; PHONE_BASE when none.
    static void set_phone_viewport(QSize size);
    // The frame-rate overlay's clock in milliseconds; empty restores the steady clock (tests).
    static void set_fps_clock(const std::function<qint64()>& msec);

    explicit AppRoot(QQuickItem* parent = nullptr);

    static QSize auto_base(QSize window);
    static QSize auto_base(QSize window, bool mobile, QSize configured);

    int current_screen() const;
    int trail_depth() const { return _trail.depth(); }
    QList<int> trail() const { return _trail.screens(); }
    QSize base_size() const { return _base; }
    QQuickItem* screen(int which) const;
    // The report screen's scout gate: whether some base could now send a spying fleet, as the
    // map screen answers it; false while the build has no map screen.
    Q_INVOKABLE bool can_scout() const;

public slots:
    void show_base();
    void show_map();
    void show_map_at(int cx, int cy);
    void show_map_at_rock(int planet_id);
    void show_summary();
    void show_standings();
    void show_alliance();
    void show_options();
    void show_replay(int event_id);
    void show_report(int planet_id);

signals:
    void screen_changed();
    void fitted();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void _step_back();
    void _scout(int planet_id);
    void _close_options();
    void _fit_window();
    void _show_sfx_name(bool on);
    void _offer_summary();
    void _on_swapped();
    void _show_fps();
    void _write_fps();
    void _on_played(const QString& take, double seconds);
    void _on_closing();
    void _on_refused(const QString& what, const QString& reason, const QVariantMap& args);

private:
    bool _switch_to(int which);
    void _apply(int which);
    void _wire();
    void _connect(int sender, const char* signal, const char* slot);
    void _gate_report_scout();
    void _attach_window(QQuickWindow* window);
    QQuickItem* _make_label(const QString& name, bool right, int width);
    void _refresh_overlays();
    QQuickItem* _make_status();
    // An overlay of the root, over every screen, made from its layout text; null (with a log
    // line) when the text does not build.
    QQuickItem* _make_overlay(const QString& name, const QString& qml);
    void _say_status();
    void _restart_fps();

    std::array<QPointer<QQuickItem>, SCREEN_COUNT> _screens;
    QPointer<QQuickItem> _fps;
    QPointer<QQuickItem> _sfx_name;
    // The status line over every screen: a save that failed (the settings file, the account
    // token), told wherever the player is.
    QPointer<QQuickItem> _status;
    bool _settings_unsaved = false;
    bool _token_unsaved = false;
    bool _summary_offered = false;
    NavTrail _trail;
    bool _summary_owed = false;

    bool _started = false;
    QPointer<QQuickWindow> _window;
    QSize _base;
    qint64 _fps_since = 0;
    int _frames = 0;
    int _fps_shown = 0;
    bool _fps_own_frame = false;
    QTimer _fps_tick;
};
