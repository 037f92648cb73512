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
FileSync::Observer& observer()
{
    static FileSync::Observer held;
    return held;
}

void tell(const QString& path)
{
    if (observer())
        observer()(path);
}

QString errno_text(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}
}

bool FileSync::file(QFileDevice& file, QString& error_text)
{
    if (!file.flush()) {
        error_text = file.errorString();
        return false;
    }
    tell(file.fileName());
#ifdef Q_OS_UNIX
    const int handle = file.handle();
    if (handle < 0) {
        error_text = QStringLiteral("the file is not open");
        return false;
    }
    if (::fsync(handle) != 0) {
        error_text = errno_text(errno);
        return false;
    }
#endif
    return true;
}

bool FileSync::folder(const QString& path, QString& error_text)
{
    tell(path);
#ifdef Q_OS_UNIX
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        error_text = errno_text(errno);
        return false;
    }
    const bool synced = ::fsync(handle) == 0;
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

void FileSync::set_observer(Observer watcher)
{
    observer() = std::move(watcher);
}
