#include "net/account.h"

#include "core/data_paths.h"
#include "core/file_sync.h"
#include "net/net_client.h"
#include "net/server_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {
constexpr QFileDevice::Permissions OWNER_ONLY = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions SHARED = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A token that could not be written down, held for the rest of the run with its file's path.
struct Unsaved {
    QString path;
    QString token;
};

Unsaved& unsaved()
{
    static Unsaved held;
    return held;
}

// Replaces target atomically; QFile::rename would refuse an existing target.
bool move_over(const QString& from, const QString& to, QString& error_text)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    if (error)
        error_text = QString::fromLocal8Bit(error.message().c_str());
    return !error;
}

// The rename into place is lost with the folder's cache unless the folder is synced too; the
// token is in place either way, so a failure here is only told.
void sync_folder_of(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QString error_text;
    if (!FileSync::folder(folder, error_text))
        qWarning().noquote() << QStringLiteral("account: cannot sync the folder %1: %2").arg(folder, error_text);
}

// A token file someone else may read (copied in by hand, or written by an older build) is made
// the owner's alone as soon as it is seen.
void tighten(const QString& path)
{
    if (!QFileInfo(path).isFile() || !(QFile::permissions(path) & SHARED))
        return;
    if (QFile::setPermissions(path, OWNER_ONLY))
        qWarning().noquote() << QStringLiteral("account: %1 could be read by others; it is now the owner's alone").arg(path);
    else
        qCritical().noquote() << QStringLiteral("account: cannot make %1 the owner's alone").arg(path);
}

// The legacy token was issued by the build's own server, so only that server's folder takes it.
bool legacy_belongs_here()
{
    return QFileInfo(ServerProfile::folder()).fileName() == ServerProfile::key(NetClient::build_url());
}

void move_legacy_in(const QString& target)
{
    const QString legacy = QDir(DataPaths::user_dir()).filePath(QString::fromLatin1(Account::LEGACY_TOKEN));
    if (QFileInfo::exists(target) || !QFileInfo::exists(legacy) || !legacy_belongs_here())
        return;
    QString error_text;
    if (!move_over(legacy, target, error_text)) {
        qCritical().noquote() << QStringLiteral("account: cannot move %1 to %2: %3").arg(legacy, target, error_text);
        return;
    }
    QFile::setPermissions(target, OWNER_ONLY);
    sync_folder_of(target);
}

bool hold_unsaved(const QString& path, const QString& value)
{
    unsaved() = Unsaved { path, value };
    return false;
}
}

QString Account::path()
{
    return ServerProfile::path(QString::fromLatin1(FILE_NAME));
}

QString Account::token()
{
    const QString file_path = path();
    if (!unsaved().token.isEmpty() && unsaved().path == file_path)
        return unsaved().token;
    move_legacy_in(file_path);
    QFile file(file_path);
    if (!file.exists())
        return QString();
    tighten(file_path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << QStringLiteral("account: cannot read %1: %2").arg(file_path, file.errorString());
        return QString();
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool Account::keep(const QString& value)
{
    if (value.isEmpty())
        return false;
    const QString file_path = path();
    const QString fresh_path = file_path + QStringLiteral(".new");
    QFile::remove(fresh_path);
    QFile fresh(fresh_path);
    // Made readable by the owner alone from the start, never widened afterwards.
    if (!fresh.open(QIODevice::WriteOnly | QIODevice::Truncate, OWNER_ONLY)) {
        qCritical().noquote() << QStringLiteral("account: cannot write %1: %2").arg(fresh_path, fresh.errorString());
        return hold_unsaved(file_path, value);
    }
    const QByteArray bytes = value.toUtf8();
    // The bytes reach the disk before the rename, so the name never points at an empty file.
    QString write_error;
    const bool written = fresh.write(bytes) == bytes.size() && FileSync::file(fresh, write_error);
    if (write_error.isEmpty())
        write_error = fresh.errorString();
    fresh.close();
    if (!written || fresh.error() != QFileDevice::NoError) {
        qCritical().noquote() << QStringLiteral("account: cannot write %1: %2").arg(fresh_path, written ? fresh.errorString() : write_error);
        QFile::remove(fresh_path);
        return hold_unsaved(file_path, value);
    }
    QString error_text;
    if (!move_over(fresh_path, file_path, error_text)) {
        qCritical().noquote() << QStringLiteral("account: cannot move %1 over %2: %3").arg(fresh_path, file_path, error_text);
        return hold_unsaved(file_path, value);
    }
    sync_folder_of(file_path);
    unsaved() = Unsaved {};
    return true;
}

void Account::forget_unsaved()
{
    unsaved() = Unsaved {};
}
