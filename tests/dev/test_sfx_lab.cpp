/*
 * Drives the sound lab against a fresh project and checks what it measures, reports, plays and
 * stores. Each test writes WAV files built in memory and a sound table naming them, and then
 * constructs a SfxLab, so the files must be on disk before the lab exists. A peak goes from the
 * samples through peak_of_wav and level_for into a take's volume_db, which later tests meet again
 * in the report, the played signal and the saved table. Tests share the project pointer and
 * QUIVERN_DATA_DIR, both renewed around each one.
 */
#include "dev/sfx_lab.h"
#include "dev/lab_files.h"

#include "bench_stage.h"
#include "lab_log.h"
#include "lab_project.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// The QML plugins are linked statically, and a static plugin is only there at run time if the
// executable imports it by name.
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace {
// A 16-bit PCM WAV at 48 kHz of the given interleaved samples.
QByteArray wav(const QVector<qint16>& samples, int channels = 1, int bits = 16)
{
    // Two bytes per sample whatever bits says: that argument changes one header field, so a file
    // marked 8-bit still holds 16-bit data.
    QByteArray data(samples.size() * 2, '\0');
    for (qsizetype i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], data.data() + 2 * i);
    auto u32 = [](quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; };
    auto u16 = [](quint16 v) { QByteArray b(2, '\0'); qToLittleEndian(v, b.data()); return b; };
    const quint32 rate = 48000;
    // The RIFF size counts what follows its own eight bytes: 36 bytes of header plus the data. For
    // ping() that is 36 + 9600 = 9636 in a file of 9644 bytes.
    QByteArray out = "RIFF" + u32(quint32(36 + data.size())) + "WAVE";
    out += "fmt " + u32(16) + u16(1) + u16(quint16(channels)) + u32(rate) + u32(rate * quint32(channels) * 2)
        + u16(quint16(channels * 2)) + u16(quint16(bits));
    return out + "data" + u32(quint32(data.size())) + data;
}

// 4800 samples (0.1 s at 48 kHz) with one sample at the given peak.
QVector<qint16> ping(int peak)
{
    QVector<qint16> s(4800, 0);
    // Negated because qint16 reaches -32768 but only +32767, so ping(32768) can stand at exactly 0
    // dB.
    s[100] = qint16(-peak);
    return s;
}

// A project whose sound table holds the given takes for "click" (file name → volume), with one
// empty slot for "wide_open" and nothing for the two others.
void write_table(const LabProject& project, const QList<std::pair<QString, double>>& clicks)
{
    QByteArray list;
    for (const auto& [file, volume] : clicks) {
        if (!list.isEmpty())
            list += ",";
        // The table gets one decimal; a volume given with more would be rounded here.
        list += "{\"stream\": \"sfx/" + file.toUtf8() + "\", \"volume_db\": " + QByteArray::number(volume, 'f', 1) + "}";
    }
    project.write(QStringLiteral("data/sfx/sfx.json"),
                  "{\"click\": [" + list + "], \"wide_open\": [null], \"uid\": \"sfx-1\"}");
}
}

class TestSfxLab : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        _project = std::make_unique<LabProject>();
        QDir().mkpath(_project->path(QStringLiteral("data/sfx")));
        // The labs below are built without a path and find the project through this variable, so
        // it is set before a test makes its lab.
        qputenv("QUIVERN_DATA_DIR", _project->path(QStringLiteral("data")).toLocal8Bit());
    }
    void cleanup()
    {
        _project.reset();
        qunsetenv("QUIVERN_DATA_DIR");
    }

    void levels_peaks_to_the_target_data()
    {
        QTest::addColumn<QVector<qint16>>("samples");
        QTest::addColumn<double>("level");
        // The expected level is -6.0 minus the peak, rounded to half decibels and held at +12.
        // Half scale peaks at -6.02 dB, which gives 0.02 and so 0.0; 1024 peaks at -30.1 dB, which
        // would ask for +24.1.
        QTest::newRow("half scale") << ping(16384) << 0.0;
        QTest::newRow("full scale") << ping(32767) << -6.0;
        QTest::newRow("most negative") << ping(32768) << -6.0;
        QTest::newRow("a 32nd, held at +12") << ping(1024) << 12.0;
        QTest::newRow("silence, held at +12") << QVector<qint16>(4800, 0) << 12.0;
        // 22539 is -3.2503 dB: -2.7497 before rounding, -2.5 after.
        QTest::newRow("-3.25 dB, halves upward") << ping(22539) << -2.5;
    }
    void levels_peaks_to_the_target()
    {
        QFETCH(QVector<qint16>, samples);
        QFETCH(double, level);
        _project->write(QStringLiteral("data/sfx/take.wav"), wav(samples));
        // The take starts at -4.0, which no row expects, so a _level() that did nothing would fail
        // them all.
        write_table(*_project, {{QStringLiteral("take.wav"), -4.0}});
        SfxLab lab;
        lab._level();
        QCOMPARE(lab.table().click.at(0).volume_db, level);
    }

    // -6.0 + 3.25 is -2.75, exactly between two steps. Going up gives -2.5, where rounding away
    // from zero would give -3.0. Samples can only come near this tie, so level_for is called
    // directly.
    void rounds_halves_upward() { QCOMPARE(SfxLab::level_for(-3.25), -2.5); }

    void measures_stereo_over_both_channels()
    {
        // Left channel quiet, the right one at half scale.
        QVector<qint16> samples;
        for (int i = 0; i < 2000; ++i)
            samples << qint16(100) << qint16(i == 700 ? 16384 : 0);
        // The left channel alone would peak at 100 / 32768, about -50.3 dB, so a reader that
        // skipped the second channel would miss by some 44 dB.
        const std::optional<double> peak = SfxLab::peak_of_wav(wav(samples, 2));
        QVERIFY(peak);
        QVERIFY(std::abs(*peak - 20.0 * std::log10(0.5)) < 1e-9);
    }

    void refuses_what_is_not_16_bit_pcm()
    {
        QVERIFY(!SfxLab::peak_of_wav(wav(ping(1000), 1, 8)));
        QVERIFY(!SfxLab::peak_of_wav(QByteArrayLiteral("RIFF....WAVEjunk")));
        QVERIFY(!SfxLab::peak_of_wav(QByteArray()));
        // A data chunk that claims more than the file holds is read as far as it goes.
        QByteArray cut = wav(ping(16384));
        // The header still claims all 9600 data bytes after 4000 are gone. The peak sits at byte
        // 200 of the data and survives; value_or(0.0) turns a refusal into a plain mismatch.
        cut.chop(4000);
        QCOMPARE(SfxLab::peak_of_wav(cut).value_or(0.0), 20.0 * std::log10(0.5));
    }

    void reports_level_and_clipping()
    {
        // 27570 is -1.5003 dB: +3 plays at 1.5 dB and clips, +1.5 plays at 0.0 dB and does not.
        _project->write(QStringLiteral("data/sfx/loud.wav"), wav(ping(27570)));
        _project->write(QStringLiteral("data/sfx/edge.wav"), wav(ping(27570)));
        write_table(*_project, {{QStringLiteral("loud.wav"), 3.0}, {QStringLiteral("edge.wav"), 1.5}});
        SfxLab lab;
        // The report is already filled when the lab has been constructed; no button is pressed
        // first.
        const QStringList lines = lab.report.split(QLatin1Char('\n'));
        const QStringList expected {
            QStringLiteral("Button click — 2 takes"),
            QStringLiteral("   loud                0.10 s   -1.5 dB   +3.0 dB → 1.5 dB  ⚠ clipping"),
            QStringLiteral("   edge                0.10 s   -1.5 dB   +1.5 dB → -0.0 dB"),
            QString(),
            QStringLiteral("Minimap opens — 0 takes  ⚠ empty slots: 1"),
            QStringLiteral("   ⚠ empty — this action is silent"),
            QString(),
            QStringLiteral("Minimap closes — 0 takes"),
            QStringLiteral("   ⚠ empty — this action is silent"),
            QString(),
            QStringLiteral("Planet selected — 0 takes"),
            QStringLiteral("   ⚠ empty — this action is silent"),
            QString(),
            QStringLiteral("Add a take: drag a .wav onto data/sfx. Remove: ✕ in the array. Save: Ctrl+S."),
        };
        // Column widths and blank lines count too. The edge take reads -0.0 because -1.5003 + 1.5
        // is just under zero. A null in a list is counted as an empty slot, while an event missing
        // from the table has no takes and no such count.
        QCOMPARE(lines, expected);
    }

    void level_match_plays_at_most_12_db_up()
    {
        _project->write(QStringLiteral("data/sfx/quiet.wav"), wav(QVector<qint16>(4800, 0)));
        _project->write(QStringLiteral("data/sfx/half.wav"), wav(ping(16384)));
        write_table(*_project, {{QStringLiteral("quiet.wav"), -4.0}, {QStringLiteral("half.wav"), -4.0}});
        LabLog log;
        SfxLab lab;
        QSignalSpy plays(&lab, &SfxLab::played);
        lab.level_match = true;
        lab._play();
        QVERIFY(lab.set_knob(QStringLiteral("take"), 1));
        lab._play();
        lab.level_match = false;
        lab._play();
        // Argument 1 of played is the volume used. The silent take gets the +12 limit, the
        // half-scale take gets -6.0 + 6.0206 = 0.0206 without the rounding that stored levels get,
        // and with matching off the stored -4.0 is used.
        QCOMPARE(plays.size(), 3);
        QCOMPARE(plays.at(0).at(1).toDouble(), 12.0);
        QVERIFY(std::abs(plays.at(1).at(1).toDouble() - (-6.0 - 20.0 * std::log10(0.5))) < 1e-9);
        QCOMPARE(plays.at(2).at(1).toDouble(), -4.0);
        // Playing changes no stored volume.
        QCOMPARE(lab.table().click.at(0).volume_db, -4.0);
        // Without a device the lab says so once, however often it plays.
        if (QMediaDevices::defaultAudioOutput().isNull())
            QCOMPARE(LabLog::of("info").filter(QStringLiteral("plays silently")),
                     QStringList {QStringLiteral("sfx lab: no audio output; the lab plays silently")});
    }

    void knobs_hold_event_and_take()
    {
        _project->write(QStringLiteral("data/sfx/a.wav"), wav(ping(1000)));
        // One file fills both slots, so the two takes differ by index alone.
        write_table(*_project, {{QStringLiteral("a.wav"), 0.0}, {QStringLiteral("a.wav"), 0.0}});
        LabLog log;
        SfxLab lab;
        QVERIFY(lab.set_knob(QStringLiteral("take"), 1));
        // There are four events, so 7 is held at 3. The change of event also takes the take from 1
        // back to 0, since an index into the old list means nothing in the new one.
        QVERIFY(lab.set_knob(QStringLiteral("event"), 7));
        QCOMPARE(lab.event, 3);
        QCOMPARE(lab.take, 0);
        QVERIFY(!lab.current());
        lab._play();
        QCOMPARE(LabLog::of("warning"), QStringList {QStringLiteral("sfx lab: nothing to play")});
        // The take list follows the event.
        for (const BenchKnob& knob : lab.knobs()) {
            if (knob.name == QLatin1String("take"))
                QCOMPARE(knob.labels, QStringList {QStringLiteral("— empty —")});
        }
        QVERIFY(lab.set_knob(QStringLiteral("event"), 0));
        QVERIFY(lab.set_knob(QStringLiteral("take"), 5));
        QVERIFY(!lab.current());
        // Without a current take _level() does nothing. The file peaks near -30.3 dB, so levelling
        // it would have shown as +12.0.
        lab._level();
        QCOMPARE(lab.table().click.at(0).volume_db, 0.0);
    }

    void repeats_five_times()
    {
        _project->write(QStringLiteral("data/sfx/a.wav"), wav(ping(1000)));
        write_table(*_project, {{QStringLiteral("a.wav"), 0.0}});
        SfxLab lab;
        BenchStage stage(lab);
        QSignalSpy plays(&lab, &SfxLab::played);
        QVERIFY(lab.press(QStringLiteral("Repeat ×5")));
        // The first play comes at once with the press; the other four need the event loop to run.
        QCOMPARE(plays.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(plays.size(), 5, 10000);
        // Waits on after the fifth play, so that a sixth would have time to show.
        QTest::qWait(600);
        QCOMPARE(plays.size(), 5);
    }

    void saves_levelled_volumes_and_keeps_the_rest()
    {
        _project->write(QStringLiteral("data/sfx/half.wav"), wav(ping(16384)));
        // 6554 / 32768 is 0.2, or -13.98 dB, which asks for 7.98 and is stored as 8.0.
        _project->write(QStringLiteral("data/sfx/fifth.wav"), wav(ping(6554)));
        write_table(*_project, {{QStringLiteral("half.wav"), -4.0}, {QStringLiteral("fifth.wav"), -4.0}});
        SfxLab lab;
        QVERIFY(lab.press(QStringLiteral("Level all")));
        QVERIFY(lab.report.contains(QStringLiteral("+0.0 dB")));
        QVERIFY(lab.press(QStringLiteral("Save sound table")));
        boost::json::object saved;
        QVERIFY(LabFiles::parse_object(_project->read(QStringLiteral("data/sfx/sfx.json")), saved));
        // Saving may alter the volumes and nothing else: the uid and the null slot come back as
        // they were written.
        QCOMPARE(saved.at("uid").as_string(), "sfx-1");
        QCOMPARE(saved.at("click").as_array().at(0).at("volume_db").to_number<double>(), 0.0);
        QCOMPARE(saved.at("click").as_array().at(1).at("volume_db").to_number<double>(), 8.0);
        QVERIFY(saved.at("wide_open").as_array().at(0).is_null());
    }

private:
    std::unique_ptr<LabProject> _project;
};

// The class is declared in a .cpp, so its moc output has to be included below it for the test
// slots to be found.
QTEST_MAIN(TestSfxLab)
#include "test_sfx_lab.moc"
