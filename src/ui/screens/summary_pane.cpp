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
#include <QQuickWindow>
#include <algorithm>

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

QString res_word(int res)
{
    return UiKit::res_name(res).toLower();
}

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
    return parts.isEmpty() ? head : head + QStringLiteral(": ") + parts.join(UiKit::JOIN);
}
}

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

bool SummaryPane::is_look(const GameEvent& event)
{
    return event.kind == GameEvent::SCANNED && event.planet_id >= 0;
}

QColor SummaryPane::mark_color(const GameEvent& event)
{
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
    return kind;
}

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
    QQuickItem* scroll = LayoutNodes::find(this, QStringLiteral("Scroll"));
    _list = scroll ? scroll->findChild<QQuickItem*>(QStringLiteral("List")) : nullptr;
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
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &SummaryPane::_rebuild);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SummaryPane::_on_closing);
    _watch_window(window());
    _started = true;
    _rebuild();
    _on_shown_changed(_on_screen());
}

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

QVector<SummaryPane::Entry> SummaryPane::_entries_of(Folder folder) const
{
    QVector<Entry> entries;
    if (!_game || folder == NONE)
        return entries;
    const FolderDef& def = folders()[size_t(folder)];
    for (const std::shared_ptr<GameEvent>& event : _game->events()) {
        if (def.kinds.contains(event->kind) && !is_look(*event))
            entries.append({event->at, event, nullptr});
    }
    if (def.reports) {
        for (const std::shared_ptr<PlanetReport>& report : _game->reports())
            entries.append({report->at, nullptr, report});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at > b.at; });
    return entries;
}

void SummaryPane::_rebuild()
{
    if (!_started)
        return;
    // A hidden pane shows nothing: every applied state would rebuild it for no one. It catches up
    // when it is shown.
    if (!isVisible()) {
        _stale = true;
        return;
    }
    _stale = false;
    show(_back, _folder != NONE);
    UiKit::show_plain(_title, UiKit::text(folders()[size_t(_folder)].title));
    _rows.give_back(_list);
    if (_folder == NONE)
        _build_index();
    else
        _build_folder();
    QMap<int, bool> listed_events;
    QMap<int, bool> listed_rocks;
    for (QQuickItem* row : RowPool::rows(_list)) {
        listed_events.insert(row->property("event").toInt(), true);
        listed_rocks.insert(row->property("rock").toInt(), true);
    }
    for (auto it = _picked.begin(); it != _picked.end();)
        it = listed_events.contains(it.key()) ? std::next(it) : _picked.erase(it);
    for (auto it = _picked_rocks.begin(); it != _picked_rocks.end();)
        it = listed_rocks.contains(it.key()) ? std::next(it) : _picked_rocks.erase(it);
    _refresh_tools();
    _refresh_times();
}

QQuickItem* SummaryPane::_new_row()
{
    QQuickItem* row = _rows.take(_list);
    if (!row)
        return nullptr;
    // A row handed out again forgets everything it showed and every press it answered.
    disconnect(row, nullptr, this, nullptr);
    for (const char* path : {"H/V/WhereRow/Place", "H/V/WhereRow/Replay", "H/Pick", "H/Keep"}) {
        if (QQuickItem* node = part(row, path))
            disconnect(node, nullptr, this, nullptr);
    }
    row->setProperty("leads", true);
    row->setProperty("at", QVariant());
    row->setProperty("event", -1);
    row->setProperty("rock", -1);
    row->setProperty("fill", ++_fills);
    for (const char* press : {"opens_folder", "opens_report", "opens_battle", "opens_cell"})
        row->setProperty(press, QVariant());
    show(part(row, "H/V/WhereRow/Replay"), false);
    show(part(row, "H/V/WhereRow/Place"), false);
    show(part(row, "H/V/WhereRow/Where"), false);
    show(part(row, "H/Pick"), false);
    show(part(row, "H/Keep"), false);
    show(part(row, "H/Count"), false);
    show(part(row, "H/Opens"), true);
    if (QQuickItem* opens = part(row, "H/Opens"))
        opens->setProperty("source", UiKit::icon(UiKit::ICON_EXPAND));
    return row;
}

void SummaryPane::_build_index()
{
    const bool nothing = !_game || (_game->events().isEmpty() && !_game->has_reports());
    show(_empty, nothing);
    UiKit::show_plain(_empty, UiKit::text(QStringLiteral("MAIL_EMPTY")));
    for (Folder folder : ORDER) {
        QQuickItem* row = _new_row();
        if (!row)
            return;
        const FolderDef& def = folders()[size_t(folder)];
        const QVector<Entry> entries = _entries_of(folder);
        UiKit::show_plain(part(row, "H/V/Text"), UiKit::text(def.title));
        if (QQuickItem* text = part(row, "H/V/Text"))
            text->setProperty("color", UiKit::TEXT_PRIMARY);
        QString preview = UiKit::text(QStringLiteral("пусто"));
        QColor mark = UiKit::LINE;
        if (!entries.isEmpty()) {
            const Entry& newest = entries.first();
            if (newest.report) {
                preview = report_line(*newest.report, _game->rock(newest.report->planet).get());
                mark = UiKit::DATA;
            } else {
                preview = sentence(*newest.event, &_game->data());
                mark = mark_color(*newest.event);
            }
            row->setProperty("at", newest.at);
        }
        QQuickItem* where = part(row, "H/V/WhereRow/Where");
        show(where, true);
        UiKit::show_plain(where, preview);
        if (QQuickItem* strip = part(row, "H/Mark"))
            strip->setProperty("color", mark);
        int unseen = 0;
        if (_game) {
            for (const std::shared_ptr<GameEvent>& event : _game->events())
                unseen += def.kinds.contains(event->kind) && _game->is_unseen(*event);
        }
        QQuickItem* count = part(row, "H/Count");
        show(count, true);
        UiKit::show_plain(count, unseen > 0 ? QString::number(unseen) : QString());
        connect(row, SIGNAL(clicked()), this, SLOT(_on_row_pressed()));
        row->setProperty("opens_folder", int(folder));
    }
}

void SummaryPane::_build_folder()
{
    const QVector<Entry> entries = _entries_of(_folder);
    show(_empty, entries.isEmpty());
    UiKit::show_plain(_empty, UiKit::text(QStringLiteral("MAIL_EMPTY")));
    for (const Entry& entry : entries) {
        if (entry.report)
            _report_row(*entry.report);
        else
            _event_row(*entry.event);
    }
}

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

void SummaryPane::_event_row(const GameEvent& event)
{
    QQuickItem* row = _new_row();
    if (!row)
        return;
    const Where where = _where(event);
    const bool leads = where.own && _body_at(where.cell);
    const bool battle = event.battle != nullptr;
    const int id = event.id;
    if (!battle && !leads) {
        row->setProperty("leads", false);
        show(part(row, "H/Opens"), false);
    } else if (battle) {
        connect(row, SIGNAL(clicked()), this, SLOT(_on_row_pressed()));
        row->setProperty("opens_battle", id);
        if (QQuickItem* replay = part(row, "H/V/WhereRow/Replay")) {
            show(replay, _replay_shown);
            replay->setProperty("text", UiKit::text(QStringLiteral("BATTLE_REPLAY")));
            if (QQuickItem* line = LayoutNodes::find_optional(replay, QStringLiteral("Line")))
                line->setProperty("color", UiKit::TEXT_SECONDARY);
            connect(replay, SIGNAL(clicked()), this, SLOT(_on_replay_pressed()));
        }
    } else {
        connect(row, SIGNAL(clicked()), this, SLOT(_on_row_pressed()));
        row->setProperty("opens_cell", where.cell);
    }
    _fill(row, event);
    if (QQuickItem* caption = part(row, "H/V/WhereRow/Where")) {
        show(caption, !where.caption.isEmpty());
        UiKit::show_plain(caption, where.caption.isEmpty() ? QString() : where.caption + QStringLiteral(" ·"));
    }
    _show_place(row, where.cell);
}

void SummaryPane::_show_place(QQuickItem* row, QPoint cell)
{
    auto* link = qobject_cast<PlaceLink*>(part(row, "H/V/WhereRow/Place"));
    if (!link)
        return;
    link->setVisible(cell.x() >= 0);
    if (cell.x() < 0)
        return;
    link->show_address(Layer::address_of(cell.x(), cell.y()), _body_at(cell));
    link->leads_to(cell);
    connect(link, &PlaceLink::place_requested, this, &SummaryPane::place_requested);
}

void SummaryPane::_fill(QQuickItem* row, const GameEvent& event)
{
    row->setProperty("at", event.at);
    row->setProperty("event", event.id);
    _wire_marks(row, _picked, event.id, event.starred, false);
    QQuickItem* text = part(row, "H/V/Text");
    UiKit::show_plain(text, sentence(event, _game ? &_game->data() : nullptr));
    if (text)
        text->setProperty("color", _game && _game->is_unseen(event) ? UiKit::TEXT_PRIMARY : UiKit::TEXT_MUTED);
    if (QQuickItem* strip = part(row, "H/Mark"))
        strip->setProperty("color", mark_color(event));
}

void SummaryPane::_wire_marks(QQuickItem* row, QMap<int, bool>& picks, int id, bool starred, bool rock)
{
    auto* pick = qobject_cast<MailMark*>(part(row, "H/Pick"));
    auto* keep = qobject_cast<MailMark*>(part(row, "H/Keep"));
    show(pick, true);
    show(keep, true);
    if (!pick || !keep)
        return;
    if (!rock && id < 1) {
        pick->stand_blank();
        keep->stand_blank();
        return;
    }
    pick->carry(picks.contains(id));
    keep->carry(starred);
    connect(pick, &MailMark::toggled, this, [this, &picks, id](bool on) {
        if (on)
            picks.insert(id, true);
        else
            picks.remove(id);
        _refresh_tools();
    });
    QPointer<QQuickItem> held = row;
    const int fill = row->property("fill").toInt();
    connect(keep, &MailMark::toggled, this, [this, keep, held, fill, id, rock](bool on) {
        _star(keep, held, fill, rock ? -1 : id, rock ? id : -1, on);
    });
}

bool SummaryPane::_unseen_look_of(int planet_id) const
{
    for (const std::shared_ptr<GameEvent>& event : _game->events()) {
        if (is_look(*event) && event->planet_id == planet_id && _game->is_unseen(*event))
            return true;
    }
    return false;
}

void SummaryPane::_report_row(const PlanetReport& report)
{
    QQuickItem* row = _new_row();
    if (!row)
        return;
    const int planet_id = report.planet;
    connect(row, SIGNAL(clicked()), this, SLOT(_on_row_pressed()));
    row->setProperty("opens_report", planet_id);
    row->setProperty("rock", planet_id);
    row->setProperty("at", report.at);
    _wire_marks(row, _picked_rocks, planet_id, report.starred, true);
    const std::shared_ptr<Planet> planet = _game->rock(planet_id);
    QQuickItem* text = part(row, "H/V/Text");
    UiKit::show_plain(text, report_line(report, planet.get()));
    if (text)
        text->setProperty("color", _unseen_look_of(planet_id) ? UiKit::TEXT_PRIMARY : UiKit::TEXT_MUTED);
    if (QQuickItem* strip = part(row, "H/Mark"))
        strip->setProperty("color", UiKit::DATA);
    _show_place(row, planet ? QPoint(planet->cx, planet->cy) : QPoint(-1, -1));
}

QCoro::Task<> SummaryPane::_star(QPointer<MailMark> mark, QPointer<QQuickItem> row, int fill, int event_id, int planet_id, bool on)
{
    if (!_game)
        co_return;
    const bool taken = event_id >= 0 ? co_await _game->star_event(event_id, on) : co_await _game->star_report(planet_id, on);
    // The list may have been rebuilt meanwhile: a row handed out again shows another entry,
    // and its mark is no longer this one's to put back.
    if (taken || !mark || !row || row->property("fill").toInt() != fill)
        co_return;
    mark->carry(!on);
}

void SummaryPane::_on_row_pressed()
{
    auto* row = qobject_cast<QQuickItem*>(sender());
    if (!row)
        return;
    if (const QVariant folder = row->property("opens_folder"); folder.isValid() && folder.toInt() > NONE) {
        _open_folder(Folder(folder.toInt()));
        return;
    }
    if (const QVariant planet = row->property("opens_report"); planet.isValid() && planet.toInt() >= 0) {
        emit report_requested(planet.toInt());
        return;
    }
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

void SummaryPane::_refresh_tools()
{
    const bool inside = _folder != NONE;
    const bool any_mail = _game && (!_game->events().isEmpty() || _game->has_reports());
    show(_drop_button, inside);
    if (_drop_button)
        _drop_button->setEnabled(!_picked.isEmpty() || !_picked_rocks.isEmpty());
    show(_clear_button, any_mail);
    show(_tools, inside || any_mail);
    if (_drop_button)
        _drop_button->setProperty("text", UiKit::text(QStringLiteral("MAIL_DROP")));
    if (_clear_button)
        _clear_button->setProperty("text", UiKit::text(QStringLiteral("MAIL_CLEAR")));
}

void SummaryPane::_on_state_advanced()
{
    if (isVisible())
        _refresh_times();
}

void SummaryPane::_refresh_times()
{
    if (!_game)
        return;
    const double now = _game->now();
    for (QQuickItem* row : RowPool::rows(_list)) {
        const QVariant at = row->property("at");
        const QString when = at.isValid()
            ? UiKit::moment(at.toDouble()) + UiKit::JOIN + UiKit::text(QStringLiteral("EVENT_AGO"), {UiKit::duration(now - at.toDouble())})
            : QString();
        UiKit::show_plain(part(row, "H/V/When"), when);
    }
    const int unseen = _game->unseen_events();
    UiKit::show_plain(_since, unseen > 0 ? UiKit::text(QStringLiteral("SUMMARY_NEW"), {QString::number(unseen)})
                                         : UiKit::text(QStringLiteral("всё прочитано")));
}

void SummaryPane::_drop()
{
    if (!_game || (_picked.isEmpty() && _picked_rocks.isEmpty()))
        return;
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
    _game->drop_mail({}, {}, true);
    _refresh_tools();
}
