/*
 * Runs a piece of work once after a window's next frame, and saves a window's picture to a file.
 */
#include "dev/next_frame.h"

#include "core/data_paths.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>

#include <memory>

void NextFrame::then(QQuickWindow* window, QObject* context, std::function<void()> work)
{
    if (!window || !context)
        return;
    // Shared because the handler needs the connection's handle, which exists only after connect()
    // has returned.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(window, &QQuickWindow::frameSwapped, context, [once, work = std::move(work)] {
        if (!*once)
            return;
        // The connection is ended before the work runs, so the work may itself wait for another
        // frame.
        QObject::disconnect(*once);
        *once = {};
        work();
    }, Qt::QueuedConnection);
    // An idle window draws nothing by itself, so a frame is asked for.
    window->update();
}

QString NextFrame::capture(QQuickWindow* window, const QString& file, const char* tag)
{
    const QString folder = DataPaths::user_dir();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(file);
    if (!window || !window->grabWindow().save(path)) {
        qCritical("%s: %s cannot be written", tag, qPrintable(path));
        return {};
    }
    return path;
}
