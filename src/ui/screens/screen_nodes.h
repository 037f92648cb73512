#pragma once

#include <QString>

class QQuickItem;

// Finds the fixed nodes of a screen's layout, those that the layout puts inside a touch scroll
// container included: a container's content sits inside the container's own layout, where the
// plain search of LayoutNodes does not enter.
class ScreenNodes {
public:
    ScreenNodes() = delete;

    // Null, with one log line naming the screen, when the path is found nowhere.
    static QQuickItem* find(QQuickItem* root, const QString& path);
    // The texts that the screen's layout translates itself are said again in each new language.
    static void follow_language(QQuickItem* screen);
};
