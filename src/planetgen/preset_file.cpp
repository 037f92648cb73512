/*
 * Turns preset names into file paths that stay directly inside one folder, and reads and writes
 * the JSON objects stored there. A path for a new file goes through safe_name first, while a file
 * found in a listing keeps its name as it stands; both then pass the same check in inside(). An
 * empty path is the answer for a name that cannot be used. Nothing is kept between calls.
 */
#include "planetgen/preset_file.h"

#include "core/json_printer.h"

#include <boost/json/parse.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString PresetFile::safe_name(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const bool kept = c.isLetterOrNumber() || c == u' ' || c == u'_' || c == u'-' || c == u'.';
        out.append(kept ? c : QChar(u'_'));
    }
    // Dots and spaces are skipped together, so ". .a" becomes "a"; trimmed() then takes the spaces
    // at the end.
    qsizetype start = 0;
    while (start < out.size() && (out[start] == u'.' || out[start] == u' '))
        ++start;
    return out.mid(start).trimmed();
}

namespace {
// folder/<file name>.json when that stays directly inside the folder, else empty.
QString inside(const QString& folder, const QString& file_name)
{
    if (file_name.isEmpty() || folder.isEmpty())
        return {};
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + file_name + QStringLiteral(".json"));
    // The slash after the root keeps a sibling such as /a/bc from passing for /a/b, and the second
    // test turns down a path in a subfolder.
    if (!path.startsWith(root + QLatin1Char('/')) || QFileInfo(path).absolutePath() != root)
        return {};
    return path;
}
}

QString PresetFile::path_in(const QString& folder, const QString& name)
{
    return inside(folder, safe_name(name));
}

QString PresetFile::existing_in(const QString& folder, const QString& name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    return inside(folder, name);
}

bool PresetFile::taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QStringList PresetFile::json_files(const QString& folder)
{
    QStringList out;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files | QDir::CaseSensitive)) {
        if (file.endsWith(QStringLiteral(".json")))
            out.append(file);
    }
    return out;
}

PresetFile::Status PresetFile::read_object(const QString& path, boost::json::object& out)
{
    QFile file(path);
    if (!file.exists())
        return MISSING;
    // A file that exists but cannot be opened is not MISSING; `out` is written only when the
    // result is READ.
    if (!file.open(QIODevice::ReadOnly))
        return NOT_OBJECT;
    QByteArray bytes = file.readAll();
    // Editors on some systems start a UTF-8 file with a byte-order mark, which JSON does not allow.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(boost::json::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
    if (error || !parsed.is_object())
        return NOT_OBJECT;
    out = std::move(parsed.get_object());
    return READ;
}

bool PresetFile::write(const QString& path, const boost::json::object& map, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const std::string text = JsonPrinter::print(map);
    // QSaveFile writes to a temporary file that commit() renames over the target, so a failure at
    // either step leaves the old file in place.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
