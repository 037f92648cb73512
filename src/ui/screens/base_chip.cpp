#include "ui/screens/base_chip.h"

#include "net/planet.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

BaseChip::BaseChip(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void BaseChip::componentComplete()
{
    QQuickItem::componentComplete();
    _chip = LayoutNodes::find(this, QStringLiteral("Chip"));
    _title = LayoutNodes::find(this, QStringLiteral("Title"));
    _address = qobject_cast<PlaceLink*>(LayoutNodes::find(this, QStringLiteral("Address")));
    _doing = LayoutNodes::find(this, QStringLiteral("Doing"));
    if (_chip)
        connect(_chip, SIGNAL(clicked()), this, SIGNAL(pressed()));
    if (_address)
        connect(_address, &PlaceLink::place_requested, this, &BaseChip::place_requested);
}

void BaseChip::fill(const QString& title, const Planet* place, const QString& doing, bool chosen, bool alarmed)
{
    if (_title)
        UiKit::show_plain(_title, title);
    if (_address) {
        _address->show_address(place ? place->address() : QString());
        _address->leads_to(place ? QPoint(place->cx, place->cy) : QPoint(-1, -1));
    }
    if (_doing) {
        _doing->setProperty("text", doing);
        _doing->setProperty("color", alarmed ? UiKit::DANGER : Theme::instance()->color_of(QStringLiteral("Secondary"), QStringLiteral("font_color")));
    }
    if (_chip)
        _chip->setProperty("variation", chosen ? QStringLiteral("QuietOn") : QStringLiteral("Quiet"));
}
