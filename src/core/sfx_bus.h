#pragma once

#include <QObject>
#include <QString>

// One named mixer bus of our own: a mute switch and a level in decibels over everything that
// plays on it. Buses register by name so that the settings store can level "SFX" without
// knowing who owns it. Above 0 dB the gain exceeds 1, which the mixer applies itself.
class SfxBus : public QObject {
    Q_OBJECT
public:
    static constexpr const char* SFX = "SFX";
    static constexpr const char* MASTER = "Master";

    explicit SfxBus(const QString& name, QObject* parent = nullptr);
    ~SfxBus() override;

    // The live bus of that name, or null.
    static SfxBus* find(const QString& name);

    QString name() const { return _name; }
    bool muted() const { return _muted; }
    void set_muted(bool on);
    double volume_db() const { return _volume_db; }
    void set_volume_db(double db);
    // The linear factor the bus puts on its samples: 0 while muted.
    double gain() const;

    static double gain_of_db(double db);

signals:
    void changed();

private:
    QString _name;
    bool _muted = false;
    double _volume_db = 0.0;
};
