#pragma once

#include "dev/bench.h"

#include "core/sfx_set.h"

#include <QHash>
#include <QPointer>

#include <array>
#include <optional>

class QAudioSink;
class SfxBus;
class SfxMixer;

// The sound leveller: the takes of the four interface events from the sound table data/sfx, each
// played on the interface bus once or five times in a row, measured for its sample peak, levelled
// so that the peak lands at LEVEL_TARGET_DB, and reported with its length, peak, volume and the
// level it plays at. Volumes change in the lab's copy of the table; "Save sound table" writes them
// back into data/sfx/sfx.json, keeping every other key of that file.
class SfxLab : public Bench {
    Q_OBJECT
    Q_PROPERTY(int event MEMBER event STORED false)
    Q_PROPERTY(int take MEMBER take STORED false)
    Q_PROPERTY(bool level_match MEMBER level_match STORED false)
    Q_PROPERTY(QString report MEMBER report STORED false)
    Q_CLASSINFO("event", "choice")
    Q_CLASSINFO("take", "choice")
    Q_CLASSINFO("report", "lines")
    Q_CLASSINFO("button _play", "▶ Play")
    Q_CLASSINFO("button _repeat", "Repeat ×5; icon play")
    Q_CLASSINFO("button _level", "Level to peak; icon forward")
    Q_CLASSINFO("button _level_all", "Level all; icon forward")
    Q_CLASSINFO("button _save", "Save sound table; icon save")
public:
    static constexpr double QUEUE_GAP = 0.28;
    static constexpr int QUEUE_TIMES = 5;
    static constexpr double LEVEL_TARGET_DB = -6.0;
    static constexpr double LEVEL_MIN_DB = -24.0;
    static constexpr double LEVEL_MAX_DB = 12.0;
    // A play is never louder than levelling could make it: a near-silent take matched to the
    // target would otherwise play at up to +84 dB.
    static constexpr double PLAY_MAX_DB = LEVEL_MAX_DB;
    static constexpr double NO_PEAK_DB = -120.0;
    static constexpr const char* VOICE = "LabVoice";
    static constexpr std::array<const char*, SfxSet::EVENT_COUNT> EVENTS {
        "Button click", "Minimap opens", "Minimap closes", "Planet selected"};

    explicit SfxLab(QObject* parent = nullptr);
    ~SfxLab() override;

    QString name() const override { return QStringLiteral("sfx"); }
    QString scene() const override { return QStringLiteral("sfx_lab.qml"); }

    int event = 0;
    int take = 0;
    bool level_match = false;
    QString report;

    // The peak of a 16-bit PCM WAV's samples in dB below full scale, over all channels;
    // NO_PEAK_DB for silence, none for a file that is not such a WAV.
    static std::optional<double> peak_of_wav(const QByteArray& bytes);
    // The volume that puts a peak at the target: to the nearest 0.5 dB (halves upward), held
    // within LEVEL_MIN_DB..LEVEL_MAX_DB.
    static double level_for(double peak_db);

    // The lab's table, as it stands with its levelled volumes.
    const SfxSet& table() const { return _table; }
    void set_table(const SfxSet& table);
    // The peak of a take, measured once per stream file; none without a stream or for a
    // stream that is not 16-bit PCM.
    std::optional<double> peak_of(const SfxTake* take);
    // The current take, or null when `take` is past the event's takes.
    const SfxTake* current() const;
    void rebuild_report();

    Q_INVOKABLE void _play();
    Q_INVOKABLE void _repeat();
    Q_INVOKABLE void _level();
    Q_INVOKABLE void _level_all();
    Q_INVOKABLE void _save();

signals:
    // Each play, with the level the voice was given.
    void played(const QString& take, double volume_db);

protected:
    void adjust(BenchKnob& knob) const override;
    void knob_changed(const QString& name) override;
    void ready() override;

private:
    QList<SfxTake>& _list(int event_index);
    void _level_take(SfxTake& level_take);
    void _queue(int left);
    SfxMixer* _voice();
    void _free_voice();

    SfxSet _table;
    QHash<QString, std::optional<double>> _peaks;
    QPointer<SfxBus> _bus;
    SfxBus* _own_bus = nullptr;
    QPointer<SfxMixer> _mixer;
    QAudioSink* _sink = nullptr;
    bool _said_silent = false;
    // Bumped when the voice is freed: a queued repeat of an older voice stops.
    int _voice_life = 0;
};
