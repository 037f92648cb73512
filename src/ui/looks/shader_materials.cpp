/*
 * Makes Qt Quick 3D objects from QML by name and finds image files for their textures. Materials
 * come from .qml resources and plain nodes from a one-line source; both pass through _component,
 * which caches the compiled component by key, and _create, which instantiates it. Without an
 * engine these calls warn and give nothing.
 */
#include "ui/looks/shader_materials.h"

#include "ui/looks/frame_encoding.h"

#include "core/data_paths.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QSet>

#include <memory>

namespace {

// Both pointers are weak: the components are children of the engine and go away with it.
struct Engine {
    QPointer<QQmlEngine> engine;
    QHash<QString, QPointer<QQmlComponent>> components;
};

Engine& state()
{
    static Engine kept;
    return kept;
}

} // namespace

void ShaderMaterials::set_engine(QQmlEngine* engine)
{
    Engine& s = state();
    if (s.engine == engine)
        return;
    // Components are bound to the engine that compiled them, so a new engine starts with an empty
    // cache.
    s.engine = engine;
    s.components.clear();
}

QQmlEngine* ShaderMaterials::engine()
{
    return state().engine;
}

QQuick3DObject* ShaderMaterials::material(const char* name)
{
    const QString file = QString::fromLatin1(name) + QStringLiteral(".qml");
    QQuick3DObject* made = _create(file, {}, QUrl(QStringLiteral("qrc:/Quivern/Looks/") + file));
    // A material that encodes its own output learns whether the frame passes do it instead.
    FrameEncoding::dress(made);
    return made;
}

QQuick3DObject* ShaderMaterials::node(const char* type)
{
    const QString key = QString::fromLatin1(type);
    // For "Model" the source reads "import QtQuick3D", then "Model {}" on the next line.
    return _create(key, QByteArrayLiteral("import QtQuick3D\n") + type + QByteArrayLiteral(" {}\n"), {});
}

// Loads and caches the component without creating an object, so the first real material is spared
// that work.
bool ShaderMaterials::prepare(const char* name)
{
    const QString file = QString::fromLatin1(name) + QStringLiteral(".qml");
    return _component(file, {}, QUrl(QStringLiteral("qrc:/Quivern/Looks/") + file)) != nullptr;
}

QQmlComponent* ShaderMaterials::_component(const QString& key, const QByteArray& source, const QUrl& url)
{
    Engine& s = state();
    if (!s.engine) {
        qWarning("looks: no QML engine to make %s with", qPrintable(key));
        return nullptr;
    }
    QPointer<QQmlComponent>& component = s.components[key];
    if (!component) {
        component = new QQmlComponent(s.engine, s.engine);
        if (source.isEmpty())
            component->loadUrl(url, QQmlComponent::PreferSynchronous);
        else
            component->setData(source, QUrl(QStringLiteral("qrc:/Quivern/Looks/%1.qml").arg(key)));
    }
    // Checked right after loading, which is why synchronous loading is preferred above. A
    // component that failed stays cached: later calls warn again and do not reload it until the
    // engine changes.
    if (!component->isReady()) {
        qWarning("looks: %s does not load: %s", qPrintable(key), qPrintable(component->errorString()));
        return nullptr;
    }
    return component;
}

QQuick3DObject* ShaderMaterials::_create(const QString& key, const QByteArray& source, const QUrl& url)
{
    QQmlComponent* component = _component(key, source, url);
    if (!component)
        return nullptr;
    QObject* made = component->create();
    auto* object = qobject_cast<QQuick3DObject*>(made);
    if (!object) {
        delete made;
        qWarning("looks: %s is not a 3D object", qPrintable(key));
        return nullptr;
    }
    // The engine is the parent until a caller sets another, so a forgotten object goes away with
    // it. C++ ownership keeps the QML garbage collector from deleting an object that C++ still
    // points to.
    object->setParent(state().engine);
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

QUrl ShaderMaterials::image_url(const QString& project_path)
{
    if (project_path.isEmpty())
        return {};
    const QString base = QFileInfo(project_path).isAbsolute() ? project_path : DataPaths::project_file(project_path);
    // The path is tried as given first, then with each ending in this order.
    for (const QString& ending : {QString(), QStringLiteral(".png"), QStringLiteral(".webp"), QStringLiteral(".jpg")}) {
        const QFileInfo file(base + ending);
        if (!file.isFile())
            continue;
        // Only the header is read: enough to know that the renderer will decode it.
        QImageReader reader(file.filePath());
        if (reader.canRead() && reader.size().isValid() && !reader.size().isEmpty())
            return QUrl::fromLocalFile(file.canonicalFilePath());
        // The first file that exists decides: an unreadable .png is not passed over for a .webp
        // beside it.
        break;
    }
    // Said once per path: the materials are dressed again on every edit of their look.
    static QSet<QString> reported;
    if (!reported.contains(project_path)) {
        reported.insert(project_path);
        qWarning("looks: the image %s cannot be loaded, its map stays empty", qPrintable(project_path));
    }
    return {};
}
