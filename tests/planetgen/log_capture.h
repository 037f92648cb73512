#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every log line while installed, for suites that assert a whole sequence of lines.
class LogCapture {
public:
    LogCapture() { lines().clear(); _previous = qInstallMessageHandler(&LogCapture::take); }
    ~LogCapture() { release(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void release()
    {
        if (!_released)
            qInstallMessageHandler(_previous);
        _released = true;
    }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void take(QtMsgType, const QMessageLogContext&, const QString& text) { lines().append(text); }

    QtMessageHandler _previous = nullptr;
    bool _released = false;
};
