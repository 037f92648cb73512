/*
 * Resolves the data, project and user folders anew on each call, so a changed environment variable
 * or override applies from the next call on. Nothing here creates a folder or checks that one
 * exists.
 */
#include "core/data_paths.h"

#include "core/build_config.h"

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

namespace {
QString& user_override()
{
    static QString folder;
    return folder;
}
}

QString DataPaths::data_dir()
{
    const QByteArray env = qgetenv("QUIVERN_DATA_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QString::fromUtf8(build_config::DATA_DIR);
}

QString DataPaths::data_file(const QString& relative)
{
    return QDir(data_dir()).filePath(relative);
}

QString DataPaths::project_dir()
{
    // The ".." is folded as text, without following symbolic links: a data folder of /x/data gives
    // /x.
    return QDir::cleanPath(QDir(data_dir()).absoluteFilePath(QStringLiteral("..")));
}

QString DataPaths::project_file(const QString& relative)
{
    return QDir(project_dir()).filePath(relative);
}

QString DataPaths::user_dir()
{
    // The override set in the program wins over the environment, and an empty one counts as not
    // set.
    if (!user_override().isEmpty())
        return user_override();
    const QByteArray env = qgetenv("QUIVERN_USER_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void DataPaths::set_user_dir(const QString& folder)
{
    user_override() = folder;
}
