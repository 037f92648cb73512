#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class QQuickWindow;

// The one per-frame driver of the client. Each frame of the window (after Qt Quick has run its
// animations) it calls the registered work in a fixed order of stages: the link poll, the map's
// frame step, the HUD, the minimaps and the veil, the battle stage. While the window draws no
// frames (an idle scene) a slow pace keeps the link and the stocks moving; while it draws, even
// slowly, that pace stays out of the way, so no stage runs more than once per drawn frame.
//
// Work is registered with an owner object: it is dropped when the owner is destroyed, so a
// screen that goes away never leaves a call behind. Main thread only.
class FrameDriver : public QObject {
    Q_OBJECT
public:
    enum Stage { LINK = 0, MAP = 1, HUD = 2, MINIMAP = 3, VEIL = 4, BATTLE = 5 };
    // The pace of frames made up while the window draws none.
    static constexpr int IDLE_MS = 16;
    // A frame longer than this (a stall, a debugger) is taken as this long, so motion never jumps.
    static constexpr double LONGEST_FRAME = 0.25;

    using Step = std::function<void(double delta)>;

    explicit FrameDriver(QObject* parent = nullptr);
    ~FrameDriver() override;

    // The driver the program made; null in tests that make none.
    static FrameDriver* instance();

    // Drives frames from this window's afterAnimating signal.
    void attach(QQuickWindow* window);
    // Registers work for a stage; a second add for the same owner and stage replaces the first.
    void add(Stage stage, QObject* owner, Step step);
    void remove(Stage stage, QObject* owner);
    bool has(Stage stage, const QObject* owner) const;

    // One frame of `delta` seconds: every stage's work in order. Tests call it directly.
    void run(double delta);
    // The seconds of the frame clock; tests lend their own (empty restores the steady clock).
    void set_clock(std::function<double()> seconds);
    // A frame of the window begins (its afterAnimating): every stage runs.
    void window_frame();
    // A beat of the idle pace: the stages run only when the window has drawn no frame for
    // longer than its own recent frame gap (at least one beat, at most LONGEST_FRAME).
    void idle_beat();
    int frames() const { return _frames; }

private:
    struct Entry {
        Stage stage;
        QPointer<QObject> owner;
        Step step;
    };

    void _insert(Entry entry);
    void _run_at(double now);
    double _seconds() const;

    std::vector<Entry> _entries; // kept in stage order, then in order of adding
    std::vector<Entry> _pending; // added during a frame
    QPointer<QQuickWindow> _window;
    QTimer _idle_timer;
    QElapsedTimer _steady;
    std::function<double()> _clock;
    double _last = -1.0; // clock of the last run, -1 before the first
    double _last_drawn = -1.0; // clock of the last window frame, -1 before the first
    // Seconds between the last two window frames; until there are two, the longest frame.
    double _drawn_gap = LONGEST_FRAME;
    bool _running = false;
    int _frames = 0;
};
