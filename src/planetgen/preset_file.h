#pragma once

#include <boost/json/object.hpp>

#include <QString>
#include <QStringList>

// Reading and writing one preset file. Names that become file names come from presets the labs
// edit, so they are reduced to a safe file name and the path is checked to stay in its folder.
class PresetFile {
public:
    PresetFile() = delete;

    enum Status { READ, MISSING, NOT_OBJECT };

    // The name with every character but letters, digits, space, "_", "-" and "." replaced by
    // "_", and leading dots and spaces dropped; empty when nothing usable is left.
    static QString safe_name(const QString& name);
    // folder/<safe name>.json, or empty when the name is unusable or the path would leave the folder.
    static QString path_in(const QString& folder, const QString& name);
    // folder/<name>.json with the name as it stands, for a file that is already there (a folder
    // listing may hold names that safe_name would change); empty when the name holds a path
    // separator or the path would leave the folder.
    static QString existing_in(const QString& folder, const QString& name);
    // Names of the plain files in the folder that end in ".json", case-sensitively: "A.JSON" is
    // not a preset file, just as the reader would not find it under its name + ".json".
    static QStringList json_files(const QString& folder);
    // Something stands under that path: a file, a folder, or a link, also one that leads
    // nowhere, which a write would follow or trip over.
    static bool taken(const QString& path);
    static Status read_object(const QString& path, boost::json::object& out);
    // Writes the printed map atomically; on failure false with the platform's reason in `error`.
    static bool write(const QString& path, const boost::json::object& map, QString* error = nullptr);
};
