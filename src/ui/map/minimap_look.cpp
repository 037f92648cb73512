/*
 * Builds the minimap's colours and sizes in layers: the constructor sets defaults from UiKit, then
 * `read` lays the fields of a JSON file over them. `shared` runs both steps once and hands the
 * same object to every caller. `ore` takes its own path through `colour_of`, since it is a list.
 */
#include "ui/map/minimap_look.h"

#include "core/data_paths.h"
#include "planetgen/preset_file.h"
#include "ui/looks/look_file.h"
#include "ui/shell/ui_kit.h"

#include <boost/json.hpp>

#include <cmath>

namespace {
const char* TAG = "minimap_look";

// Three or four reals from 0 to 1.
bool colour_of(const boost::json::value& v, QColor& out)
{
    // The size check also keeps the writes below inside `c`. A list of three leaves the fourth
    // entry at 1.0, so [1, 0.5, 0] comes out opaque.
    if (!v.is_array() || v.get_array().size() < 3 || v.get_array().size() > 4)
        return false;
    double c[4] {0.0, 0.0, 0.0, 1.0};
    int i = 0;
    for (const boost::json::value& item : v.get_array()) {
        if (!item.is_number())
            return false;
        c[i] = item.to_number<double>();
        if (!std::isfinite(c[i]) || c[i] < 0.0 || c[i] > 1.0)
            return false;
        ++i;
    }
    out = QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
    return true;
}
}

MinimapLook::MinimapLook(QObject* parent)
    : QObject(parent)
    , ground(UiKit::BG_DEEP)
    , edge(UiKit::LINE)
    , frame(UiKit::DATA)
    , planet(UiKit::TEXT_MUTED)
    , asteroid(UiKit::ASTEROID)
    , own(UiKit::OK)
    , foreign(UiKit::TEXT_MUTED)
    , hostile(UiKit::DANGER)
    , ore {UiKit::RES_COLORS[0], UiKit::RES_COLORS[1], UiKit::RES_COLORS[2]}
    , border_own(UiKit::OK)
    , border_foreign(UiKit::TEXT_SECONDARY)
{
    ground.setAlphaF(0.78f);
}

MinimapLook* MinimapLook::shared()
{
    // The static's initialiser runs on the first call only. The object has no parent and is never
    // deleted, so the pointer stays good for the rest of the run.
    static MinimapLook* kept = [] {
        auto* look = new MinimapLook;
        const QString path = DataPaths::data_file(QString::fromLatin1(FILE));
        if (!look->read(path))
            qCritical("minimap_look: %s cannot be read, the map runs on the script's defaults", qPrintable(path));
        return look;
    }();
    return kept;
}

bool MinimapLook::read(const QString& path)
{
    boost::json::object fields;
    if (PresetFile::read_object(path, fields) != PresetFile::READ)
        return false;
    LookFile::take(this, fields, path, TAG);
    if (const boost::json::value* list = fields.if_contains("ore")) {
        QList<QColor> colours;
        bool usable = list->is_array();
        if (usable) {
            for (const boost::json::value& item : list->get_array()) {
                QColor c;
                if (!colour_of(item, c)) {
                    usable = false;
                    break;
                }
                colours.append(c);
            }
        }
        // All or nothing: one bad entry keeps the whole former list. An empty list counts as
        // usable, and `ore_of` then answers with `UiKit::res_color` for every resource.
        if (usable)
            ore = colours;
        else
            qWarning("%s: %s: field \"ore\" is not a usable list of colours, its default stays", TAG, qPrintable(path));
    }
    return true;
}

QColor MinimapLook::ore_of(int res) const
{
    return res >= 0 && res < ore.size() ? ore[res] : UiKit::res_color(res);
}

QString MinimapLook::key_text(const QColor& c)
{
    // Alpha is part of the text, so a change of opacity alone gives another text.
    return QStringLiteral("%1,%2,%3,%4").arg(c.redF()).arg(c.greenF()).arg(c.blueF()).arg(c.alphaF());
}
