#pragma once

#include "core/quivern.h"

#include <boost/json/fwd.hpp>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <optional>
#include <string_view>

// The lenient readers that turn server JSON (and our own data files) into record fields.
// They never fail: a missing key, or a value of the wrong kind, gives the caller's default.
// Integers are truncated toward zero and clamped to their range, so NaN, infinities and huge
// numbers can never reach an undefined float-to-int conversion.
//
// A null pointer stands for a missing value throughout, so that `at(row, "key")` can be passed
// straight in.
class WireRead {
public:
    WireRead() = delete;

    // Which entries of an id-to-integer map to keep.
    enum class Keep { ALL, NON_ZERO, POSITIVE };

    // The member `key` of `row`, or null when absent; also null when `row` is not an object.
    static const boost::json::value* at(const boost::json::object& row, std::string_view key);
    static const boost::json::value* at(const boost::json::value* row, std::string_view key);
    static bool has(const boost::json::object& row, std::string_view key);

    // Plain numbers, clamped and truncated toward zero. NaN gives `fallback`.
    static int clamp_int(double number, int fallback = 0);
    static qint64 clamp_int64(double number, qint64 fallback = 0);

    static bool is_number(const boost::json::value* value);
    static int int_of(const boost::json::value* value, int fallback = 0);
    static qint64 int64_of(const boost::json::value* value, qint64 fallback = 0);
    static double real_of(const boost::json::value* value, double fallback = 0.0);
    static bool flag_of(const boost::json::value* value, bool fallback = false);
    static QString text_of(const boost::json::value* value, const QString& fallback = QString());
    // An id (module, branch, ship class, kind, reason...): a text like `text_of`, but short ids
    // are interned, so the thousands of rows naming the same few ids share one string.
    static QString id_of(const boost::json::value* value, const QString& fallback = QString());
    static QString id_from(std::string_view text);

    static int int_at(const boost::json::object& row, std::string_view key, int fallback = 0);
    static qint64 int64_at(const boost::json::object& row, std::string_view key, qint64 fallback = 0);
    static double real_at(const boost::json::object& row, std::string_view key, double fallback = 0.0);
    static bool flag_at(const boost::json::object& row, std::string_view key, bool fallback = false);
    static QString text_at(const boost::json::object& row, std::string_view key,
                           const QString& fallback = QString());
    static QString id_at(const boost::json::object& row, std::string_view key,
                         const QString& fallback = QString());

    // The value as an object or a list, or null when it is anything else.
    static const boost::json::object* object_of(const boost::json::value* value);
    static const boost::json::array* list_of(const boost::json::value* value);

    // Copies the first entries of a list (at most three) over `fallback`; an entry that is not a
    // number keeps its default.
    static ResList res_list(const boost::json::value* value, const ResList& fallback);
    // A list of exactly three numbers, else nothing (loot).
    static std::optional<ResList> exact_res(const boost::json::value* value);
    // A list of exactly two numbers, each truncated, else nothing (a belt cell).
    static std::optional<QPoint> cell(const boost::json::value* value);
    // Every entry of a list as a real, a non-number as 0 so that positions keep their meaning;
    // empty for a non-list.
    static QVector<double> reals(const boost::json::value* value);
    // Every text of a list; non-texts are skipped; empty for a non-list.
    static QStringList texts(const boost::json::value* value);
    // Id-to-integer map from an object, each value read as an integer (a non-number as 0).
    static IdCounts counts(const boost::json::value* value, Keep keep);
    // Any JSON value as a Qt variant (objects as QVariantMap, lists as QVariantList); a non-object
    // gives an empty map.
    static QVariantMap variant_map(const boost::json::value* value);
    static QVariant variant_of(const boost::json::value& value);

    // Calls `visit(const boost::json::object&)` for every row of a list that is an object.
    template <class Visit>
    static void each_row(const boost::json::value* value, Visit&& visit);
};

#include <boost/json/value.hpp>

template <class Visit>
void WireRead::each_row(const boost::json::value* value, Visit&& visit)
{
    const boost::json::array* rows = list_of(value);
    if (!rows)
        return;
    for (const boost::json::value& row : *rows) {
        if (const boost::json::object* fields = row.if_object())
            visit(*fields);
    }
}
