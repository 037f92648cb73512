#include "ui/shell/layout_nodes.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace {
const QQmlContext* context_of(const QQuickItem* item)
{
    return QQmlEngine::contextForObject(item);
}

// Items declared in one layout file share that file's context. A root placed by another layout
// carries that other file's context, while its own items carry the context of its file: the
// root's layout is the context its own children carry. Null for a tree built without QML.
const QQmlContext* own_context(const QQuickItem* root)
{
    const QQmlContext* placed = context_of(root);
    const QQmlContext* first = nullptr;
    for (const QQuickItem* child : root->childItems()) {
        const QQmlContext* context = context_of(child);
        if (context != nullptr && context == placed)
            return placed;
        if (first == nullptr)
            first = context;
    }
    return first;
}

// Names count only on items of the root's own layout, so the names inside a nested layout or a
// control's style never shadow ours. The search still goes through the insides of those: a
// container placed by our layout (a scrolling container) holds what our layout put into it
// under a frame of its own file.
QQuickItem* find_below(QQuickItem* node, const QString& name, const QQmlContext* own)
{
    const QList<QQuickItem*> children = node->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == name && (own == nullptr || context_of(child) == own))
            return child;
    }
    for (QQuickItem* child : children) {
        if (QQuickItem* found = find_below(child, name, own))
            return found;
    }
    return nullptr;
}
}

QQuickItem* LayoutNodes::find_optional(QQuickItem* root, const QString& path)
{
    if (root == nullptr)
        return nullptr;
    const QQmlContext* own = own_context(root);
    QQuickItem* node = root;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        node = find_below(node, name, own);
        if (node == nullptr)
            return nullptr;
    }
    return node == root ? nullptr : node;
}

QQuickItem* LayoutNodes::find(QQuickItem* root, const QString& path)
{
    QQuickItem* node = find_optional(root, path);
    if (node == nullptr && root != nullptr) {
        // A layout's root reads as its class; the type QML makes for the file is no name to log.
        const QMetaObject* meta = root->metaObject();
        while (meta->superClass() && QByteArray(meta->className()).contains("_QML"))
            meta = meta->superClass();
        qWarning("shell: the %s layout has no node %s", meta->className(), qPrintable(path));
    }
    return node;
}
