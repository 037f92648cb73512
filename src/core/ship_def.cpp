/*
 * Turns a ship's look into a JSON object for saving. A Boost.JSON object keeps insertion order, so
 * the order of the statements in to_json is the order of the keys in the file, and moving one
 * changes the saved text. Small helpers convert Qt strings and vectors on the way.
 */
#include "core/ship_def.h"

#include <boost/json.hpp>
#include <charconv>
#include <cstdlib>

namespace json = boost::json;

namespace {

// The double that prints as the float's shortest form: 0.3f is written back as 0.3, not as
// 0.30000001192092896, so a file saved unchanged stays byte-equal to its source.
double as_written(float value)
{
    char text[32];
    // to_chars writes no terminator but strtod needs one, so the range given leaves the last byte
    // of the buffer free for it.
    const auto end = std::to_chars(text, text + sizeof(text) - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

json::array points_of(const QList<QVector3D>& points)
{
    json::array rows;
    // QVector3D holds floats, hence as_written here; the other numbers of a ship are doubles
    // already and go out unchanged.
    for (const QVector3D& point : points)
        rows.push_back(json::array{as_written(point.x()), as_written(point.y()), as_written(point.z())});
    return rows;
}

json::string text_of(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return json::string(json::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

json::object ShipDef::to_json() const
{
    json::object row;
    row["id"] = text_of(id);
    row["display_name"] = text_of(display_name);
    row["description"] = text_of(description);
    row["portrait"] = text_of(portrait);
    row["icon"] = text_of(icon);
    row["hull"] = text_of(hull);
    row["hull_length"] = hull_length;
    row["card_zoom"] = card_zoom;
    row["card_yaw"] = card_yaw;
    row["hull_material"] = text_of(hull_material);
    row["flame"] = text_of(flame);
    row["flame_material"] = text_of(flame_material);
    row["flame_idle"] = flame_idle;
    row["crate"] = text_of(crate);
    row["crate_material"] = text_of(crate_material);
    row["crate_slots"] = points_of(crate_slots);
    row["gun_slots"] = points_of(gun_slots);
    // Without its own fx the key is left out, so the ship goes on using ShipFx::plain() instead of
    // a saved copy of its values.
    if (fx) {
        row["fx"] = json::object{{"bolt_long_share", fx->bolt_long_share}, {"bolt_wide_share", fx->bolt_wide_share},
                                 {"muzzle_share", fx->muzzle_share}, {"burst_share", fx->burst_share},
                                 {"debris_share", fx->debris_share}, {"debris_reach_share", fx->debris_reach_share},
                                 {"mark_share", fx->mark_share}};
    }
    row["ore"] = text_of(ore);
    row["ore_material"] = text_of(ore_material);
    return row;
}
