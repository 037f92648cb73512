#pragma once

#include <QString>

class QQuickItem;

// Finds the fixed nodes of a layout under its root class. A path is node names joined by "/";
// each name is looked up depth first among the items below the previous node, so the frames
// that controls put around their content (a pane's content item) need no name. The search
// stays inside the root's own layout file: the insides of nested layouts and of the controls'
// own style files are not entered, so their names never shadow ours.
class LayoutNodes {
public:
    LayoutNodes() = delete;

    // Null, with one log line naming the layout's root, when the path is not found.
    static QQuickItem* find(QQuickItem* root, const QString& path);
    // As find, without the log line: for nodes a layout may leave out.
    static QQuickItem* find_optional(QQuickItem* root, const QString& path);
};
