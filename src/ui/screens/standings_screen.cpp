/*
 * Fills a ranking list page by page from answers that arrive asynchronously, and keeps one line
 * about the player's own place above it. open() resets the counters and asks from place 1, while
 * the More button asks from the place after the last row shown. Both go through _take_page, which
 * awaits the answer and hands it to _fold_in to append rows. These steps share two members:
 * _generation tells a late answer from a current one, and _in_flight lets one request run at a
 * time within an opening.
 */
#include "ui/screens/standings_screen.h"

#include "core/text_tables.h"
#include "singletons/game.h"
#include "ui/screens/standing_row.h"
#include "ui/screens/screen_nodes.h"
#include "ui/shell/touch_scroll.h"
#include "ui/shell/ui_kit.h"

StandingsScreen::StandingsScreen(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void StandingsScreen::componentComplete()
{
    QQuickItem::componentComplete();
    _game = Game::instance();
    _rows.take_sample(ScreenNodes::find(this, QStringLiteral("Rows")));
    _yours_label = ScreenNodes::find(this, QStringLiteral("Yours"));
    _more_button = ScreenNodes::find(this, QStringLiteral("More"));
    _empty = ScreenNodes::find(this, QStringLiteral("Empty"));
    _close = ScreenNodes::find(this, QStringLiteral("Close"));
    _scroll = qobject_cast<TouchScroll*>(ScreenNodes::find(this, QStringLiteral("Scroll")));
    if (_more_button) {
        connect(_more_button, SIGNAL(clicked()), this, SLOT(_more()));
        _more_button->setVisible(false);
    }
    if (_empty)
        _empty->setVisible(false);
    if (_close) {
        UiKit::mark_alone(_close, UiKit::icon(UiKit::ICON_BACK));
        connect(_close, SIGNAL(clicked()), this, SIGNAL(closed()));
    }
    ScreenNodes::follow_language(this);
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &StandingsScreen::_say_yours);
}

void StandingsScreen::open()
{
    ++_generation;
    // A request from the earlier opening may still be waiting. Unless the flag is cleared here,
    // _take_page below would return at once and the new opening would never ask for its first
    // page.
    _in_flight = false;
    _rows.clear();
    _shown = 0;
    _count = 0;
    emit rows_changed();
    // A new opening reads from the top, where the player's own line and the leaders are.
    if (_scroll)
        _scroll->set_scroll_y(0);
    if (_more_button) {
        _more_button->setVisible(false);
        _more_button->setEnabled(true);
    }
    if (_empty)
        _empty->setVisible(false);
    _yours(QStringLiteral("STANDINGS_ASKING"));
    _take_page(1);
}

void StandingsScreen::_more()
{
    _take_page(_shown + 1);
}

QCoro::Task<> StandingsScreen::_take_page(int from)
{
    if (_in_flight || !_game)
        co_return;
    _in_flight = true;
    if (_more_button)
        _more_button->setEnabled(false);
    // Both locals live in the coroutine's own frame, because by the time the await returns the
    // member may have moved on or the screen may be gone.
    const int generation = _generation;
    const QPointer<StandingsScreen> self(this);
    const std::optional<StandingsPage> page = co_await _game->standings(from, PAGE);
    // A newer opening owns the flag and the button; a screen that is gone owns nothing.
    if (!self || generation != _generation)
        co_return;
    _in_flight = false;
    if (_more_button)
        _more_button->setEnabled(true);
    if (!isVisible())
        co_return;
    if (!page) {
        // Without a link the table waits for one; with one, the server could not give it.
        _yours(_game->online() ? QStringLiteral("STANDINGS_FAILED") : QStringLiteral("STANDINGS_OFFLINE"));
        // _shown is untouched by a failed request, so rows already listed stay and another press
        // of More asks for the same places again.
        if (_empty)
            _empty->setVisible(_shown == 0);
        co_return;
    }
    _fold_in(*page);
}

void StandingsScreen::_fold_in(const StandingsPage& page)
{
    _count = page.count;
    for (const Standing& standing : page.rows) {
        auto* row = qobject_cast<StandingRow*>(_rows.make());
        if (row == nullptr)
            break;
        connect(row, &StandingRow::place_requested, this, &StandingsScreen::place_requested);
        row->show_standing(standing, _game->rock(standing.planet_id));
        ++_shown;
    }
    if (_empty)
        _empty->setVisible(_shown == 0);
    // With 60 ranked and full pages of 25, the button stays after 25 and 50 rows and goes at 60.
    // An answer without rows on a first page leaves it hidden.
    if (_more_button)
        _more_button->setVisible(_shown > 0 && _shown < _count);
    if (page.place <= 0)
        _yours(QStringLiteral("STANDINGS_UNPLACED"));
    else
        _yours(QStringLiteral("STANDINGS_YOURS"),
            {QString::number(page.place), QString::number(page.count), UiKit::points(page.points)});
    emit rows_changed();
}

void StandingsScreen::_yours(const QString& key, const QStringList& args)
{
    _yours_key = key;
    _yours_args = args;
    _say_yours();
}

void StandingsScreen::_say_yours()
{
    // A language change can call this before the first open(), when there is no key to say yet.
    if (_yours_key.isEmpty() || _yours_label == nullptr)
        return;
    UiKit::show_plain(_yours_label, UiKit::text(_yours_key, _yours_args));
    // A table that did not come is no good news.
    const bool failed = _yours_key == QLatin1String("STANDINGS_OFFLINE") || _yours_key == QLatin1String("STANDINGS_FAILED");
    _yours_label->setProperty("color", failed ? UiKit::DANGER : UiKit::OK);
}
