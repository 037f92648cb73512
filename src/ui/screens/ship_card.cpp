/*
 * Fills the shipyard card from a ship definition and its optional numbers. Completion finds the
 * labels and builds the stat rows from one table, whose index is shared by the rows, their
 * captions and their values. After that show_class does the drawing and skips a call that would
 * change nothing, while language and theme changes force it to draw the remembered class again.
 */
#include "ui/screens/ship_card.h"

#include "core/data_paths.h"
#include "core/ship_def.h"
#include "core/text_tables.h"
#include "net/ship_class.h"
#include "ui/screens/layout_rows.h"
#include "ui/screens/screen_layouts.h"
#include "ui/looks/ship_view.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <QFile>
#include <QUrl>

// The order here is the order on the card: the first three entries fill the left column, the other
// three the right. Redraws are also decided by these fields, so a number added here is compared as
// well as shown.
const std::array<ShipCard::Stat, 6> ShipCard::STATS{{
    {"Корпус", &ShipClass::hull, nullptr},
    {"Щит", &ShipClass::shield, nullptr},
    {"Атака", &ShipClass::guns, nullptr},
    {"Скорость", &ShipClass::speed, "RATE_HOUR"},
    {"Трюм", &ShipClass::cargo, nullptr},
    {"Масса", &ShipClass::mass, nullptr},
}};

const QList<QPair<QString, QString>> ShipCard::ROLE_NAMES{
    {ShipClass::ROLE_SCOUT, QStringLiteral("разведка")},
    {ShipClass::ROLE_SETTLE, QStringLiteral("основание базы")},
};

ShipCard::ShipCard(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ShipCard::componentComplete()
{
    QQuickItem::componentComplete();
    _view = LayoutNodes::find(this, QStringLiteral("ShipView"));
    _portrait = LayoutNodes::find(this, QStringLiteral("Portrait"));
    _class_name = LayoutNodes::find(this, QStringLiteral("ClassName"));
    _description = LayoutNodes::find(this, QStringLiteral("Description"));
    _roles = LayoutNodes::find(this, QStringLiteral("Roles"));
    QQuickItem* left = LayoutNodes::find(this, QStringLiteral("StatsLeft"));
    QQuickItem* right = LayoutNodes::find(this, QStringLiteral("StatsRight"));
    LayoutRows::clear(left);
    LayoutRows::clear(right);
    // Rounds up, so an odd count would put the extra row on the left: six stats give 3 and 3,
    // seven would give 4 and 3.
    const int half = int(STATS.size() + 1) / 2;
    // A row that could not be made is still appended as null, which keeps the indexes in step with
    // STATS.
    for (int i = 0; i < int(STATS.size()); ++i)
        _rows << ScreenLayouts::make(QStringLiteral("ShipStat.qml"), i < half ? left : right);
    for (QQuickItem* row : std::as_const(_rows))
        _values << LayoutNodes::find(row, QStringLiteral("Value"));
    _caption();
    // Captions are written apart from the values, because _redraw does nothing until a class has
    // been shown.
    connect(&TextTables::instance(), &TextTables::locale_changed, this, [this] {
        _caption();
        _redraw();
    });
    connect(Theme::instance(), &Theme::changed, this, &ShipCard::_redraw);
}

void ShipCard::_caption()
{
    for (int i = 0; i < _rows.size(); ++i) {
        if (QQuickItem* caption = LayoutNodes::find(_rows[i], QStringLiteral("Caption")))
            caption->setProperty("text", UiKit::text(QString::fromUtf8(STATS[size_t(i)].label)));
    }
}

QString ShipCard::roles_text(const ShipClass* info)
{
    if (info == nullptr)
        return QString();
    QStringList named;
    for (const QString& role : info->roles) {
        // Roles are named in the order the class lists them; an id missing from ROLE_NAMES is left
        // out.
        for (const auto& [id, name] : ROLE_NAMES) {
            if (id == role)
                named << UiKit::text(name);
        }
    }
    if (named.isEmpty())
        return QString();
    return UiKit::text(QStringLiteral("SHIP_ROLES"), {named.join(UiKit::JOIN)});
}

void ShipCard::_redraw()
{
    // Forgetting _def makes the comparison in show_class fail, so the same class is drawn in full.
    // The local copy keeps the definition alive meanwhile. _info must stay set, since it is passed
    // by reference as the numbers to draw.
    const std::shared_ptr<ShipDef> def = _def;
    _def.reset();
    if (def)
        show_class(def, _info);
}

void ShipCard::show_class(const std::shared_ptr<ShipDef>& def, const std::shared_ptr<const ShipClass>& info)
{
    // The card is shown four times a second; the same class with the same numbers is left alone
    // (a price list taken again brings equal numbers in new records).
    if (!def)
        return;
    // Compares by value, since equal numbers may arrive in another record. Numbers on one side
    // only count as a change; none on both sides do not.
    const auto same_numbers = [](const ShipClass* a, const ShipClass* b) {
        if (a == b)
            return true;
        if (a == nullptr || b == nullptr)
            return false;
        for (const Stat& stat : STATS) {
            if (!(a->*stat.field == b->*stat.field))
                return false;
        }
        return a->roles == b->roles;
    };
    // The definition is compared by pointer, so another object with the same id is drawn again.
    if (def == _def && same_numbers(info.get(), _info.get()))
        return;
    _def = def;
    _info = info;
    _ship = def->id;
    // The portrait is the looks library's; a build or layout without it shows the picture.
    auto* portrait = qobject_cast<ShipView*>(_view);
    // The view decides whether it can show this class; its answer picks between the model and the
    // picture, so the two are never visible together.
    const bool modelled = portrait && portrait->show_class(def);
    if (_view)
        _view->setVisible(modelled);
    if (_portrait) {
        const QString picture = def->portrait.isEmpty() ? QString() : DataPaths::project_file(def->portrait);
        // A missing file counts as no picture: the source is emptied and the item hidden, so the
        // previous class's picture does not linger.
        const bool pictured = !modelled && !picture.isEmpty() && QFile::exists(picture);
        _portrait->setProperty("source", pictured ? QUrl::fromLocalFile(picture) : QUrl());
        _portrait->setVisible(pictured);
    }
    if (_class_name)
        _class_name->setProperty("text", UiKit::text(def->display_name));
    if (_description) {
        const QString description = def->description.isEmpty() ? QString() : UiKit::text(def->description);
        _description->setProperty("text", description);
        _description->setVisible(!description.isEmpty());
    }
    if (_roles) {
        const QString roles = roles_text(info.get());
        _roles->setProperty("text", roles);
        _roles->setVisible(!roles.isEmpty());
    }
    for (int i = 0; i < _values.size(); ++i) {
        QQuickItem* value = _values[i];
        if (value == nullptr)
            continue;
        // Without numbers the values show the "none" text, unlike a real zero, which is printed as
        // an amount; both are muted.
        if (info == nullptr) {
            value->setProperty("text", UiKit::NONE);
            Theme::instance()->dress(value, QStringLiteral("NumberMuted"));
            continue;
        }
        const Stat& stat = STATS[size_t(i)];
        const double v = (*info).*stat.field;
        const QString printed = UiKit::amount(v);
        value->setProperty("text", stat.unit ? UiKit::text(QString::fromLatin1(stat.unit), {printed}) : printed);
        Theme::instance()->dress(value, v > 0.0 ? QStringLiteral("Number") : QStringLiteral("NumberMuted"));
    }
    // Emitted on forced redraws too, so a listener may hear it with the ship unchanged.
    emit shown();
}
