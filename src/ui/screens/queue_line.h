#pragma once

#include <QString>

class Game;
class QQuickItem;
class QueueEntry;

// A status line of a queue: a title label, a progress bar (0 to 100) and a label with the time
// left. The science line is the same wherever it shows (the base screen, the research pane).
class QueueLine {
public:
    QueueLine() = delete;

    // The empire's research queue: its first entry (not the soonest), or "Наука не идёт".
    static void show_science(QQuickItem* title, QQuickItem* bar, QQuickItem* time, const Game& game);
    // One job under the title `text`: its progress at `now` and the time left to its end.
    static void show_job(QQuickItem* title, QQuickItem* bar, QQuickItem* time, const QString& text,
        const QueueEntry& entry, double now);
    // No job: the title reads `text` (translated here), the bar 0 and the time "—".
    static void show_idle(QQuickItem* title, QQuickItem* bar, QQuickItem* time, const QString& text);
};
