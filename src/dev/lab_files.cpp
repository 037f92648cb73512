/*
 * Reads, merges and writes the JSON files behind looks, with errors logged under the caller's tag
 * in save() and push(). save() finds the look's path, parses the file as it stands, sets the
 * look's fields over that object, shortens single-precision numbers and replaces the file in one
 * step. push() first copies fields between two looks of one class and then saves the receiver. The
 * reading, parsing and writing helpers also work alone and report failure through their results.
 */
#include "dev/lab_files.h"

#include "dev/project_root.h"

#include "core/json_printer.h"
#include "ui/looks/look_file.h"

#include <boost/json/parse.hpp>

#include <QDebug>
#include <QFile>
#include <QMetaProperty>
#include <QObject>
#include <QSaveFile>

#include <charconv>
#include <cstdlib>
#include <string>

namespace bj = boost::json;

namespace {

// A look holds its reals in single precision: each is written as the shortest text that reads
// back as the same float ("0.97", not the double nearest to that float), so a file saved without
// an edit keeps its numbers as they were written.
bj::value short_reals(const bj::value& value)
{
    // Held as a float, 0.97 widens to about 0.9700000286. Formatting it as a float gives "0.97",
    // and reading that back gives the double that prints as 0.97 again.
    if (value.is_double()) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, float(value.get_double())).ptr;
        // to_chars writes no terminating zero, which strtod needs, so the characters are first put
        // into a string of exact length.
        return std::strtod(std::string(buffer, end).c_str(), nullptr);
    }
    // Elements are handled one by one, at any depth of nesting. Integers, texts and objects pass
    // through unchanged.
    if (value.is_array()) {
        bj::array out;
        for (const bj::value& item : value.get_array())
            out.push_back(short_reals(item));
        return out;
    }
    return value;
}

void shorten_float_fields(const QObject* look, bj::object& fields)
{
    const QMetaObject* meta = look->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty field = meta->property(i);
        const int type = field.typeId();
        // Fields of type double are left out, since going through float would cut their digits.
        // Keys that are no property of the look are not touched either.
        const bool single = type == QMetaType::Float || type == QMetaType::QVector2D || type == QMetaType::QVector3D
            || type == QMetaType::QVector4D;
        if (!single)
            continue;
        // A field absent from the object gives a null pointer and is skipped, not added.
        if (bj::value* held = fields.if_contains(field.name()))
            *held = short_reals(*held);
    }
}

}

// An empty result may mean a missing, unreadable or truly empty file; callers that must tell these
// apart cannot do so from here.
QByteArray LabFiles::read_text(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool LabFiles::parse_object(const QByteArray& text, bj::object& out)
{
    boost::system::error_code failed;
    // With the error code passed in, malformed text is reported through it and not by an
    // exception. Empty text counts as malformed.
    bj::value parsed = bj::parse(bj::string_view(text.constData(), std::size_t(text.size())), failed);
    if (failed || !parsed.is_object())
        return false;
    // Reached only on success, so a failed parse leaves the caller's object as it was.
    out = std::move(parsed.get_object());
    return true;
}

bj::object LabFiles::layer_table()
{
    const QString path = ProjectRoot::file(QString::fromLatin1(LAYER_TABLE));
    bj::object table;
    if (!parse_object(read_text(path), table)) {
        qCritical().noquote() << QStringLiteral("lab_files: cannot read %1").arg(path);
        return {};
    }
    return table;
}

QString LabFiles::path_of(const QObject* look)
{
    return look ? look->property(LookFile::PATH_PROPERTY).toString() : QString();
}

bool LabFiles::write_text(const QString& path, const QByteArray& text, QString* error)
{
    QSaveFile file(path);
    // The text goes to a temporary file, and commit() puts it in place of the target. If opening,
    // writing in full or committing fails, the chain stops and the old file remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool LabFiles::save(QObject* look, const QString& who)
{
    if (!look) {
        qCritical().noquote() << QStringLiteral("%1: the slot is empty, there is nothing to save").arg(who);
        return false;
    }
    const QString path = path_of(look);
    if (path.isEmpty()) {
        qCritical().noquote() << QStringLiteral("%1: the slot holds a copy, not a file — it is tied to nothing and "
                                                "carries the script's defaults. Put the resource itself in the slot")
                                     .arg(who);
        return false;
    }
    // The file as it stands now: a file someone broke since it was read is left alone, since
    // writing over it would lose whatever identifiers it still holds.
    const QByteArray old_text = read_text(path);
    bj::object old;
    // A missing or empty file is accepted and the object starts out empty; only text that is
    // present but does not parse stops the save.
    if (!old_text.isEmpty() && !parse_object(old_text, old)) {
        qCritical().noquote() << QStringLiteral("%1: not written (%2 holds no JSON object, its identifiers cannot be kept)")
                                     .arg(who, path);
        return false;
    }
    // The old object is passed along so that its other keys survive. Shortening has to follow,
    // because it works on the numbers just set.
    bj::object fields = LookFile::fields_of(look, old);
    shorten_float_fields(look, fields);
    const std::string text = JsonPrinter::print(fields);
    QString error;
    if (!write_text(path, QByteArray::fromStdString(text), &error)) {
        qCritical().noquote() << QStringLiteral("%1: not written (%2)").arg(who, error);
        return false;
    }
    qInfo().noquote() << QStringLiteral("%1: saved → %2").arg(who, path);
    return true;
}

bool LabFiles::push(QObject* from, QObject* into, const QString& who)
{
    if (!from || !into) {
        qCritical().noquote() << QStringLiteral("%1: nothing to send — one of the two is empty").arg(who);
        return false;
    }
    // The meta-objects must be identical, so even a subclass of the other look's class is refused.
    // That lets one property index serve both objects below.
    if (from->metaObject() != into->metaObject()) {
        qCritical().noquote() << QStringLiteral("%1: these are not the same kind of resource").arg(who);
        return false;
    }
    // Pushing a look into itself has nothing to copy and amounts to a plain save.
    if (from != into) {
        const QMetaObject* meta = from->metaObject();
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty field = meta->property(i);
            if (field.isStored() && field.isWritable())
                field.write(into, field.read(from));
        }
    }
    // The copy is already made at this point, so the receiver keeps its new values in memory even
    // if saving fails, for instance because it has no file.
    return save(into, who);
}
