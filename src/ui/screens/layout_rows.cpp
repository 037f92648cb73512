/*
 * Works straight on the list item's children and keeps no record of its own; a null list counts as
 * empty.
 */
#include "ui/screens/layout_rows.h"

#include <QQuickItem>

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
        // deleteLater destroys the row only once control is back in the event loop, so it is
        // detached now; otherwise count and at would still find it.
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
