/*
 * Keeps a pool of march rows in step with the game's missions. Once completion has found the
 * layout nodes and connected the signals, state ticks, locale changes, folding, a changed room and
 * becoming visible lead to `refresh`, which sorts the missions, grows the pool if needed and
 * refills it from the top. Rows belong to positions, not missions, so a row may show another fleet
 * after a refresh. The pointer queries at the end answer from what `refresh` last showed.
 */
#include "ui/map/march_strip.h"

#include "core/empire_state.h"
#include "core/mission.h"
#include "core/text_tables.h"
#include "singletons/game.h"
#include "ui/map/march_row.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <limits>

MarchStrip::MarchStrip(QQuickItem* parent)
    : QQuickItem(parent)
{
}

// Call before completion: `componentComplete` connects the tick to the game held then, and takes
// Game::instance() when there is none.
void MarchStrip::set_game(Game* game)
{
    _game = game;
}

void MarchStrip::componentComplete()
{
    QQuickItem::componentComplete();
    _rows = LayoutNodes::find(this, QStringLiteral("Rows"));
    _more = LayoutNodes::find(this, QStringLiteral("More"));
    // Rows the layout placed to show its look go: the pool makes its own.
    if (_rows) {
        // Unparenting takes a placed row out of the box at once, while deleteLater waits for the
        // event loop. childItems returns a copy of the list, so changing parents does not disturb
        // the loop.
        for (QQuickItem* placed : _rows->childItems()) {
            placed->setParentItem(nullptr);
            placed->deleteLater();
        }
    }
    if (_more)
        connect(_more, SIGNAL(clicked()), this, SLOT(_on_more()));
    UiKit::pass_touches(this);
    if (!_game)
        _game = Game::instance();
    if (_game)
        connect(_game, &Game::state_advanced, this, &MarchStrip::_on_tick);
    connect(&TextTables::instance(), &TextTables::locale_changed, this, [this] { refresh(); });
    _started = true;
    refresh();
}

// Visibility can change before the layout nodes are found, hence the `_started` test. Ticks are
// skipped while hidden, so a strip shown again catches up here.
void MarchStrip::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && _started)
        refresh();
}

void MarchStrip::_on_tick()
{
    if (isVisible() && window())
        refresh();
}

void MarchStrip::_on_more()
{
    _folded = !_folded;
    refresh();
}

void MarchStrip::_on_recall(int mission_id)
{
    if (_game)
        _game->send_home(mission_id);
}

void MarchStrip::fit_room(double room)
{
    if (!std::isfinite(room))
        return;
    const bool moved = std::abs(room - _room) > 0.5;
    _room = room;
    if (moved && _started)
        refresh();
}

void MarchStrip::put_away(bool away)
{
    _away = away;
    setVisible(!away);
}

MarchRow* MarchStrip::_new_row()
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine || !_rows)
        return nullptr;
    if (!_row_component)
        _row_component = new QQmlComponent(engine, QUrl(QString::fromLatin1(ROW_LAYOUT)), QQmlComponent::PreferSynchronous, this);
    // beginCreate leaves the object unfinished, so that the row already sits in the box when
    // completeCreate runs its componentComplete.
    QObject* made = _row_component->beginCreate(qmlContext(this));
    auto* row = qobject_cast<MarchRow*>(made);
    if (!row) {
        qWarning("map: %s does not make a march row: %s", ROW_LAYOUT, qPrintable(_row_component->errorString()));
        delete made;
        return nullptr;
    }
    row->setParentItem(_rows);
    // The visual parent does not own the row; the QObject parent does, so the row is deleted with
    // the box.
    row->setParent(_rows);
    _row_component->completeCreate();
    connect(row, &MarchRow::recall_pressed, this, &MarchStrip::_on_recall);
    connect(row, &MarchRow::place_requested, this, &MarchStrip::place_requested);
    UiKit::pass_touches(row);
    return row;
}

int MarchStrip::_fitting() const
{
    const MarchRow* first = _pool.isEmpty() ? nullptr : _pool.first().data();
    const double row = first ? first->implicitHeight() : 0.0;
    if (_room <= 0.0 || !first || row <= 0.0)
        return 2;
    const double gap = _rows ? _rows->property("spacing").toDouble() : 0.0;
    const double below = (_more ? _more->implicitHeight() : 0.0) + property("spacing").toDouble();
    // n rows need n - 1 gaps, so one gap is added to the room before dividing. With a room of 200,
    // rows of 48, a gap of 4 and 44 taken below, 160 / 52 gives 3 rows. The result is at least 2,
    // even if those overflow the room.
    return std::max(2, int(std::floor((_room - below + gap) / (row + gap))));
}

void MarchStrip::refresh()
{
    if (!_game)
        return;
    const double now = _game->now();
    QVector<std::shared_ptr<Mission>> missions;
    for (const std::shared_ptr<Mission>& m : _game->empire().missions) {
        if (m)
            missions.append(m);
    }
    // Missions whose phase end is not known count as infinitely far off and sort last; the stable
    // sort keeps equal ones in the order of the empire's list.
    const auto end_of = [now](const Mission& m) {
        return m.phase_ends_known(now) ? m.phase_ends_at(now) : std::numeric_limits<double>::infinity();
    };
    std::stable_sort(missions.begin(), missions.end(),
        [&](const std::shared_ptr<Mission>& a, const std::shared_ptr<Mission>& b) { return end_of(*a) < end_of(*b); });
    if (missions.isEmpty()) {
        for (const QPointer<MarchRow>& row : std::as_const(_pool)) {
            if (row)
                row->setVisible(false);
        }
        if (_rows)
            _rows->setVisible(false);
        if (_more)
            _more->setVisible(false);
        return;
    }
    if (_rows)
        _rows->setVisible(true);
    const int count = int(missions.size());
    // The first row's height tells how many fit; make one before asking when there is none.
    if (_pool.isEmpty()) {
        if (MarchRow* made = _new_row())
            _pool.append(made);
    }
    const int wanted = std::min(count, _folded ? SHOWN : _fitting());
    while (_pool.size() < wanted) {
        MarchRow* made = _new_row();
        if (!made)
            break;
        _pool.append(made);
    }
    const Layer* layer = &_game->layer();
    for (int i = 0; i < _pool.size(); ++i) {
        MarchRow* row = _pool[i];
        if (!row)
            continue;
        row->setVisible(i < wanted);
        if (i >= wanted)
            continue;
        const Mission& m = *missions[i];
        QPoint cell = UiKit::march_where_cell(m, layer);
        if (cell.x() < 0 || _game->object_at(cell.x(), cell.y()).empty())
            cell = QPoint(-1, -1);
        row->fill(m.id, UiKit::march_where(m, layer), cell, UiKit::march_phase(m, now), UiKit::march_when(m, now),
            m.phase_progress(now), UiKit::march_color(int(m.march_kind(now))), m.can_turn_back(now));
    }
    // Rows that could not be made count as hidden too: with 5 missions, 4 wanted and a pool of 2,
    // 3 are hidden.
    const int hidden = count - std::min(wanted, int(_pool.size()));
    if (_more) {
        // While unfolded the button stays even with nothing hidden, since it is the way back to
        // the folded list.
        _more->setVisible(hidden > 0 || !_folded);
        _more->setProperty("text", _folded ? UiKit::text(QStringLiteral("MARCHES_MORE"), {QString::number(hidden)})
                                           : UiKit::text(QStringLiteral("Свернуть")));
    }
}

int MarchStrip::shown_rows() const
{
    int shown = 0;
    for (const QPointer<MarchRow>& row : _pool)
        shown += row && row->isVisible() ? 1 : 0;
    return shown;
}

bool MarchStrip::_rows_shown() const
{
    return isVisible() && !_away && _rows && _rows->isVisible();
}

int MarchStrip::mission_at(QPointF at) const
{
    if (!_rows_shown() || !parentItem())
        return -1;
    // Hidden pool rows keep the mission id of their last fill, so they must be skipped.
    for (const QPointer<MarchRow>& row : _pool) {
        if (!row || !row->isVisible())
            continue;
        const QPointF local = row->mapFromItem(parentItem(), at);
        if (row->contains(local))
            return row->mission_id();
    }
    return -1;
}

// Tests the strip's whole rectangle, gaps between rows included, where `mission_at` needs a hit on
// a row.
bool MarchStrip::covers(QPointF at) const
{
    if (!_rows_shown() || !parentItem())
        return false;
    return contains(mapFromItem(parentItem(), at));
}
