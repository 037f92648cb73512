#include "ui/shell/frame_driver.h"

#include <QQuickWindow>

#include <algorithm>

namespace {
FrameDriver*& made()
{
    static FrameDriver* driver = nullptr;
    return driver;
}

// A frame longer than this (a stall, a debugger) is taken as this long, so motion never jumps.
constexpr double LONGEST_FRAME = 0.25;
}

FrameDriver::FrameDriver(QObject* parent)
    : QObject(parent)
{
    made() = this;
    _steady.start();
    _idle_timer.setInterval(IDLE_MS);
    connect(&_idle_timer, &QTimer::timeout, this, &FrameDriver::_idle);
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
        connect(window, &QQuickWindow::afterAnimating, this, &FrameDriver::_frame);
}

void FrameDriver::add(Stage stage, QObject* owner, Step step)
{
    remove(stage, owner);
    const auto at = std::find_if(_entries.begin(), _entries.end(), [stage](const Entry& e) { return e.stage > stage; });
    _entries.insert(at, Entry{stage, owner, std::move(step)});
}

void FrameDriver::remove(Stage stage, QObject* owner)
{
    // While a frame runs the entry is only emptied: the loop over the list stays valid.
    for (Entry& e : _entries) {
        if (e.stage == stage && e.owner == owner) {
            e.owner = nullptr;
            e.step = nullptr;
        }
    }
    if (!_running)
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.step; }), _entries.end());
}

bool FrameDriver::has(Stage stage, const QObject* owner) const
{
    return std::any_of(_entries.begin(), _entries.end(),
        [&](const Entry& e) { return e.stage == stage && e.owner == owner && e.step; });
}

void FrameDriver::run(double delta)
{
    if (_running)
        return;
    _running = true;
    ++_frames;
    // Work added during the frame waits for the next one.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].owner && _entries[i].step)
            _entries[i].step(delta);
    }
    _running = false;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.owner || !e.step; }),
        _entries.end());
}

void FrameDriver::set_clock(std::function<double()> seconds)
{
    _clock = std::move(seconds);
    _last = -1.0;
}

void FrameDriver::_frame()
{
    _drawn_since_idle = true;
    const double now = _seconds();
    const double delta = _last < 0.0 ? 0.0 : std::clamp(now - _last, 0.0, LONGEST_FRAME);
    _last = now;
    run(delta);
}

void FrameDriver::_idle()
{
    // Frames of the window drive everything while it draws; the pace only fills the gaps.
    if (_drawn_since_idle) {
        _drawn_since_idle = false;
        return;
    }
    const double now = _seconds();
    const double delta = _last < 0.0 ? 0.0 : std::clamp(now - _last, 0.0, LONGEST_FRAME);
    _last = now;
    run(delta);
}

double FrameDriver::_seconds() const
{
    return _clock ? _clock() : double(_steady.nsecsElapsed()) / 1e9;
}
