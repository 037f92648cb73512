/*
 * Builds tabs and a ladder from the game's research definitions and keeps both in step with the
 * empire's levels. componentComplete finds the layout nodes, makes the tabs and selects the first;
 * _select stores the branch, rebuilds its rows and ends in refresh, which relabels and folds what
 * exists without making rows. So a new game state updates rows in place, while a chosen tab or a
 * new language replaces them. The note, the folding and the delayed scroll all read _branch, which
 * must be set before they run.
 */
#include "ui/screens/tech_pane.h"

#include "core/research_def.h"
#include "core/text_tables.h"
#include "singletons/game.h"
#include "ui/screens/queue_line.h"
#include "ui/screens/screen_layouts.h"
#include "ui/screens/tech_row.h"
#include "ui/screens/screen_text.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/theme.h"
#include "ui/shell/touch_scroll.h"
#include "ui/shell/ui_kit.h"

#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cmath>

TechPane::TechPane(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void TechPane::componentComplete()
{
    QQuickItem::componentComplete();
    _tabs = LayoutNodes::find(this, QStringLiteral("Tabs"));
    _branch_title = LayoutNodes::find(this, QStringLiteral("BranchTitle"));
    _branch_note = LayoutNodes::find(this, QStringLiteral("BranchNote"));
    _whole_button = LayoutNodes::find(this, QStringLiteral("Whole"));
    _scroll = qobject_cast<TouchScroll*>(LayoutNodes::find(this, QStringLiteral("Scroll")));
    _levels = LayoutNodes::find(this, QStringLiteral("Levels"));
    _science_title = LayoutNodes::find(this, QStringLiteral("ScienceTitle"));
    _science_bar = LayoutNodes::find(this, QStringLiteral("ScienceBar"));
    _science_time = LayoutNodes::find(this, QStringLiteral("ScienceTime"));
    // The button is held as a plain QQuickItem, which declares no clicked signal, so the
    // connection goes by name at run time and the handler must stay a slot.
    if (_whole_button)
        connect(_whole_button, SIGNAL(clicked()), this, SLOT(_on_whole_clicked()));
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &TechPane::_on_language_changed);
    if (Game* game = Game::instance())
        connect(game, &Game::state_advanced, this, &TechPane::_on_state_advanced);
    _make_tabs();
    if (!_tab_buttons.isEmpty()) {
        _select(_tab_buttons.first().id);
        return;
    }
    // No branches at all: no ladder and no switch, but the science line still works.
    if (_whole_button)
        _whole_button->setVisible(false);
    refresh();
}

void TechPane::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // A hidden pane does nothing, so one shown again catches up at once.
    if (change == ItemVisibleHasChanged && isComponentComplete() && isVisible())
        refresh();
}

QVector<TechRow*> TechPane::rows() const
{
    QVector<TechRow*> rows;
    for (const QPointer<TechRow>& row : _rows) {
        if (row)
            rows.append(row);
    }
    return rows;
}

QQuickItem* TechPane::tab(const QString& id) const
{
    for (const Tab& tab : _tab_buttons) {
        if (tab.id == id)
            return tab.button;
    }
    return nullptr;
}

void TechPane::_make_tabs()
{
    const Game* game = Game::instance();
    if (game == nullptr || !_tabs)
        return;
    for (const std::shared_ptr<ResearchDef>& def : game->data().research) {
        QQuickItem* button = ScreenLayouts::make(QStringLiteral("TechTab.qml"), _tabs);
        if (button == nullptr)
            return;
        const QString id = def->id;
        button->setObjectName(QStringLiteral("Tab_") + id);
        ScreenText::show(button, UiKit::text(def->display_name));
        // The widest tab decides the column count, so a label that grows with a new level or
        // language lays the grid again without another fit_tabs.
        connect(button, &QQuickItem::implicitWidthChanged, this, &TechPane::_lay_tabs);
        connect(button, SIGNAL(clicked()), this, SLOT(_on_tab_clicked()));
        _tab_buttons.append(Tab{id, button});
    }
}

void TechPane::_on_tab_clicked()
{
    // One slot serves the tabs and finds the id by the button. sender() is set only while a signal
    // is calling the slot, so a direct call would select nothing.
    for (const Tab& tab : _tab_buttons) {
        if (tab.button && tab.button == sender()) {
            _select(tab.id);
            return;
        }
    }
}

// An unknown id changes nothing. The ladder is made before refresh so that the new rows are folded
// at once; in a hidden pane refresh does nothing and itemChange catches up when it shows.
void TechPane::_select(const QString& id)
{
    const Game* game = Game::instance();
    const std::shared_ptr<ResearchDef> def = game ? game->data().branch(id) : nullptr;
    if (!def)
        return;
    _branch = id;
    for (const Tab& tab : _tab_buttons)
        tab.button->setProperty("variation", tab.id == id ? QStringLiteral("QuietOn") : QStringLiteral("Quiet"));
    ScreenText::show(_branch_title, UiKit::text(def->display_name));
    _show_note();
    _make_ladder(def);
    emit branch_chosen();
    refresh();
}

void TechPane::_show_note()
{
    const Game* game = Game::instance();
    const std::shared_ptr<ResearchDef> def = game ? game->data().branch(_branch) : nullptr;
    if (!def)
        return;
    // Without an offer, or when its effects give no text, the note falls back to the definition's
    // per-level text.
    const std::shared_ptr<const Offer> offer = game->research_offer(_branch);
    const QString effects = offer ? UiKit::branch_effects_text(offer->effects) : QString();
    ScreenText::show(_branch_note, effects.isEmpty() ? UiKit::text(def->per_level_text) : effects);
}

void TechPane::_make_ladder(const std::shared_ptr<const ResearchDef>& def)
{
    if (!_levels)
        return;
    // Whatever the list holds goes, the designer's sample rows included.
    for (QQuickItem* child : _levels->childItems()) {
        // deleteLater keeps the old row alive until control returns to the event loop, so it is
        // hidden and taken out of the list first; otherwise old and new rows would stand there
        // together. childItems() returned its own list, which these removals do not alter.
        child->setVisible(false);
        child->setParentItem(nullptr);
        child->setParent(nullptr);
        child->deleteLater();
    }
    _rows.clear();
    int levels = def->max_level;
    if (levels > LEVELS_MAX) {
        qWarning("screens: the research branch %s has %d levels; the ladder shows the first %d", qPrintable(def->id),
            levels, LEVELS_MAX);
        levels = LEVELS_MAX;
    }
    for (int level = 1; level <= levels; ++level) {
        auto* row = ScreenLayouts::make_as<TechRow>(QStringLiteral("TechRow.qml"), _levels);
        if (row == nullptr)
            return;
        row->setObjectName(QStringLiteral("Level_%1").arg(level));
        row->setup(def, level);
        connect(row, &TechRow::take_pressed, this, [](const QString& branch) {
            if (Game* game = Game::instance())
                game->research(branch);
        });
        _rows.append(row);
    }
}

void TechPane::fit_tabs(qreal room)
{
    _room = room;
    _lay_tabs();
}

void TechPane::_lay_tabs()
{
    // The room is zero until the first fit_tabs, and the negated test also turns away NaN.
    if (!(_room > 0.0) || _tab_buttons.isEmpty() || !_tabs)
        return;
    qreal widest = 0.0;
    for (const Tab& tab : _tab_buttons) {
        if (tab.button)
            widest = std::max(widest, tab.button->implicitWidth());
    }
    const qreal gap = _tabs->property("columnSpacing").toReal();
    // With a widest tab of 100 and a gap of 10, four columns need 4 * 100 + 3 * 10 = 430: a room
    // of 430 gets four, 429 gets two.
    const int columns = _room >= TABS_WIDE * widest + (TABS_WIDE - 1) * gap ? TABS_WIDE : TABS_NARROW;
    if (columns != _columns || _tabs->property("columns").toInt() != columns) {
        _columns = columns;
        _tabs->setProperty("columns", columns);
    }
    emit tabs_laid();
}

void TechPane::_on_state_advanced()
{
    if (isVisible())
        refresh();
}

void TechPane::refresh()
{
    const Game* game = Game::instance();
    if (!isVisible() || game == nullptr)
        return;
    for (const Tab& tab : _tab_buttons) {
        const std::shared_ptr<ResearchDef> def = game->data().branch(tab.id);
        if (tab.button && def)
            ScreenText::show(tab.button, UiKit::text(QStringLiteral("TECH_TAB"),
                {UiKit::text(def->display_name), QString::number(game->empire().research_level(tab.id))}));
    }
    // The labels just set can change the tabs' widths, so the grid is measured after them.
    _lay_tabs();
    for (TechRow* row : rows())
        row->refresh();
    _lay_ladder();
    // The effects move with every level reached, and the first price list may come after the
    // branch was chosen: the note follows the offer at each refresh.
    _show_note();
    QueueLine::show_science(_science_title, _science_bar, _science_time, *game);
    emit refreshed();
}

// The result never passes max_level: with a maximum of 10, holding 3 gives 4 and holding 10 gives
// 10, so a finished branch keeps its last row in the folded ladder. The sum is taken in 64 bits
// because 2147483647 + 1 would overflow an int.
int TechPane::_next_level(const ResearchDef& def) const
{
    const Game* game = Game::instance();
    const int held = game ? game->empire().research_level(def.id) : 0;
    // The level held is the server's and may be the largest int.
    return int(std::min<qint64>(qint64(held) + 1, def.max_level));
}

void TechPane::_lay_ladder()
{
    const Game* game = Game::instance();
    const std::shared_ptr<ResearchDef> def = game && !_branch.isEmpty() ? game->data().branch(_branch) : nullptr;
    if (!def) {
        if (_whole_button)
            _whole_button->setVisible(false);
        return;
    }
    const int next = _next_level(*def);
    int folded = 0;
    for (TechRow* row : rows()) {
        // Of ten levels with 3 held and unlocks at 5 and 8, rows 4, 5 and 8 stay and seven fold.
        // Those seven are counted even while all rows are shown, or the button would vanish on
        // unfolding and the ladder could not be folded again.
        const bool speaks = row->level() == next || def->unlock_at(row->level()) != nullptr;
        row->setVisible(_whole || speaks);
        if (!speaks)
            ++folded;
    }
    if (_whole_button) {
        _whole_button->setVisible(folded > 0);
        ScreenText::show(_whole_button, UiKit::text(_whole ? QStringLiteral("Свернуть") : QStringLiteral("Вся ветка")));
    }
    emit ladder_folded();
}

void TechPane::_on_whole_clicked()
{
    _whole = !_whole;
    _lay_ladder();
    if (!_whole)
        return;
    // The rows just shown are laid out by the next frame; only then is the next level's place known.
    _after_frame([this] {
        if (!isVisible() || !_whole)
            return;
        const Game* game = Game::instance();
        const std::shared_ptr<ResearchDef> def = game ? game->data().branch(_branch) : nullptr;
        if (!def)
            return;
        const QVector<TechRow*> ladder = rows();
        // Capped by the rows, not by max_level, since the ladder may be cut: 250 held with 200
        // rows gives 200, index 199. An empty ladder gives 0 and stops below.
        const int next = int(std::min<qint64>(qint64(game->empire().research_level(def->id)) + 1, ladder.size()));
        if (next <= 0)
            return;
        _bring_into_view(ladder[next - 1]);
        emit next_level_shown(next);
    });
}

void TechPane::_after_frame(std::function<void()> then)
{
    // The context object ends the wait with the pane: a pane destroyed meanwhile is never touched.
    QQuickWindow* shown_in = window();
    if (shown_in == nullptr) {
        QTimer::singleShot(0, this, std::move(then));
        return;
    }
    // frameSwapped can come from the render thread; with the pane as context, the automatic
    // connection queues the callback to the pane's own thread. The update() below asks for a
    // frame, which an idle scene would not draw by itself.
    connect(shown_in, &QQuickWindow::frameSwapped, this, std::move(then), Qt::SingleShotConnection);
    shown_in->update();
}

void TechPane::_bring_into_view(QQuickItem* row)
{
    if (!_scroll || row == nullptr)
        return;
    if (_levels)
        _levels->ensurePolished();
    const qreal top = row->mapToItem(_scroll, QPointF(0.0, 0.0)).y();
    const qreal bottom = top + row->height();
    const qreal view = _scroll->height();
    int y = _scroll->scroll_y();
    // In a view 600 high, a row from 700 to 792 moves the list by 192. Rounding goes outward, so a
    // top of -30.5 moves it by -31 and no sliver stays cut off. A row taller than the view is
    // aligned by its top.
    if (top < 0.0 || row->height() > view)
        y += int(std::floor(top));
    else if (bottom > view)
        y += int(std::ceil(bottom - view));
    _scroll->set_scroll_y(y);
}

void TechPane::_on_language_changed()
{
    // The note and the ladder are made again in the new language; the branch and the switch stay.
    if (!_branch.isEmpty())
        _select(_branch);
}
