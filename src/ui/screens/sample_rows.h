#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>

#include <memory>

class QQmlComponent;

// The rows of a list that a layout holds: the list's first child is a sample row, taken out
// when the screen starts, and every row is made as a copy of it (a new instance of the layout
// file the sample was made from). Rows are freed here too, so that the list holds exactly the
// rows made since the last clear.
class SampleRows {
public:
    SampleRows() = default;
    ~SampleRows();
    SampleRows(const SampleRows&) = delete;
    SampleRows& operator=(const SampleRows&) = delete;

    // Takes the sample out of `list`; false, with one log line, when the list holds none or the
    // sample does not come from a layout file of its own.
    bool take_sample(QQuickItem* list);
    // A new row at the end of the list; null when there is no sample.
    QQuickItem* make();
    // Frees every row made; they leave the list at once.
    void clear();
    const QList<QPointer<QQuickItem>>& rows() const { return _rows; }
    QQuickItem* list() const { return _list; }

private:
    QPointer<QQuickItem> _list;
    std::unique_ptr<QQmlComponent> _component;
    QList<QPointer<QQuickItem>> _rows;
};
