#include "ui/screens/layout_rows.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace {
const QString ROOT = QStringLiteral("qrc:/Quivern/Screens/screens/");

// One component per engine and layout: compiling a row's file once serves every row of it.
QQmlComponent* component_for(QQmlEngine* engine, const QString& file)
{
    static QHash<QPair<QQmlEngine*, QString>, QPointer<QQmlComponent>> made;
    QPointer<QQmlComponent>& slot = made[qMakePair(engine, file)];
    if (!slot)
        slot = new QQmlComponent(engine, QUrl(LayoutRows::url_of(file)), QQmlComponent::PreferSynchronous, engine);
    return slot;
}
}

QString LayoutRows::url_of(const QString& file)
{
    return ROOT + file;
}

bool LayoutRows::exists(const QString& file)
{
    return QFile::exists(QStringLiteral(":/Quivern/Screens/screens/") + file);
}

QQuickItem* LayoutRows::make(QQuickItem* owner, const QString& file, QQuickItem* list)
{
    QQmlEngine* engine = owner ? qmlEngine(owner) : nullptr;
    if (engine == nullptr || list == nullptr)
        return nullptr;
    QQmlComponent* component = component_for(engine, file);
    QObject* made = component->beginCreate(engine->rootContext());
    auto* row = qobject_cast<QQuickItem*>(made);
    if (row == nullptr) {
        qWarning("screens: the row layout %s could not be made: %s", qPrintable(file),
                 qPrintable(component->errorString()));
        delete made;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(row, QQmlEngine::CppOwnership);
    row->setParent(list);
    row->setParentItem(list);
    component->completeCreate();
    return row;
}

void LayoutRows::clear(QQuickItem* list)
{
    trim(list, 0);
}

void LayoutRows::trim(QQuickItem* list, int count)
{
    if (list == nullptr)
        return;
    QList<QQuickItem*> rows = list->childItems();
    while (rows.size() > count) {
        QQuickItem* row = rows.takeLast();
        row->setVisible(false);
        row->setParentItem(nullptr);
        row->deleteLater();
    }
}

int LayoutRows::count(const QQuickItem* list)
{
    return list ? int(list->childItems().size()) : 0;
}

QQuickItem* LayoutRows::at(const QQuickItem* list, int index)
{
    if (list == nullptr)
        return nullptr;
    const QList<QQuickItem*> rows = list->childItems();
    return index >= 0 && index < rows.size() ? rows[index] : nullptr;
}
