#include "ui/shell/frame_driver.h"

#include <QQuickWindow>

#include <algorithm>

namespace {
FrameDriver*& made()
{
    static FrameDriver* driver = nullptr;
    return driver;
}

}

FrameDriver::FrameDriver(QObject* parent)
    : QObject(parent)
{
    made() = this;
    _steady.start();
    _idle_timer.setInterval(IDLE_MS);
    connect(&_idle_timer, &QTimer::timeout, this, &FrameDriver::idle_beat);
    _idle_timer.start();
}

FrameDriver::~FrameDriver()
{
    if (made() == this)
        made() = nullptr;
}

FrameDriver* FrameDriver::instance()
{
    return made();
}

void FrameDriver::attach(QQuickWindow* window)
{
    if (_window == window)
        return;
    if (_window)
        disconnect(_window, nullptr, this, nullptr);
    _window = window;
    if (window)
        connect(window, &QQuickWindow::afterAnimating, this, &FrameDriver::window_frame);
}

void FrameDriver::add(Stage stage, QObject* owner, Step step)
{
    remove(stage, owner);
    // During a frame the list is not touched: the work joins it when the frame has run.
    if (_running) {
        _pending.push_back(Entry{stage, owner, std::move(step)});
        return;
    }
    _insert(Entry{stage, owner, std::move(step)});
}

void FrameDriver::_insert(Entry entry)
{
    const Stage stage = entry.stage;
    const auto at = std::find_if(_entries.begin(), _entries.end(), [stage](const Entry& e) { return e.stage > stage; });
    _entries.insert(at, std::move(entry));
}

void FrameDriver::remove(Stage stage, QObject* owner)
{
    // While a frame runs the entry is only marked: the loop over the list stays valid, and a
    // step that removes itself is not destroyed while it runs.
    for (Entry& e : _entries) {
        if (e.stage == stage && e.owner == owner)
            e.owner = nullptr;
    }
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(),
                       [&](const Entry& e) { return e.stage == stage && e.owner == owner; }),
        _pending.end());
    if (!_running)
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.owner; }), _entries.end());
}

bool FrameDriver::has(Stage stage, const QObject* owner) const
{
    const auto same = [&](const Entry& e) { return e.stage == stage && e.owner == owner && e.step; };
    return std::any_of(_entries.begin(), _entries.end(), same) || std::any_of(_pending.begin(), _pending.end(), same);
}

void FrameDriver::run(double delta)
{
    if (_running)
        return;
    _running = true;
    ++_frames;
    for (size_t i = 0; i < _entries.size(); ++i) {
        // Checked again before each call: an earlier step may have removed this one's owner.
        if (_entries[i].owner && _entries[i].step)
            _entries[i].step(delta);
    }
    _running = false;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.owner || !e.step; }),
        _entries.end());
    // Work added during the frame waits for the next one.
    std::vector<Entry> added;
    added.swap(_pending);
    for (Entry& entry : added) {
        if (entry.owner)
            _insert(std::move(entry));
    }
}

void FrameDriver::set_clock(std::function<double()> seconds)
{
    _clock = std::move(seconds);
    _last = -1.0;
    _last_drawn = -1.0;
    _drawn_gap = LONGEST_FRAME;
}

void FrameDriver::window_frame()
{
    const double now = _seconds();
    if (_last_drawn >= 0.0)
        _drawn_gap = std::clamp(now - _last_drawn, 0.0, LONGEST_FRAME);
    _last_drawn = now;
    _run_at(now);
}

void FrameDriver::idle_beat()
{
    // A window that draws slowly leaves gaps far longer than a beat between its frames; running
    // the stages in them would run the map's step several times per picture. The pace only
    // takes over once the window has been quiet for longer than its own gap.
    const double now = _seconds();
    if (_last_drawn >= 0.0) {
        const double quiet = std::clamp(1.5 * _drawn_gap, IDLE_MS / 1000.0, LONGEST_FRAME);
        if (now - _last_drawn < quiet)
            return;
    }
    _run_at(now);
}

void FrameDriver::_run_at(double now)
{
    const double delta = _last < 0.0 ? 0.0 : std::clamp(now - _last, 0.0, LONGEST_FRAME);
    _last = now;
    run(delta);
}

double FrameDriver::_seconds() const
{
    return _clock ? _clock() : double(_steady.nsecsElapsed()) / 1e9;
}
