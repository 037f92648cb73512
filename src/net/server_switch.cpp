#include "net/server_switch.h"

#include "core/build_config.h"
#include "core/data_paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
bool flag_of(const QString& text)
{
    const QString value = text.trimmed().toLower();
    return value == QLatin1String("true") || value == QLatin1String("1") || value == QLatin1String("yes") || value == QLatin1String("on");
}
}

QString ServerSwitch::file_path()
{
    return QDir(DataPaths::user_dir()).filePath(QString::fromLatin1(PATH));
}

// A two-line INI read: the one flag this file holds does not need the full settings reader.
bool ServerSwitch::live()
{
    QFile file(file_path());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (section == QLatin1String("server") && equals > 0 && line.left(equals).trimmed() == QLatin1String("live"))
            return flag_of(line.mid(equals + 1));
    }
    return false;
}

void ServerSwitch::set_live(bool on)
{
    const QString path = file_path();
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (written) {
        const QByteArray text = QByteArrayLiteral("[server]\nlive=") + (on ? "true" : "false") + "\n";
        written = file.write(text) == text.size() && file.commit();
    }
    if (!written)
        qCritical().noquote() << QStringLiteral("server switch: cannot write %1: %2").arg(path, file.errorString());
}

QString ServerSwitch::url()
{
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
