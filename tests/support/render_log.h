#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <utility>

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

    // The first line kept that speaks of a shader, a failure or an error; empty when none does.
    static QString fault()
    {
        for (const QString& line : std::as_const(lines())) {
            if (line.contains(QLatin1String("shader"), Qt::CaseInsensitive)
                || line.contains(QLatin1String("failed"), Qt::CaseInsensitive)
                || line.contains(QLatin1String("error"), Qt::CaseInsensitive))
                return line;
        }
        return {};
    }

private:
    static void _keep(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            lines().append(text);
        fprintf(stderr, "%s\n", qPrintable(text));
    }
};
