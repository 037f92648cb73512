/*
 * Shows the newest report of one planet and, over it, a flight log that is either a list of
 * reports or one chosen report. Most state changes set _planet_id, _log_open or _log_at and then
 * call _refresh(), which reads the planet and its reports from Game again and redraws everything.
 * A negative _log_at means the list; otherwise it is the time of the chosen report. Older reports
 * come in a loop: _feed() asks for a page, _on_looks_loaded() redraws and, after a frame, calls
 * _feed() again until enough lies below the visible part, the server has no more or a page adds
 * nothing.
 */
#include "ui/screens/report_screen.h"

#include "core/text_tables.h"
#include "planetgen/planet_presets.h"
#include "singletons/game.h"
#include "ui/screens/report_doc.h"
#include "ui/screens/veil_press.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <boost/json.hpp>
#include <cmath>

namespace {
void show(QQuickItem* item, bool on)
{
    if (item)
        item->setVisible(on);
}

void set_text(QQuickItem* label, const QString& text)
{
    UiKit::show_plain(label, text);
}
}

ReportScreen::ReportScreen(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ReportScreen::componentComplete()
{
    QQuickItem::componentComplete();
    auto node = [this](const char* path) { return LayoutNodes::find(this, QLatin1String(path)); };
    _back = node("Back");
    _name = node("Name");
    _kind = node("Kind");
    _link = node("Link");
    _age = node("Age");
    // What the scrolling containers hold sits inside their own layout's content box.
    auto held = [](QQuickItem* scroll, const char* name) {
        // findChild() matches the object name at any depth, so it reaches the content box that a
        // plain path from this layout would have to spell out.
        QQuickItem* found = scroll ? scroll->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
        if (!found)
            qWarning("screens: the ReportScreen layout has no node %s", name);
        return found;
    };
    _doc = qobject_cast<ReportDoc*>(held(node("DocScroll"), "Doc"));
    _acts = node("Acts");
    _on_map = node("OnMap");
    _scout = node("Scout");
    _looks = node("Looks");
    _log = node("Log");
    _veil = node("Veil");
    _when = node("When");
    _log_who = node("LogWho");
    _log_link = node("LogLink");
    _close = node("Close");
    _log_scroll = node("LogScroll");
    _look_list = held(_log_scroll, "LookList");
    _log_doc = qobject_cast<ReportDoc*>(held(_log_scroll, "LogDoc"));
    RowPool::drop_samples(_look_list);

    // Texts first: a button given its icon before its text keeps the width it had without it.
    _retitle();
    UiKit::mark_alone(_back, UiKit::icon(UiKit::ICON_BACK));
    UiKit::mark(_scout, UiKit::icon(UiKit::ICON_SCOUT));
    UiKit::mark_alone(_close, UiKit::icon(UiKit::ICON_BACK));
    UiKit::mark(_on_map, UiKit::icon(UiKit::ICON_MAP));
    UiKit::mark(_looks, UiKit::icon(UiKit::ICON_REPORT));
    if (_back)
        connect(_back, SIGNAL(clicked()), this, SLOT(_on_back()));
    if (_looks)
        connect(_looks, SIGNAL(clicked()), this, SLOT(_open_log()));
    if (_on_map)
        connect(_on_map, SIGNAL(clicked()), this, SLOT(_ask_map()));
    if (auto* link = qobject_cast<PlaceLink*>(_link.data()))
        connect(link, &PlaceLink::pressed, this, [this] { emit map_requested(_planet_id); });
    if (_scout)
        connect(_scout, SIGNAL(clicked()), this, SLOT(_ask_scout()));
    if (_close)
        connect(_close, SIGNAL(clicked()), this, SLOT(_on_close()));
    if (auto* link = qobject_cast<PlaceLink*>(_log_link.data())) {
        connect(link, &PlaceLink::pressed, this, [this] {
            close_log();
            emit map_requested(_planet_id);
        });
    }
    connect(VeilPress::watch(_veil, this), &VeilPress::pressed, this, &ReportScreen::close_log);
    if (_log_scroll)
        connect(_log_scroll, SIGNAL(scrolled()), this, SLOT(_feed()));
    _game = Game::instance();
    if (_game) {
        connect(_game, &Game::looks_loaded, this, &ReportScreen::_on_looks_loaded);
        connect(_game, &Game::state_advanced, this, &ReportScreen::_on_state_advanced);
        connect(_game, &Game::command_applied, this, &ReportScreen::_refresh);
    }
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &ReportScreen::_refresh);
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &ReportScreen::_retitle);
    // Until this is set, _refresh() returns at once and open() just keeps the planet id. It comes
    // after the nodes are found and the signals connected, so the refresh below draws a planet
    // opened earlier.
    _started = true;
    _refresh();
}

void ReportScreen::_retitle()
{
    if (_on_map)
        _on_map->setProperty("text", UiKit::text(QStringLiteral("REPORT_ON_MAP")));
    if (_scout)
        _scout->setProperty("text", UiKit::text(QStringLiteral("REPORT_SCOUT")));
}

void ReportScreen::open(int planet_id)
{
    _planet_id = planet_id;
    _log_at = -1.0;
    _stalled = false;
    if (_started)
        _refresh();
}

void ReportScreen::gate_scout(QObject* gate)
{
    // The gate is held weakly: once it is destroyed, or if the call to can_scout() fails, the
    // answer stays false and the button is hidden.
    QPointer<QObject> held = gate;
    gate_scout([held] {
        bool answer = false;
        if (held)
            QMetaObject::invokeMethod(held, "can_scout", Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
        return answer;
    });
}

void ReportScreen::gate_scout(std::function<bool()> answer)
{
    // An empty function is replaced because _refresh() calls _scoutable without a check, and
    // calling an empty std::function throws.
    _scoutable = answer ? std::move(answer) : std::function<bool()>([] { return false; });
}

void ReportScreen::close_log()
{
    _log_open = false;
    _log_at = -1.0;
    // -2 equals neither the list's -1 nor a chosen report's time, so the next opening counts as a
    // new face and starts scrolled to the top.
    _log_face = -2.0;
    show(_log, false);
}

void ReportScreen::_on_back()
{
    // With the log open, back undoes one step at a time: from a chosen report to the list, then
    // from the list to the closed log. The press after that emits closed().
    if (_log_open)
        _step_back();
    else
        emit closed();
}

void ReportScreen::_on_close()
{
    _step_back();
}

void ReportScreen::_ask_map()
{
    emit map_requested(_planet_id);
}

void ReportScreen::_ask_scout()
{
    emit scout_requested(_planet_id);
}

void ReportScreen::_open_log()
{
    _log_open = true;
    _log_at = -1.0;
    // Opening the log again lifts the stop set by a page that added nothing, so the server may be
    // asked once more.
    _stalled = false;
    _refresh();
    _feed();
}

void ReportScreen::_step_back()
{
    if (_log_at >= 0.0) {
        _log_at = -1.0;
        _refresh();
        _feed();
        return;
    }
    close_log();
}

void ReportScreen::_blank()
{
    set_text(_name, UiKit::text(QStringLiteral("Не разведано")));
    set_text(_kind, QString());
    set_text(_age, QString());
    if (auto* link = qobject_cast<PlaceLink*>(_link.data()))
        link->show_address(QString(), false);
    if (_doc)
        _doc->blank();
    show(_looks, false);
    _rows.give_back(_look_list);
    close_log();
    show(_acts, false);
}

void ReportScreen::_refresh()
{
    if (!_started)
        return;
    const std::shared_ptr<Planet> planet = _game ? _game->rock(_planet_id) : nullptr;
    const PlanetReport::List reports = _game ? _game->reports_of(_planet_id) : PlanetReport::List{};
    if (!planet || reports.isEmpty()) {
        _blank();
        return;
    }
    show(_acts, true);
    show(_on_map, true);
    show(_scout, _scoutable());
    set_text(_name, UiKit::planet_name(*planet));
    set_text(_kind, UiKit::text(QStringLiteral("PLANET_KIND"),
        {UiKit::terrain_name(*planet), UiKit::type_name(int(planet->type)), UiKit::size_name(planet->size)}));
    if (_doc)
        _doc->show_report(reports.first());
    // The larger number wins, since the count and the reports held can differ: a count of 12 with
    // 3 held shows 12, and a count of 0 with 3 held shows 3. With a single flight the log would
    // add nothing to the report already shown, so its button is hidden.
    const int flights = std::max(_game->looks_count(_planet_id), int(reports.size()));
    show(_looks, flights > 1);
    if (_looks)
        _looks->setProperty("text", UiKit::text(QStringLiteral("Вылеты")) + QStringLiteral(": ") + QString::number(flights));
    _refresh_log(planet, reports);
    // This must follow the log's refresh: _build_list() leaves the ages of its rows unset, and
    // they are filled in and aligned here.
    _refresh_ages();
}

void ReportScreen::_refresh_log(const std::shared_ptr<Planet>& planet, const PlanetReport::List& reports)
{
    if (!_log_open || !planet) {
        show(_log, false);
        _rows.give_back(_look_list);
        return;
    }
    show(_log, true);
    // The scroll position is reset when the log turns from list to report or back, not on each
    // refresh. When a page arrives for the open list, both values are -1 and the player keeps
    // their place.
    if (_log_at != _log_face) {
        _log_face = _log_at;
        if (_log_scroll)
            _log_scroll->setProperty("scroll_y", 0);
    }
    set_text(_log_who, UiKit::planet_name(*planet));
    if (auto* link = qobject_cast<PlaceLink*>(_log_link.data()))
        link->show_address(planet->address());
    if (_log_at < 0.0) {
        set_text(_when, UiKit::text(QStringLiteral("Вылеты")));
        show(_look_list, true);
        show(_log_doc, false);
        _build_list(reports);
        return;
    }
    // Exact comparison of the times works because _log_at is a report's own `at`, carried through
    // the row's property and not computed anew. If two reports shared a time, the first in the
    // list would be shown.
    const auto chosen = std::find_if(reports.begin(), reports.end(), [this](const auto& r) { return r->at == _log_at; });
    if (chosen == reports.end()) {
        // The report was dropped meanwhile: back to the list.
        _log_at = -1.0;
        // The call goes one level deep: _log_at is now -1, so it takes the list branch and returns
        // before this search.
        _refresh_log(planet, reports);
        return;
    }
    set_text(_when, UiKit::moment((*chosen)->at));
    show(_look_list, false);
    _rows.give_back(_look_list);
    show(_log_doc, true);
    if (_log_doc)
        _log_doc->show_report(*chosen);
}

void ReportScreen::_build_list(const PlanetReport::List& reports)
{
    // All rows go back to the pool first, so the loop reuses them and makes new ones just for
    // reports beyond the earlier number.
    _rows.give_back(_look_list);
    bool newest = true;
    for (const std::shared_ptr<PlanetReport>& report : reports) {
        QQuickItem* row = _rows.take(_look_list);
        if (!row)
            return;
        const double at = report->at;
        row->setProperty("at", at);
        set_text(LayoutNodes::find(row, QStringLiteral("H/V/Text")), UiKit::moment(at));
        set_text(LayoutNodes::find(row, QStringLiteral("H/V/WhereRow/Where")), _gist(*report));
        set_text(LayoutNodes::find(row, QStringLiteral("H/Count")), QString());
        if (QQuickItem* mark = LayoutNodes::find(row, QStringLiteral("H/Mark")))
            mark->setProperty("color", newest ? UiKit::DATA : QColor(Qt::transparent));
        newest = false;
        // A reused row may still be connected from the previous build; without this, one press
        // would run the slot once per build.
        disconnect(row, nullptr, this, nullptr);
        connect(row, SIGNAL(clicked()), this, SLOT(_on_row_clicked()));
    }
}

void ReportScreen::_on_row_clicked()
{
    // sender() is valid only during the slot call, so the time is read from the row here and not
    // in the deferred refresh.
    auto* row = qobject_cast<QQuickItem*>(sender());
    if (!row)
        return;
    _log_at = row->property("at").toDouble();
    // The row that was pressed is rebuilt under its own press: refresh once it has returned.
    QTimer::singleShot(0, this, [this] {
        _refresh();
        _feed();
    });
}

void ReportScreen::_on_state_advanced()
{
    // An advance of the game state rewrites just the ages, not the whole screen, and a hidden
    // screen skips even that.
    if (isVisible())
        _refresh_ages();
}

void ReportScreen::_refresh_ages()
{
    const std::shared_ptr<Planet> planet = _game ? _game->rock(_planet_id) : nullptr;
    const PlanetReport::List reports = _game ? _game->reports_of(_planet_id) : PlanetReport::List{};
    // This also covers a missing game: the planet is null then, so _game is not dereferenced
    // below.
    if (!planet || reports.isEmpty())
        return;
    const double now = _game->now();
    if (auto* link = qobject_cast<PlaceLink*>(_link.data()))
        link->show_address(planet->address());
    set_text(_age, QStringLiteral("· ") + UiKit::since(reports.first()->age(now)));
    const QList<QQuickItem*> rows = RowPool::rows(_look_list);
    double widest = 0.0;
    for (QQuickItem* row : rows) {
        const double at = row->property("at").toDouble();
        QQuickItem* when = LayoutNodes::find(row, QStringLiteral("H/V/When"));
        // A report stamped slightly ahead of the game's clock counts as age 0 instead of a
        // negative one.
        set_text(when, UiKit::since(std::max(0.0, now - at)));
        // The width is read after the new text is set and applied in a second pass, once all rows
        // are measured: widths of 41.2 and 56.7 give every row 57.
        if (when)
            widest = std::max(widest, std::ceil(when->implicitWidth()));
    }
    // The gists line up in one column after the ages.
    for (QQuickItem* row : rows)
        row->setProperty("when_width", widest);
}

QString ReportScreen::_gist(const PlanetReport& report)
{
    if (!report.held())
        return UiKit::text(QStringLiteral("Никто здесь не живёт"));
    // Just a counted fleet has an exact number; a report that names ships without counting them
    // shows the overall grade.
    const QString fleet = report.fleet_depth() == PlanetReport::COUNTED ? QString::number(report.fleet_size())
                                                                        : UiKit::grade(report.fleet_grade);
    return UiKit::text(QStringLiteral("Флот")) + QStringLiteral(": ") + fleet;
}

void ReportScreen::_feed()
{
    if (!_game || !_log_open || _log_at >= 0.0 || _planet_id < 0 || _stalled)
        return;
    if (!_game->more_looks(_planet_id))
        return;
    const int held = int(_game->reports_of(_planet_id).size());
    // With one report or none the list is too short to scroll, so a page is asked for without
    // measuring.
    bool ask = held <= 1;
    if (!ask && _log_scroll) {
        const double range = _log_scroll->property("max_y").toDouble();
        const double at = _log_scroll->property("scroll_y").toDouble();
        // A list that fits entirely can't be scrolled and would not trigger a later request, so it
        // asks now. Otherwise the distance left decides: with max_y at 1000, a scroll_y of 800
        // leaves 200, within FEED_AHEAD, and asks; 700 leaves 300 and waits.
        ask = range <= 0.0 || range - at <= FEED_AHEAD;
    }
    if (!ask)
        return;
    // The number is noted before the request, so that _on_looks_loaded() can tell whether the page
    // added any reports.
    _held_when_asked = held;
    _game->load_looks(_planet_id);
}

void ReportScreen::_on_looks_loaded(int planet_id)
{
    // A page for another planet, or one arriving after the log was closed, needs no redraw here.
    if (planet_id != _planet_id || !_log_open)
        return;
    const int before = _held_when_asked;
    _refresh();
    if (int(_game->reports_of(planet_id).size()) <= before) {
        // A page that brought nothing new would have the log ask forever while the server
        // keeps saying there is more.
        qWarning("screens: a page of reports on planet %d added none; the flight log stops asking", planet_id);
        _stalled = true;
        return;
    }
    // The new rows need a frame to be laid out before max_y tells the list's real length; measured
    // at once, the old length could trigger a needless request. The planet and the log are checked
    // again because either may have changed in the meantime.
    _after_frame([this, planet_id] {
        if (_planet_id == planet_id && _log_open)
            _feed();
    });
}

void ReportScreen::_after_frame(std::function<void()> then)
{
    QQuickWindow* shown_in = window();
    // A window that is missing or hidden may swap no frame, so the callback would wait
    // indefinitely; the next turn of the event loop stands in for it.
    if (!shown_in || !shown_in->isVisible()) {
        QTimer::singleShot(0, this, std::move(then));
        return;
    }
    // The single-shot connection removes itself after one frame; a lasting one would call _feed()
    // on every frame and gather another callback with each page.
    connect(shown_in, &QQuickWindow::frameSwapped, this, std::move(then), Qt::SingleShotConnection);
    // An idle scene draws no frames by itself, so one is requested to make the signal come.
    shown_in->update();
}
