#include "ui/map/map_hud.h"

#include "core/text_tables.h"
#include "net/layer.h"
#include "ui/map/map_screen.h"
#include "ui/map/march_strip.h"
#include "ui/map/minimap.h"
#include "ui/map/send_panel.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"

MapHud::MapHud(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void MapHud::componentComplete()
{
    QQuickItem::componentComplete();
    _top = LayoutNodes::find(this, QStringLiteral("Top"));
    _back = LayoutNodes::find(this, QStringLiteral("Top/Back"));
    _caption = LayoutNodes::find_optional(this, QStringLiteral("Top/Address/Row/Caption"));
    _value = LayoutNodes::find(this, QStringLiteral("Top/Address/Row/Value"));
    _marches = qobject_cast<MarchStrip*>(LayoutNodes::find_optional(this, QStringLiteral("Marches")));
    if (_marches)
        connect(_marches, &MarchStrip::place_requested, this, &MapHud::place_requested);
    _minimap = qobject_cast<Minimap*>(LayoutNodes::find_optional(this, QStringLiteral("Top/Minimap")));
    _send = qobject_cast<SendPanel*>(LayoutNodes::find_optional(this, QStringLiteral("Send")));
    // The overlay spans the whole map: its plates and bars must not swallow the map's gestures
    // and taps; the buttons keep theirs.
    UiKit::pass_touches(this);
    // The minimap takes its presses and drags: they fly the map.
    if (_minimap) {
        _minimap->setAcceptedMouseButtons(Qt::LeftButton);
        _minimap->setAcceptTouchEvents(true);
    }
    _retitle();
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &MapHud::_retitle);
}

void MapHud::bind(QObject* map)
{
    if (_map || !map)
        return;
    _map = map;
    // The text is in place before the icon, so that the button's width counts both.
    UiKit::mark(_back, UiKit::icon(UiKit::ICON_BACK));
    if (_back)
        connect(_back, SIGNAL(clicked()), this, SIGNAL(closed()));
    if (_value)
        _value->setProperty("text", QString::number(Layer::INDEX));
    if (_send)
        _send->bind(map);
    // The minimap strip frames the map's view; a pick puts the camera there at once.
    if (_minimap) {
        _minimap->bind(map);
        connect(_minimap, &Minimap::picked, this, [this](QPointF at) {
            if (auto* screen = qobject_cast<MapScreen*>(_map.data())) {
                screen->deselect();
                screen->focus_on(at.x(), at.y());
            }
        });
    }
}

void MapHud::_retitle()
{
    if (_back)
        _back->setProperty("text", UiKit::text(QStringLiteral("MAP_BACK")));
    if (_caption)
        _caption->setProperty("text", UiKit::text(QStringLiteral("MAP_BELT")));
}

int MapHud::march_at(QPointF at) const
{
    if (!_marches || !_marches->parentItem())
        return -1;
    return _marches->mission_at(_marches->parentItem()->mapFromItem(parentItem(), at));
}

bool MapHud::marches_at(QPointF at) const
{
    if (!_marches || !_marches->parentItem())
        return false;
    return _marches->covers(_marches->parentItem()->mapFromItem(parentItem(), at));
}

void MapHud::compose(int ask)
{
    if (_send)
        _send->open(ask);
}

bool MapHud::can_compose(int ask) const
{
    return _send && _send->can_send(ask);
}
