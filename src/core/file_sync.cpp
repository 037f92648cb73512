/*
 * Pushes a file's or a folder's bytes to the disk through one replaceable sync call, and turns a
 * failure into false with an error text. Off Unix only Qt's own flush is done, and a folder sync
 * succeeds without doing anything.
 */
#include "core/file_sync.h"

#include <QFile>
#include <QFileDevice>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
FileSync::Call& installed()
{
    static FileSync::Call held;
    return held;
}

int sync_handle(int handle)
{
    return installed() ? installed()(handle) : FileSync::platform_call(handle);
}

QString errno_text(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}
}

bool FileSync::file(QFileDevice& file, QString& error_text)
{
    // Qt's buffer has to reach the system first, since fsync only covers what was already written
    // to the descriptor.
    if (!file.flush()) {
        error_text = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    const int handle = file.handle();
    if (handle < 0) {
        error_text = QStringLiteral("the file is not open");
        return false;
    }
    if (sync_handle(handle) != 0) {
        error_text = errno_text(errno);
        return false;
    }
#endif
    return true;
}

bool FileSync::folder(const QString& path, QString& error_text)
{
#ifdef Q_OS_UNIX
    // O_DIRECTORY makes the open fail when the path names something other than a folder.
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        error_text = errno_text(errno);
        return false;
    }
    const bool synced = sync_handle(handle) == 0;
    // Kept before the close, which may overwrite errno.
    const int sync_error = errno;
    ::close(handle);
    if (!synced) {
        error_text = errno_text(sync_error);
        return false;
    }
#else
    Q_UNUSED(error_text)
#endif
    return true;
}

void FileSync::set_call(Call call)
{
    installed() = std::move(call);
}

int FileSync::platform_call(int handle)
{
#ifdef Q_OS_UNIX
    return ::fsync(handle);
#else
    Q_UNUSED(handle)
    return 0;
#endif
}
