#pragma once

#include <boost/json/object.hpp>
#include <QString>
#include <memory>
#include <string_view>

class QObject;
class QQmlEngine;
class QQuick3DObject;

// A ship part's material as the definitions name it: a small JSON file holding its "type" and
// its parameters by name. A type of ours ("ship_hull", "ship_flame", "ship_ore") is a shader
// material, the CustomMaterial component of that name in Quivern.Looks; "principled" is Qt's
// own PrincipledMaterial. Each 3D view makes its own instances (a Quick 3D object belongs to
// one scene), so the loaded file is a recipe: "a copy" is a recipe with one parameter changed.
class ShipMaterial {
public:
    static constexpr std::string_view PRINCIPLED = "principled";

    QString type;
    // Parameter name -> value, read onto the instance's properties; a "var" parameter takes any
    // JSON value (a flame's ramp of stops).
    boost::json::object fields;
    QString path;               // for log lines

    // The material file at an asset path, read once per path for the run; none, with one log
    // line, when it cannot be read, has no known type, or its type has no component.
    static std::shared_ptr<const ShipMaterial> load(const QString& path);
    // The recipe from a parsed object; none, with `error` saying why, when its type is unknown.
    static std::shared_ptr<const ShipMaterial> from(const boost::json::object& file, const QString& path,
                                                    QString* error = nullptr);

    bool is_shader() const { return type != QLatin1String(PRINCIPLED.data(), qsizetype(PRINCIPLED.size())); }
    // The same recipe with one parameter set.
    ShipMaterial with(std::string_view field, const boost::json::value& value) const;
    // A new instance for a view of `engine`, owned by `parent`; none (with a line) when the
    // component cannot be made. A parameter the material lacks, or of the wrong kind, costs a line.
    QQuick3DObject* make(QQmlEngine* engine, QObject* parent) const;

private:
    QString _component_url() const;
};
