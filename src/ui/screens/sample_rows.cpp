#include "ui/screens/sample_rows.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {
// A row placed by the screen's layout carries the screen file's context; its own items carry
// the context of the row's file, whose address is the file to copy.
QUrl file_of(QQuickItem* sample)
{
    const QQmlContext* placed = QQmlEngine::contextForObject(sample);
    for (QQuickItem* child : sample->childItems()) {
        const QQmlContext* own = QQmlEngine::contextForObject(child);
        if (own != nullptr && own != placed)
            return own->baseUrl();
    }
    return {};
}
}

SampleRows::~SampleRows()
{
    clear();
}

bool SampleRows::take_sample(QQuickItem* list)
{
    _list = list;
    if (list == nullptr)
        return false;
    const QList<QQuickItem*> children = list->childItems();
    QQuickItem* sample = children.isEmpty() ? nullptr : children.first();
    const QUrl file = sample ? file_of(sample) : QUrl();
    QQmlEngine* engine = qmlEngine(list);
    if (file.isEmpty() || engine == nullptr) {
        qWarning("screens: the list %s holds no sample row of its own layout", qPrintable(list->objectName()));
        return false;
    }
    _component = std::make_unique<QQmlComponent>(engine, file, QQmlComponent::PreferSynchronous);
    // The sample leaves the list at once; it is freed with the next turn of the event loop.
    sample->setVisible(false);
    sample->setParentItem(nullptr);
    sample->deleteLater();
    return true;
}

QQuickItem* SampleRows::make()
{
    if (!_component || !_list)
        return nullptr;
    QObject* made = _component->beginCreate(qmlContext(_list));
    auto* row = qobject_cast<QQuickItem*>(made);
    if (row == nullptr) {
        qWarning("screens: a row of %s could not be made: %s", qPrintable(_list->objectName()),
            qPrintable(_component->errorString()));
        delete made;
        return nullptr;
    }
    row->setParent(_list);
    row->setParentItem(_list);
    _component->completeCreate();
    _rows << row;
    return row;
}

void SampleRows::clear()
{
    for (const QPointer<QQuickItem>& row : std::as_const(_rows)) {
        if (row) {
            row->setVisible(false);
            row->setParentItem(nullptr);
            row->setParent(nullptr);
            row->deleteLater();
        }
    }
    _rows.clear();
}
