#include "ui/looks/ship_material.h"

#include "core/wire_read.h"
#include "core/ini_file.h"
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

// The texture behind a material's texture parameter, made on first use. The shaders declare
// their texture inputs empty and off: a texture made with the material itself but never filled
// outlived its window's scene and broke the window's teardown. One made here is a child item of
// the material, so it lives and dies with it.
QObject* texture_of(QQuick3DObject* material, const char* name)
{
    QObject* input = material ? material->property(name).value<QObject*>() : nullptr;
    QQmlEngine* engine = qmlEngine(material);
    if (!input || !engine)
        return nullptr;
    if (QObject* texture = input->property("texture").value<QObject*>())
        return texture;
    QQmlComponent component(engine);
    component.setData("import QtQuick3D\nTexture {}\n", QUrl());
    auto* texture = qobject_cast<QQuick3DObject*>(component.create());
    if (!texture)
        return nullptr;
    texture->setParent(material);
    texture->setParentItem(material);
    input->setProperty("texture", QVariant::fromValue<QObject*>(texture));
    input->setProperty("enabled", true);
    return texture;
}

bool is_texture_input(const QObject* material, const char* name)
{
    const int index = material->metaObject()->indexOfProperty(name);
    return index >= 0 && QByteArray(material->metaObject()->property(index).typeName()).contains("TextureInput");
}

// A texture parameter: a picture's project path (taken with the mipmaps its import settings
// ask for) or a flame ramp, drawn into a strip of RAMP_TEXELS texels.
void put_texture(QQuick3DObject* material, const char* name, const json::value& value, const QString& path)
{
    QObject* texture = texture_of(material, name);
    if (!texture) {
        qWarning("looks: %s: texture \"%s\" has no texture to take it", qPrintable(path), name);
        return;
    }
    if (value.is_string()) {
        const QString file = AssetPath::of(QString::fromUtf8(value.get_string().data(), qsizetype(value.get_string().size())));
        texture->setProperty("source", QUrl::fromLocalFile(file));
        IniFile import;
        if (import.read(file + QStringLiteral(".import")) == IniFile::Status::READ
            && import.flag(QStringLiteral("params"), QStringLiteral("mipmaps/generate"))) {
            texture->setProperty("generateMipmaps", true);
            texture->setProperty("mipFilter", 2); // Texture.Linear
        }
        return;
    }
    const std::optional<FlameRamp> ramp = FlameRamp::from_json(value);
    if (!ramp) {
        qWarning("looks: %s: field \"%s\" is neither a picture nor a ramp", qPrintable(path), name);
        return;
    }
    auto* data = new QQuick3DTextureData();
    data->setParent(material);
    data->setSize(QSize(ShipMaterial::RAMP_TEXELS, 1));
    data->setFormat(QQuick3DTextureData::RGBA8);
    data->setTextureData(ramp->texels(ShipMaterial::RAMP_TEXELS));
    texture->setProperty("textureData", QVariant::fromValue<QQuick3DTextureData*>(data));
}

} // namespace

void ShipMaterial::set_texture(QQuick3DObject* material, const char* name, QQuick3DTextureData* data)
{
    if (QObject* texture = texture_of(material, name))
        texture->setProperty("textureData", QVariant::fromValue<QQuick3DTextureData*>(data));
}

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
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]*$"));
    const bool known = plain.match(material->type).hasMatch()
                       && (!material->is_shader() || QFile::exists(material->_component_url().mid(3)));
    if (!known) {
        if (error)
            *error = QStringLiteral("type \"%1\" is no material of ours").arg(material->type);
        return nullptr;
    }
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
    loaded.insert(file, material);
    return material;
}

ShipMaterial ShipMaterial::with(std::string_view field, const json::value& value) const
{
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
    const QString key = QStringLiteral("%1/%2").arg(quintptr(engine)).arg(type);
    QPointer<QQmlComponent>& component = components[key];
    if (!component) {
        component = new QQmlComponent(engine, engine);
        if (is_shader())
            component->loadUrl(QUrl(_component_url()));
        else
            component->setData("import QtQuick3D\nPrincipledMaterial {}\n", QUrl());
    }
    QObject* made = component->isReady() ? component->create() : nullptr;
    auto* material = qobject_cast<QQuick3DObject*>(made);
    if (!material) {
        delete made;
        qWarning().noquote() << QStringLiteral("looks: material %1 cannot be made: %2").arg(path, component->errorString().trimmed());
        return nullptr;
    }
    material->setParent(parent);
    for (const auto& field : fields) {
        if (material->metaObject()->indexOfProperty(std::string(field.key()).c_str()) < 0)
            qWarning("looks: %s: field \"%s\" is no parameter of a %s material", qPrintable(path),
                     std::string(field.key()).c_str(), qPrintable(type));
    }
    json::object plain = fields;
    for (const auto& field : fields) {
        const std::string name(field.key());
        if (is_texture_input(material, name.c_str())) {
            put_texture(material, name.c_str(), field.value(), path);
            plain.erase(field.key());
        }
    }
    LookFile::take(material, plain, path, "looks");
    return material;
}
