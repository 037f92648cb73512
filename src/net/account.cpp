#include "net/account.h"

#include "core/data_paths.h"
#include "net/net_client.h"
#include "net/server_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {
constexpr QFileDevice::Permissions OWNER_ONLY = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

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
    const bool written = fresh.write(bytes) == bytes.size() && fresh.flush();
    const QString write_error = fresh.errorString();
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
    unsaved() = Unsaved {};
    return true;
}

void Account::forget_unsaved()
{
    unsaved() = Unsaved {};
}
