#pragma once

#include <QString>

class QQuickItem;

// Rows that the screens make at run time from their layouts under scenes/screens, and the
// lists that hold them. A row is owned by its list: removing it from the list deletes it.
class LayoutRows {
public:
    LayoutRows() = delete;

    static QString url_of(const QString& file);
    // Whether this build carries that row layout.
    static bool exists(const QString& file);
    // A new row from the layout `file`, appended to `list`; null with one log line when the
    // layout cannot be made (or `owner` is not in a QML engine).
    static QQuickItem* make(QQuickItem* owner, const QString& file, QQuickItem* list);
    // Removes every child of the list (the designer's sample rows).
    static void clear(QQuickItem* list);
    // Removes rows from the end until `count` are left.
    static void trim(QQuickItem* list, int count);
    static int count(const QQuickItem* list);
    static QQuickItem* at(const QQuickItem* list, int index);
};
