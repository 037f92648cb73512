/*
 * Turns project-relative asset paths into full ones and reads JSON objects from them, logging a
 * warning and returning nothing when a file is missing or holds something else.
 */
#include "ui/looks/asset_path.h"

#include "core/data_paths.h"
#include "planetgen/preset_file.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

QString AssetPath::of(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    // With a data folder of /game/data, "assets/a.json" becomes /game/data/../assets/a.json and is
    // cleaned to /game/assets/a.json.
    return QDir::cleanPath(QDir(DataPaths::data_dir()).filePath(QStringLiteral("../") + path));
}

std::optional<boost::json::object> AssetPath::read(const QString& path, const char* what)
{
    boost::json::object object;
    switch (PresetFile::read_object(of(path), object)) {
    case PresetFile::READ:
        return object;
    case PresetFile::MISSING:
        qWarning("looks: %s %s is missing", what, qPrintable(path));
        break;
    case PresetFile::NOT_OBJECT:
        qWarning("looks: %s %s is not a JSON object", what, qPrintable(path));
        break;
    }
    return std::nullopt;
}
