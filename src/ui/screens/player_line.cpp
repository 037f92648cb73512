/*
 * Fills a list row's player name and place link, falling back from player to planet to a
 * translated text for the name.
 */
#include "ui/screens/player_line.h"

#include "net/planet.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

QString PlayerLine::name_of(const QString& name, const Planet* planet)
{
    if (!name.isEmpty())
        return name;
    if (planet != nullptr && !planet->name.isEmpty())
        return planet->name;
    return UiKit::text(QStringLiteral("STANDING_UNKNOWN"));
}

void PlayerLine::show_place(PlaceLink* link, const Planet* planet)
{
    if (link == nullptr)
        return;
    if (planet == nullptr) {
        // Both branches set target and address, so a reused link does not keep its former planet.
        link->leads_to(QPoint(-1, -1));
        link->show_address(QString(), false);
        return;
    }
    link->leads_to(QPoint(planet->cx, planet->cy));
    link->show_address(planet->address(), true);
}
