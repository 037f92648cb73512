/*
 * Turns a layout file name into a live item: its compiled component is cached, an instance is
 * begun in the parent's context, hung under the parent and only then completed. A failure ends in
 * a log line and null, and the class check used by make_as drops a root of the wrong type.
 */
#include "ui/screens/screen_layouts.h"

#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace {
// One compiled layout per engine and file: rows are made by the dozen.
QQmlComponent* component_of(QQmlEngine* engine, const QString& url)
{
    // The engine owns the component, so the weak pointer turns null when the engine dies, and a
    // later engine at the same address compiles anew.
    static QHash<QPair<QQmlEngine*, QString>, QPointer<QQmlComponent>> made;
    QPointer<QQmlComponent>& slot = made[{engine, url}];
    if (!slot)
        slot = new QQmlComponent(engine, QUrl(url), QQmlComponent::PreferSynchronous, engine);
    return slot;
}
}

QString ScreenLayouts::url_of(const QString& file)
{
    return QStringLiteral("qrc:/Quivern/Screens/screens/") + file;
}

QQuickItem* ScreenLayouts::make(const QString& file, QQuickItem* parent)
{
    QQmlContext* context = parent ? qmlContext(parent) : nullptr;
    if (context == nullptr) {
        qWarning("screens: the layout %s has no place to be made in", qPrintable(file));
        return nullptr;
    }
    QQmlComponent* component = component_of(context->engine(), url_of(file));
    QObject* object = component->isReady() ? component->beginCreate(context) : nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item == nullptr) {
        qWarning("screens: the layout %s could not be made: %s", qPrintable(file),
            qPrintable(object ? QStringLiteral("its root is no item") : component->errorString().trimmed()));
        // A begun creation is finished even for an object about to be dropped, so that the cached
        // component can begin another.
        if (object) {
            component->completeCreate();
            delete object;
        }
        return nullptr;
    }
    // Both parents are set before completeCreate, so componentComplete already finds the item in
    // its place.
    item->setParent(parent);
    item->setParentItem(parent);
    component->completeCreate();
    return item;
}

QQuickItem* ScreenLayouts::_checked(QQuickItem* made, const QMetaObject* meta, const QString& file)
{
    if (made == nullptr || made->metaObject()->inherits(meta))
        return made;
    qWarning("screens: the layout %s has no %s at its root", qPrintable(file), meta->className());
    delete made;
    return nullptr;
}
