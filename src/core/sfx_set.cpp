/*
 * Turns a JSON sound table into one list of takes per interface event. load reads the file and
 * hands its bytes to from_json, which sends each array entry through read_take; that has
 * stream_file check the path before SfxStream decodes the file. A bad entry becomes a take without
 * a stream, not an error, so the takes after it keep their positions and playable drops the silent
 * ones later.
 */
#include "core/sfx_set.h"

#include "core/data_paths.h"

#include <boost/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
// The order must match both the Event values and the lists array in from_json, since one index
// serves all three.
constexpr const char* FIELDS[SfxSet::EVENT_COUNT] = {"click", "wide_open", "wide_close", "select"};

// A stream path comes from a data file; it must name a file inside the data folder.
QString stream_file(const QString& relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return {};
    const QString root = QDir::cleanPath(DataPaths::data_dir());
    const QString full = QDir::cleanPath(QDir(root).filePath(relative));
    // Both paths are cleaned first, so ".." is folded before the prefix test. With root /g/data,
    // "../data2/a.wav" becomes /g/data2/a.wav, and only the slash added after root refuses it.
    return full.startsWith(root + QLatin1Char('/')) ? full : QString();
}

SfxTake read_take(const boost::json::value& entry, const QString& origin)
{
    SfxTake take;
    if (entry.is_null())
        return take;
    if (!entry.is_object()) {
        qWarning("sfx: %s holds a take that is not an object; the slot stays empty", qPrintable(origin));
        return take;
    }
    const boost::json::object& o = entry.get_object();
    // The level is read before the stream, so a slot without a sound still keeps its volume. A
    // level of 20 is clamped to 12 and one of -90 to -60.
    if (const auto* db = o.if_contains("volume_db"); db && db->is_number()) {
        const double v = db->to_number<double>();
        if (std::isfinite(v))
            take.volume_db = std::clamp(v, SfxTake::VOLUME_MIN_DB, SfxTake::VOLUME_MAX_DB);
    }
    const auto* stream = o.if_contains("stream");
    if (!stream || !stream->is_string())
        return take;
    const QString relative = QString::fromUtf8(stream->get_string().data(), qsizetype(stream->get_string().size()));
    const QString file = stream_file(relative);
    if (file.isEmpty()) {
        qWarning("sfx: %s names a stream outside the data folder (%s); the slot stays empty", qPrintable(origin),
                 qPrintable(relative));
        return take;
    }
    take.stream = SfxStream::load(file);
    return take;
}
}

SfxSet SfxSet::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("sfx: no sound table at %s; the interface stays silent", qPrintable(path));
        return {};
    }
    return from_json(file.readAll(), path);
}

SfxSet SfxSet::from_json(const QByteArray& text, const QString& origin)
{
    SfxSet set;
    boost::system::error_code ec;
    const boost::json::value root = boost::json::parse(std::string_view(text.constData(), size_t(text.size())), ec);
    if (ec || !root.is_object()) {
        qWarning("sfx: %s is not a JSON object; the interface stays silent", qPrintable(origin));
        return set;
    }
    QList<SfxTake>* lists[EVENT_COUNT] = {&set.click, &set.wide_open, &set.wide_close, &set.select};
    for (int e = 0; e < EVENT_COUNT; ++e) {
        const auto* list = root.get_object().if_contains(FIELDS[e]);
        // An absent event, or one that is not an array, leaves its list empty while the other
        // events still load.
        if (!list || !list->is_array())
            continue;
        for (const boost::json::value& entry : list->get_array())
            lists[e]->append(read_take(entry, origin));
    }
    return set;
}

QList<SfxTake> SfxSet::list_of(int event) const
{
    switch (event) {
    case CLICK: return click;
    case WIDE_OPEN: return wide_open;
    case WIDE_CLOSE: return wide_close;
    case SELECT: return select;
    default: return {};
    }
}

QList<SfxTake> SfxSet::playable(int event) const
{
    // Positions differ from list_of once a slot is dropped: of A, empty, B, the take B moves from
    // index 2 to 1.
    QList<SfxTake> takes;
    for (const SfxTake& take : list_of(event)) {
        if (take.has_stream())
            takes.append(take);
    }
    return takes;
}
