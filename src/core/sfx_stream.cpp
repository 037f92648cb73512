/*
 * Decodes WAV bytes into mono floats at RATE. load reads the file and logs a refusal; from_wav
 * walks the RIFF chunks, checks the format it found, averages the channels and, if the rate
 * differs, interpolates to RATE.
 */
#include "core/sfx_stream.h"

#include <QFile>
#include <QtEndian>
#include <QtGlobal>

#include <cmath>
#include <cstring>

namespace {
quint32 u32(const char* p)
{
    quint32 v;
    // Copied rather than cast, because a field may sit at an address not aligned for its type.
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

quint16 u16(const char* p)
{
    quint16 v;
    std::memcpy(&v, p, 2);
    return qFromLittleEndian(v);
}

// Files longer than this are not interface sounds; refusing them bounds the memory a bad file takes.
constexpr qsizetype MAX_FRAMES = SfxStream::RATE * 30;
}

std::shared_ptr<const SfxStream> SfxStream::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("sfx: cannot open %s (%s)", qPrintable(path), qPrintable(file.errorString()));
        return nullptr;
    }
    QString error;
    auto stream = from_wav(file.readAll(), path, &error);
    if (!stream)
        qWarning("sfx: %s is not a usable sound (%s)", qPrintable(path), qPrintable(error));
    return stream;
}

std::shared_ptr<const SfxStream> SfxStream::from_wav(const QByteArray& bytes, const QString& path, QString* error)
{
    // Writes through error without a null test, so callers must pass a real string.
    auto fail = [&](const char* why) {
        *error = QString::fromLatin1(why);
        return nullptr;
    };
    const char* d = bytes.constData();
    const qsizetype size = bytes.size();
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return fail("no RIFF WAVE header");

    int channels = 0, rate = 0, bits = 0, format = 0;
    const char* data = nullptr;
    qsizetype data_size = 0;
    qsizetype at = 12;
    while (at + 8 <= size) {
        const quint32 chunk = u32(d + at + 4);
        const char* body = d + at + 8;
        const qsizetype room = size - (at + 8);
        if (std::memcmp(d + at, "fmt ", 4) == 0) {
            // 16 bytes reach just past the last field read, bits at offset 14, and the test
            // against room keeps those reads inside the buffer.
            if (chunk < 16 || qsizetype(chunk) > room)
                return fail("short fmt chunk");
            format = u16(body);
            channels = u16(body + 2);
            rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (std::memcmp(d + at, "data", 4) == 0) {
            data = body;
            data_size = std::min<qsizetype>(qsizetype(chunk), room); // a truncated file plays what it holds
            // The walk ends at the first data chunk, so a fmt chunk placed after it is not seen
            // and the file is refused.
            break;
        }
        if (qsizetype(chunk) > room)
            break;
        // Chunks are padded to an even length that their size field does not count: a 5-byte chunk
        // moves at by 8 + 5 + 1 = 14.
        at += 8 + qsizetype(chunk) + (chunk & 1);
    }
    if (format == 0)
        return fail("no fmt chunk");
    if (format != 1 || bits != 16)
        return fail("not 16-bit PCM");
    if (channels != 1 && channels != 2)
        return fail("neither mono nor stereo");
    if (rate < 8000 || rate > 192000)
        return fail("sample rate out of range");
    if (!data)
        return fail("no data chunk");

    // Bytes that do not fill a last frame are dropped: 10 bytes of stereo give 2 frames.
    const qsizetype frames = data_size / (2 * channels);
    // The limit is scaled to the source rate: at 8000 Hz it is 240000 frames, still 30 seconds.
    if (frames > qsizetype(double(MAX_FRAMES) * rate / RATE))
        return fail("longer than 30 s");
    QVector<float> source(frames);
    for (qsizetype i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += qint16(u16(data + (i * channels + c) * 2)) / 32768.0f;
        source[i] = sum / channels;
    }

    auto stream = std::make_shared<SfxStream>();
    stream->_path = path;
    if (rate == RATE) {
        stream->_samples = std::move(source);
        return stream;
    }
    // Rounding down keeps every source position below frames: 441 frames at 44100 Hz become 480,
    // and the last one reads at 479 * 0.91875, about 440.08.
    const qsizetype out_frames = qsizetype(std::floor(double(frames) * RATE / rate));
    stream->_samples.resize(out_frames);
    for (qsizetype i = 0; i < out_frames; ++i) {
        const double x = double(i) * rate / RATE;
        const qsizetype k = qsizetype(x);
        const float t = float(x - double(k));
        const float a = source[k];
        // Past the last source frame there is no neighbour to blend with, so the last sample is
        // held.
        const float b = k + 1 < frames ? source[k + 1] : a;
        stream->_samples[i] = a + (b - a) * t;
    }
    return stream;
}
