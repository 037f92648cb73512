#pragma once

#include <QString>
#include <functional>

class QFileDevice;

// Forces written bytes to the disk, so that a power loss right after a file was put in place
// cannot leave it empty: the file is synced before it is renamed over the old one, and its
// folder after, which makes the rename itself durable.
class FileSync {
public:
    FileSync() = delete;

    // The call that forces one open descriptor's bytes out: 0 on success, else -1 with errno
    // set, as the platform's fsync. Tests put in one that records each call and passes it on.
    using Call = std::function<int(int handle)>;

    // False, with the platform's error text, when the bytes could not be forced out.
    static bool file(QFileDevice& file, QString& error_text);
    static bool folder(const QString& path, QString& error_text);

    // An empty call puts the platform's own back.
    static void set_call(Call call);
    // The platform's own call, for a test's call to pass on to.
    static int platform_call(int handle);
};
