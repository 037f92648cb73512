#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

// A sound decoded once into mono float samples at the mixer's rate. Reads 16-bit PCM WAV
// (mono or stereo, any rate: resampled linearly), which is what the authored takes are.
class SfxStream {
public:
    static constexpr int RATE = 48000;

    // Null, with a log line, for a file that is missing or not such a WAV.
    static std::shared_ptr<const SfxStream> load(const QString& path);
    // Null with the reason in error for bytes that are not such a WAV.
    static std::shared_ptr<const SfxStream> from_wav(const QByteArray& bytes, const QString& path, QString* error);

    QString path() const { return _path; }
    const QVector<float>& samples() const { return _samples; }
    double seconds() const { return double(_samples.size()) / RATE; }

private:
    QString _path;
    QVector<float> _samples;
};
