#pragma once

#include <QString>

#include <functional>

class QObject;
class QQuickWindow;

// Work for the played benches that must wait until a window has drawn its next frame: the
// staging that needs the view's size, the capture that needs the moment on screen.
class NextFrame {
public:
    NextFrame() = delete;

    // Runs `work` once, after the window's next frame has been swapped to the screen; never
    // when `context` is gone by then. Frames queued before the first one ran do not repeat it.
    static void then(QQuickWindow* window, QObject* context, std::function<void()> work);
    // The window's picture saved as `file` in the user data folder: its path, or empty with an
    // error line that begins with `tag`.
    static QString capture(QQuickWindow* window, const QString& file, const char* tag);
};
