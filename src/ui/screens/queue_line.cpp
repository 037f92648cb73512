/*
 * Writes a queue's state into three items handed in by the caller, either as a running job or as
 * an idle line; the science line chooses between the two by whether the research queue is empty.
 * Nothing is remembered between calls, so the bar and the time left move on when the caller calls
 * again with a later time.
 */
#include "ui/screens/queue_line.h"

#include "core/queue_entry.h"
#include "singletons/game.h"
#include "ui/screens/screen_text.h"
#include "ui/shell/ui_kit.h"

#include <QQuickItem>

void QueueLine::show_science(QQuickItem* title, QQuickItem* bar, QQuickItem* time, const Game& game)
{
    const QVector<QueueEntry>& queue = game.empire().research_queue;
    if (queue.isEmpty()) {
        show_idle(title, bar, time, QStringLiteral("Наука не идёт"));
        return;
    }
    const QueueEntry& first = queue.first();
    const auto branch = game.data().branch(first.what);
    // A branch id that the game data does not hold is named "?", so the job's level, progress and
    // time still show.
    const QString name = branch ? UiKit::text(branch->display_name) : QStringLiteral("?");
    show_job(title, bar, time, UiKit::text(QStringLiteral("QUEUE_LEVEL"), {name, QString::number(first.target_level)}),
        first, game.now());
}

void QueueLine::show_job(QQuickItem* title, QQuickItem* bar, QQuickItem* time, const QString& text,
    const QueueEntry& entry, double now)
{
    ScreenText::show(title, text);
    // The progress is scaled from a fraction to the bar's range: 0.25 puts the bar at 25.
    if (bar)
        bar->setProperty("value", entry.progress(now) * 100.0);
    ScreenText::show(time, UiKit::duration(entry.finishes_at() - now));
}

void QueueLine::show_idle(QQuickItem* title, QQuickItem* bar, QQuickItem* time, const QString& text)
{
    ScreenText::show(title, UiKit::text(text));
    if (bar)
        bar->setProperty("value", 0.0);
    ScreenText::show(time, UiKit::NONE);
}
