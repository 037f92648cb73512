#include "net/server_profile.h"

#include "core/data_paths.h"
#include "net/net_client.h"

#include <QCryptographicHash>
#include <QDir>

namespace {
QString& run_folder()
{
    static QString folder;
    return folder;
}

bool safe_char(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '.' || u == '-';
}
}

QString ServerProfile::key(const QString& url)
{
    // User name and password never reach a folder name.
    const QString bare = NetClient::redacted(url);
    const qsizetype scheme_end = bare.indexOf(QLatin1String("://"));
    QString authority = scheme_end < 0 ? bare : bare.mid(scheme_end + 3);
    const qsizetype slash = authority.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        authority.truncate(slash);

    QString result;
    result.reserve(authority.size());
    for (const QChar c : authority)
        result.append(safe_char(c) ? c : QLatin1Char('_'));
    if (result.isEmpty())
        return QStringLiteral("default");
    // "." and ".." would name this folder or its parent.
    if (result.count(QLatin1Char('.')) == result.size())
        result.fill(QLatin1Char('_'));
    if (result.size() > KEY_MAX) {
        const QByteArray digest = QCryptographicHash::hash(result.toLatin1(), QCryptographicHash::Sha256).toHex().left(16);
        result = result.left(KEY_MAX - digest.size() - 1) + QLatin1Char('-') + QString::fromLatin1(digest);
    }
    return result;
}

QString ServerProfile::path(const QString& file)
{
    if (run_folder().isEmpty()) {
        const QString folder = QDir(DataPaths::user_dir()).filePath(QString::fromLatin1(FOLDER) + QLatin1Char('/') + key(NetClient::default_url()));
        if (!QDir().mkpath(folder))
            qCritical().noquote() << QStringLiteral("profile: cannot make the folder %1").arg(folder);
        run_folder() = folder;
    }
    return QDir(run_folder()).filePath(file);
}

QString ServerProfile::folder()
{
    return run_folder();
}

void ServerProfile::reset()
{
    run_folder().clear();
}
