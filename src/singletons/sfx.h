#pragma once

#include "core/sfx_bus.h"
#include "core/sfx_set.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class QAudioSink;
class SfxMixer;

// The interface's sound service, alive for the whole run: eight voices on the "SFX" bus, the
// takes of each event in turn, and a click on every button press unless the button is marked
// silent. Buttons are hooked when the service first sees them touched, hovered or focused
// (an application event filter), so rows built at run time click as well; QML does not announce
// the objects it creates, so there is no earlier moment to hook them.
class Sfx : public QObject {
    Q_OBJECT
public:
    using Event = SfxSet::Event;
    static constexpr const char* SET_PATH = "sfx/sfx.json";
    static constexpr const char* BUS = SfxBus::SFX;
    static constexpr int VOICES = 8;
    static constexpr const char* SILENT = "sfx_silent";
    static constexpr const char* PREVIEW = "SfxTakePreview";

    enum class Output { DEVICE, NONE };

    // Loads data/sfx/sfx.json; opens the default audio output unless told not to.
    explicit Sfx(Output output = Output::DEVICE, QObject* parent = nullptr);
    Sfx(const SfxSet& set, Output output, QObject* parent = nullptr);
    ~Sfx() override;

    // The live service, or null before it is made and after it is gone.
    static Sfx* instance();

    Q_INVOKABLE void play(int event);
    // The editor's preview: the take once, on its own voice "SfxTakePreview".
    void preview(const SfxTake& take);
    static QString name_of(const SfxTake* take);
    Q_INVOKABLE static void speaks_for_itself(QObject* button);
    // Hooks every button already in the tree under root.
    Q_INVOKABLE void watch(QObject* root);

    const SfxSet& set() const { return _set; }
    SfxBus* bus() const { return _bus; }
    SfxMixer* mixer() const { return _mixer; }
    // The voice the last sound went to, -1 before any.
    int last_voice() const { return _last_voice; }

signals:
    void played(const QString& take, double seconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void _on_button_pressed();

private:
    void _hook(QObject* object);
    void _open_output();

    SfxSet _set;
    SfxBus* _bus = nullptr;
    SfxMixer* _mixer = nullptr;
    QAudioSink* _sink = nullptr;
    int _next_voice = 0;
    int _last_voice = -1;
    std::array<int, SfxSet::EVENT_COUNT> _plays{};
};
