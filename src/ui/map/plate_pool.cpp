/*
 * Keeps a growing list of QML items over the map, addressed by index. `plate` grows the list up to
 * the index asked for; the other methods work on existing entries and do nothing, or answer null,
 * false or an empty rectangle, for an index out of range. A caller gets the plate, sets its title
 * and colours, then calls `place`, and `remember` after it so that `still` can spare the next
 * frame the same work.
 */
#include "ui/map/plate_pool.h"

#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRectF>

PlatePool::PlatePool(QString layout)
    : _layout(std::move(layout))
{
}

PlatePool::~PlatePool() = default;

bool PlatePool::_grow()
{
    QQmlEngine* engine = _context ? _context->engine() : nullptr;
    if (!engine || !_layer)
        return false;
    // The component is compiled once and belongs to the layer. If the layer goes, the QPointer
    // turns null and the next growth under a new layer compiles it again.
    if (!_component)
        _component = new QQmlComponent(engine, QUrl(_layout), QQmlComponent::PreferSynchronous, _layer);
    // Creation is split in two so that the plate already has its parent when `completeCreate`
    // finishes its bindings and runs its completion handlers.
    QObject* made = _component->beginCreate(_context);
    auto* plate = qobject_cast<QQuickItem*>(made);
    if (!plate) {
        qWarning("map: %s does not make a plate: %s", qPrintable(_layout), qPrintable(_component->errorString()));
        delete made;
        return false;
    }
    Entry entry;
    entry.carrier = new QQuickItem(_layer);
    // The first call sets the visual parent, the second the owner: a plate is destroyed with its
    // carrier, so a live plate also vouches for the carrier in the checks below.
    plate->setParentItem(entry.carrier);
    plate->setParent(entry.carrier);
    _component->completeCreate();
    UiKit::pass_touches(plate);
    plate->setVisible(false);
    // No size is ever set on a plate: it follows its content's implicit size, which a new title,
    // a theme variation or another font changes, with nothing measured per frame.
    entry.plate = plate;
    entry.title = LayoutNodes::find_optional(plate, QStringLiteral("Title"));
    if (!entry.title)
        entry.title = plate;
    _plates.append(entry);
    return true;
}

QQuickItem* PlatePool::plate(int index)
{
    // On an empty pool, index 3 makes four plates. When one fails, those made before it stay. A
    // negative index skips the loop and gives null.
    while (index >= _plates.size()) {
        if (!_grow())
            return nullptr;
    }
    return index >= 0 ? _plates[index].plate.data() : nullptr;
}

QQuickItem* PlatePool::title(int index) const
{
    return index >= 0 && index < _plates.size() ? _plates[index].title.data() : nullptr;
}

bool PlatePool::set_title(int index, const QString& text)
{
    if (index < 0 || index >= _plates.size() || !_plates[index].plate)
        return false;
    Entry& e = _plates[index];
    // `titled` tells a plate that was never given a text from one given an empty text; without it
    // a first empty title would be skipped and the layout's own text would stay.
    if (e.titled && e.text == text)
        return false;
    e.titled = true;
    e.text = text;
    UiKit::show_plain(e.title, text);
    return true;
}

void PlatePool::set_variation(int index, const QString& variation)
{
    if (index < 0 || index >= _plates.size() || !_plates[index].plate || _plates[index].variation == variation)
        return;
    Entry& e = _plates[index];
    e.variation = variation;
    e.plate->setProperty("variation", variation);
}

void PlatePool::tint(int index, const QColor& paint)
{
    // A new entry holds an invalid QColor, so the first valid colour always differs and gets
    // through.
    if (index < 0 || index >= _plates.size() || !_plates[index].plate || _plates[index].paint == paint)
        return;
    _plates[index].paint = paint;
    UiKit::tint_plate(_plates[index].plate, paint);
}

void PlatePool::place(int index, QPointF at)
{
    if (index < 0 || index >= _plates.size() || !_plates[index].plate)
        return;
    const Entry& e = _plates[index];
    e.carrier->setPosition(at);
    e.plate->setVisible(true);
}

void PlatePool::hide(int index)
{
    if (index >= 0 && index < _plates.size() && _plates[index].plate) {
        _plates[index].placed = false;
        _plates[index].plate->setVisible(false);
    }
}

bool PlatePool::still(int index, QPointF anchor, quint64 view, double scale) const
{
    if (index < 0 || index >= _plates.size() || !_plates[index].plate)
        return false;
    const Entry& e = _plates[index];
    // The size is compared because a plate follows its content: a longer title changes it, and the
    // plate must be placed anew. `isVisible` is also false while a parent item is hidden.
    return e.placed && e.view == view && e.scale == scale && e.anchor == anchor && e.size == e.plate->size()
        && e.plate->isVisible();
}

void PlatePool::remember(int index, QPointF anchor, quint64 view, double scale)
{
    if (index < 0 || index >= _plates.size() || !_plates[index].plate)
        return;
    Entry& e = _plates[index];
    e.placed = true;
    e.anchor = anchor;
    e.view = view;
    e.scale = scale;
    // Taken after placing, so it is the size the position was worked out for.
    e.size = e.plate->size();
}

void PlatePool::hide_from(int index)
{
    for (int i = std::max(index, 0); i < _plates.size(); ++i)
        hide(i);
}

bool PlatePool::shown(int index) const
{
    return index >= 0 && index < _plates.size() && _plates[index].plate && _plates[index].plate->isVisible();
}

QRectF PlatePool::rect_of(int index) const
{
    if (index < 0 || index >= _plates.size() || !_plates[index].plate)
        return {};
    const Entry& e = _plates[index];
    // The carrier is a child of the layer and the plate a child of the carrier, so the two
    // positions add up to layer coordinates.
    return QRectF(e.carrier->position() + e.plate->position(), e.plate->size());
}
