/*
 * Turns button presses and event numbers into sounds. The event filter hooks a button on first
 * contact, its pressed signal leads to play(), and play() hands the chosen take to the mixer, from
 * which the audio sink pulls. Without a usable output, play() still picks takes and emits its
 * signal, but no sink drains the mixer.
 */
#include "singletons/sfx.h"

#include "core/data_paths.h"
#include "singletons/sfx_mixer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QEvent>
#include <QMediaDevices>
#include <QVariant>

namespace {
QPointer<Sfx>& live()
{
    // A QPointer clears itself when the service is destroyed, so the destructor need not reset it.
    static QPointer<Sfx> sfx;
    return sfx;
}

bool is_button(const QObject* object)
{
    // Matching by class name avoids depending on the private Qt Quick Controls header.
    return object->inherits("QQuickAbstractButton");
}
}

Sfx::Sfx(Output output, QObject* parent)
    : Sfx(SfxSet::load(DataPaths::data_file(QString::fromLatin1(SET_PATH))), output, parent)
{
}

Sfx::Sfx(const SfxSet& set, Output output, QObject* parent)
    : QObject(parent)
    , _set(set)
{
    setObjectName(QStringLiteral("Sfx"));
    _bus = new SfxBus(QString::fromLatin1(BUS), this);
    // The preview voice sits after the eight voices of the service.
    _mixer = new SfxMixer(VOICES + 1, _bus, this);
    _mixer->set_voice_name(VOICES, QString::fromLatin1(PREVIEW));
    if (output == Output::DEVICE)
        _open_output();
    // Installed on the application, the filter sees events before their target objects do,
    // whichever window they belong to.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    live() = this;
}

Sfx::~Sfx()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    // The sink and the mixer are both children, deleted after this body, so pulling has to stop
    // first.
    if (_sink)
        _sink->stop();
}

Sfx* Sfx::instance()
{
    return live();
}

void Sfx::play(int event)
{
    const QList<SfxTake> takes = _set.playable(event);
    if (takes.isEmpty())
        return;
    int& plays = _plays[size_t(event)];
    // Takes rotate per event: with three takes, plays 0, 1, 2, 3 pick takes 0, 1, 2, 0.
    const SfxTake& take = takes.at(plays % int(takes.size()));
    ++plays;
    // Voices rotate across all events, so the ninth sound returns to voice 0 and cuts off whatever
    // still plays there. The preview voice, index 8, is never reached from here.
    _last_voice = _next_voice % VOICES;
    ++_next_voice;
    _mixer->start(_last_voice, take.stream, take.volume_db);
    emit played(name_of(&take), take.stream->seconds());
}

void Sfx::preview(const SfxTake& take)
{
    if (!take.has_stream()) {
        qWarning("sfx take: empty slot, nothing to play");
        return;
    }
    _mixer->start(VOICES, take.stream, take.volume_db);
}

QString Sfx::name_of(const SfxTake* take)
{
    if (!take || !take->has_stream())
        return QStringLiteral("—");
    return take->stream_name();
}

void Sfx::speaks_for_itself(QObject* button)
{
    if (button)
        button->setProperty(SILENT, true);
}

void Sfx::watch(QObject* root)
{
    if (!root)
        return;
    _hook(root);
    for (QObject* child : root->children())
        watch(child);
}

bool Sfx::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::HoverEnter:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
        _hook(watched);
        break;
    default:
        break;
    }
    // The filter only observes; returning true would swallow the event before the button got it.
    return false;
}

void Sfx::_on_button_pressed()
{
    QObject* button = sender();
    if (button && !button->property(SILENT).toBool())
        play(SfxSet::CLICK);
}

// Runs again on every later event of the same button; the unique connection keeps that to one
// click per press.
void Sfx::_hook(QObject* object)
{
    // The event reaches the button before the button handles it, so the first press clicks too.
    if (object && is_button(object))
        connect(object, SIGNAL(pressed()), this, SLOT(_on_button_pressed()), Qt::UniqueConnection);
}

void Sfx::_open_output()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qInfo("sfx: no audio output; the interface plays silently");
        return;
    }
    QAudioFormat format;
    format.setSampleRate(SfxStream::RATE);
    format.setChannelCount(1);
    // Must match the mixer, which writes one 16-bit sample per frame.
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        qWarning("sfx: %s cannot play 16-bit mono at %d Hz; the interface plays silently",
                 qPrintable(device.description()), SfxStream::RATE);
        return;
    }
    _sink = new QAudioSink(device, format, this);
    _sink->setBufferSize(SfxStream::RATE / 20 * 2); // 50 ms: a click follows the press closely
    _sink->start(_mixer);
}
