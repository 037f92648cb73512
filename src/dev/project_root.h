#pragma once

#include <QString>
#include <QStringList>

// The project folder the labs read and write in: data/, assets/ and server/tables lie under it.
// "--project <folder>" (or "--project=<folder>") names it; without one it is the folder the
// build was configured from, and when that is gone (a moved build) the current folder.
class ProjectRoot {
public:
    ProjectRoot() = delete;

    static QString dir();
    static QString file(const QString& relative);
    // Empty restores the default.
    static void set(const QString& folder);
    // Takes "--project" and its value out of the arguments and sets the root from them; false
    // with a message in `error` when "--project" is given without a folder or names no folder.
    static bool take_arguments(QStringList& arguments, QString* error = nullptr);
    // The project-relative form of a path under the root, or the path as it is when it lies
    // elsewhere: what the benches write into their state files.
    static QString relative(const QString& path);
};
