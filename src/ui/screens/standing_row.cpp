/*
 * Shows one line of the standings. The row and its planet are stored first and drawn by _redraw,
 * which runs when new data comes, when the layout is complete and when the language changes, so
 * data may arrive before or after completion.
 */
#include "ui/screens/standing_row.h"

#include "core/text_tables.h"
#include "net/planet.h"
#include "ui/screens/player_line.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

StandingRow::StandingRow(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void StandingRow::componentComplete()
{
    QQuickItem::componentComplete();
    _place = LayoutNodes::find(this, QStringLiteral("Place"));
    _name = LayoutNodes::find(this, QStringLiteral("Name"));
    _bases = LayoutNodes::find(this, QStringLiteral("Bases"));
    _points = LayoutNodes::find(this, QStringLiteral("Points"));
    _address = qobject_cast<PlaceLink*>(LayoutNodes::find(this, QStringLiteral("Address")));
    if (_address)
        connect(_address, &PlaceLink::place_requested, this, &StandingRow::place_requested);
    // The bases and the unknown name are texts of the language in use.
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &StandingRow::_redraw);
    // Draws a standing that was handed over before the labels were found.
    _redraw();
}

void StandingRow::show_standing(const Standing& row, std::shared_ptr<Planet> rock)
{
    _row = row;
    _rock = std::move(rock);
    _shown = true;
    _redraw();
}

void StandingRow::_redraw()
{
    // Until both a standing and the finished layout are there, nothing is drawn; the later of the
    // two brings the drawing.
    if (!_shown || !isComponentComplete())
        return;
    UiKit::show_plain(_place, QString::number(_row.place));
    UiKit::show_plain(_points, UiKit::points(_row.points));
    UiKit::show_plain(_bases, UiKit::text(QStringLiteral("STANDING_BASES"), {QString::number(_row.bases)}));
    const QString name = PlayerLine::name_of(_row.name, _rock.get());
    // Both values go into one arg call, so a "%2" inside a tag is not taken for the name's
    // placeholder.
    UiKit::show_plain(_name, _row.tag.isEmpty() ? name : QStringLiteral("[%1] %2").arg(_row.tag, name));
    PlayerLine::show_place(_address, _rock.get());
    // The player's own row stands out by the colour of its name and place.
    if (_name)
        _name->setProperty("color", _row.you ? UiKit::OK : UiKit::TEXT_PRIMARY);
    if (_place)
        _place->setProperty("color", _row.you ? UiKit::OK : UiKit::TEXT_MUTED);
}
