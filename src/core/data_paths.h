#pragma once

#include <QString>

// Where the project's data folder and the per-user data folder are.
// The data folder is the project's own data/ (the labs write back into it) unless
// QUIVERN_DATA_DIR names another; the user folder is the platform's app data folder,
// which QUIVERN_USER_DIR or set_user_dir (tests) override. Assets (fonts, icons, textures)
// lie beside the data folder, in the folder that holds it, so a moved or installed data
// folder brings them along.
class DataPaths {
public:
    DataPaths() = delete;

    static QString data_dir();
    static QString data_file(const QString& relative);
    // The folder that holds the data folder: project-relative paths ("assets/fonts/x.ttf")
    // are taken from there.
    static QString project_dir();
    static QString project_file(const QString& relative);
    static QString user_dir();
    static void set_user_dir(const QString& folder);
};
