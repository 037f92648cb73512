#pragma once

#include "core/game_event.h"
#include "net/planet.h"
#include "net/planet_report.h"
#include "ui/screens/row_pool.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

class Game;
class GameData;
class MailMark;
class QQuickWindow;

// The base screen's mail pane: the news and the scouting reports sorted into four folders. The
// index shows one row per folder with its newest entry, a colour mark and the unread count; a
// folder lists its entries newest first with time, age and place, a pick mark and a star each.
// Picked entries can be dropped and all mail cleared; leaving the pane marks the news seen.
// It keeps no game state: every applied state rebuilds it from the game. Its layout is
// screens/SummaryPane.qml; rows are screens/MailRow.qml.
class SummaryPane : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SummaryPaneItem)
    Q_PROPERTY(int folder READ folder NOTIFY folder_changed)
public:
    enum Folder { NONE = 0, WORKS = 1, SCIENCE = 2, FLEET = 3, RECON = 4 };
    Q_ENUM(Folder)

    struct FolderDef {
        QString title; // translation key
        QStringList kinds;
        bool reports = false;
    };
    // Indexed by Folder; NONE is the index page.
    static const std::array<FolderDef, 5>& folders();
    static constexpr std::array<Folder, 4> ORDER{WORKS, SCIENCE, FLEET, RECON};
    static inline const QString ROW = QStringLiteral("qrc:/Quivern/Screens/screens/MailRow.qml");

    explicit SummaryPane(QQuickItem* parent = nullptr);

    int folder() const { return _folder; }
    // Whether a battle row offers its replay: only in a build with the battle screen.
    Q_INVOKABLE void set_replay_shown(bool on);
    // Rows made so far; a rebuild hands out the rows it had before making new ones.
    int rows_made() const { return _rows.made(); }

    // What the rows show, as texts of the current language (data may be null).
    static QString sentence(const GameEvent& event, const GameData* data);
    static QColor mark_color(const GameEvent& event);
    static QString report_line(const PlanetReport& report, const Planet* planet);
    // A look: the news that a spy report on a planet arrived; its report row stands for it.
    static bool is_look(const GameEvent& event);

signals:
    void report_requested(int planet_id);
    void place_requested(int cx, int cy);
    void battle_requested(int event_id);
    void replay_requested(int event_id);
    void folder_changed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void _rebuild();
    void _refresh_times();
    void _on_back();
    void _drop();
    void _clear();
    void _on_state_advanced();
    void _on_closing();
    void _on_window_shown();
    void _on_row_pressed();
    void _on_replay_pressed();

private:
    struct Entry {
        double at = 0.0;
        std::shared_ptr<GameEvent> event;
        std::shared_ptr<PlanetReport> report;
    };
    struct Where {
        QString caption;
        QPoint cell{-1, -1};
        bool own = false;
    };

    void _open_folder(Folder folder);
    QVector<Entry> _entries_of(Folder folder) const;
    void _build_index();
    void _build_folder();
    QQuickItem* _new_row();
    void _event_row(const GameEvent& event);
    void _report_row(const PlanetReport& report);
    void _fill(QQuickItem* row, const GameEvent& event);
    void _show_place(QQuickItem* row, QPoint cell);
    // The pick and the star of an event row (`rock` false) or of a report row.
    void _wire_marks(QQuickItem* row, QMap<int, bool>& picks, int id, bool starred, bool rock);
    void _refresh_tools();
    Where _where(const GameEvent& event) const;
    bool _body_at(QPoint cell) const;
    bool _unseen_look_of(int planet_id) const;
    void _on_shown_changed(bool shown);
    void _watch_window(QQuickWindow* shown_in);
    bool _on_screen() const;
    QCoro::Task<> _star(QPointer<MailMark> mark, QPointer<QQuickItem> row, int fill, int event_id, int planet_id, bool on);

    QPointer<Game> _game;
    Folder _folder = NONE;
    bool _was_shown = false;
    QMap<int, bool> _picked;
    QMap<int, bool> _picked_rocks;
    bool _replay_shown = false;
    bool _closing = false;
    bool _started = false;
    bool _stale = false; // a rebuild came while the pane was hidden; it runs when the pane shows
    int _fills = 0;

    QPointer<QQuickItem> _title, _since, _back, _list, _empty, _tools, _drop_button, _clear_button;
    RowPool _rows{ROW};
};
