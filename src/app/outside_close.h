#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

class QWindow;

// Closes a window whose native window was destroyed from outside the program (a window manager
// or another client destroying the X window instead of asking it to close). Qt keeps such a
// window as shown with nothing behind it, so the client would run on without a window; closing
// it takes the path of the player's own close, and the client quits as it does then.
class OutsideClose : public QAbstractNativeEventFilter {
public:
    explicit OutsideClose(QWindow* window);
    ~OutsideClose() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    // The native window is gone: its graphics cannot be torn down on it.
    bool window_destroyed() const { return _closing; }

private:
    QPointer<QWindow> _window;
    bool _closing = false;
};
