#pragma once

#include <QString>

class QQuickItem;

// Finds the fixed nodes of a layout under its root class. A path is node names joined by "/";
// each name is looked up depth first among the items below the previous node, so the frames
// that controls put around their content (a pane's content item) need no name. The search
// matches only items of the root's own layout file: names inside nested layouts and inside the
// controls' own style files never shadow ours, while what our layout placed into a nested
// container (the content of a scrolling container) is still found.
class LayoutNodes {
public:
    LayoutNodes() = delete;

    // Null, with one log line naming the layout's root, when the path is not found.
    static QQuickItem* find(QQuickItem* root, const QString& path);
    // As find, without the log line: for nodes a layout may leave out.
    static QQuickItem* find_optional(QQuickItem* root, const QString& path);
};
