#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

class QObject;
class QQmlComponent;
class QQmlEngine;
class QQuick3DObject;

// Makes the shader materials and plain nodes of the 3D side from the QML components of the
// "Quivern.Looks" module and Qt Quick 3D, through the one engine the scenes run on. Objects made
// are owned by the engine (QObject parent), so they never outlive it; caches that hold them keep
// guarded pointers and make them again when the engine went away.
class ShaderMaterials {
public:
    ShaderMaterials() = delete;

    static void set_engine(QQmlEngine* engine);
    static QQmlEngine* engine();

    // A new instance of the module's component `name` (without ".qml"), or none with one
    // warning line when there is no engine or the component does not load.
    static QQuick3DObject* material(const char* name);
    // Loads the module's component `name` without making an instance, so that the first
    // instance does not pay for it; false (with the same warning) when it does not load.
    static bool prepare(const char* name);
    // A new Qt Quick 3D object of a plain type ("Node", "Model").
    static QQuick3DObject* node(const char* type);
    // A project-relative image path, with or without its ending (".png", ".webp", ".jpg"), as a
    // loadable URL. An empty path is none; a path with no image there that can be decoded gives an
    // empty URL too, and one warning line the first time that path is asked for: a panorama that
    // cannot be loaded leaves the map empty.
    static QUrl image_url(const QString& project_path);

private:
    static QQmlComponent* _component(const QString& key, const QByteArray& source, const QUrl& url);
    static QQuick3DObject* _create(const QString& key, const QByteArray& source, const QUrl& url);
};
