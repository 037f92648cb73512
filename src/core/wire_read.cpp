/*
 * Reads fields out of parsed JSON and puts a default wherever a value is missing or of the wrong
 * kind. The calls come in layers: a reader ending in `_at` finds the member with `at` and passes
 * the pointer, null included, to its partner ending in `_of`, which checks the kind and converts.
 * Integers go through `int_from` or `clamp_to`, so they stop at the limits of their type. The
 * position hint in `at` and the id tables in `id_from` live on between calls, one set per thread,
 * which is why they need no lock.
 */
#include "core/wire_read.h"

#include <boost/json.hpp>
#include <QVariantList>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

namespace json = boost::json;

namespace {

// Truncates toward zero and clamps into [low, high]. The comparisons are made in double before
// any conversion, which is what keeps out-of-range casts from happening at all.
template <class Int>
Int clamp_to(double number, Int fallback)
{
    // NaN has to be caught first: it compares false with everything, so both range tests below
    // would let it through to the cast.
    if (std::isnan(number))
        return fallback;
    constexpr Int low = std::numeric_limits<Int>::min();
    constexpr Int high = std::numeric_limits<Int>::max();
    // For int, 2147483647.9 truncates to 2147483647, passes both tests and is cast, while
    // 2147483648.0 equals minus `low` and gives `high`.
    const double whole = std::trunc(number);
    // `high` may not be representable as a double (int64); 2^63 is, and anything at or above it
    // is out of range.
    if (whole >= -static_cast<double>(low))
        return high;
    if (whole <= static_cast<double>(low))
        return low;
    return static_cast<Int>(whole);
}

// The kind stored by the parser picks the conversion: 5 arrives as an integer and 5.0 as a double,
// and both give 5. With Int as int, 3000000000 is an int64 and comes out as 2147483647. Booleans,
// texts, null, lists and objects give the fallback.
template <class Int>
Int int_from(const json::value* value, Int fallback)
{
    if (!value)
        return fallback;
    constexpr auto low = std::numeric_limits<Int>::min();
    constexpr auto high = std::numeric_limits<Int>::max();
    switch (value->kind()) {
    case json::kind::int64: {
        const std::int64_t number = value->get_int64();
        if (number < static_cast<std::int64_t>(low))
            return low;
        if (number > static_cast<std::int64_t>(high))
            return high;
        return static_cast<Int>(number);
    }
    // Boost's parser uses this kind for integers above the int64 range. Being unsigned, the value
    // can cross the upper bound only.
    case json::kind::uint64: {
        const std::uint64_t number = value->get_uint64();
        if (number > static_cast<std::uint64_t>(high))
            return high;
        return static_cast<Int>(number);
    }
    case json::kind::double_:
        return clamp_to<Int>(value->get_double(), fallback);
    default:
        return fallback;
    }
}

QString text_from(const json::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Together with `std::equal_to<>`, the `is_transparent` mark lets the table be searched by
// string_view, so a lookup builds no temporary std::string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Bounds on the intern table, so that a server sending ever new ids cannot grow it without end.
constexpr std::size_t INTERN_LONGEST = 48;
// Once the table is full, the ids in it are still found; a new one is converted on demand and
// shared only while it stays in its recent slot.
constexpr std::size_t INTERN_MOST = 4096;

} // namespace

namespace {

// Length and first letter decide almost every mismatch, which spares the call into memcmp.
bool same_key(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a.compare(b) == 0));
}

// Small objects are searched in a plain loop; larger ones through the object's own hash index.
constexpr std::size_t LINEAR_SEARCH_MOST = 32;

} // namespace

// The pointer returned leads into `row` itself, so it must not be used after the object is changed
// or destroyed.
const json::value* WireRead::at(const json::object& row, std::string_view key)
{
    // Records read their fields in the order the server writes them, so the member after the
    // last one found is nearly always the one asked for next. Trying it first turns the linear
    // key search of small objects into one comparison. The guess is always checked against the
    // object itself, so a stale pointer can only cost the full search.
    thread_local const json::object* last_row = nullptr;
    thread_local std::size_t next = 0;
    if (&row != last_row) {
        last_row = &row;
        next = 0;
    }
    const std::size_t size = row.size();
    const json::key_value_pair* members = row.begin();
    // The same address may by now hold another, shorter object, so the index is tested against the
    // current size before it is used.
    if (next < size && same_key(members[next].key(), key))
        return &members[next++].value();
    if (size <= LINEAR_SEARCH_MOST) {
        for (std::size_t i = 0; i < size; ++i) {
            if (same_key(members[i].key(), key)) {
                next = i + 1;
                return &members[i].value();
            }
        }
        // A miss leaves `next` alone, so an absent optional key does not spoil the guess: with
        // members a and c, asking for a, b, c still finds c at the first try.
        return nullptr;
    }
    const auto found = row.find(key);
    if (found == row.end())
        return nullptr;
    next = static_cast<std::size_t>(found - row.begin()) + 1;
    return &found->value();
}

const json::value* WireRead::at(const json::value* row, std::string_view key)
{
    const json::object* fields = object_of(row);
    return fields ? at(*fields, key) : nullptr;
}

// A member whose value is null counts as present here, although the typed readers answer it with
// their fallback.
bool WireRead::has(const json::object& row, std::string_view key)
{
    return row.contains(key);
}

int WireRead::clamp_int(double number, int fallback)
{
    return clamp_to<int>(number, fallback);
}

qint64 WireRead::clamp_int64(double number, qint64 fallback)
{
    return clamp_to<qint64>(number, fallback);
}

bool WireRead::is_number(const json::value* value)
{
    return value && value->is_number();
}

int WireRead::int_of(const json::value* value, int fallback)
{
    return int_from<int>(value, fallback);
}

qint64 WireRead::int64_of(const json::value* value, qint64 fallback)
{
    return int_from<qint64>(value, fallback);
}

// Doubles are passed on as they are, with no test for NaN or range. Integers beyond 2^53 may lose
// their lowest digits.
double WireRead::real_of(const json::value* value, double fallback)
{
    if (!value)
        return fallback;
    switch (value->kind()) {
    case json::kind::double_: return value->get_double();
    case json::kind::int64: return static_cast<double>(value->get_int64());
    case json::kind::uint64: return static_cast<double>(value->get_uint64());
    default: return fallback;
    }
}

// Takes real booleans only: the numbers 0 and 1 give the fallback.
bool WireRead::flag_of(const json::value* value, bool fallback)
{
    if (!value || !value->is_bool())
        return fallback;
    return value->get_bool();
}

QString WireRead::text_of(const json::value* value, const QString& fallback)
{
    if (!value || !value->is_string())
        return fallback;
    return text_from(value->get_string());
}

// Tries the recent slot, then the thread's table, then converts afresh. The QString returned
// shares its data with the stored one through Qt's implicit sharing. A text longer than
// `INTERN_LONGEST` skips both stores and is converted at each call.
QString WireRead::id_from(std::string_view text)
{
    if (text.size() > INTERN_LONGEST)
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // A small direct-mapped cache in front of the table: rows name the same few ids over and
    // over, and most lookups end here without hashing the whole text.
    struct Recent {
        std::string text;
        QString id;
    };
    thread_local Recent recent[64];
    // Length, first and last character choose the slot, so "ab" gives (62 + 679 + 98) & 63 = 7.
    // Different ids can meet in one slot; the full comparison below tells them apart, and a clash
    // merely overwrites the slot.
    const std::size_t slot = (text.size() * 31u + (text.empty() ? 0u : unsigned(text.front()) * 7u + unsigned(text.back()))) & 63u;
    Recent& cached = recent[slot];
    // A slot not yet filled has a null id, which keeps its empty text from matching an empty key.
    if (!cached.id.isNull() && cached.text == text)
        return cached.id;
    thread_local std::unordered_map<std::string, QString, TextHash, std::equal_to<>> interned;
    const auto found = interned.find(text);
    QString id;
    if (found != interned.end()) {
        id = found->second;
    } else {
        id = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        if (interned.size() < INTERN_MOST)
            interned.emplace(std::string(text), id);
    }
    cached.text.assign(text);
    cached.id = id;
    return id;
}

QString WireRead::id_of(const json::value* value, const QString& fallback)
{
    if (!value || !value->is_string())
        return fallback;
    return id_from(value->get_string());
}

QString WireRead::id_at(const json::object& row, std::string_view key, const QString& fallback)
{
    return id_of(at(row, key), fallback);
}

int WireRead::int_at(const json::object& row, std::string_view key, int fallback)
{
    return int_of(at(row, key), fallback);
}

qint64 WireRead::int64_at(const json::object& row, std::string_view key, qint64 fallback)
{
    return int64_of(at(row, key), fallback);
}

double WireRead::real_at(const json::object& row, std::string_view key, double fallback)
{
    return real_of(at(row, key), fallback);
}

bool WireRead::flag_at(const json::object& row, std::string_view key, bool fallback)
{
    return flag_of(at(row, key), fallback);
}

QString WireRead::text_at(const json::object& row, std::string_view key, const QString& fallback)
{
    return text_of(at(row, key), fallback);
}

const json::object* WireRead::object_of(const json::value* value)
{
    return value ? value->if_object() : nullptr;
}

const json::array* WireRead::list_of(const json::value* value)
{
    return value ? value->if_array() : nullptr;
}

// With the fallback {1, 2, 3}, the list [10, "x"] gives {10, 2, 3}.
ResList WireRead::res_list(const json::value* value, const ResList& fallback)
{
    ResList result = fallback;
    const json::array* entries = list_of(value);
    if (!entries)
        return result;
    const std::size_t count = std::min<std::size_t>(entries->size(), Quivern::RES_COUNT);
    for (std::size_t i = 0; i < count; ++i)
        result[i] = real_of(&(*entries)[i], fallback[i]);
    return result;
}

// All or nothing, unlike `res_list`: one entry that is not a number rejects the whole list, so the
// caller can tell a bad list from one of zeros.
std::optional<ResList> WireRead::exact_res(const json::value* value)
{
    const json::array* entries = list_of(value);
    if (!entries || entries->size() != Quivern::RES_COUNT)
        return std::nullopt;
    ResList result{};
    for (std::size_t i = 0; i < Quivern::RES_COUNT; ++i) {
        if (!(*entries)[i].is_number())
            return std::nullopt;
        result[i] = real_of(&(*entries)[i]);
    }
    return result;
}

// [3.9, -2.9] gives the point (3, -2).
std::optional<QPoint> WireRead::cell(const json::value* value)
{
    const json::array* entries = list_of(value);
    if (!entries || entries->size() != 2 || !(*entries)[0].is_number() || !(*entries)[1].is_number())
        return std::nullopt;
    return QPoint(int_of(&(*entries)[0]), int_of(&(*entries)[1]));
}

QVector<double> WireRead::reals(const json::value* value)
{
    QVector<double> result;
    const json::array* entries = list_of(value);
    if (!entries)
        return result;
    result.reserve(static_cast<qsizetype>(entries->size()));
    for (const json::value& entry : *entries)
        result.append(real_of(&entry, 0.0));
    return result;
}

// Skipped entries close up, so positions may differ from those in the list: ["a", 1, "b"] gives
// "b" at index 1.
QStringList WireRead::texts(const json::value* value)
{
    QStringList result;
    const json::array* entries = list_of(value);
    if (!entries)
        return result;
    for (const json::value& entry : *entries) {
        if (const json::string* text = entry.if_string())
            result.append(text_from(*text));
    }
    return result;
}

// The filter sees the truncated integer: 0.9 becomes 0 and is dropped by NON_ZERO and POSITIVE
// alike, while -3 passes NON_ZERO and fails POSITIVE. ALL keeps zeros, also those made from values
// that are not numbers.
IdCounts WireRead::counts(const json::value* value, Keep keep)
{
    IdCounts result;
    const json::object* entries = object_of(value);
    if (!entries)
        return result;
    result.reserve(qsizetype(entries->size()));
    for (const json::key_value_pair& entry : *entries) {
        const int count = int_of(&entry.value());
        if ((keep == Keep::NON_ZERO && count == 0) || (keep == Keep::POSITIVE && count <= 0))
            continue;
        result.insert(id_from(entry.key()), count);
    }
    return result;
}

// Recurses through lists and, by way of `variant_map`, through objects, so the call depth follows
// the nesting of the value. A JSON null becomes an invalid QVariant but still takes its place in
// the list or map around it.
QVariant WireRead::variant_of(const json::value& value)
{
    switch (value.kind()) {
    case json::kind::null: return QVariant();
    case json::kind::bool_: return value.get_bool();
    case json::kind::int64: return static_cast<qlonglong>(value.get_int64());
    case json::kind::uint64: return static_cast<qulonglong>(value.get_uint64());
    case json::kind::double_: return value.get_double();
    case json::kind::string: return text_from(value.get_string());
    case json::kind::array: {
        QVariantList entries;
        for (const json::value& entry : value.get_array())
            entries.append(variant_of(entry));
        return entries;
    }
    case json::kind::object: return variant_map(&value);
    }
    return QVariant();
}

// QVariantMap sorts by key, so the member order of the JSON object is lost.
QVariantMap WireRead::variant_map(const json::value* value)
{
    QVariantMap result;
    const json::object* entries = object_of(value);
    if (!entries)
        return result;
    for (const json::key_value_pair& entry : *entries) {
        const std::string_view key = entry.key();
        result.insert(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                      variant_of(entry.value()));
    }
    return result;
}
