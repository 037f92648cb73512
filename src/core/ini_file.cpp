/*
 * Reads, holds and writes a sectioned text file. read() hands the file's bytes to parse(), which
 * types each value by its spelling and stores it through set_value(); write() saves what
 * to_bytes() spells out from the same content. Sections and entries sit in ordered lists, with
 * hashes that give their places, so a change to a list must be matched in its hash. Stored values
 * are reduced to four types, and the typed getters rely on that.
 */
#include "core/ini_file.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QtGlobal>

#include <cmath>
#include <limits>

namespace {
// Gives the shortest spelling that reads back as the same double. NaN and the infinities are dealt
// with first, since they hold neither "." nor "e" and would end up as "nan.0" or "inf.0".
QString spell_real(double x)
{
    if (std::isnan(x))
        return QStringLiteral("nan");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    QString s = QString::number(x, 'g', QLocale::FloatingPointShortest);
    // A real must read back as a real, not as a whole number.
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QStringLiteral(".0");
    return s;
}

// A line break has to be escaped because parse() splits the text into lines before it looks at
// quotes.
QString quote(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Reads a quoted text; false when the quote is not closed, an escape is unknown or anything but
// a comment follows the closing quote.
bool unquote(const QString& s, QString* out)
{
    out->clear();
    // The caller has already seen the opening quote at 0.
    qsizetype i = 1;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"'))
            break;
        if (c != QLatin1Char('\\')) {
            *out += c;
            continue;
        }
        // The backslash takes the next character with it, so \" does not close the text; a
        // backslash at the very end has nothing to take and fails.
        if (++i >= s.size())
            return false;
        switch (s.at(i).unicode()) {
        case '"': *out += QLatin1Char('"'); break;
        case '\\': *out += QLatin1Char('\\'); break;
        case 'n': *out += QLatin1Char('\n'); break;
        case 'r': *out += QLatin1Char('\r'); break;
        case 't': *out += QLatin1Char('\t'); break;
        default: return false;
        }
    }
    if (i >= s.size())
        return false;
    // "a" ; note passes, while "a" b does not.
    const QString rest = s.mid(i + 1).trimmed();
    return rest.isEmpty() || rest.startsWith(QLatin1Char(';')) || rest.startsWith(QLatin1Char('#'));
}

// Tries the narrowest spelling first and ends with plain text, so only a badly quoted text fails.
// An empty value becomes empty text. A comment after the value is recognised only behind a quoted
// text: 5 ; note is stored as text, note included.
bool read_value(const QString& spelled, QVariant* out)
{
    if (spelled.startsWith(QLatin1Char('"'))) {
        QString s;
        if (!unquote(spelled, &s))
            return false;
        *out = s;
        return true;
    }
    if (spelled == QLatin1String("true") || spelled == QLatin1String("false")) {
        *out = spelled == QLatin1String("true");
        return true;
    }
    bool ok = false;
    const qint64 n = spelled.toLongLong(&ok);
    if (ok) {
        *out = n;
        return true;
    }
    const double x = spelled.toDouble(&ok);
    if (ok) {
        *out = x;
        return true;
    }
    *out = spelled;
    return true;
}

// Text is always quoted, so the text "5" or "true" comes back as text and not as a number or a
// flag.
QString spell_value(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return spell_real(v.toDouble());
    default: return quote(v.toString());
    }
}

// Reduces a value to bool, qint64, double or QString. The getters test for exactly these types: an
// int stored as it came would make integer() give its fallback.
QVariant normalised(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    default: return v.toString();
    }
}
}

// The list and the hash go together, since the hash holds places in the list. The error text
// stays.
void IniFile::clear()
{
    _sections.clear();
    _section_at.clear();
}

IniFile::Status IniFile::read(const QString& path)
{
    clear();
    _error.clear();
    QFile file(path);
    // Asked before opening, so that an absent file is told apart from one that cannot be opened.
    if (!file.exists())
        return Status::MISSING;
    if (!file.open(QIODevice::ReadOnly)) {
        _error = file.errorString();
        return Status::UNREADABLE;
    }
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own, so a read that broke off shows only in error().
    if (file.error() != QFileDevice::NoError) {
        _error = file.errorString();
        return Status::UNREADABLE;
    }
    // A file of nothing but white space is EMPTY; one with only comments goes on to parse() and
    // counts as READ.
    if (bytes.trimmed().isEmpty())
        return Status::EMPTY;
    return parse(bytes) ? Status::READ : Status::CORRUPT;
}

bool IniFile::parse(const QByteArray& text)
{
    clear();
    _error.clear();
    if (text.contains('\0')) {
        _error = QStringLiteral("binary content");
        return false;
    }
    // Editors that save UTF-8 with a byte-order mark must not make a hand-edited file unreadable.
    const QByteArray BOM("\xEF\xBB\xBF");
    const QByteArray body = text.startsWith(BOM) ? text.mid(BOM.size()) : text;
    const QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    QString current;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Trimming also drops the "\r" that Windows line ends leave behind after the split.
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // Drops the lines already stored as well, so a failed parse never leaves half a file; n +
        // 1 counts lines from 1.
        auto fail = [&](const char* why) {
            clear();
            _error = QStringLiteral("line %1: %2").arg(n + 1).arg(QLatin1String(why));
            return false;
        };
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return fail("section header without ]");
            current = line.mid(1, line.size() - 2).trimmed();
            if (!valid_section(current))
                return fail("bad section name");
            // Made at its header, so a section without keys is kept too. A header that comes again
            // reopens the first section of that name.
            _section(current);
            continue;
        }
        // The first "=" divides the line, so a = b=c gives the key "a" and the text "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return fail("neither a section nor key = value");
        const QString key = line.left(eq).trimmed();
        if (!valid_key(key))
            return fail("bad key");
        QVariant value;
        if (!read_value(line.mid(eq + 1).trimmed(), &value))
            return fail("bad quoted text");
        // Cannot be refused, as section and key were both checked above. A repeated key keeps its
        // first place and takes the last value.
        set_value(current, key, value);
    }
    return true;
}

// Comments and blank lines are not part of the content, so reading a file and writing it back
// drops them.
QByteArray IniFile::to_bytes() const
{
    QString out;
    bool first = true;
    for (const Section& s : _sections) {
        // The section "" goes without a header only when it comes first; further down it needs
        // "[]", or its keys would join the section above.
        if (!s.name.isEmpty() || !first) {
            if (!first)
                out += QLatin1Char('\n');
            out += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        }
        for (const Entry& e : s.entries)
            out += e.key + QStringLiteral(" = ") + spell_value(e.value) + QLatin1Char('\n');
        first = false;
    }
    return out.toUtf8();
}

bool IniFile::write(const QString& path)
{
    _error.clear();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        _error = file.errorString();
        return false;
    }
    const QByteArray bytes = to_bytes();
    // QSaveFile puts the new content in place only on commit(), so after a short write or a failed
    // commit the old file is still there.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        _error = file.errorString();
        return false;
    }
    return true;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : _sections)
        names << s.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    if (const Section* s = _find_section(section)) {
        for (const Entry& e : s->entries)
            names << e.key;
    }
    return names;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return _find(section, key) != nullptr;
}

QVariant IniFile::value(const QString& section, const QString& key) const
{
    const Entry* e = _find(section, key);
    // An invalid QVariant matches none of the types the getters look for, which is how an absent
    // key ends in their fallback.
    return e ? e->value : QVariant();
}

bool IniFile::flag(const QString& section, const QString& key, bool fallback) const
{
    const QVariant v = value(section, key);
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::LongLong: return v.toLongLong() != 0;
    case QMetaType::Double: return v.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("1"))
            return true;
        // Empty text counts as off, while a word such as "yes" gives the fallback.
        if (s == QLatin1String("false") || s == QLatin1String("0") || s.isEmpty())
            return false;
        return fallback;
    }
    default: return fallback;
    }
}

// Text gives the fallback even if it spells a number, as the quoted "12" does.
qint64 IniFile::integer(const QString& section, const QString& key, qint64 fallback) const
{
    const QVariant v = value(section, key);
    switch (v.typeId()) {
    case QMetaType::LongLong: return v.toLongLong();
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::Double: {
        // Cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
        const double x = std::trunc(v.toDouble());
        if (std::isnan(x))
            return fallback;
        // Converting a double outside the range of qint64 is undefined, so values are capped
        // before the cast. The bound lies a little below the true limit of about 9.22e18. NaN
        // would pass both comparisons and is caught before them.
        if (x >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (x <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(x);
    }
    default: return fallback;
    }
}

double IniFile::real(const QString& section, const QString& key, double fallback) const
{
    const QVariant v = value(section, key);
    switch (v.typeId()) {
    case QMetaType::Double: return v.toDouble();
    // A hand-written 3 is stored as a whole number and still has to read as 3.0.
    case QMetaType::LongLong: return double(v.toLongLong());
    case QMetaType::Bool: return v.toBool() ? 1.0 : 0.0;
    default: return fallback;
    }
}

QString IniFile::text(const QString& section, const QString& key, const QString& fallback) const
{
    const QVariant v = value(section, key);
    // Text returns before spell_value(), which would put quotes around it; a flag or number comes
    // back as the file spells it, such as "true" or "2.0".
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (!v.isValid())
        return fallback;
    return spell_value(v);
}

bool IniFile::set_value(const QString& section, const QString& key, const QVariant& value)
{
    // Checked before _section(), which would otherwise add an empty section for a refused key.
    if (!valid_section(section) || !valid_key(key))
        return false;
    Section& s = _section(section);
    const auto found = s.at.constFind(key);
    if (found != s.at.constEnd()) {
        s.entries[*found].value = normalised(value);
        return true;
    }
    // The size before the append is the place the new entry gets.
    s.at.insert(key, s.entries.size());
    s.entries.append(Entry{key, normalised(value)});
    return true;
}

// The section stays, even with no keys left, and sections() still names it.
void IniFile::remove(const QString& section, const QString& key)
{
    const auto found = _section_at.constFind(section);
    if (found == _section_at.constEnd())
        return;
    Section& s = _sections[*found];
    const auto entry = s.at.constFind(key);
    if (entry == s.at.constEnd())
        return;
    // Copied out because erasing the hash entry ends the iterator, and the loop below still needs
    // the place.
    const qsizetype place = *entry;
    s.entries.remove(place);
    s.at.erase(entry);
    // The keys after it moved up by one.
    for (auto it = s.at.begin(); it != s.at.end(); ++it) {
        // With a, b and c at 0, 1 and 2, removing b moves c to 1 and leaves a at 0.
        if (*it > place)
            --*it;
    }
}

// Refuses what would not survive a round trip: parse() trims names, so " a" would come back as
// "a". The empty name is valid.
bool IniFile::valid_section(const QString& section)
{
    return !section.contains(QLatin1Char(']')) && !section.contains(QLatin1Char('\n'))
        && !section.contains(QLatin1Char('\r')) && section == section.trimmed();
}

bool IniFile::valid_key(const QString& key)
{
    if (key.isEmpty() || key != key.trimmed())
        return false;
    // A line starting with one of these would be read back as a header or a comment.
    if (key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')))
        return false;
    return !key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\n')) && !key.contains(QLatin1Char('\r'));
}

// The pointer lasts only until _sections next changes.
const IniFile::Section* IniFile::_find_section(const QString& name) const
{
    const auto found = _section_at.constFind(name);
    return found == _section_at.constEnd() ? nullptr : &_sections.at(*found);
}

const IniFile::Entry* IniFile::_find(const QString& section, const QString& key) const
{
    const Section* s = _find_section(section);
    if (!s)
        return nullptr;
    const auto found = s->at.constFind(key);
    return found == s->at.constEnd() ? nullptr : &s->entries.at(*found);
}

// Finds the section or adds it at the end. Adding another may move the list, so the reference must
// not be kept across a second call with a new name.
IniFile::Section& IniFile::_section(const QString& name)
{
    const auto found = _section_at.constFind(name);
    if (found != _section_at.constEnd())
        return _sections[*found];
    _section_at.insert(name, _sections.size());
    _sections.append(Section{name, {}, {}});
    return _sections.last();
}
