#pragma once

#include <boost/json/object.hpp>
#include <QString>
#include <optional>

// Ship meshes and materials are named in the definitions by paths relative to the project
// folder (the data folder's parent), such as "assets/ships/scout_hull.json"; an absolute path
// stands as it is.
class AssetPath {
public:
    AssetPath() = delete;

    static QString of(const QString& path);
    // The JSON object in the asset file at `path`; none, with one line naming it as `what`
    // ("mesh", "material"), when the file is missing or holds no JSON object.
    static std::optional<boost::json::object> read(const QString& path, const char* what);
};
