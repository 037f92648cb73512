/*
 * Measures, levels, plays and saves the sound takes of one table, which is loaded from the project
 * on construction. The event and take knobs pick one playable take, and _play sends it to a mixer
 * voice made on first use. Levelling changes volumes in memory and rebuilds the text report; they
 * reach the file through _save alone. Peaks are measured from the sound files and cached by path,
 * so reports and plays do not read a measured file again.
 */
#include "dev/sfx_lab.h"

#include "dev/lab_files.h"
#include "dev/project_root.h"

#include "core/json_printer.h"
#include "core/sfx_bus.h"
#include "singletons/sfx.h"
#include "singletons/sfx_mixer.h"

#include <boost/json.hpp>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <QQuick3DObject>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* TABLE_FILE = "data/sfx/sfx.json";
// The order is that of the event numbers, since _save pairs FIELDS[e] with the table's list e.
constexpr const char* FIELDS[SfxSet::EVENT_COUNT] = {"click", "wide_open", "wide_close", "select"};

QString db_text(const std::optional<double>& db)
{
    return db ? QString::asprintf("%.1f dB", *db) : QStringLiteral("—");
}
}

SfxLab::SfxLab(QObject* parent) : Bench(parent)
{
    set_table(SfxSet::load(ProjectRoot::file(QString::fromLatin1(TABLE_FILE))));
}

SfxLab::~SfxLab() { _free_voice(); }

void SfxLab::set_table(const SfxSet& table)
{
    _table = table;
    rebuild_report();
}

std::optional<double> SfxLab::peak_of_wav(const QByteArray& bytes)
{
    // Twelve bytes are the RIFF header: the tag, a size and "WAVE". The chunks follow, each with a
    // 4-byte id and a 4-byte length before its body.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    bool pcm16 = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more than the file holds is read as far as the file goes.
        const qsizetype length = std::min<qsizetype>(qsizetype(size), bytes.size() - body);
        if (id == "fmt ") {
            if (length < 16)
                return std::nullopt;
            const quint16 format = qFromLittleEndian<quint16>(bytes.constData() + body);
            const quint16 bits = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
            pcm16 = format == 1 && bits == 16;
        } else if (id == "data") {
            // The format chunk has to come before the samples; data met without a 16-bit PCM
            // format ahead of it counts as unmeasurable.
            if (!pcm16)
                return std::nullopt;
            int peak = 0;
            // Every channel alike; an odd last byte is no sample.
            for (qsizetype i = 0; i + 1 < length; i += 2)
                peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(bytes.constData() + body + i))));
            // A peak of 16384 gives 20 · log10(0.5), about −6.0 dB, and 32768 gives 0 dB. Silence
            // has no logarithm and gets NO_PEAK_DB. The samples are widened to int before abs, so
            // −32768 does not overflow.
            return peak > 0 ? 20.0 * std::log10(peak / 32768.0) : NO_PEAK_DB;
        }
        // Chunks start on even offsets, so a body of 5 bytes is followed by one byte of padding.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

double SfxLab::level_for(double peak_db)
{
    // Rounds the gain to half decibels: a gap of 3.3 dB becomes 6.6, then 7 halves, so 3.5 dB.
    // Exact ties go up.
    const double halves = std::floor((LEVEL_TARGET_DB - peak_db) * 2.0 + 0.5);
    return std::clamp(halves / 2.0, LEVEL_MIN_DB, LEVEL_MAX_DB);
}

std::optional<double> SfxLab::peak_of(const SfxTake* of)
{
    if (!of || !of->has_stream())
        return std::nullopt;
    const QString path = of->stream->path();
    if (const auto cached = _peaks.constFind(path); cached != _peaks.constEnd())
        return *cached;
    QFile file(path);
    const std::optional<double> peak = file.open(QIODevice::ReadOnly) ? peak_of_wav(file.readAll()) : std::nullopt;
    // Only a measured peak is kept; a file that is no 16-bit PCM is asked again next time.
    if (peak)
        _peaks.insert(path, peak);
    return peak;
}

QList<SfxTake>& SfxLab::_list(int event_index)
{
    // Returns the table's own list, so levelling through it changes the table. An index outside
    // the named events gets the click list.
    switch (event_index) {
    case SfxSet::WIDE_OPEN: return _table.wide_open;
    case SfxSet::WIDE_CLOSE: return _table.wide_close;
    case SfxSet::SELECT: return _table.select;
    default: return _table.click;
    }
}

const SfxTake* SfxLab::current() const
{
    int seen = 0;
    const QList<SfxTake>& list = const_cast<SfxLab*>(this)->_list(event);
    for (const SfxTake& each : list) {
        if (!each.has_stream())
            continue;
        // take counts only slots that have a stream: with a, an empty slot and b, take 1 is b.
        // Past the end the result is null. The pointer leads into _table and holds only until that
        // list changes.
        if (seen++ == take)
            return &each;
    }
    return nullptr;
}

void SfxLab::adjust(BenchKnob& knob) const
{
    if (knob.name == QLatin1String("event")) {
        for (const char* label : EVENTS)
            knob.labels.append(QString::fromUtf8(label));
    } else if (knob.name == QLatin1String("take")) {
        for (const SfxTake& each : _table.playable(event))
            knob.labels.append(Sfx::name_of(&each));
        if (knob.labels.isEmpty())
            knob.labels.append(QStringLiteral("— empty —"));
    }
}

void SfxLab::knob_changed(const QString& knob)
{
    if (knob == QLatin1String("event")) {
        event = std::clamp(event, 0, SfxSet::EVENT_COUNT - 1);
        // The old number belonged to another event's list, so the choice starts over at the first
        // take.
        take = 0;
        emit sheet_changed();
    } else if (knob == QLatin1String("take")) {
        take = std::max(take, 0);
    } else {
        return;
    }
    rebuild_report();
}

void SfxLab::ready() { rebuild_report(); }

void SfxLab::rebuild_report()
{
    QStringList lines;
    for (int e = 0; e < SfxSet::EVENT_COUNT; ++e) {
        const QList<SfxTake> takes = _table.playable(e);
        const qsizetype empty = _table.list_of(e).size() - takes.size();
        lines.append(QStringLiteral("%1 — %2 takes%3")
                         .arg(QString::fromUtf8(EVENTS[size_t(e)]))
                         .arg(takes.size())
                         .arg(empty > 0 ? QStringLiteral("  ⚠ empty slots: %1").arg(empty) : QString()));
        if (takes.isEmpty())
            lines.append(QStringLiteral("   ⚠ empty — this action is silent"));
        for (const SfxTake& each : takes) {
            const std::optional<double> peak = peak_of(&each);
            // Peak and volume add up in decibels: −3.0 with +4.5 gives 1.5, above full scale and
            // marked as clipping. Without a measured peak there is no sum and no mark.
            const std::optional<double> sum = peak ? std::optional<double>(*peak + each.volume_db) : std::nullopt;
            // Widths count characters, so "—" and "→" take one place like any letter.
            lines.append(QStringLiteral("   %1 %2 s  %3  %4 dB → %5%6")
                             .arg(Sfx::name_of(&each).leftJustified(18))
                             .arg(QString::asprintf("%5.2f", each.stream->seconds()))
                             .arg(db_text(peak).rightJustified(8))
                             .arg(QString::asprintf("%+5.1f", each.volume_db))
                             .arg(db_text(sum))
                             .arg(sum && *sum > 0.0 ? QStringLiteral("  ⚠ clipping") : QString()));
        }
        lines.append(QString());
    }
    lines.append(QStringLiteral("Add a take: drag a .wav onto data/sfx. Remove: ✕ in the array. Save: Ctrl+S."));
    const QString text = lines.join(QLatin1Char('\n'));
    // An unchanged text is not announced, so calling this more often than needed costs no refresh
    // of the knobs.
    if (text == report)
        return;
    report = text;
    emit knobs_changed();
}

void SfxLab::_play()
{
    const SfxTake* now = current();
    if (!now || !now->has_stream()) {
        qWarning("sfx lab: nothing to play");
        return;
    }
    const std::optional<double> peak = peak_of(now);
    // With level_match on, a measured take is heard at the target level, up to PLAY_MAX_DB, and
    // its stored volume_db stays untouched. Otherwise it plays at its own volume.
    const double volume = level_match && peak ? std::min(LEVEL_TARGET_DB - *peak, PLAY_MAX_DB) : now->volume_db;
    if (SfxMixer* voice = _voice())
        voice->start(0, now->stream, volume);
    emit played(Sfx::name_of(now), volume);
}

void SfxLab::_repeat() { _queue(QUEUE_TIMES); }

void SfxLab::_queue(int left)
{
    if (left <= 0 || !scene_ready())
        return;
    _play();
    if (left == 1)
        return;
    // The count of voice lifetimes is remembered, so a play still waiting when the voice is freed
    // ends the queue. A queue of 3 plays at once, after one gap and after two.
    const int life = _voice_life;
    QTimer::singleShot(int(QUEUE_GAP * 1000.0), this, [this, left, life] {
        if (life == _voice_life)
            _queue(left - 1);
    });
}

void SfxLab::_level_take(SfxTake& level_take)
{
    // A take that cannot be measured keeps the volume it has.
    if (const std::optional<double> peak = peak_of(&level_take))
        level_take.volume_db = level_for(*peak);
}

void SfxLab::_level()
{
    int seen = 0;
    for (SfxTake& each : _list(event)) {
        if (each.has_stream() && seen++ == take) {
            _level_take(each);
            break;
        }
    }
    rebuild_report();
}

void SfxLab::_level_all()
{
    for (SfxTake& each : _list(event)) {
        if (each.has_stream())
            _level_take(each);
    }
    rebuild_report();
}

void SfxLab::_save()
{
    const QString path = ProjectRoot::file(QString::fromLatin1(TABLE_FILE));
    boost::json::object root;
    // The file is read again and changed in place, which keeps fields the lab knows nothing about.
    // One that does not parse is left as it is.
    if (!LabFiles::parse_object(LabFiles::read_text(path), root)) {
        qWarning("sfx lab: %s is not a JSON object; nothing saved", qPrintable(ProjectRoot::relative(path)));
        return;
    }
    for (int e = 0; e < SfxSet::EVENT_COUNT; ++e) {
        boost::json::value* list = root.if_contains(FIELDS[e]);
        if (!list || !list->is_array())
            continue;
        const QList<SfxTake> takes = _table.list_of(e);
        boost::json::array& entries = list->get_array();
        // Takes and entries are matched by position, as far as the shorter list goes; volumes go
        // into entries the file already has.
        for (qsizetype i = 0; i < takes.size() && i < qsizetype(entries.size()); ++i) {
            boost::json::value& entry = entries[size_t(i)];
            if (!entry.is_object() || !takes[i].has_stream())
                continue;
            // Only a volume that changed is written, so the rest of the file stays as it stood.
            const boost::json::value* was = entry.get_object().if_contains("volume_db");
            // The comparison is made as double, so an integer 3 in the file matches 3.0 and keeps
            // its spelling.
            if (was && was->is_number() && was->to_number<double>() == takes[i].volume_db)
                continue;
            entry.get_object()["volume_db"] = takes[i].volume_db;
        }
    }
    QString error;
    if (!LabFiles::write_text(path, QByteArray::fromStdString(JsonPrinter::print(root)), &error)) {
        qWarning("sfx lab: %s cannot be written: %s", qPrintable(ProjectRoot::relative(path)), qPrintable(error));
        return;
    }
    qInfo("sfx lab: saved %s", qPrintable(ProjectRoot::relative(path)));
}

SfxMixer* SfxLab::_voice()
{
    if (_mixer)
        return _mixer;
    // An existing bus of that name is shared; the lab makes one of its own only when there is
    // none, and frees only that one.
    _bus = SfxBus::find(QString::fromLatin1(Sfx::BUS));
    if (!_bus) {
        _own_bus = new SfxBus(QString::fromLatin1(Sfx::BUS), this);
        _bus = _own_bus;
    }
    _mixer = new SfxMixer(1, _bus, this);
    _mixer->set_voice_name(0, QString::fromLatin1(VOICE));
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(SfxStream::RATE);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isNull() && device.isFormatSupported(format)) {
        _sink = new QAudioSink(device, format, this);
        // The buffer holds a twentieth of a second of mono 16-bit sound, two bytes to a sample: a
        // rate of 48000 would give 4800 bytes.
        _sink->setBufferSize(SfxStream::RATE / 20 * 2);
        _sink->start(_mixer);
    } else if (!_said_silent) {
        // Measuring, levelling and the report need no device; only the sound is missing.
        _said_silent = true;
        qInfo("sfx lab: no audio output; the lab plays silently");
    }
    return _mixer;
}

void SfxLab::_free_voice()
{
    ++_voice_life;
    if (_sink) {
        // The sink pulls its sound from the mixer, so it is stopped and deleted first, then the
        // mixer, and last the bus the mixer was made with.
        _sink->stop();
        delete _sink;
        _sink = nullptr;
    }
    delete _mixer.data();
    delete _own_bus;
    _own_bus = nullptr;
}
