#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <optional>

class BaseChip;
class DockRow;
class Game;
class MissionRow;
class ModuleRow;
class ResearchRow;
class ShipCard;
class ShipRow;

// The home screen: one base of the player at a time (the selected one), with the strip of
// bases, the planet header and its rename, five panes behind five tabs (overview, buildings,
// fleet, mail, research), the energy, queue and science lines, the shipyard, dock and fleets
// list, and the buttons that ask the shell for the other screens. It keeps no game state: it
// reads the game at each refresh, sends every order through it and asks the shell for every
// switch. Its layout is screens/BaseScreen.qml; nodes are found by name inside it, never inside
// the rows and panes it holds.
class BaseScreen : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BaseScreenItem)
    Q_PROPERTY(int pane READ pane NOTIFY pane_changed)
    Q_PROPERTY(int ship_batch READ ship_batch NOTIFY refreshed)
    Q_PROPERTY(QString ship_class READ ship_class NOTIFY refreshed)
public:
    enum Pane { OVERVIEW = 0, BUILDINGS = 1, FLEET = 2, SUMMARY = 3, TECH = 4 };
    Q_ENUM(Pane)
    static constexpr int PANE_COUNT = 5;
    static constexpr double LIST_WIDTH_MAX = 1040.0;
    static constexpr double LIST_WIDTH_MIN = 600.0;
    static constexpr double YARD_CARD_MIN = 320.0;
    // Refusals that mean the server found no base for the player.
    static const QStringList UNSEATED;

    explicit BaseScreen(QQuickItem* parent = nullptr);

    int pane() const { return _pane; }
    int ship_batch() const { return _ship_batch; }
    QString ship_class() const { return _ship_class; }
    // The room for the panes at the last fitting, and whether the shipyard was stacked then.
    double pane_room() const { return _room; }
    bool yard_stacked() const { return _stacked; }

public slots:
    void open_summary();
    // Whether the mail pane and the battle card offer replays: only in a build with the battle
    // screen, which the shell knows.
    void set_replay_shown(bool on);

signals:
    void map_requested();
    void options_requested();
    void standings_requested();
    void alliance_requested();
    void report_requested(int planet_id);
    void place_requested(int cx, int cy);
    void replay_requested(int event_id);
    void pane_changed();
    void refreshed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void _refresh();
    void _rebuild_bases();
    void _on_bases_news();
    void _fit_columns();
    void _fix_note_height();
    void _on_refused(const QString& what, const QString& reason, const QVariantMap& args);
    void _on_alliance_changed();
    void _retry();
    void _open_name();
    void _close_name();
    void _name_edited();
    void _on_battle_replay(int event_id);
    void _on_build(const QString& id);
    void _on_research(const QString& id);

private:
    QQuickItem* _node(const char* name) const;
    void _start();
    QObject* _make_ship_group();
    void _show_pane(int pane);
    void _drop_samples();
    void _connect_press(const char* name, const std::function<void()>& action);
    void _relay(QQuickItem* from, const char* signal, const char* own);
    void _show_no_base();
    void _show_unseated(const QString& reason, const QVariantMap& args);
    void _show_why();
    void _refresh_pane(int pane);
    void _refresh_summary();
    void _refresh_rock();
    void _refresh_name();
    void _refresh_energy();
    void _dress_note(const QString& variation);
    void _refresh_queue();
    void _refresh_science();
    void _refresh_fleet();
    void _refresh_dock();
    void _refresh_missions();
    void _fit_yard();
    void _select_ship(const QString& id);
    void _set_batch(int batch);
    int _batch_ceiling() const;
    QCoro::Task<> _send_name();
    // What the strip of bases is drawn from: the game's records, its clock and the chosen base.
    struct BasesMoment {
        const void* empire = nullptr;
        double now = 0.0;
        int selected = -1;
        bool operator==(const BasesMoment&) const = default;
    };
    BasesMoment _bases_moment() const;
    // What the planet header is drawn from.
    struct RockMoment {
        int ground = 0;
        double solar = 0.0;
        std::array<double, 3> drills{};
        bool operator==(const RockMoment&) const = default;
    };
    void _set_text(const char* name, const QString& text);
    void _set_bar(const char* name, double percent);

    QPointer<Game> _game;
    bool _started = false;
    QHash<QByteArray, QPointer<QQuickItem>> _nodes;
    mutable QHash<const char*, QPointer<QQuickItem>> _node_at; // the same nodes by their name's address
    QHash<const QQuickItem*, QString> _texts;                  // the text last written to each node

    bool _handing_over = false;
    bool _replay_shown = false;
    int _named_base = 0;
    QString _name_fault;
    bool _editing_name = false;
    QVector<QPointer<ModuleRow>> _module_rows;
    QVector<QPointer<ResearchRow>> _research_rows;
    QVector<QPointer<ShipRow>> _ship_rows;
    int _ship_batch = 1;
    QString _ship_class = QStringLiteral("barge");
    std::array<QPointer<QQuickItem>, PANE_COUNT> _pane_body;
    std::array<QPointer<QQuickItem>, PANE_COUNT> _pane_tab;

    int _pane = OVERVIEW;
    double _room = 0.0;
    bool _stacked = false;
    QString _note_variation;
    double _build_width = 0.0; // what the build column needs, as its button last claimed it
    bool _shown_base = false; // the screen shows a base the player held at its last refresh
    std::optional<BasesMoment> _bases_drawn; // the strip as the game's last news drew it
    std::optional<RockMoment> _rock_drawn; // the header as last drawn, until the language changes
    int _refreshed_base = -1; // the base chosen at the last refresh
    std::array<bool, PANE_COUNT> _pane_stale{}; // panes left behind their tabs by a refresh
    QString _unseated_reason; // why the notice for a player without a base was last shown
    QVariantMap _unseated_args;
};
