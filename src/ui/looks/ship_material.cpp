/*
 * Turns a material's JSON file into a shared recipe, and a recipe into live Qt Quick 3D materials.
 * Loading goes through a cache and then a check of the type, which also strips the keys that are
 * no parameters; making an instance writes the remaining fields onto its properties. A loaded
 * recipe is const and shared, so a change is made on a copy. The tables of recipes and components
 * are static and have no lock, so calls belong on one thread.
 */
#include "ui/looks/ship_material.h"

#include "core/wire_read.h"
#include "ui/looks/asset_path.h"
#include "ui/looks/flame_ramp.h"
#include "ui/looks/look_file.h"

#include <boost/json.hpp>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QQuick3DTextureData>
#include <QRegularExpression>
#include <QtDebug>

namespace json = boost::json;

namespace {

// "ship_hull" -> "ShipHull"
QString component_name(const QString& type)
{
    QString name;
    bool upper = true;
    for (const QChar c : type) {
        if (c == QLatin1Char('_')) {
            upper = true;
            continue;
        }
        name += upper ? c.toUpper() : c;
        upper = false;
    }
    return name;
}

// A JSON value as QML takes it in a "var" parameter.
QVariant variant_of(const json::value& value)
{
    // Recurses through objects and arrays; a JSON null becomes an invalid QVariant. The default
    // case is left with the three number kinds, which all become double, so 3 reaches QML as 3.0.
    switch (value.kind()) {
    case json::kind::object: {
        QVariantMap map;
        for (const auto& member : value.get_object())
            map.insert(QString::fromUtf8(member.key().data(), qsizetype(member.key().size())), variant_of(member.value()));
        return map;
    }
    case json::kind::array: {
        QVariantList list;
        for (const json::value& item : value.get_array())
            list.append(variant_of(item));
        return list;
    }
    case json::kind::string:
        return QString::fromUtf8(value.get_string().data(), qsizetype(value.get_string().size()));
    case json::kind::bool_:
        return value.get_bool();
    case json::kind::null:
        return {};
    default:
        return value.to_number<double>();
    }
}

bool is_var(const QObject* material, const char* name)
{
    // A name the material lacks has index -1 and counts as not "var". A QML "var" property reports
    // QVariant as its type, which is what tells it from a typed one.
    const int index = material->metaObject()->indexOfProperty(name);
    return index >= 0 && material->metaObject()->property(index).typeId() == QMetaType::QVariant;
}

} // namespace

QString ShipMaterial::_component_url() const
{
    if (!is_shader())
        return {};
    return QStringLiteral("qrc:/Quivern/Looks/%1.qml").arg(component_name(type));
}

std::shared_ptr<const ShipMaterial> ShipMaterial::from(const json::object& file, const QString& path, QString* error)
{
    auto material = std::make_shared<ShipMaterial>();
    material->type = WireRead::text_at(file, "type");
    material->path = path;
    // The type becomes part of a resource path, so its form is checked first: "ship_hull" passes,
    // while a slash, a dot or a capital is refused.
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]*$"));
    // A shader type also needs its component in the resources. QFile wants ":/Quivern/..." where
    // QML wants "qrc:/Quivern/...", so mid(3) drops the "qrc". "principled" has no such file and
    // skips this test.
    const bool known = plain.match(material->type).hasMatch()
                       && (!material->is_shader() || QFile::exists(material->_component_url().mid(3)));
    if (!known) {
        if (error)
            *error = QStringLiteral("type \"%1\" is no material of ours").arg(material->type);
        return nullptr;
    }
    // What stays in fields is later matched by name against the instance's properties, so keys
    // that are no parameters must go, or make would warn about them.
    material->fields = file;
    material->fields.erase("type");
    material->fields.erase("uid"); // the file's identifier, no parameter
    return material;
}

std::shared_ptr<const ShipMaterial> ShipMaterial::load(const QString& path)
{
    static QHash<QString, std::shared_ptr<const ShipMaterial>> loaded;
    const QString file = AssetPath::of(path);
    if (const auto it = loaded.constFind(file); it != loaded.cend())
        return it.value();
    std::shared_ptr<const ShipMaterial> material;
    if (const std::optional<json::object> object = AssetPath::read(path, "material")) {
        QString why;
        material = from(*object, path, &why);
        if (!material)
            qWarning().noquote() << QStringLiteral("looks: material %1 is refused: %2").arg(path, why);
    }
    // A failure is stored too, as a null recipe: later calls return it at once, with no second
    // read and no second warning. A file mended during the run is therefore not picked up.
    loaded.insert(file, material);
    return material;
}

ShipMaterial ShipMaterial::with(std::string_view field, const json::value& value) const
{
    // The copy keeps type and path, so its log lines still name the source file. The field is
    // added when missing and replaced when present.
    ShipMaterial copy = *this;
    copy.fields[field] = value;
    return copy;
}

QQuick3DObject* ShipMaterial::make(QQmlEngine* engine, QObject* parent) const
{
    if (!engine)
        return nullptr;
    // One component per engine and type; the engine owns it, so a later engine never meets a
    // component of one that is gone.
    static QHash<QString, QPointer<QQmlComponent>> components;
    // The engine's address is part of the key. A later engine may get the same address, but the
    // guarded pointer is null by then, because the old component died with its engine, and the
    // component is built anew.
    const QString key = QStringLiteral("%1/%2").arg(quintptr(engine)).arg(type);
    QPointer<QQmlComponent>& component = components[key];
    if (!component) {
        component = new QQmlComponent(engine, engine);
        if (is_shader())
            component->loadUrl(QUrl(_component_url()));
        else
            component->setData("import QtQuick3D\nPrincipledMaterial {}\n", QUrl());
    }
    // create() hands the object to the caller, so it must be deleted below when it is no
    // QQuick3DObject. Deleting null, after a component that failed to load, does nothing.
    QObject* made = component->isReady() ? component->create() : nullptr;
    auto* material = qobject_cast<QQuick3DObject*>(made);
    if (!material) {
        delete made;
        qWarning().noquote() << QStringLiteral("looks: material %1 cannot be made: %2").arg(path, component->errorString().trimmed());
        return nullptr;
    }
    material->setParent(parent);
    // This pass only warns; an unknown field does not stop the others from being set.
    for (const auto& field : fields) {
        if (material->metaObject()->indexOfProperty(std::string(field.key()).c_str()) < 0)
            qWarning("looks: %s: field \"%s\" is no parameter of a %s material", qPrintable(path),
                     std::string(field.key()).c_str(), qPrintable(type));
    }
    // "var" parameters are written here and taken out of the copy, so that LookFile::take is left
    // with the others. The loop walks fields and erases from plain, which keeps its iterators
    // valid.
    json::object plain = fields;
    for (const auto& field : fields) {
        const std::string name(field.key());
        if (is_var(material, name.c_str())) {
            material->setProperty(name.c_str(), variant_of(field.value()));
            plain.erase(field.key());
        }
    }
    LookFile::take(material, plain, path, "looks");
    // A flame's ramp of stops reaches its shader as a strip of texels.
    const json::value* ramp = fields.if_contains("flame_ramp");
    // The ramp is read from fields, since the loop above may have erased it from plain. ramp_on is
    // raised only once there is a texture, so a ramp that cannot be used leaves both properties
    // untouched here.
    if (ramp && material->metaObject()->indexOfProperty("ramp_data") >= 0) {
        const std::optional<FlameRamp> taken = FlameRamp::from_json(*ramp);
        if (taken && !taken->stops.empty()) {
            material->setProperty("ramp_data", QVariant::fromValue<QQuick3DTextureData*>(taken->texture(material)));
            material->setProperty("ramp_on", 1.0);
        } else {
            qWarning("looks: %s: \"flame_ramp\" holds no stops of five numbers; the flame keeps its plain colour",
                     qPrintable(path));
        }
    }
    return material;
}
