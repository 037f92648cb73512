#pragma once

#include <QString>

class QQuickItem;

// The lists that hold the rows a screen makes at run time (ScreenLayouts makes them): rows are
// counted, reached and trimmed from the end. A row is owned by its list: removing it deletes it.
class LayoutRows {
public:
    LayoutRows() = delete;

    // Removes every child of the list (the designer's sample rows).
    static void clear(QQuickItem* list);
    // Removes rows from the end until `count` are left.
    static void trim(QQuickItem* list, int count);
    static int count(const QQuickItem* list);
    static QQuickItem* at(const QQuickItem* list, int index);
};
