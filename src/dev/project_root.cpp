/*
 * Resolves paths against one process-wide folder. A folder stored by set, directly or through
 * take_arguments, wins over the configured source directory, and that one over the current
 * directory. The choice is made anew on each call, so arguments have to be taken before the first
 * path is asked for.
 */
#include "dev/project_root.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString& chosen()
{
    static QString folder;
    return folder;
}
}

QString ProjectRoot::dir()
{
    if (!chosen().isEmpty())
        return chosen();
    const QString source = QStringLiteral(QUIVERN_SOURCE_DIR);
    if (QFileInfo(source).isDir())
        return QDir::cleanPath(source);
    return QDir::currentPath();
}

QString ProjectRoot::file(const QString& relative)
{
    return QDir(dir()).filePath(relative);
}

void ProjectRoot::set(const QString& folder)
{
    chosen() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

bool ProjectRoot::take_arguments(QStringList& arguments, QString* error)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        QString folder;
        int taken = 1;
        if (word == QLatin1String("--project")) {
            if (i + 1 >= arguments.size()) {
                if (error)
                    *error = QStringLiteral("--project needs a folder");
                return false;
            }
            folder = arguments.at(i + 1);
            taken = 2;
        } else if (word.startsWith(QLatin1String("--project="))) {
            // A bare "--project=" leaves an empty folder name, which is no directory, so it ends
            // in the error below.
            folder = word.mid(int(qstrlen("--project=")));
        } else {
            continue;
        }
        if (!QFileInfo(folder).isDir()) {
            if (error)
                *error = QStringLiteral("%1 is not a folder").arg(folder);
            return false;
        }
        set(folder);
        arguments.remove(i, taken);
        return true;
    }
    return true;
}

QString ProjectRoot::relative(const QString& path)
{
    const QString within = QDir(dir()).relativeFilePath(QDir::cleanPath(path));
    // A path on another Windows drive has no relative form and comes back absolute, hence the
    // second test beside the one for "..".
    return within.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(within) ? path : within;
}
