#include "ui/screens/row_pool.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {

// Asks every layout of a row to arrange itself again at the next polish. A row whose layouts
// were invalidated while it lay hidden (a language switch re-evaluates every binding of a
// hidden screen) otherwise keeps the arrangement of what it showed before once it is handed
// out again: its new texts no longer move its labels.
void rearrange_layouts(QQuickItem* item)
{
    if (item->inherits("QQuickLayout"))
        item->polish();
    for (QQuickItem* child : item->childItems())
        rearrange_layouts(child);
}

} // namespace

RowPool::RowPool(QString layout)
    : _layout(std::move(layout))
{
}

RowPool::~RowPool()
{
    for (const QPointer<QQuickItem>& spare : _spares)
        delete spare.data();
    delete _holder.data();
}

void RowPool::drop_samples(QQuickItem* list)
{
    if (!list)
        return;
    for (QQuickItem* child : list->childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
}

QList<QQuickItem*> RowPool::rows(const QQuickItem* list)
{
    return list ? list->childItems() : QList<QQuickItem*>{};
}

QQuickItem* RowPool::take(QQuickItem* list)
{
    if (!list)
        return nullptr;
    while (!_spares.isEmpty()) {
        QQuickItem* spare = _spares.takeLast();
        if (!spare)
            continue;
        spare->setParentItem(list);
        spare->setVisible(true);
        rearrange_layouts(spare);
        return spare;
    }
    QQmlEngine* engine = qmlEngine(list);
    if (!engine) {
        qWarning("screens: the list %s has no engine to make %s", qUtf8Printable(list->objectName()), qUtf8Printable(_layout));
        return nullptr;
    }
    if (!_component || _component->engine() != engine)
        _component = new QQmlComponent(engine, QUrl(_layout), QQmlComponent::PreferSynchronous, engine);
    QObject* made = _component->beginCreate(qmlContext(list) ? qmlContext(list) : engine->rootContext());
    auto* row = qobject_cast<QQuickItem*>(made);
    if (!row) {
        qWarning("screens: the row %s could not be made: %s", qUtf8Printable(_layout), qUtf8Printable(_component->errorString()));
        delete made;
        return nullptr;
    }
    // The list owns its rows: they die with the screen, never with the engine's collector.
    QQmlEngine::setObjectOwnership(row, QQmlEngine::CppOwnership);
    row->setParent(list);
    row->setParentItem(list);
    _component->completeCreate();
    ++_made;
    return row;
}

void RowPool::_make_holder(QQuickWindow* window)
{
    // Spares wait in the same window, shown but transparent, out of reach and out of sight. A
    // row taken out of its window, or hidden, while its layouts wait to be laid out again can
    // miss that pass for good: once back it would keep the widths of the texts it showed before.
    if (_holder || !window)
        return;
    _holder = new QQuickItem(window->contentItem());
    _holder->setOpacity(0.0);
    _holder->setEnabled(false);
    _holder->setPosition(QPointF(-100000.0, -100000.0));
}

void RowPool::give_back(QQuickItem* list)
{
    for (QQuickItem* row : rows(list))
        give_back_row(row);
}

void RowPool::give_back_row(QQuickItem* row)
{
    if (!row)
        return;
    _make_holder(row->window());
    row->setParentItem(_holder);
    _spares.append(row);
}

void RowPool::fit(QQuickItem* list, int count)
{
    if (!list)
        return;
    QList<QQuickItem*> present = rows(list);
    for (qsizetype i = present.size() - 1; i >= qMax(0, count); --i) {
        present[i]->setParentItem(nullptr);
        present[i]->deleteLater();
    }
    for (qsizetype i = present.size(); i < count; ++i) {
        if (!take(list))
            return;
    }
}
