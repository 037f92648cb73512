#pragma once

#include "core/sfx_bus.h"
#include "core/sfx_stream.h"

#include <QIODevice>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

// Our own mix of the interface voices: each voice plays one stream at its take's level, the sum
// goes through the bus's mute and level and is clamped once at the end. Mixing here rather than
// in one player per voice lets a take or the bus rise above 0 dB, which the stock players clamp.
// It is a pull device for an audio sink: 16-bit mono at SfxStream::RATE.
class SfxMixer : public QIODevice {
    Q_OBJECT
public:
    SfxMixer(int voices, SfxBus* bus, QObject* parent = nullptr);

    int voice_count() const { return int(_voices.size()); }
    QString voice_name(int voice) const;
    void set_voice_name(int voice, const QString& name);
    // Replaces whatever the voice plays: the new stream starts from its first sample.
    void start(int voice, const std::shared_ptr<const SfxStream>& stream, double volume_db);
    std::shared_ptr<const SfxStream> stream_of(int voice) const;
    bool busy(int voice) const;
    // Adds the next frames of every busy voice into out, which it first clears.
    void mix(qint16* out, qsizetype frames);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 max_size) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Voice {
        QString name;
        std::shared_ptr<const SfxStream> stream;
        qsizetype at = 0;
        float gain = 1.0f;
    };

    mutable QMutex _lock;
    QVector<Voice> _voices;
    QVector<float> _sum;
    QPointer<SfxBus> _bus;
};
