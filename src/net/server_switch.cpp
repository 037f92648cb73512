/*
 * Keeps one flag in an ini file and hands out the live address only while every condition in url()
 * holds. Nothing is cached, so a changed switch file counts from the next call.
 */
#include "net/server_switch.h"

#include "core/build_config.h"
#include "core/data_paths.h"
#include "core/ini_file.h"

#include <QDir>
#include <QFile>

QString ServerSwitch::file_path()
{
    return QDir(DataPaths::user_dir()).filePath(QString::fromLatin1(PATH));
}

bool ServerSwitch::live()
{
    IniFile file;
    if (file.read(file_path()) != IniFile::Status::READ)
        return false;
    return file.flag(QStringLiteral("server"), QStringLiteral("live"));
}

void ServerSwitch::set_live(bool on)
{
    IniFile file;
    // The file object starts out empty and is never read first, so any other setting in the switch
    // file is lost on writing.
    file.set_flag(QStringLiteral("server"), QStringLiteral("live"), on);
    if (!file.write(file_path()))
        qCritical().noquote() << QStringLiteral("server switch: cannot write %1: %2").arg(file_path(), file.error());
}

QString ServerSwitch::url()
{
    // The build test comes first, so a build without DEBUG_BUILD neither looks for a debugger nor
    // reads the switch file.
    if (!build_config::DEBUG_BUILD || !debugger_attached() || !live())
        return QString();
    return QString::fromUtf8(build_config::SERVER_URL_TEMPLATE);
}

bool ServerSwitch::debugger_attached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}
