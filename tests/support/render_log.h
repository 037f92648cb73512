#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>

// Every warning and error Qt logs while a scene renders: shader compile and link faults surface
// only as such lines, so the rendering suites keep them (and echo them) to fail on them.
class RenderLog {
public:
    RenderLog() = delete;

    static void install() { qInstallMessageHandler(&RenderLog::_keep); }
    static void uninstall() { qInstallMessageHandler(nullptr); }
    static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }

private:
    static void _keep(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            lines().append(text);
        fprintf(stderr, "%s\n", qPrintable(text));
    }
};
