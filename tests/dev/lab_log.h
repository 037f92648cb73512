#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every log line while installed, each prefixed with its channel ("info: ", "warning: ",
// "error: "), so a suite can tell an output line from a refusal and a failure.
class LabLog {
public:
    LabLog() { lines().clear(); _previous = qInstallMessageHandler(&LabLog::take); }
    ~LabLog() { qInstallMessageHandler(_previous); }
    LabLog(const LabLog&) = delete;
    LabLog& operator=(const LabLog&) = delete;

    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }
    // The lines of one channel, without their prefix.
    static QStringList of(const char* channel)
    {
        QStringList out;
        const QString prefix = QString::fromLatin1(channel) + QStringLiteral(": ");
        for (const QString& line : lines()) {
            if (line.startsWith(prefix))
                out.append(line.mid(prefix.size()));
        }
        return out;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        const char* channel = type == QtInfoMsg ? "info" : type == QtWarningMsg ? "warning"
            : type == QtDebugMsg                 ? "debug"
                                                 : "error";
        lines().append(QString::fromLatin1(channel) + QStringLiteral(": ") + text);
    }

    QtMessageHandler _previous = nullptr;
};
