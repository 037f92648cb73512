#pragma once

#include "core/game_event.h"
#include "net/planet.h"
#include "net/planet_report.h"
#include "ui/screens/row_pool.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QHash>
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
// It keeps no game state: every applied state lists it anew from the game. Rows are matched to
// their entries by key (the folder, the event id, the report's planet) and only what changed on
// a row is set again. A long list does not stall a frame: the first screenful is shown at once,
// the rest follows a share per frame. Its layout is screens/SummaryPane.qml; rows are
// screens/MailRow.qml.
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
    // Whether entries of the page still wait for their rows (or for what they show now).
    bool rows_pending() const { return _pending; }
    // Brings in the next share of the waiting rows, as the next frame does by itself.
    void step_rows();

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
    void _on_frame();
    void _relabel();
    void _on_scrolled();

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
    // One row of the page: the entry (or the folder, on the index) and the key its row goes by:
    // its kind in the high bits, the folder, event id or planet id in the low 32, and for events
    // without an id (which may come more than once) the how-manyth between them.
    static constexpr qint64 NO_KEY = -1;
    static constexpr qint64 FOLDER_KEY = qint64(1) << 60;
    static constexpr qint64 EVENT_KEY = qint64(2) << 60;
    static constexpr qint64 REPORT_KEY = qint64(3) << 60;
    struct Line {
        qint64 key = NO_KEY;
        Folder folder = NONE;
        Entry entry;
    };
    enum class Marks { NONE, BLANK, EVENT, REPORT };
    // Everything a row shows and answers, so that a row is touched only where it differs.
    struct Look {
        QString text;
        QColor text_color;
        QColor mark;
        bool caption_shown = false;
        QString caption;
        bool count_shown = false;
        QString count;
        bool opens_shown = true;
        bool leads = true;
        QVariant at;
        int event = -1;
        int rock = -1;
        QVariant opens_folder, opens_report, opens_battle, opens_cell;
        bool replay_shown = false;
        QPoint place{-1, -1};
        bool place_open = false;
        Marks marks = Marks::NONE;
        bool picked = false;
        bool starred = false;
        bool operator==(const Look&) const = default;
    };

    void _open_folder(Folder folder);
    QVector<Entry> _entries_of(Folder folder) const;
    QVector<Line> _lines_of_page() const;
    // Brings the rows to the page's lines, in order, within the step's budget; what is left
    // waits for the next frame.
    void _sync_rows(bool continuing);
    void _wait_for_frame(bool on);
    // Rows from the top of the list down to that many screens below the top of the view.
    int _rows_down_to(double screens) const;
    // Rows of the view's height at the top of the list, counted at the least height of a row.
    int _first_screenful() const;
    Look _look_of(const Line& line) const;
    QQuickItem* _new_row();
    void _put_back(QQuickItem* row);
    Look _index_look(Folder folder) const;
    Look _event_look(const GameEvent& event) const;
    Look _report_look(const PlanetReport& report) const;
    void _show(QQuickItem* row, const Look& look);
    void _on_pick(QQuickItem* row, bool on);
    void _on_keep(QQuickItem* row, bool on);
    void _refresh_tools();
    void _show_time(QQuickItem* row, double now);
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
    QVector<std::shared_ptr<GameEvent>> _events; // the news at the last rebuild, newest first
    QVector<Line> _lines;    // what the page lists, in order
    QHash<QQuickItem*, Look> _shown; // what each row in the list shows
    bool _pending = false;
    QPointer<QQuickWindow> _frames; // the window whose next frame brings the waiting rows
    qsizetype _synced = 0;            // rows from the top that show their lines as they stand
    qint64 _row_cost_ns = 500'000;   // what making and filling a row took of late

    // Beyond the rows in sight, a step brings in rows for at most this long, so that with the
    // layout of what it brought in it stays inside a quarter of a 60 Hz frame.
    static constexpr qint64 STEP_BUDGET_NS = 2'000'000;
    // The least height of a row with its gap in the list.
    static constexpr double ROW_LEAST_HEIGHT = 92.0;

    QPointer<QQuickItem> _scroll;
    QPointer<QQuickItem> _title, _since, _back, _list, _empty, _tools, _drop_button, _clear_button;
    RowPool _rows{ROW};
};
