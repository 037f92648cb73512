/*
 * Sums the active voices into a float buffer and delivers it as 16-bit samples whenever the sink
 * calls readData(). start() and mix() take the same mutex, so a voice's stream, position and gain
 * change together between blocks, never within one.
 */
#include "singletons/sfx_mixer.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstring>

SfxMixer::SfxMixer(int voices, SfxBus* bus, QObject* parent)
    : QIODevice(parent)
    , _voices(std::max(voices, 1))
    , _bus(bus)
{
    for (int i = 0; i < _voices.size(); ++i)
        _voices[i].name = QStringLiteral("Voice%1").arg(i);
    // A QIODevice must be open before anything can read from it.
    open(QIODevice::ReadOnly);
}

QString SfxMixer::voice_name(int voice) const
{
    return voice >= 0 && voice < _voices.size() ? _voices.at(voice).name : QString();
}

void SfxMixer::set_voice_name(int voice, const QString& name)
{
    if (voice >= 0 && voice < _voices.size())
        _voices[voice].name = name;
}

void SfxMixer::start(int voice, const std::shared_ptr<const SfxStream>& stream, double volume_db)
{
    // The number of voices is fixed in the constructor, so this check can precede the lock.
    if (voice < 0 || voice >= _voices.size())
        return;
    QMutexLocker locked(&_lock);
    Voice& v = _voices[voice];
    v.stream = stream;
    v.at = 0;
    v.gain = float(SfxBus::gain_of_db(volume_db));
}

std::shared_ptr<const SfxStream> SfxMixer::stream_of(int voice) const
{
    QMutexLocker locked(&_lock);
    return voice >= 0 && voice < _voices.size() ? _voices.at(voice).stream : nullptr;
}

bool SfxMixer::busy(int voice) const
{
    QMutexLocker locked(&_lock);
    if (voice < 0 || voice >= _voices.size())
        return false;
    const Voice& v = _voices.at(voice);
    return v.stream && v.at < v.stream->samples().size();
}

void SfxMixer::mix(qint16* out, qsizetype frames)
{
    QMutexLocker locked(&_lock);
    _sum.fill(0.0f, frames);
    for (Voice& v : _voices) {
        if (!v.stream)
            continue;
        const QVector<float>& s = v.stream->samples();
        // A voice near its end adds only what is left: 1000 samples at position 900 give 100 for a
        // 256-frame block, and the rest gets nothing from it.
        const qsizetype n = std::min(frames, s.size() - v.at);
        for (qsizetype i = 0; i < n; ++i)
            _sum[i] += s[v.at + i] * v.gain;
        v.at += std::max<qsizetype>(n, 0);
        // Dropping the finished stream makes the voice idle and releases its share of the samples.
        if (v.at >= s.size())
            v.stream.reset();
    }
    // A voice keeps advancing while its bus is muted, so unmuting never replays stale sound.
    const float bus = _bus ? float(_bus->gain()) : 1.0f;
    // Clamping comes after summing and the bus gain, so loud voices saturate instead of wrapping:
    // 0.8 + 0.7 at gain 1 becomes 1.0, written as 32767.
    for (qsizetype i = 0; i < frames; ++i)
        out[i] = qint16(std::lround(std::clamp(_sum[i] * bus, -1.0f, 1.0f) * 32767.0f));
}

qint64 SfxMixer::bytesAvailable() const
{
    // The mixer never runs dry: silence is a valid mix.
    return 4096 + QIODevice::bytesAvailable();
}

qint64 SfxMixer::readData(char* data, qint64 max_size)
{
    // Only whole samples are delivered: a request for 1025 bytes yields 512 frames and returns
    // 1024.
    const qsizetype frames = qsizetype(max_size / 2);
    // The sink's buffer need not be aligned for 16-bit samples.
    QVector<qint16> block(frames);
    mix(block.data(), frames);
    std::memcpy(data, block.constData(), size_t(frames) * 2);
    return frames * 2;
}
