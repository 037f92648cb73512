/*
 * Writes one base's title, address and activity into the nodes of its layout and turns the
 * layout's clicks into the chip's own signals. componentComplete finds the nodes; fill then
 * compares its arguments with what it wrote last and touches the nodes only when something
 * differs.
 */
#include "ui/screens/base_chip.h"

#include "net/planet.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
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
    // The pointer alone would not show a change inside the same Planet, so its address text is
    // compared as well.
    const QString address = place ? place->address() : QString();
    // Bit 0 is chosen and bit 1 alarmed, so a chosen, alarmed chip gives 3; the initial -1 matches
    // no pair, so the first fill writes.
    const int flags = (chosen ? 1 : 0) | (alarmed ? 2 : 0);
    if (title == _shown_title && doing == _shown_doing && place == _shown_place && address == _shown_address
        && flags == _shown_flags)
        return;
    _shown_title = title;
    _shown_doing = doing;
    _shown_place = place;
    _shown_address = address;
    _shown_flags = flags;
    if (_title)
        UiKit::show_plain(_title, title);
    if (_address) {
        _address->show_address(place ? place->address() : QString());
        _address->leads_to(place ? QPoint(place->cx, place->cy) : QPoint(-1, -1));
    }
    if (_doing) {
        _doing->setProperty("text", doing);
    }
    // The layout paints the line in the danger colour while this is set.
    setProperty("alarmed", alarmed);
    if (_chip)
        _chip->setProperty("variation", chosen ? QStringLiteral("QuietOn") : QStringLiteral("Quiet"));
}
