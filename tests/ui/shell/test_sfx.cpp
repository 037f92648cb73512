/*
 * Plays generated takes through Sfx with Output::NONE and pulls the samples out of its mixer by
 * hand, so that the checks compare exact numbers. The helpers build a WAV in memory, wrap it in a
 * take and put it into a set; play() then picks a take and a voice and emits played, which a spy
 * records. Samples move on only when a test calls mix(), so a voice stays busy until then. The
 * last test sends real mouse presses to a QML window and counts the clicks they cause.
 */
#include "singletons/sfx.h"
#include "singletons/sfx_mixer.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {
// A constant-level stream of n samples named after its file.
std::shared_ptr<const SfxStream> tone(const QString& name, float level, int n = 480)
{
    QByteArray data;
    // A level of 0.25 gives 0.25 × 32768 = 8192. Keep the level below 1.0, since 32768 does not
    // fit a qint16.
    const qint16 s = qint16(std::lround(level * 32768.0f));
    for (int i = 0; i < n; ++i)
        data += QByteArray(reinterpret_cast<const char*>(&s), 2);
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    // PCM, one channel, 48000 samples a second, 96000 bytes a second, 2 bytes a frame, 16 bits.
    // The explicit lengths of 4 keep the zero bytes, at which a plain C string would end.
    const QByteArray fmt = QByteArray("\x01\0\x01\0", 4) + le32(48000) + le32(96000) + QByteArray("\x02\0\x10\0", 4);
    // The RIFF size counts what follows it, so the body is put together first and measured
    // afterwards.
    const QByteArray body = "WAVEfmt " + le32(16) + fmt + "data" + le32(quint32(data.size())) + data;
    QString error;
    auto stream = SfxStream::from_wav("RIFF" + le32(quint32(body.size())) + body, "/takes/" + name + ".wav", &error);
    Q_ASSERT(stream);
    return stream;
}

SfxTake take(const QString& name, double db = 0.0, float level = 0.25f)
{
    SfxTake t;
    t.stream = tone(name, level);
    t.volume_db = db;
    return t;
}

// Reads the first argument of each recorded signal, which for played is the name of the take.
QStringList names_of(const QSignalSpy& spy)
{
    QStringList names;
    for (const QList<QVariant>& call : spy)
        names << call.at(0).toString();
    return names;
}

// Each call uses up four samples of the playing voices. The tones are constant, so the position
// does not change the value read.
qint16 first_sample(SfxMixer* mixer)
{
    qint16 out[4];
    mixer->mix(out, 4);
    return out[0];
}
}

class TestSfx : public QObject {
    Q_OBJECT
private slots:
    void takes_sound_in_turn()
    {
        SfxSet set;
        set.click = {take("one"), take("two"), take("three")};
        Sfx sfx(set, Sfx::Output::NONE);
        QSignalSpy played(&sfx, &Sfx::played);
        for (int i = 0; i < 5; ++i)
            sfx.play(SfxSet::CLICK);
        // Five plays over three takes wrap round: takes 0, 1, 2, then 0 and 1 again.
        QCOMPARE(names_of(played), QStringList({"one", "two", "three", "one", "two"}));
        QCOMPARE(played.at(0).at(1).toDouble(), 0.01);

        // A take without a stream is passed over instead of using up a turn, so two takes
        // alternate.
        set.click[1].stream.reset();
        Sfx gapped(set, Sfx::Output::NONE);
        QSignalSpy gapped_played(&gapped, &Sfx::played);
        for (int i = 0; i < 4; ++i)
            gapped.play(SfxSet::CLICK);
        QCOMPARE(names_of(gapped_played), QStringList({"one", "three", "one", "three"}));

        gapped.play(SfxSet::SELECT); // no takes
        // Ids outside the set's range must be ignored; the count below stays at four.
        gapped.play(-1);
        gapped.play(99);
        QCOMPARE(gapped_played.size(), 4);
    }

    void voices_are_reused_in_turn()
    {
        SfxSet set;
        set.select = {take("a"), take("b"), take("c")};
        Sfx sfx(set, Sfx::Output::NONE);
        QCOMPARE(sfx.mixer()->voice_name(0), QString("Voice0"));
        QCOMPARE(sfx.mixer()->voice_name(7), QString("Voice7"));
        sfx.play(SfxSet::SELECT);
        QCOMPARE(sfx.last_voice(), 0);
        // With the play above these make eight, one for each of the voices 0 to 7. Nothing is
        // mixed, so none of them finishes early.
        for (int i = 0; i < 7; ++i)
            sfx.play(SfxSet::SELECT);
        QCOMPARE(sfx.last_voice(), 7);
        sfx.play(SfxSet::SELECT); // the ninth cuts the first off
        QCOMPARE(sfx.last_voice(), 0);
        QCOMPARE(Sfx::name_of(nullptr), QString("—"));
        // The ninth play has index 8, and 8 % 3 = 2 picks "c", which shows that voice 0 dropped
        // its old take "a".
        QCOMPARE(sfx.mixer()->stream_of(0)->path(), QString("/takes/c.wav"));
        QVERIFY(sfx.mixer()->busy(0));
    }

    void levels_in_decibels_above_and_below_zero()
    {
        SfxSet set;
        // 6.0206 dB is a factor of 2 and 12 dB is close to 4.
        set.click = {take("up", 6.0206, 0.25f), take("hot", 12.0, 0.5f)};
        Sfx sfx(set, Sfx::Output::NONE);
        SfxBus* bus = SfxBus::find(Sfx::BUS);
        QCOMPARE(bus, sfx.bus());
        sfx.play(SfxSet::CLICK);
        QCOMPARE(first_sample(sfx.mixer()), qint16(16384)); // +6 dB doubles 0.25
        bus->set_volume_db(-6.0206);
        // The bus volume adds to the take's: +6.0206 and -6.0206 dB cancel out, which leaves 0.25,
        // or 8192.
        QCOMPARE(first_sample(sfx.mixer()), qint16(8192));
        bus->set_muted(true);
        QCOMPARE(first_sample(sfx.mixer()), qint16(0));
        bus->set_muted(false);
        bus->set_volume_db(0.0);
        sfx.play(SfxSet::CLICK); // joins the first voice: 0.5 + 0.5 × 4 clamps at full scale
        QCOMPARE(first_sample(sfx.mixer()), qint16(32767));

        qint16 tail[600];
        // 600 samples are more than the 480 of a take, so the end is silent wherever the voices
        // stood.
        sfx.mixer()->mix(tail, 600); // both voices run out; the rest is silence
        QCOMPARE(tail[599], qint16(0));
        QVERIFY(!sfx.mixer()->busy(0));
    }

    void preview_plays_alone_and_refuses_an_empty_slot()
    {
        SfxSet set;
        Sfx sfx(set, Sfx::Output::NONE);
        // The expected warning is announced before the call; QTest fails the test if it does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, "sfx take: empty slot, nothing to play");
        sfx.preview(SfxTake());
        sfx.preview(take("p"));
        // The preview has its own voice at index VOICES, outside the turn of play(), so
        // last_voice() stays at -1.
        QVERIFY(sfx.mixer()->busy(Sfx::VOICES));
        QCOMPARE(sfx.mixer()->voice_name(Sfx::VOICES), QString("SfxTakePreview"));
        QCOMPARE(sfx.last_voice(), -1);
    }

    void buttons_click_unless_silent()
    {
        SfxSet set;
        set.click = {take("click")};
        Sfx sfx(set, Sfx::Output::NONE);
        QSignalSpy played(&sfx, &Sfx::played);

        QQmlApplicationEngine engine;
        engine.loadData(R"(
            import QtQuick
            import QtQuick.Controls
            Window {
                width: 400; height: 200; visible: true
                Row {
                    objectName: "Row"
                    Button { objectName: "Plain"; text: "A"; width: 80; height: 40 }
                    Button { objectName: "Silent"; text: "B"; width: 80; height: 40; property bool sfx_silent: true }
                    Button { objectName: "Marked"; text: "C"; width: 80; height: 40 }
                    Label { objectName: "Text"; text: "not a button"; width: 80; height: 40 }
                }
            })");
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        // Mouse events need a window that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Sfx::speaks_for_itself(window->findChild<QObject*>("Marked"));

        auto press = [&](QQuickItem* item) {
            QVERIFY(item);
            const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            const int after_press = int(played.size());
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
            QCOMPARE(int(played.size()), after_press); // the click belongs to the press, not the release
        };
        auto item = [&](const char* name) { return window->findChild<QQuickItem*>(name); };
        press(item("Plain"));
        QCOMPARE(played.size(), 1);
        press(item("Plain")); // hooked once: one click per press
        QCOMPARE(played.size(), 2);
        press(item("Silent"));
        press(item("Marked"));
        press(item("Text"));
        // A button with sfx_silent, a button marked by speaks_for_itself() and a label add
        // nothing.
        QCOMPARE(played.size(), 2);

        // A button built after start clicks too.
        QQmlComponent component(&engine);
        component.setData("import QtQuick.Controls\nButton { objectName: \"Late\"; width: 80; height: 40 }", {});
        auto* late = qobject_cast<QQuickItem*>(component.create());
        QVERIFY(late);
        // Without a parent item the button is in no window and gets no events. The y of 100 puts
        // it below the row.
        late->setParentItem(window->contentItem());
        late->setY(100);
        press(late);
        QCOMPARE(played.size(), 3);
        // setParentItem() sets only the visual parent, so the button made by create() still
        // belongs to the test.
        delete late;
    }
};

QTEST_MAIN(TestSfx)
#include "test_sfx.moc"
