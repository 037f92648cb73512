/*
 * Shows the game's events and planet reports as an index of folders and, inside a folder, as a
 * list of rows, newest first. _rebuild copies the events, turns the current page into keyed lines
 * and lets _sync_rows match them to pooled row items, a few per frame when the list is long. Each
 * line becomes a Look, and _show writes only what differs from the Look the row last had. Presses
 * read the targets stored on the row as properties. Hiding the pane marks the news as seen and
 * returns to the index, and a rebuild asked for while hidden waits until it is shown.
 */
#include "ui/screens/summary_pane.h"

#include "core/game_data.h"
#include "core/module_def.h"
#include "core/research_def.h"
#include "core/ship_def.h"
#include "core/text_tables.h"
#include "net/layer.h"
#include "singletons/game.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/mail_mark.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
QQuickItem* part(QQuickItem* row, const char* path)
{
    return LayoutNodes::find(row, QLatin1String(path));
}

void show(QQuickItem* item, bool on)
{
    if (item)
        item->setVisible(on);
}

// A label is given its text only when it shows another: a refresh that changes nothing sets
// nothing, and nothing is laid out again.
void show_text(QObject* label, const QString& text)
{
    if (label && label->property("text").toString() != text)
        UiKit::show_plain(label, text);
}

// Compares before writing, like show_text, so that repeating a value causes no change signal and
// no new layout.
void set_once(QObject* item, const char* name, const QVariant& value)
{
    if (item && item->property(name) != value)
        item->setProperty(name, value);
}

QString res_word(int res)
{
    return UiKit::res_name(res).toLower();
}

// Without game data, or for an id the data does not know, the id itself is shown, so the sentence
// is never left with a gap. branch_name and ship_name fall back the same way.
QString module_name(const QString& id, const GameData* data)
{
    const auto def = data ? data->module(id) : nullptr;
    return def ? UiKit::text(def->display_name) : id;
}

QString branch_name(const QString& id, const GameData* data)
{
    const auto def = data ? data->branch(id) : nullptr;
    return def ? UiKit::text(def->display_name) : id;
}

QString ship_name(const QString& id, const GameData* data)
{
    const auto def = data ? data->ship(id) : nullptr;
    return def ? UiKit::text(def->display_name).toLower() : id;
}

// Joins only the parts that happened: ships lost, ships hurt, cargo taken. Two lost and nothing
// else gives a single part, and the separate fought-off sentence is used only when all three
// numbers are zero or below.
QString ambush_sentence(const GameEvent& event)
{
    QStringList parts;
    if (event.lost > 0)
        parts << UiKit::text(QStringLiteral("EVENT_LOST"), {QString::number(event.lost)});
    if (event.hurt > 0)
        parts << UiKit::text(QStringLiteral("EVENT_HURT"), {QString::number(event.hurt)});
    if (event.value > 0.0)
        parts << QStringLiteral("\u2212%1 %2").arg(UiKit::amount(event.value), res_word(event.res));
    if (parts.isEmpty())
        return UiKit::text(QStringLiteral("Перехват — отбились"));
    return UiKit::text(QStringLiteral("EVENT_AMBUSH"), {parts.join(UiKit::JOIN)});
}

// Builds one sentence for both directions of a raid. The sign of won is read from the player's
// side in either case: above zero is a raid won or a base held, below zero a loss, and zero a
// draw. The loot wording depends on the direction too, since the same numbers are a gain in one
// and a loss in the other.
QString battle_sentence(const GameEvent& event)
{
    const bool raid = event.kind == GameEvent::RAID;
    QStringList haul;
    for (int r = 0; r < Quivern::RES_COUNT; ++r) {
        if (event.loot[size_t(r)] > 0.0)
            haul << UiKit::amount(event.loot[size_t(r)]) + QLatin1Char(' ') + res_word(r);
    }
    QStringList parts;
    if (!haul.isEmpty())
        parts << UiKit::text(raid ? QStringLiteral("EVENT_TOOK") : QStringLiteral("EVENT_TAKEN"), {haul.join(UiKit::JOIN)});
    if (event.lost > 0)
        parts << UiKit::text(QStringLiteral("EVENT_LOST"), {QString::number(event.lost)});
    if (event.hurt > 0)
        parts << UiKit::text(QStringLiteral("EVENT_HURT"), {QString::number(event.hurt)});
    QString frame;
    if (raid)
        frame = event.won > 0 ? "EVENT_RAID_WON" : event.won < 0 ? "EVENT_RAID_LOST" : "EVENT_RAID_DRAW";
    else
        frame = event.won < 0 ? "EVENT_RAIDED_LOST" : event.won > 0 ? "EVENT_RAIDED_HELD" : "EVENT_RAIDED_DRAW";
    const QString head = UiKit::text(frame);
    // The outcome stands alone when there was no loot, loss or damage, so no colon is left
    // dangling.
    return parts.isEmpty() ? head : head + QStringLiteral(": ") + parts.join(UiKit::JOIN);
}
}

// The table is indexed by the Folder value, so its order must follow the enum. _rebuild takes the
// page title from here for NONE as well, which is why the index has an entry without kinds. The
// last field says whether planet reports are listed along with the events, and the kinds decide
// both what a folder lists and what its unseen counter counts.
const std::array<SummaryPane::FolderDef, 5>& SummaryPane::folders()
{
    static const std::array<FolderDef, 5> table{
        FolderDef{QStringLiteral("Что изменилось"), {}, false},
        FolderDef{QStringLiteral("Строения"), {GameEvent::MODULE}, false},
        FolderDef{QStringLiteral("Наука"), {GameEvent::RESEARCH}, false},
        FolderDef{QStringLiteral("Флот"),
            {GameEvent::SHIPS, GameEvent::REPAIR, GameEvent::LANDED, GameEvent::RUN_DRY, GameEvent::AMBUSH,
             GameEvent::SETTLED, GameEvent::RAID, GameEvent::RAIDED, GameEvent::RAID_GONE},
            false},
        FolderDef{QStringLiteral("Разведка"), {GameEvent::SCANNED, GameEvent::SCAN_GONE}, true},
    };
    return table;
}

SummaryPane::SummaryPane(QQuickItem* parent)
    : QQuickItem(parent)
{
}

// A scan that names a planet is represented in the list by that planet's report. _entries_of
// leaves such an event out to avoid showing the find twice, and _unseen_look_of uses it to tell
// whether the report is still new.
bool SummaryPane::is_look(const GameEvent& event)
{
    return event.kind == GameEvent::SCANNED && event.planet_id >= 0;
}

QColor SummaryPane::mark_color(const GameEvent& event)
{
    // Battles are coloured by their outcome and so cannot be in the table below, which holds one
    // fixed colour for a kind. Kinds missing from it, such as finished modules and ships, get the
    // neutral line colour.
    if (event.kind == GameEvent::RAID || event.kind == GameEvent::RAIDED)
        return event.won > 0 ? UiKit::OK : event.won < 0 ? UiKit::DANGER : UiKit::DATA;
    static const QMap<QString, QColor> colors{
        {GameEvent::AMBUSH, UiKit::DANGER},
        {GameEvent::SETTLED, UiKit::ACTION},
        {GameEvent::LANDED, UiKit::OK},
        {GameEvent::RUN_DRY, UiKit::DATA},
        {GameEvent::SCANNED, UiKit::DATA},
        {GameEvent::RESEARCH, UiKit::DATA},
        {GameEvent::SCAN_GONE, UiKit::TEXT_MUTED},
        {GameEvent::RAID_GONE, UiKit::TEXT_MUTED},
    };
    return colors.value(event.kind, UiKit::LINE);
}

QString SummaryPane::sentence(const GameEvent& event, const GameData* data)
{
    const QString& kind = event.kind;
    auto amount_and_res = [&event](const char* key) {
        return UiKit::text(QLatin1String(key), {UiKit::amount(event.value), res_word(event.res)});
    };
    if (kind == GameEvent::MODULE)
        return UiKit::text(QStringLiteral("QUEUE_LEVEL"), {module_name(event.what, data), QString::number(event.level)});
    if (kind == GameEvent::RESEARCH)
        return UiKit::text(QStringLiteral("QUEUE_LEVEL"), {branch_name(event.what, data), QString::number(event.level)});
    if (kind == GameEvent::SHIPS)
        return UiKit::text(QStringLiteral("EVENT_SHIPYARD"), {ship_name(event.what, data), QString::number(event.amount)});
    if (kind == GameEvent::REPAIR)
        return UiKit::text(QStringLiteral("EVENT_DOCK"), {ship_name(event.what, data), QString::number(event.amount)});
    if (kind == GameEvent::LANDED)
        return amount_and_res("EVENT_RUN_HOME");
    if (kind == GameEvent::RUN_DRY)
        return amount_and_res("EVENT_RUN_DRY");
    if (kind == GameEvent::AMBUSH)
        return ambush_sentence(event);
    if (kind == GameEvent::SCANNED)
        return UiKit::text(QStringLiteral("EVENT_SCANNED"), {QString::number(event.level), res_word(event.res), UiKit::amount(event.value)});
    if (kind == GameEvent::RAID || kind == GameEvent::RAIDED)
        return battle_sentence(event);
    if (kind == GameEvent::RAID_GONE)
        return UiKit::text(QStringLiteral("Налёт: никого не застали"));
    if (kind == GameEvent::SCAN_GONE)
        return UiKit::text(QStringLiteral("Зонд не нашёл астероида"));
    if (kind == GameEvent::SETTLED)
        return UiKit::text(QStringLiteral("Основана база"));
    // A kind without a sentence of its own is shown by its raw name, so a new kind still gives a
    // readable row until a branch is added above.
    return kind;
}

// The planet may be null or have no name, and both cases get the same substitute text. Whether it
// is called a base depends on the report alone, not on the planet passed in.
QString SummaryPane::report_line(const PlanetReport& report, const Planet* planet)
{
    const QString name = planet && !planet->name.isEmpty() ? planet->name : UiKit::text(QStringLiteral("без имени"));
    return name + UiKit::JOIN + UiKit::text(report.held() ? QStringLiteral("База") : QStringLiteral("Никто здесь не живёт"));
}

void SummaryPane::componentComplete()
{
    QQuickItem::componentComplete();
    _title = LayoutNodes::find(this, QStringLiteral("Title"));
    _since = LayoutNodes::find(this, QStringLiteral("Since"));
    _back = LayoutNodes::find(this, QStringLiteral("Back"));
    _empty = LayoutNodes::find(this, QStringLiteral("Empty"));
    _tools = LayoutNodes::find(this, QStringLiteral("Tools"));
    _drop_button = LayoutNodes::find(this, QStringLiteral("Tools/Drop"));
    _clear_button = LayoutNodes::find(this, QStringLiteral("Tools/Clear"));
    // The list sits in a scrolling container, inside that container's own layout.
    _scroll = LayoutNodes::find(this, QStringLiteral("Scroll"));
    _list = _scroll ? _scroll->findChild<QQuickItem*>(QStringLiteral("List")) : nullptr;
    if (_scroll)
    {
        connect(_scroll, SIGNAL(scrolled()), this, SLOT(_on_scrolled()));
        connect(_scroll, &QQuickItem::heightChanged, this, &SummaryPane::_on_scrolled);
    }
    if (!_list)
        qWarning("screens: the SummaryPane layout has no node List");
    UiKit::mark(_back, UiKit::icon(UiKit::ICON_BACK));
    UiKit::mark(_drop_button, UiKit::icon(UiKit::ICON_DROP));
    UiKit::mark_wide(_clear_button, UiKit::icon(UiKit::ICON_CLEAR), 64);
    UiKit::paint_danger(_clear_button);
    RowPool::drop_samples(_list);
    if (_back)
        connect(_back, SIGNAL(clicked()), this, SLOT(_on_back()));
    if (_drop_button)
        connect(_drop_button, SIGNAL(clicked()), this, SLOT(_drop()));
    if (_clear_button)
        connect(_clear_button, SIGNAL(clicked()), this, SLOT(_clear()));
    _game = Game::instance();
    if (_game) {
        connect(_game, &Game::command_applied, this, &SummaryPane::_rebuild);
        connect(_game, &Game::state_advanced, this, &SummaryPane::_on_state_advanced);
    }
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &SummaryPane::_relabel);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SummaryPane::_on_closing);
    _watch_window(window());
    // Until this is set, _rebuild returns at once and visibility changes are ignored, because the
    // nodes they work on are not looked up yet. The two calls below then make up for whatever was
    // skipped before.
    _started = true;
    _rebuild();
    _on_shown_changed(_on_screen());
}

// Runs from componentComplete and again on each scene change, so the same window can come by
// twice. The unique connections keep its signals from reaching the pane more than once. An item
// taken out of its scene passes null here.
void SummaryPane::_watch_window(QQuickWindow* shown_in)
{
    if (!shown_in)
        return;
    connect(shown_in, SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(_on_closing()), Qt::UniqueConnection);
    connect(shown_in, &QWindow::visibleChanged, this, &SummaryPane::_on_window_shown, Qt::UniqueConnection);
}

bool SummaryPane::_on_screen() const
{
    // A pane laid out in a window not yet shown has not been seen: the screen around it may
    // still hide it before the first frame.
    return isVisible() && window() != nullptr && window()->isVisible();
}

void SummaryPane::_on_window_shown()
{
    if (_started)
        _on_shown_changed(_on_screen());
}

void SummaryPane::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        _watch_window(value.window);
    if (change == ItemVisibleHasChanged && _started)
        _on_shown_changed(_on_screen());
}

void SummaryPane::_on_closing()
{
    // The client is shutting down: leaving the pane now must not send anything.
    _closing = true;
}

// Reacts to the change between shown and not shown, remembered in _was_shown, because the item and
// its window both report visibility and the same state can arrive repeatedly. Being shown catches
// up on a postponed rebuild. Being hidden after having been shown counts as having read the news.
void SummaryPane::_on_shown_changed(bool shown)
{
    if (shown) {
        _was_shown = true;
        if (_stale)
            _rebuild();
        return;
    }
    if (!_was_shown)
        return;
    // Cleared before the checks below, so that a second notice of the same hiding stops above and
    // does not mark the news again.
    _was_shown = false;
    const bool running = window() != nullptr && !_closing && !QCoreApplication::closingDown();
    if (!running || !_game)
        return;
    if (_game->unseen_events() > 0)
        _game->mark_seen();
    _open_folder(NONE);
}

void SummaryPane::set_replay_shown(bool on)
{
    if (on == _replay_shown)
        return;
    _replay_shown = on;
    if (_started)
        _rebuild();
}

void SummaryPane::_on_back()
{
    _open_folder(NONE);
}

// Picks belong to the folder they were made in and are cleared on the way, so that the drop button
// can never act on entries of a page the player has left. The rows are rebuilt before the signal,
// so listeners find the new page in place.
void SummaryPane::_open_folder(Folder folder)
{
    if (folder == _folder)
        return;
    _folder = folder;
    _picked.clear();
    _picked_rocks.clear();
    _rebuild();
    emit folder_changed();
}

// Reads the copy of the events in _events, which _rebuild must have refreshed first, while the
// reports come straight from the game. An Entry holds either an event or a report, and the other
// pointer is null; the callers tell them apart by that.
QVector<SummaryPane::Entry> SummaryPane::_entries_of(Folder folder) const
{
    QVector<Entry> entries;
    if (!_game || folder == NONE)
        return entries;
    const FolderDef& def = folders()[size_t(folder)];
    for (const std::shared_ptr<GameEvent>& event : _events) {
        if (def.kinds.contains(event->kind) && !is_look(*event))
            entries.append({event->at, event, nullptr});
    }
    if (def.reports) {
        for (const std::shared_ptr<PlanetReport>& report : _game->reports())
            entries.append({report->at, nullptr, report});
    }
    // Newest first. The sort is stable, so entries with the same time keep the order they were
    // added in, events before reports, and do not swap places between two rebuilds.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at > b.at; });
    return entries;
}

void SummaryPane::_relabel()
{
    // Every text changes with the language: the rows are handed out again and filled whole, so
    // that their layouts arrange themselves to the new texts.
    _rows.give_back(_list);
    // _show compares looks, and some texts, such as the replay button's label, are written only
    // when another field of the look changes. Forgetting the old looks makes every row count as
    // new, so these texts are written in the new language too.
    _shown.clear();
    _rebuild();
}

// The order matters: the lines are built from the fresh events, the picks are pruned by the lines,
// and only then are the rows filled, since their marks show the picks. The tools come after the
// pruning because their enabled state depends on what is still picked.
void SummaryPane::_rebuild()
{
    if (!_started)
        return;
    // A hidden pane shows nothing: every applied state would rebuild it for no one. It catches up
    // when it is shown.
    if (!isVisible()) {
        _stale = true;
        _wait_for_frame(false);
        return;
    }
    _stale = false;
    // One copy of the news for the whole rebuild: the game hands out a new list each time.
    _events = _game ? _game->events() : QVector<std::shared_ptr<GameEvent>>();
    show(_back, _folder != NONE);
    show_text(_title, UiKit::text(folders()[size_t(_folder)].title));
    _lines = _lines_of_page();
    // The index has a line for every folder even when all are empty, so there the mail itself is
    // asked. Inside a folder an empty list of lines is enough.
    const bool nothing = _folder == NONE ? !_game || (_events.isEmpty() && !_game->has_reports()) : _lines.isEmpty();
    show(_empty, nothing);
    show_text(_empty, UiKit::text(QStringLiteral("MAIL_EMPTY")));
    // Picks live only while their entries are listed.
    QSet<int> listed_events;
    QSet<int> listed_rocks;
    for (const Line& line : std::as_const(_lines)) {
        if (line.entry.event && !_picked.isEmpty())
            listed_events.insert(line.entry.event->id);
        if (line.entry.report && !_picked_rocks.isEmpty())
            listed_rocks.insert(line.entry.report->planet);
    }
    // An entry that has gone from the page takes its pick with it, so _drop never sends an id that
    // is no longer listed. erase returns the following element, which keeps the iterator valid
    // while the map shrinks.
    for (auto it = _picked.begin(); it != _picked.end();)
        it = listed_events.contains(it.key()) ? std::next(it) : _picked.erase(it);
    for (auto it = _picked_rocks.begin(); it != _picked_rocks.end();)
        it = listed_rocks.contains(it.key()) ? std::next(it) : _picked_rocks.erase(it);
    _sync_rows(false);
    _refresh_tools();
    _refresh_times();
}

// Gives every line a key by which _sync_rows finds the row that already shows it. The key joins a
// tag for the sort of line with the folder, event or planet number, so that event 7 and planet 7
// do not claim the same row.
QVector<SummaryPane::Line> SummaryPane::_lines_of_page() const
{
    QVector<Line> lines;
    if (_folder == NONE) {
        for (Folder folder : ORDER)
            lines.append({FOLDER_KEY | int(folder), folder, {}});
        return lines;
    }
    const QVector<Entry> entries = _entries_of(_folder);
    lines.reserve(entries.size());
    // Events without an id (below 1) may come more than once: each keeps its own row.
    QHash<qint64, int> seen;
    for (const Entry& entry : entries) {
        const qint64 id = entry.report ? entry.report->planet : entry.event->id;
        // The mask keeps a negative id from spreading its sign bits over the tag: -1 becomes
        // 4294967295 in the low 32 bits.
        qint64 key = (entry.report ? REPORT_KEY : EVENT_KEY) | (id & 0xffffffff);
        // The repeat count goes in from bit 32 up. Three events with id 0 get the plain key, then
        // the key with 1 and with 2 added above the id, so that all three stay apart.
        if (id < 1)
            key |= qint64(seen[key]++) << 32;
        lines.append({key, NONE, entry});
    }
    return lines;
}

// Rounds up for a row cut off at the bottom and adds one more. A view 10.5 least rows high needs
// 11 + 1 = 12 rows. Real rows may be taller, so this can be more than is seen but not fewer.
int SummaryPane::_first_screenful() const
{
    const QQuickItem* view = _scroll ? _scroll.data() : this;
    return int(std::ceil(view->height() / ROW_LEAST_HEIGHT)) + 1;
}

// With a view 10 least rows high, scrolled down by three views, a depth of 2.0 gives (3 + 2) * 10
// + 1 = 51 rows. Without a scroll container the top is taken as 0.
int SummaryPane::_rows_down_to(double screens) const
{
    // Counted at the least height of a row, so that every row above that depth is there.
    const QQuickItem* view = _scroll ? _scroll.data() : this;
    const double top = _scroll ? _scroll->property("scroll_y").toDouble() : 0.0;
    return int(std::ceil((top + screens * view->height()) / ROW_LEAST_HEIGHT)) + 1;
}

// Brings the row items in line with _lines. It returns rows that are not wanted, reuses those
// whose key is still listed, makes the missing ones until the time budget is spent, and then puts
// all in order. With continuing set, the first _synced rows are trusted to match the first lines,
// so any change to _lines must be followed by a call with false, as _rebuild does.
void SummaryPane::_sync_rows(bool continuing)
{
    if (!_list)
        return;
    QElapsedTimer clock;
    clock.start();
    // Without a window no frame follows: everything is done at once; the index is four rows.
    const bool whole = window() == nullptr || _folder == NONE;
    // The first screenful is made now, whatever it costs; the rows down to a screen below the
    // view follow within the step's budget, and rows further down as the list comes near them.
    const qsizetype sight = whole ? _lines.size() : std::min<qsizetype>(_lines.size(), _first_screenful());
    const qsizetype target = whole ? _lines.size() : std::min<qsizetype>(_lines.size(), _rows_down_to(2.0));
    // Rows of entries no longer listed, or now further down than that, go back first, so that
    // new entries take them up.
    QHash<qint64, qsizetype> listed;
    listed.reserve(target);
    for (qsizetype i = 0; i < target; ++i)
        listed.insert(_lines[i].key, i);
    QHash<qint64, QQuickItem*> by_key;
    for (QQuickItem* row : RowPool::rows(_list)) {
        const qint64 key = row->property("key").toLongLong();
        // A second row with the same key goes back as well, since one line can fill only one row.
        if (listed.contains(key) && !by_key.contains(key))
            by_key.insert(key, row);
        else
            _put_back(row);
    }
    const QList<QQuickItem*> present = RowPool::rows(_list);
    // A step that continues the last one starts where it stopped: the rows above are up to date.
    const qsizetype start = continuing ? std::min(_synced, present.size()) : 0;
    QList<QQuickItem*> order = present.mid(0, start);
    QSet<QQuickItem*> placed(order.begin(), order.end());
    for (QQuickItem* row : std::as_const(order))
        by_key.remove(row->property("key").toLongLong());
    qsizetype done = start;
    for (; done < target; ++done) {
        // Every step brings in at least one row, however long rows take.
        if (done >= sight && done > start && clock.nsecsElapsed() + _row_cost_ns > STEP_BUDGET_NS)
            break;
        const Line& line = _lines[done];
        QQuickItem* row = by_key.take(line.key);
        if (!row) {
            const qint64 started = clock.nsecsElapsed();
            row = _new_row();
            if (!row)
                break;
            row->setProperty("key", line.key);
            // A new number for each new use of an item. _star compares it after its await to find
            // out whether the row still shows the entry whose mark was pressed.
            row->setProperty("fill", ++_fills);
            _show(row, _look_of(line));
            // What a new row costs, smoothed: a step stops before the one that would overrun.
            _row_cost_ns = (3 * _row_cost_ns + (clock.nsecsElapsed() - started)) / 4;
        } else {
            _show(row, _look_of(line));
        }
        order << row;
        placed.insert(row);
    }
    // Rows of entries still waiting keep their places after the shown ones.
    for (QQuickItem* row : present) {
        if (!placed.contains(row))
            order << row;
    }
    // Only the rows out of place move.
    QList<QQuickItem*> now = RowPool::rows(_list);
    // The copy in now is changed along with the real stacking, so that later comparisons see the
    // current order. With A, B, C on screen and C, A, B wanted, C moves before A at the first
    // place and the other two already fit: one move instead of three.
    for (qsizetype k = 0; k < order.size() && k < now.size(); ++k) {
        if (now[k] == order[k])
            continue;
        order[k]->stackBefore(now[k]);
        now.removeOne(order[k]);
        now.insert(k, order[k]);
    }
    // The entries without rows yet keep their room below, so that the list scrolls as far as
    // it will reach.
    set_once(_list, "bottomPadding", double(_lines.size() - now.size()) * ROW_LEAST_HEIGHT);
    _synced = done;
    _pending = done < target;
    _wait_for_frame(_pending);
}

SummaryPane::Look SummaryPane::_look_of(const Line& line) const
{
    if (line.folder != NONE)
        return _index_look(line.folder);
    return line.entry.report ? _report_look(*line.entry.report) : _event_look(*line.entry.event);
}

// Also called when the height of the view changes, since a taller view needs more rows. It only
// books the work for the next frame: scroll signals can come many times between two frames, and
// _pending lets the first of them do it.
void SummaryPane::_on_scrolled()
{
    // Rows come in as the list comes near them.
    if (!_pending && isVisible() && RowPool::rows(_list).size() < std::min<qsizetype>(_lines.size(), _rows_down_to(2.0))) {
        _pending = true;
        _synced = std::min<qsizetype>(_synced, RowPool::rows(_list).size());
        _wait_for_frame(true);
    }
}

// Keeps at most one connection, to the window remembered in _frames, and moves it when the pane
// has changed windows. Passing false, or having no window, removes it.
void SummaryPane::_wait_for_frame(bool on)
{
    QQuickWindow* frames = on ? window() : nullptr;
    if (_frames != frames) {
        if (_frames)
            disconnect(_frames, &QQuickWindow::afterAnimating, this, &SummaryPane::_on_frame);
        _frames = frames;
        if (frames)
            connect(frames, &QQuickWindow::afterAnimating, this, &SummaryPane::_on_frame);
    }
    if (frames)
        frames->update();
}

void SummaryPane::_on_frame()
{
    step_rows();
}

void SummaryPane::step_rows()
{
    if (!_pending) {
        _wait_for_frame(false);
        return;
    }
    if (!isVisible()) {
        // Hidden halfway through filling, the pane stops and marks itself stale, so that showing
        // it again starts a full rebuild instead of leaving the list unfinished.
        _stale = true;
        _wait_for_frame(false);
        return;
    }
    _sync_rows(true);
}

// Takes an item from the pool and connects it on its first use. Items keep their connections when
// they go back, so connecting again would make one press act several times; the wired property on
// the item prevents that.
QQuickItem* SummaryPane::_new_row()
{
    QQuickItem* row = _rows.take(_list);
    if (!row || row->property("wired").toBool())
        return row;
    // A row answers for whatever it shows at the time of the press: it is wired once.
    row->setProperty("wired", true);
    connect(row, SIGNAL(clicked()), this, SLOT(_on_row_pressed()));
    if (QQuickItem* replay = part(row, "H/V/WhereRow/Replay"))
        connect(replay, SIGNAL(clicked()), this, SLOT(_on_replay_pressed()));
    if (auto* link = qobject_cast<PlaceLink*>(part(row, "H/V/WhereRow/Place")))
        connect(link, &PlaceLink::place_requested, this, &SummaryPane::place_requested);
    // The lambdas outlive this call and belong to the pane, not to the row. A guarded pointer
    // turns null when the row is destroyed, and _on_pick and _on_keep return on null.
    const QPointer<QQuickItem> held = row;
    if (auto* pick = qobject_cast<MailMark*>(part(row, "H/Pick")))
        connect(pick, &MailMark::toggled, this, [this, held](bool on) { _on_pick(held, on); });
    if (auto* keep = qobject_cast<MailMark*>(part(row, "H/Keep")))
        connect(keep, &MailMark::toggled, this, [this, held](bool on) { _on_keep(held, on); });
    return row;
}

// The remembered look is dropped so that the next use writes every field, and the key is reset so
// that the item no longer answers for its old line.
void SummaryPane::_put_back(QQuickItem* row)
{
    _shown.remove(row);
    row->setProperty("key", NO_KEY);
    _rows.give_back_row(row);
}

SummaryPane::Look SummaryPane::_index_look(Folder folder) const
{
    const FolderDef& def = folders()[size_t(folder)];
    const QVector<Entry> entries = _entries_of(folder);
    Look look;
    look.text = UiKit::text(def.title);
    look.text_color = UiKit::TEXT_PRIMARY;
    look.caption_shown = true;
    look.caption = UiKit::text(QStringLiteral("пусто"));
    look.mark = UiKit::LINE;
    // Having entries implies having a game, since _entries_of returns nothing without one. That is
    // why _game is used here without a check. The entries are sorted, so the first is the newest
    // and gives the folder its caption, colour and time.
    if (!entries.isEmpty()) {
        const Entry& newest = entries.first();
        if (newest.report) {
            look.caption = report_line(*newest.report, _game->rock(newest.report->planet).get());
            look.mark = UiKit::DATA;
        } else {
            look.caption = sentence(*newest.event, &_game->data());
            look.mark = mark_color(*newest.event);
        }
        look.at = newest.at;
    }
    int unseen = 0;
    if (_game) {
        for (const std::shared_ptr<GameEvent>& event : _events)
            unseen += def.kinds.contains(event->kind) && _game->is_unseen(*event);
    }
    look.count_shown = true;
    look.count = unseen > 0 ? QString::number(unseen) : QString();
    look.opens_folder = int(folder);
    return look;
}

// Tries the most exact source first: the cell of the event itself, then the planet it names, then
// the base it belongs to. The first two set own, which lets a press on the row lead there. A base
// gives a caption instead, numbered from one: index 0 reads as base 1.
SummaryPane::Where SummaryPane::_where(const GameEvent& event) const
{
    if (event.place.x() >= 0)
        return {QString(), event.place, true};
    if (event.planet_id >= 0) {
        if (const std::shared_ptr<Planet> planet = _game->rock(event.planet_id))
            return {QString(), QPoint(planet->cx, planet->cy), true};
    }
    const std::shared_ptr<BaseState> base = event.base_index >= 0 ? _game->base(event.base_index) : nullptr;
    if (!base)
        return {};
    Where where;
    where.caption = UiKit::text(QStringLiteral("EVENT_BASE"), {QString::number(qint64(event.base_index) + 1)});
    const std::shared_ptr<Planet> planet = _game->rock(base->planet_id);
    if (planet)
        where.cell = QPoint(planet->cx, planet->cy);
    return where;
}

bool SummaryPane::_body_at(QPoint cell) const
{
    return _game && cell.x() >= 0 && !_game->object_at(cell.x(), cell.y()).empty();
}

// A battle takes precedence over a place: when an event has both, the row opens the battle and the
// cell is reached through the place link. An event located only by its base does not make the row
// lead anywhere, though its link may still be open.
SummaryPane::Look SummaryPane::_event_look(const GameEvent& event) const
{
    const Where where = _where(event);
    const bool leads = where.own && _body_at(where.cell);
    const bool battle = event.battle != nullptr;
    Look look;
    look.leads = battle || leads;
    look.opens_shown = look.leads;
    if (battle) {
        look.opens_battle = event.id;
        look.replay_shown = _replay_shown;
    } else if (leads) {
        look.opens_cell = where.cell;
    }
    look.at = event.at;
    look.event = event.id;
    // An id below 1 does not name one event, so such a row gets blank marks and is shown neither
    // picked nor starred.
    look.marks = event.id < 1 ? Marks::BLANK : Marks::EVENT;
    look.picked = look.marks == Marks::EVENT && _picked.contains(event.id);
    look.starred = look.marks == Marks::EVENT && event.starred;
    look.text = sentence(event, _game ? &_game->data() : nullptr);
    look.text_color = _game && _game->is_unseen(event) ? UiKit::TEXT_PRIMARY : UiKit::TEXT_MUTED;
    look.mark = mark_color(event);
    look.caption_shown = !where.caption.isEmpty();
    look.caption = where.caption.isEmpty() ? QString() : where.caption + QStringLiteral(" ·");
    look.place = where.cell;
    look.place_open = _body_at(where.cell);
    return look;
}

SummaryPane::Look SummaryPane::_report_look(const PlanetReport& report) const
{
    const int planet_id = report.planet;
    const std::shared_ptr<Planet> planet = _game->rock(planet_id);
    Look look;
    look.opens_report = planet_id;
    look.rock = planet_id;
    look.at = report.at;
    look.marks = Marks::REPORT;
    look.picked = _picked_rocks.contains(planet_id);
    look.starred = report.starred;
    look.text = report_line(report, planet.get());
    // Whether a report is new is taken from the scan event for the same planet, which is not
    // listed itself.
    look.text_color = _unseen_look_of(planet_id) ? UiKit::TEXT_PRIMARY : UiKit::TEXT_MUTED;
    look.mark = UiKit::DATA;
    // A negative x stands for no place: _body_at refuses it and _show hides the link.
    look.place = planet ? QPoint(planet->cx, planet->cy) : QPoint(-1, -1);
    look.place_open = _body_at(look.place);
    return look;
}

// Compares the new look with the one remembered for this item and touches only the parts that
// differ, so a rebuild without news costs almost nothing. An item without a remembered look is
// written whole, unset targets included; otherwise a reused row could still open what its former
// entry opened.
void SummaryPane::_show(QQuickItem* row, const Look& look)
{
    const auto held = _shown.constFind(row);
    const bool all = held == _shown.constEnd();
    const Look blank;
    const Look& was = all ? blank : held.value();
    if (!all && was == look)
        return;
    QQuickItem* text = part(row, "H/V/Text");
    if (all || look.text != was.text)
        UiKit::show_plain(text, look.text);
    if (text && (all || look.text_color != was.text_color))
        text->setProperty("color", look.text_color);
    if (QQuickItem* strip = part(row, "H/Mark"); strip && (all || look.mark != was.mark))
        strip->setProperty("color", look.mark);
    if (all || look.caption_shown != was.caption_shown || look.caption != was.caption) {
        QQuickItem* caption = part(row, "H/V/WhereRow/Where");
        show(caption, look.caption_shown);
        UiKit::show_plain(caption, look.caption);
    }
    if (all || look.count_shown != was.count_shown || look.count != was.count) {
        QQuickItem* count = part(row, "H/Count");
        show(count, look.count_shown);
        UiKit::show_plain(count, look.count);
    }
    if (QQuickItem* opens = part(row, "H/Opens"); opens && (all || look.opens_shown != was.opens_shown)) {
        show(opens, look.opens_shown);
        if (all)
            opens->setProperty("source", UiKit::icon(UiKit::ICON_EXPAND));
    }
    if (all || look.replay_shown != was.replay_shown) {
        if (QQuickItem* replay = part(row, "H/V/WhereRow/Replay")) {
            show(replay, look.replay_shown);
            if (look.replay_shown) {
                replay->setProperty("text", UiKit::text(QStringLiteral("BATTLE_REPLAY")));
                if (QQuickItem* line = LayoutNodes::find_optional(replay, QStringLiteral("Line")))
                    line->setProperty("color", UiKit::TEXT_SECONDARY);
            }
        }
    }
    if (all || look.place != was.place || look.place_open != was.place_open) {
        if (auto* link = qobject_cast<PlaceLink*>(part(row, "H/V/WhereRow/Place"))) {
            link->setVisible(look.place.x() >= 0);
            if (look.place.x() >= 0) {
                link->show_address(Layer::address_of(look.place.x(), look.place.y()), look.place_open);
                link->leads_to(look.place);
            }
        }
    }
    if (all || look.marks != was.marks || look.picked != was.picked || look.starred != was.starred) {
        auto* pick = qobject_cast<MailMark*>(part(row, "H/Pick"));
        auto* keep = qobject_cast<MailMark*>(part(row, "H/Keep"));
        show(pick, look.marks != Marks::NONE);
        show(keep, look.marks != Marks::NONE);
        if (pick && keep && look.marks == Marks::BLANK) {
            pick->stand_blank();
            keep->stand_blank();
        } else if (pick && keep && look.marks != Marks::NONE) {
            pick->carry(look.picked);
            keep->carry(look.starred);
        }
    }
    if (all || look.leads != was.leads)
        row->setProperty("leads", look.leads);
    if (all || look.event != was.event)
        row->setProperty("event", look.event);
    if (all || look.rock != was.rock)
        row->setProperty("rock", look.rock);
    if (all || look.opens_folder != was.opens_folder)
        row->setProperty("opens_folder", look.opens_folder);
    if (all || look.opens_report != was.opens_report)
        row->setProperty("opens_report", look.opens_report);
    if (all || look.opens_battle != was.opens_battle)
        row->setProperty("opens_battle", look.opens_battle);
    if (all || look.opens_cell != was.opens_cell)
        row->setProperty("opens_cell", look.opens_cell);
    // Worked out before the insert below, because that replaces the remembered look which was
    // refers to. Compared afterwards, the two times would be equal and the time text would not be
    // refreshed.
    const bool at_moved = all || look.at != was.at;
    if (at_moved)
        row->setProperty("at", look.at);
    _shown.insert(row, look);
    if (at_moved && _game)
        _show_time(row, _game->now());
}

// Picks of reports are kept by planet and picks of events by event id, in separate maps, as the
// two number ranges may overlap. A rock of zero or more marks the row as a report.
void SummaryPane::_on_pick(QQuickItem* row, bool on)
{
    if (!row)
        return;
    const int rock = row->property("rock").toInt();
    QMap<int, bool>& picks = rock >= 0 ? _picked_rocks : _picked;
    const int id = rock >= 0 ? rock : row->property("event").toInt();
    if (on)
        picks.insert(id, true);
    else
        picks.remove(id);
    // The mark on screen has already changed, so the remembered look must follow. If it still said
    // unpicked, a later look without the pick would seem equal to it, and _show would leave the
    // mark on.
    if (const auto held = _shown.find(row); held != _shown.end())
        held->picked = on;
    _refresh_tools();
}

void SummaryPane::_on_keep(QQuickItem* row, bool on)
{
    if (!row)
        return;
    auto* keep = qobject_cast<MailMark*>(part(row, "H/Keep"));
    const int rock = row->property("rock").toInt();
    const int fill = row->property("fill").toInt();
    // Exactly one of the two ids is passed on and the other is -1, which is how _star chooses its
    // request. The fill number is read now, before the wait, to identify the entry that was
    // pressed.
    _star(keep, row, fill, rock >= 0 ? -1 : row->property("event").toInt(), rock >= 0 ? rock : -1, on);
}

bool SummaryPane::_unseen_look_of(int planet_id) const
{
    for (const std::shared_ptr<GameEvent>& event : _events) {
        if (is_look(*event) && event->planet_id == planet_id && _game->is_unseen(*event))
            return true;
    }
    return false;
}

// The mark shows the new state as soon as it is pressed, and this undoes it only if the game
// refuses. The pointers are guarded and passed by value because the coroutine keeps them across
// the wait, in which the row may be destroyed or reused.
QCoro::Task<> SummaryPane::_star(QPointer<MailMark> mark, QPointer<QQuickItem> row, int fill, int event_id, int planet_id, bool on)
{
    if (!_game)
        co_return;
    const bool taken = event_id >= 0 ? co_await _game->star_event(event_id, on) : co_await _game->star_report(planet_id, on);
    // The list may have been rebuilt meanwhile: a row handed out again shows another entry,
    // and its mark is no longer this one's to put back.
    if (taken || !mark || !row || row->parentItem() != _list || row->property("fill").toInt() != fill)
        co_return;
    mark->carry(!on);
}

void SummaryPane::_on_row_pressed()
{
    auto* row = qobject_cast<QQuickItem*>(sender());
    if (!row)
        return;
    if (const QVariant folder = row->property("opens_folder"); folder.isValid() && folder.toInt() > NONE) {
        // Opening a folder refills the rows within this call, so the pressed row may already show
        // another entry afterwards and must not be read again.
        _open_folder(Folder(folder.toInt()));
        return;
    }
    if (const QVariant planet = row->property("opens_report"); planet.isValid() && planet.toInt() >= 0) {
        emit report_requested(planet.toInt());
        return;
    }
    // Targets are tried in a fixed order and the first valid one wins. A battle needs an id of at
    // least 1, while planet numbers start at 0.
    if (const QVariant battle = row->property("opens_battle"); battle.isValid() && battle.toInt() >= 1) {
        emit battle_requested(battle.toInt());
        return;
    }
    if (const QVariant cell = row->property("opens_cell"); cell.isValid()) {
        const QPoint at = cell.toPoint();
        emit place_requested(at.x(), at.y());
    }
}

void SummaryPane::_on_replay_pressed()
{
    // The replay button sits in the row: its row is the one that was filled with the event.
    for (QQuickItem* row : RowPool::rows(_list)) {
        if (part(row, "H/V/WhereRow/Replay") == sender()) {
            emit replay_requested(row->property("event").toInt());
            return;
        }
    }
}

// Dropping works on picks, so its button appears only inside a folder and is enabled only with
// something picked. Clearing is offered on the index too, as long as there is any mail. The bar
// that holds both goes when neither is shown.
void SummaryPane::_refresh_tools()
{
    const bool inside = _folder != NONE;
    const bool any_mail = _game && (!_events.isEmpty() || _game->has_reports());
    show(_drop_button, inside);
    if (_drop_button)
        _drop_button->setEnabled(!_picked.isEmpty() || !_picked_rocks.isEmpty());
    show(_clear_button, any_mail);
    show(_tools, inside || any_mail);
    set_once(_drop_button, "text", UiKit::text(QStringLiteral("MAIL_DROP")));
    set_once(_clear_button, "text", UiKit::text(QStringLiteral("MAIL_CLEAR")));
}

// The passing of time changes only how long ago things happened, so the texts are refreshed and
// the rows are left as they are. A hidden pane gets its times from the rebuild that follows when
// it is shown.
void SummaryPane::_on_state_advanced()
{
    if (isVisible())
        _refresh_times();
}

void SummaryPane::_show_time(QQuickItem* row, double now)
{
    // Reads the time from the row and not from the lines, so it works for any row without knowing
    // its entry. A row without a time, such as an empty folder, gets an empty text.
    const QVariant at = row->property("at");
    const QString when = at.isValid()
        ? UiKit::moment(at.toDouble()) + UiKit::JOIN + UiKit::text(QStringLiteral("EVENT_AGO"), {UiKit::duration(now - at.toDouble())})
        : QString();
    show_text(part(row, "H/V/When"), when);
}

void SummaryPane::_refresh_times()
{
    if (!_game)
        return;
    const double now = _game->now();
    for (QQuickItem* row : RowPool::rows(_list))
        _show_time(row, now);
    const int unseen = _game->unseen_events();
    show_text(_since, unseen > 0 ? UiKit::text(QStringLiteral("SUMMARY_NEW"), {QString::number(unseen)})
                                 : UiKit::text(QStringLiteral("всё прочитано")));
}

void SummaryPane::_drop()
{
    if (!_game || (_picked.isEmpty() && _picked_rocks.isEmpty()))
        return;
    // The ids are copied out first, because the picks are cleared before the game is told. A
    // rebuild during that call then finds no old picks to show.
    const QVector<int> ids(_picked.keyBegin(), _picked.keyEnd());
    const QVector<int> planets(_picked_rocks.keyBegin(), _picked_rocks.keyEnd());
    _picked.clear();
    _picked_rocks.clear();
    _game->drop_mail(ids, planets);
    _refresh_tools();
}

void SummaryPane::_clear()
{
    if (!_game)
        return;
    _picked.clear();
    _picked_rocks.clear();
    // No ids are listed here; the flag takes their place. The picks are cleared first for the same
    // reason as in _drop.
    _game->drop_mail({}, {}, true);
    _refresh_tools();
}
