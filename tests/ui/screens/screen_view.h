#pragma once

// Looking at what a screen's layouts show in a test window: nodes by name (stopping at nested
// layouts, as the classes find them), one drawn frame, presses on controls, and the check that
// no text spills out of its box.

#include "ui/shell/layout_nodes.h"

#include <QFont>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace screen_view {

// A fixture window of the screens' layouts, loaded and shown; null when it does not load.
inline QQuickWindow* load_window(QQmlApplicationEngine& engine, const QString& fixture)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl::fromLocalFile(fixture));
    if (engine.rootObjects().size() != 1)
        return nullptr;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

inline QQuickItem* node(QQuickItem* root, const QString& path)
{
    return LayoutNodes::find_optional(root, path);
}

inline QString text_at(QQuickItem* root, const QString& path)
{
    QQuickItem* found = node(root, path);
    return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(path);
}

// Waits for the window to lay out and draw what changed.
inline bool frame(QQuickWindow* window)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(2000);
}

inline QPoint centre_of(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2.0, item->height() / 2.0)).toPoint();
}

// A click of the pointer at the middle of the control, as the player gives it.
inline void press(QQuickItem* control)
{
    QTest::mouseClick(control->window(), Qt::LeftButton, {}, centre_of(control));
}

// Every visible text under `root` that reaches out of its own box or of `root`'s sides, with
// what it says; empty when all fit.
inline QStringList spills(QQuickItem* root, QQuickItem* node = nullptr)
{
    QStringList found;
    if (node == nullptr)
        node = root;
    for (QQuickItem* child : node->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0.0)
            continue;
        const QString text = child->property("text").toString();
        if (child->inherits("QQuickText") && !text.isEmpty()) {
            const qreal right = child->mapToItem(root, QPointF(child->width(), 0.0)).x();
            const qreal left = child->mapToItem(root, QPointF(0.0, 0.0)).x();
            if (child->property("contentWidth").toReal() > child->width() + 1.0 || left < -1.0 || right > root->width() + 1.0)
                found << QStringLiteral("%1 (%2 in %3, under %4 of %5)").arg(text).arg(child->property("contentWidth").toReal()).arg(child->width()).arg(child->parentItem()->width()).arg(child->parentItem()->implicitWidth()) + QStringLiteral(" implicit %1 painted %2 font %3").arg(child->implicitWidth()).arg(child->property("paintedWidth").toReal()).arg(child->property("font").value<QFont>().toString());
        }
        if (child->inherits("QQuickAbstractButton") && child->implicitWidth() > child->width() + 1.0)
            found << QStringLiteral("button %1 %2 (%3 in %4)").arg(child->objectName(), text).arg(child->implicitWidth()).arg(child->width());
        found << spills(root, child);
    }
    return found;
}

}
