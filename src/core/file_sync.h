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

    // Sees the path of every sync before it is done (tests); an empty one sees none.
    using Observer = std::function<void(const QString& path)>;

    // False, with the platform's error text, when the bytes could not be forced out.
    static bool file(QFileDevice& file, QString& error_text);
    static bool folder(const QString& path, QString& error_text);

    static void set_observer(Observer observer);
};
