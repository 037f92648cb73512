#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>

class QQmlComponent;
class QQuickWindow;

// The rows of one row layout that a screen makes at run time into its lists. Rows that a list
// gives back are kept as spares (hidden, in the same window) and handed out again before a new
// one is made, so a list rebuilt whole costs only the rows it did not have before. Not a
// QObject: each screen owns one per row layout; spares die with the screen.
class RowPool {
public:
    explicit RowPool(QString layout);
    ~RowPool();
    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;

    // Frees every child of the list: the sample rows a layout holds for its designer.
    static void drop_samples(QQuickItem* list);
    // The rows now in the list, in order.
    static QList<QQuickItem*> rows(const QQuickItem* list);

    // A spare or a new row, appended at the end of the list; null (one log line) when the
    // layout cannot be made.
    QQuickItem* take(QQuickItem* list);
    // Every row of the list goes back to the spares.
    void give_back(QQuickItem* list);
    // One row of a list goes back to the spares.
    void give_back_row(QQuickItem* row);
    // Brings the list to `count` rows: surplus rows go from the end, missing ones are added at it.
    void fit(QQuickItem* list, int count);
    // Rows made so far (not handed out again from the spares).
    int made() const { return _made; }

private:
    void _make_holder(QQuickWindow* window);

    QString _layout;
    QPointer<QQmlComponent> _component;
    QList<QPointer<QQuickItem>> _spares;
    QPointer<QQuickItem> _holder;
    int _made = 0;
};
