/*
 * Presents a bench's own meta-object as inspector contents and saved state. knobs() and buttons()
 * walk the properties and class infos declared above QObject, and knobs() then adds the generated
 * ones. knob() and set_knob() look a name up among those properties first and fall back to the
 * generated hooks. set_knob() passes a property's new value through fitted(), and listeners are
 * told after knob_changed() has run. load_state() belongs before attach(), because it drops the
 * slot entries and leaves the slots to ready().
 */
#include "dev/bench.h"

#include "dev/project_root.h"

#include "core/json_printer.h"
#include "dev/lab_files.h"
#include "ui/looks/look_file.h"

#include <QColor>
#include <QMetaClassInfo>
#include <QMetaProperty>
#include <QQuick3DObject>

#include <cmath>

namespace {
// The hint entries of a Q_CLASSINFO value: "group A/B; range 0 1 0.01" → {"group A/B", "range 0 1 0.01"}.
QStringList entries_of(const char* info)
{
    QStringList out;
    for (const QString& part : QString::fromUtf8(info).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.append(part.trimmed());
    return out;
}

// A missing key gives an empty text and not null, so entries_of() can take the result unchecked
// and yields no hints.
const char* info_of(const QMetaObject* meta, const char* key)
{
    const int at = meta->indexOfClassInfo(key);
    return at < 0 ? "" : meta->classInfo(at).value();
}

// Runs after the kind was set from the property's type, so "choice" on an int property replaces
// INTEGER with CHOICE. Hints whose first word is unknown are passed over, and of two hints with
// the same word the later one wins.
void take_hints(BenchKnob& knob, const QStringList& hints)
{
    for (const QString& hint : hints) {
        const QStringList words = hint.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A value such as "group A; ; lines" leaves an empty entry after trimming, and first()
        // needs at least one word.
        if (words.isEmpty())
            continue;
        const QString& word = words.first();
        // The name is cut from the whole hint and not from the word list, so a group name may
        // contain spaces: "group Preset/Big Terrain" gives "Preset/Big Terrain".
        if (word == QLatin1String("group"))
            knob.group = hint.mid(6).trimmed();
        else if (word == QLatin1String("range") && words.size() == 4) {
            // "range 0 1 0.01" splits into four words and gives min 0, max 1, step 0.01. With
            // another number of words the knob keeps its defaults and stays unranged.
            knob.min = words[1].toDouble();
            knob.max = words[2].toDouble();
            knob.step = words[3].toDouble();
            knob.ranged = true;
        } else if (word == QLatin1String("suffix"))
            knob.suffix = hint.mid(7).trimmed();
        else if (word == QLatin1String("colour"))
            knob.kind = BenchKnob::COLOUR;
        else if (word == QLatin1String("choice"))
            knob.kind = BenchKnob::CHOICE;
        else if (word == QLatin1String("lines"))
            knob.multiline = true;
    }
}

BenchKnob::Kind kind_of(int type)
{
    switch (type) {
    case QMetaType::Bool:
        return BenchKnob::BOOLEAN;
    case QMetaType::Int:
        return BenchKnob::INTEGER;
    case QMetaType::QColor:
        return BenchKnob::COLOUR;
    case QMetaType::QString:
        return BenchKnob::TEXT;
    case QMetaType::QObjectStar:
        return BenchKnob::SLOT;
    // Both double and float properties land here, as does a property of a type not listed above.
    default:
        return BenchKnob::REAL;
    }
}

// The value as the knob's own type; an invalid QVariant when it does not fit.
QVariant fitted(BenchKnob::Kind kind, const QVariant& value)
{
    // A slot may be emptied; any other knob ignores an empty value.
    if (kind == BenchKnob::SLOT)
        return value.canConvert<QObject*>() ? QVariant::fromValue(value.value<QObject*>()) : QVariant();
    // Stops a null value from being converted to 0 or to an empty text and then written over the
    // knob.
    if (!value.isValid() || value.isNull())
        return {};
    bool ok = false;
    switch (kind) {
    case BenchKnob::REAL: {
        const double v = value.toDouble(&ok);
        return ok && std::isfinite(v) ? QVariant(v) : QVariant();
    }
    case BenchKnob::INTEGER:
    case BenchKnob::CHOICE: {
        const double v = value.toDouble(&ok);
        // The bound of 2e9 lies below the largest int, 2147483647, so the cast after rounding
        // cannot overflow. Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        return ok && std::isfinite(v) && std::abs(v) < 2e9 ? QVariant(int(std::lround(v))) : QVariant();
    }
    case BenchKnob::BOOLEAN:
        // Types are compared strictly, so a number or the text "false" is refused instead of being
        // converted.
        return value.typeId() == QMetaType::Bool ? value : QVariant();
    case BenchKnob::COLOUR: {
        // Accepts a colour object or its text, such as "#FF8800"; a text that names no colour
        // gives an invalid QColor and is refused below.
        const QColor c = value.typeId() == QMetaType::QColor ? value.value<QColor>() : QColor::fromString(value.toString());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case BenchKnob::TEXT:
        return value.typeId() == QMetaType::QString ? value : QVariant();
    case BenchKnob::SLOT:
        break;
    }
    return {};
}
}

Bench::Bench(QObject* parent) : QObject(parent) { }

QList<BenchKnob> Bench::knobs() const
{
    QList<BenchKnob> out;
    const QMetaObject* meta = metaObject();
    // Starting past QObject's own properties keeps objectName out of the sheet.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isDesignable())
            continue;
        BenchKnob knob;
        knob.name = QString::fromLatin1(property.name());
        knob.kind = kind_of(property.typeId());
        knob.stored = property.isStored();
        knob.reflected = true;
        take_hints(knob, entries_of(info_of(meta, property.name())));
        // Comes after the hints, so a range or choice list worked out at run time overrides the
        // declared one.
        adjust(knob);
        out.append(knob);
    }
    // Each knob is copied because adjust() changes it in place. Its reflected flag stays as
    // generated_knobs() set it.
    for (BenchKnob knob : generated_knobs()) {
        adjust(knob);
        out.append(knob);
    }
    return out;
}

QList<BenchButton> Bench::buttons() const
{
    QList<BenchButton> out;
    const QMetaObject* meta = metaObject();
    for (int i = QObject::staticMetaObject.classInfoCount(); i < meta->classInfoCount(); ++i) {
        const QByteArray key = meta->classInfo(i).name();
        if (!key.startsWith("button "))
            continue;
        const QStringList parts = entries_of(meta->classInfo(i).value());
        BenchButton button;
        // "button save_look" gives the method "save_look": seven characters are the length of the
        // prefix with its space.
        button.method = key.mid(7);
        // value(0) yields an empty label when the class info has no entries, where indexing would
        // be out of range.
        button.label = parts.value(0);
        for (const QString& part : parts.mid(1)) {
            if (part.startsWith(QLatin1String("icon ")))
                button.icon = part.mid(5);
            else if (part.startsWith(QLatin1String("group ")))
                button.group = part.mid(6);
        }
        out.append(button);
    }
    return out;
}

QVariant Bench::knob(const QString& name) const
{
    const QMetaObject* meta = metaObject();
    const int at = meta->indexOfProperty(name.toLatin1().constData());
    // An unknown name gives -1 and objectName gives an index below this bound, so both go to the
    // generated knobs. A declared property therefore hides a generated knob of the same name.
    if (at >= QObject::staticMetaObject.propertyCount())
        return meta->property(at).read(this);
    return read_generated(name);
}

bool Bench::set_knob(const QString& name, const QVariant& value)
{
    const QMetaObject* meta = metaObject();
    const int at = meta->indexOfProperty(name.toLatin1().constData());
    if (at < QObject::staticMetaObject.propertyCount()) {
        // Generated knobs do their own checking: neither fitted() nor knob_changed() is involved
        // on this path.
        const bool taken = write_generated(name, value);
        if (taken)
            emit knobs_changed();
        return taken;
    }
    const QMetaProperty property = meta->property(at);
    // The kind comes from the property's type alone, so a CHOICE knob over an int is fitted as an
    // integer. The hinted range is not consulted here.
    BenchKnob::Kind kind = kind_of(property.typeId());
    const QVariant fit = fitted(kind == BenchKnob::INTEGER ? BenchKnob::INTEGER : kind, value);
    if (!fit.isValid() || !property.write(this, fit))
        return false;
    // The hook runs before the signal, so whatever the bench derives from the new value is in
    // place when listeners read the knobs again.
    knob_changed(name);
    emit knobs_changed();
    return true;
}

// The first button with this label wins, so labels must be unique within a bench. The method runs
// to its end before this returns; the result says whether it could be invoked, not whether it
// succeeded.
bool Bench::press(const QString& label)
{
    for (const BenchButton& button : buttons()) {
        if (button.label == label)
            return QMetaObject::invokeMethod(this, button.method.constData(), Qt::DirectConnection);
    }
    return false;
}

// The root is stored before ready() is called, so ready() can already use node(). A null root
// detaches the scene without calling ready().
void Bench::attach(QQuick3DObject* root)
{
    _root = root;
    if (_root)
        ready();
}

QQuick3DObject* Bench::node(const char* name) const
{
    return _root ? _root->findChild<QQuick3DObject*>(QString::fromLatin1(name)) : nullptr;
}

QString Bench::state_file() const
{
    return ProjectRoot::file(QStringLiteral("scenes/dev/%1_lab.state.json").arg(name()));
}

void Bench::load_state()
{
    boost::json::object state;
    // A missing, empty or malformed file leaves the bench with the values it already has.
    if (!LabFiles::parse_object(LabFiles::read_text(state_file()), state))
        return;
    // Slots are filled by the bench itself when its scene is ready; their paths say which
    // file they held, for whoever reads the state.
    const QMetaObject* meta = metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        // save_state() writes a slot as a path text or null, which is no object to put into the
        // property, so these keys are removed before the rest is applied.
        if (meta->property(i).typeId() == QMetaType::QObjectStar)
            state.erase(meta->property(i).name());
    }
    LookFile::take(this, state, state_file(), "lab");
}

bool Bench::save_state() const
{
    // Only what the bench keeps: stored, shown knobs. Slots go in as the project-relative path
    // of the look they hold.
    boost::json::object state = LookFile::fields_of(this);
    const QMetaObject* meta = metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isStored() && property.typeId() == QMetaType::QObjectStar) {
            const QString path = LabFiles::path_of(property.read(this).value<QObject*>());
            // A slot that is empty, or holds a look without a file, is kept as null, so its key is
            // still present in the state.
            state[property.name()] = path.isEmpty() ? boost::json::value(nullptr)
                                                    : boost::json::value(ProjectRoot::relative(path).toStdString());
        }
    }
    QString error;
    return LabFiles::write_text(state_file(), QByteArray::fromStdString(JsonPrinter::print(state)), &error);
}
