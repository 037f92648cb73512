/*
 * Looks up layout nodes in two stages, the plain search first and then the content of touch scroll
 * containers, and ties a screen's translated texts to the language signal.
 */
#include "ui/screens/screen_nodes.h"

#include "ui/shell/layout_nodes.h"
#include "ui/shell/touch_scroll.h"
#include "core/text_tables.h"

#include <QQmlEngine>
#include <QQuickItem>

QQuickItem* ScreenNodes::find(QQuickItem* root, const QString& path)
{
    if (root == nullptr)
        return nullptr;
    if (QQuickItem* node = LayoutNodes::find_optional(root, path))
        return node;
    // Containers are searched at any depth, and the first one holding the path wins.
    for (TouchScroll* scroll : root->findChildren<TouchScroll*>()) {
        if (QQuickItem* node = LayoutNodes::find_optional(LayoutNodes::find_optional(scroll, QStringLiteral("Content")), path))
            return node;
    }
    // The plain search says which layout lacks the node.
    return LayoutNodes::find(root, path);
}

void ScreenNodes::follow_language(QQuickItem* screen)
{
    // The screen is the connection's context, so the connection ends with it.
    QObject::connect(&TextTables::instance(), &TextTables::locale_changed, screen, [screen] {
        if (QQmlEngine* engine = qmlEngine(screen))
            engine->retranslate();
    });
}
