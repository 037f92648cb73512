/*
 * Moves values between JSON objects and a QObject's writable properties, driven by the
 * meta-object, so a look needs no reading code per field. Reading goes from file to parsed object,
 * then for each property through variant_of by type, hold_to for the class's range hint, and the
 * property write; a field that fails is warned about and the rest go on. Writing goes back through
 * json_of. The two type switches must stay in step, or a type would be read but not saved, or the
 * reverse.
 */
#include "ui/looks/look_file.h"

#include "planetgen/preset_file.h"

#include <QColor>
#include <QDebug>
#include <QMetaProperty>
#include <QObject>
#include <QUrl>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Takes all three number kinds of the JSON library, so a field written as 1 or as 1.0 reads the
// same. An integer beyond 2^53 may lose its low digits in the double.
std::optional<double> real_of(const boost::json::value& v)
{
    double out = 0.0;
    if (v.is_double())
        out = v.get_double();
    else if (v.is_int64())
        out = double(v.get_int64());
    else if (v.is_uint64())
        out = double(v.get_uint64());
    else
        return std::nullopt;
    if (!std::isfinite(out))
        return std::nullopt;
    return out;
}

// A real that a float holds: a finite number beyond the float's range would become an infinity,
// which every look field ignores, so it is refused here where the file can be named.
std::optional<double> float_of(const boost::json::value& v)
{
    const std::optional<double> r = real_of(v);
    if (!r || std::abs(*r) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return r;
}

// A list of exactly `low` to `high` reals that floats hold (every list field is made of floats).
std::optional<std::vector<double>> reals_of(const boost::json::value& v, std::size_t low, std::size_t high)
{
    if (!v.is_array())
        return std::nullopt;
    const boost::json::array& list = v.get_array();
    if (list.size() < low || list.size() > high)
        return std::nullopt;
    std::vector<double> out;
    for (const boost::json::value& item : list) {
        const std::optional<double> r = float_of(item);
        if (!r)
            return std::nullopt;
        out.push_back(*r);
    }
    return out;
}

// Gives a variant of exactly the property's type, or none when the kind, length or range does not
// fit. Nothing is converted across kinds: the text "1" is no number, and the number 1 is no bool.
std::optional<QVariant> variant_of(const boost::json::value& v, int type)
{
    switch (type) {
    case QMetaType::Bool:
        if (v.is_bool())
            return QVariant(v.get_bool());
        return std::nullopt;
    case QMetaType::Int: {
        const std::optional<double> r = real_of(v);
        // Checked before the cast, because casting a double outside int's range is undefined. The
        // fraction is then cut toward zero: 2.9 gives 2 and -2.9 gives -2, while 2147483647.5 is
        // already refused.
        if (!r || *r < -2147483648.0 || *r > 2147483647.0)
            return std::nullopt;
        return QVariant(int(std::trunc(*r)));
    }
    case QMetaType::Float: {
        const std::optional<double> r = float_of(v);
        return r ? std::optional<QVariant>(QVariant(float(*r))) : std::nullopt;
    }
    case QMetaType::Double: {
        const std::optional<double> r = real_of(v);
        return r ? std::optional<QVariant>(QVariant(*r)) : std::nullopt;
    }
    case QMetaType::QString:
    case QMetaType::QUrl:
        if (!v.is_string())
            return std::nullopt;
        {
            const QString text = QString::fromUtf8(v.get_string().data(), qsizetype(v.get_string().size()));
            return type == QMetaType::QUrl ? QVariant(QUrl(text)) : QVariant(text);
        }
    case QMetaType::QColor: {
        const auto parts = reals_of(v, 3, 4);
        if (!parts)
            return std::nullopt;
        QColor c;
        // Three numbers make an opaque colour; json_of relies on this when it leaves out an alpha
        // of 1.
        c.setRgbF(float((*parts)[0]), float((*parts)[1]), float((*parts)[2]), parts->size() == 4 ? float((*parts)[3]) : 1.0f);
        return QVariant(c);
    }
    case QMetaType::QVector2D: {
        const auto p = reals_of(v, 2, 2);
        return p ? std::optional<QVariant>(QVariant(QVector2D(float((*p)[0]), float((*p)[1])))) : std::nullopt;
    }
    case QMetaType::QVector3D: {
        // Every 3D field of a look is a colour's red, green and blue; a colour written with its
        // alpha (four numbers) is as good, and the alpha means nothing to the shaders.
        const auto p = reals_of(v, 3, 4);
        return p ? std::optional<QVariant>(QVariant(QVector3D(float((*p)[0]), float((*p)[1]), float((*p)[2])))) : std::nullopt;
    }
    case QMetaType::QVector4D: {
        const auto p = reals_of(v, 4, 4);
        return p ? std::optional<QVariant>(QVariant(QVector4D(float((*p)[0]), float((*p)[1]), float((*p)[2]), float((*p)[3]))))
                 : std::nullopt;
    }
    case QMetaType::QVariantMap: {
        // A map of texts or finite numbers by key (a lab's memory per class); anything else in it
        // makes the whole map unusable.
        const boost::json::object* object = v.if_object();
        if (!object)
            return std::nullopt;
        QVariantMap map;
        for (const auto& member : *object) {
            const QString key = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
            const boost::json::value& item = member.value();
            if (item.is_string())
                map.insert(key, QString::fromUtf8(item.get_string().data(), qsizetype(item.get_string().size())));
            else if (item.is_number() && std::isfinite(item.to_number<double>()))
                map.insert(key, item.to_number<double>());
            else
                return std::nullopt;
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// Holds a number to its field's range; true when it had to be moved.
bool hold_to(QVariant& value, const LookFile::Range& range)
{
    // Each case puts back the type it found, so the property write still gets its own type. Types
    // without an order, such as colours and texts, pass unchanged even when their field has a
    // hint.
    switch (value.typeId()) {
    case QMetaType::Int: {
        // Bounds are drawn inward to whole numbers, so the held value never leaves the range: 0.5
        // to 3.7 holds an int to 1 to 3.
        const int held = int(std::clamp<double>(value.toInt(), std::ceil(range.low), std::floor(range.high)));
        if (held == value.toInt())
            return false;
        value = held;
        return true;
    }
    case QMetaType::Float: {
        // Bounds are narrowed to float before the comparison. A field read as 0.1 with an upper
        // bound of 0.1 then equals it; compared as doubles, the float is slightly larger and would
        // be reported as moved.
        const float held = std::clamp(value.toFloat(), float(range.low), float(range.high));
        if (held == value.toFloat())
            return false;
        value = held;
        return true;
    }
    case QMetaType::Double: {
        const double held = std::clamp(value.toDouble(), range.low, range.high);
        if (held == value.toDouble())
            return false;
        value = held;
        return true;
    }
    default:
        return false;
    }
}

// The way back from variant_of, with the same types. Null marks a type that has no JSON form here,
// and fields_of leaves such a field out.
boost::json::value json_of(const QVariant& value, int type)
{
    switch (type) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Float:
    case QMetaType::Double:
        // A float is widened, not rounded to its short form: 0.1 read into a float field comes
        // back as the double 0.10000000149011612.
        return value.toDouble();
    case QMetaType::QString:
        return boost::json::string(value.toString().toStdString());
    case QMetaType::QUrl:
        return boost::json::string(value.toUrl().toString().toStdString());
    case QMetaType::QColor: {
        const QColor c = value.value<QColor>();
        boost::json::array out{c.redF(), c.greenF(), c.blueF()};
        if (c.alphaF() < 1.0f)
            out.push_back(c.alphaF());
        return out;
    }
    case QMetaType::QVector2D: {
        const QVector2D v = value.value<QVector2D>();
        return boost::json::array{v.x(), v.y()};
    }
    case QMetaType::QVector3D: {
        const QVector3D v = value.value<QVector3D>();
        return boost::json::array{v.x(), v.y(), v.z()};
    }
    case QMetaType::QVector4D: {
        const QVector4D v = value.value<QVector4D>();
        return boost::json::array{v.x(), v.y(), v.z(), v.w()};
    }
    case QMetaType::QVariantMap: {
        boost::json::object out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const std::string key = it.key().toStdString();
            // The map keeps the two kinds variant_of puts in, texts and doubles. A value of
            // another kind that does not convert to a number would be written as 0.
            if (it.value().typeId() == QMetaType::QString)
                out[key] = it.value().toString().toStdString();
            else
                out[key] = it.value().toDouble();
        }
        return out;
    }
    default:
        return nullptr;
    }
}

} // namespace

// The file is parsed before the look is touched, so a missing or damaged one changes neither
// fields nor path. READ means only that an object was found: single fields in it may still have
// been refused with a warning.
LookFile::Status LookFile::read(QObject* look, const QString& path, const char* tag)
{
    boost::json::object fields;
    switch (PresetFile::read_object(path, fields)) {
    case PresetFile::MISSING:
        return MISSING;
    case PresetFile::NOT_OBJECT:
        return DAMAGED;
    case PresetFile::READ:
        break;
    }
    take(look, fields, path, tag);
    // The path is kept as a dynamic property, outside the declared ones that fields_of walks, so
    // it is not written into the look's own JSON.
    if (look)
        look->setProperty(PATH_PROPERTY, path);
    return READ;
}

void LookFile::read_kept(QObject* look, const QString& path, const char* tag, const char* failure)
{
    // The path is put in by text replacement, not by printf formatting, so percent signs in it
    // stay as they are.
    if (read(look, path, tag) != READ)
        qCritical().noquote() << QString::fromUtf8(failure).replace(QStringLiteral("%s"), path);
}

// Walks the look's properties and looks each one up in the object, not the other way round, so a
// key that matches no property is passed over without a warning.
void LookFile::take(QObject* look, const boost::json::object& fields, const QString& path, const char* tag)
{
    if (!look)
        return;
    const QMetaObject* meta = look->metaObject();
    // Inherited properties come first in the index, so starting at QObject's own count skips
    // objectName, and a file cannot rename the look.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable())
            continue;
        const auto found = fields.find(property.name());
        if (found == fields.end())
            continue;
        std::optional<QVariant> value = variant_of(found->value(), property.typeId());
        if (value) {
            // A value the field's editor could never set (a zero span, a negative count) would
            // break what the look draws: it is held to the editing range.
            const std::optional<LookFile::Range> range = LookFile::range_hint(meta, property.name());
            // Copied before the clamp, so that the warning can name both numbers: 12 in a field of
            // 0 to 10 is logged as 12, held to 10.
            const QVariant read = *value;
            if (range && hold_to(*value, *range))
                qWarning("%s: %s: field \"%s\" is %s, outside %g to %g; it is held to %s", tag, qPrintable(path),
                         property.name(), qPrintable(read.toString()), range->low, range->high, qPrintable(value->toString()));
        }
        // Covers both a value variant_of refused and a write the property did not accept. The look
        // keeps whatever it held before, which is the default only if nothing has changed it
        // since.
        if (!value || !property.write(look, *value))
            qWarning("%s: %s: field \"%s\" is not a usable %s, its default stays", tag, qPrintable(path),
                     property.name(), property.typeName());
    }
}

// Starts from a copy of `keep` and assigns by key; an existing key keeps its place and a new one
// goes to the end. With {"note": 1, "size": 2} and a look whose size is 5 and glow 0.5, the result
// is note 1, size 5, glow 0.5.
boost::json::object LookFile::fields_of(const QObject* look, const boost::json::object& keep)
{
    boost::json::object out = keep;
    if (!look)
        return out;
    const QMetaObject* meta = look->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // A property that cannot be written could not be read back, so it is left out. One
        // declared STORED false is also left out, though take() still accepts it from a file.
        if (!property.isWritable() || !property.isStored())
            continue;
        const boost::json::value value = json_of(property.read(look), property.typeId());
        if (!value.is_null())
            out[property.name()] = value;
    }
    return out;
}

// The hint is class info filed under the field's own name. The first usable range entry wins; a
// malformed one is passed over and the search goes on.
std::optional<LookFile::Range> LookFile::range_hint(const QMetaObject* meta, const char* field)
{
    const int index = meta->indexOfClassInfo(field);
    if (index < 0)
        return std::nullopt;
    const QString info = QString::fromUtf8(meta->classInfo(index).value());
    for (QString entry : info.split(QLatin1Char(';'))) {
        entry = entry.trimmed();
        if (!entry.startsWith(QLatin1String("range")))
            continue;
        entry.remove(0, 5);
        // Both spellings end up as numbers split by blanks: "range=0,10,0.5" becomes " 0 10 0.5".
        // Skipping empty parts absorbs doubled blanks, as in "range = 0, 10".
        entry.replace(QLatin1Char('='), QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char(' '));
        const QStringList numbers = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool low_ok = false, high_ok = false, step_ok = false;
        Range range;
        // value() past the end of the list gives text that does not convert, so a missing number
        // only clears its flag. Without a step the range still counts; without either bound it
        // does not.
        range.low = numbers.value(0).toDouble(&low_ok);
        range.high = numbers.value(1).toDouble(&high_ok);
        range.step = numbers.value(2).toDouble(&step_ok);
        range.stepped = step_ok;
        if (!step_ok)
            range.step = 0.0;
        // Bounds in the wrong order are refused here because hold_to passes them to std::clamp,
        // which requires low not to exceed high.
        if (low_ok && high_ok && range.low <= range.high)
            return range;
    }
    return std::nullopt;
}
