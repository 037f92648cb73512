#include "net/server_profile.h"

#include "core/data_paths.h"
#include "net/net_client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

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

namespace {
// The authority of an address, without user name or password, reduced to safe characters.
QString readable_part(const QString& url)
{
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
    return result;
}

QString digest_of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(ServerProfile::DIGEST_CHARS));
}
}

QString ServerProfile::key(const QString& url)
{
    if (url.isEmpty())
        return QStringLiteral("default");
    // The readable part only helps a person find the folder; the digest of the whole address
    // (scheme, host, port and path, without user name or password) tells servers apart, also
    // those whose names differ only in characters the readable part replaces.
    const QString readable = readable_part(url).left(KEY_MAX - DIGEST_CHARS - 1);
    return readable + QLatin1Char('-') + digest_of(NetClient::redacted(url).toUtf8());
}

QString ServerProfile::legacy_key(const QString& url)
{
    QString result = readable_part(url);
    if (result.size() > KEY_MAX) {
        const QString digest = digest_of(result.toLatin1());
        result = result.left(KEY_MAX - digest.size() - 1) + QLatin1Char('-') + digest;
    }
    return result;
}

QString ServerProfile::path(const QString& file)
{
    if (run_folder().isEmpty()) {
        const QString url = NetClient::default_url();
        const QDir servers(QDir(DataPaths::user_dir()).filePath(QString::fromLatin1(FOLDER)));
        QString folder = servers.filePath(key(url));
        const QString legacy = servers.filePath(legacy_key(url));
        // A folder an older build made for this address is taken over under the new name, so
        // its token and belt stay this server's, and another address that shared its old name
        // no longer finds it.
        if (!QFileInfo::exists(folder) && legacy != folder && QFileInfo(legacy).isDir()) {
            if (QDir().rename(legacy, folder)) {
                qInfo().noquote() << QStringLiteral("profile: moved the folder %1 to %2").arg(legacy, folder);
            } else {
                qWarning().noquote() << QStringLiteral("profile: cannot move the folder %1 to %2; using it where it is").arg(legacy, folder);
                folder = legacy;
            }
        }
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
