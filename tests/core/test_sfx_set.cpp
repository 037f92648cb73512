/*
 * Checks the table that assigns sound takes to interface events, and the WAV reader behind it. The
 * authored table is loaded from the data folder and its samples are measured; the other tests use
 * JSON texts and WAV bytes built in memory by wav. Bad entries leave an empty slot and a warning,
 * while bad WAV data gives no stream and an error text.
 */
#include "core/data_paths.h"
#include "core/sfx_set.h"

#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {
// Only the header follows format and bits; the samples are written as 16 bits whatever it says.
// data_cut removes bytes from the end after the data chunk's size is written, so that chunk then
// claims more than it holds.
QByteArray wav(int format, int channels, int rate, int bits, const QVector<qint16>& samples, int data_cut = 0)
{
    // Converting first keeps the bytes in the order WAV needs on big-endian machines too.
    auto le32 = [](quint32 v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](quint16 v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    QByteArray data;
    for (qint16 s : samples)
        data += le16(quint16(s));
    QByteArray fmt = le16(quint16(format)) + le16(quint16(channels)) + le32(quint32(rate))
        + le32(quint32(rate * channels * bits / 8)) + le16(quint16(channels * bits / 8)) + le16(quint16(bits));
    // The LIST chunk in front of the data has an odd size of 3 and therefore a padding byte. A
    // reader that does not skip both would look for the data chunk one byte too early.
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(16) + fmt + "LIST" + le32(3) + "abc" + QByteArray(1, '\0')
        + "data" + le32(quint32(data.size())) + data;
    body.chop(data_cut);
    return "RIFF" + le32(quint32(body.size())) + body;
}
}

class TestSfxSet : public QObject {
    Q_OBJECT
private slots:
    void the_authored_table_is_complete_and_clean()
    {
        const SfxSet set = SfxSet::load(DataPaths::data_file("sfx/sfx.json"));
        for (int e = 0; e < SfxSet::EVENT_COUNT; ++e) {
            // Each event needs at least one take that can be played, or it would be silent.
            const QList<SfxTake> takes = set.playable(e);
            QVERIFY2(!takes.isEmpty(), qPrintable(QString::number(e)));
            for (const SfxTake& take : takes) {
                const QVector<float>& s = take.stream->samples();
                QVERIFY(take.stream->seconds() > 0.01 && take.stream->seconds() < 0.5);
                float peak = 0;
                for (float x : s)
                    peak = std::max(peak, std::abs(x));
                QVERIFY2(peak > 0.25f && peak < 0.99f, qPrintable(take.stream_name())); // audible, not clipped
                QVERIFY(std::abs(s.first()) < 0.01f && std::abs(s.last()) < 0.01f);      // no pop at either end
            }
        }
        QCOMPARE(set.playable(SfxSet::CLICK).size(), 2);
        QCOMPARE(set.playable(SfxSet::CLICK).at(0).stream_name(), QString("click_1"));
    }

    void slots_and_bad_entries()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sfx: t names a stream outside the data folder \\(\\.\\./x\\.wav\\).*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sfx: t names a stream outside the data folder \\(/etc/passwd\\).*"));
        QTest::ignoreMessage(QtWarningMsg, "sfx: t holds a take that is not an object; the slot stays empty");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sfx: cannot open .*sfx/none\\.wav.*"));
        const SfxSet set = SfxSet::from_json(R"({
            "click": [{"stream": "sfx/click_1.wav", "volume_db": 40}, null, {"stream": "sfx/select.wav"}, 5,
                      {"stream": "../x.wav"}, {"stream": "/etc/passwd"}, {"stream": "sfx/none.wav", "volume_db": -3}],
            "select": "not a list"
        })", "t");
        // All seven entries keep their slot, also the null, the number and the three without a
        // usable stream, so a position in the file is the position in the list.
        QCOMPARE(set.list_of(SfxSet::CLICK).size(), 7);
        const QList<SfxTake> playable = set.playable(SfxSet::CLICK);
        QCOMPARE(playable.size(), 2);
        // The 40 dB in the file is above the limit and is lowered to it.
        QCOMPARE(playable.at(0).volume_db, SfxTake::VOLUME_MAX_DB);
        QCOMPARE(playable.at(1).stream_name(), QString("select"));
        // The file for this take cannot be opened, yet its volume is kept in the slot.
        QCOMPARE(set.list_of(SfxSet::CLICK).at(6).volume_db, -3.0);
        QVERIFY(set.list_of(SfxSet::SELECT).isEmpty());
        // An event number below or beyond the table gives an empty list.
        QVERIFY(set.list_of(-1).isEmpty());
        QVERIFY(set.playable(SfxSet::EVENT_COUNT).isEmpty());

        QTest::ignoreMessage(QtWarningMsg, "sfx: u is not a JSON object; the interface stays silent");
        QVERIFY(SfxSet::from_json("[1", "u").playable(SfxSet::CLICK).isEmpty());
    }

    // A level other than 0 is shown with its sign and one decimal. Only the last extension is cut,
    // so open.v2.wav becomes open.v2, and without a stream the level is not shown at all.
    void display_names_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("db");
        QTest::addColumn<QString>("name");
        QTest::newRow("no stream") << "" << -3.0 << "— empty —";
        QTest::newRow("0 dB") << "/a/b/click_1.wav" << 0.0 << "click_1";
        QTest::newRow("-3 dB") << "/a/b/click_1.wav" << -3.0 << "click_1  -3.0 dB";
        QTest::newRow("+1.5 dB") << "/a/b/open.v2.wav" << 1.5 << "open.v2  +1.5 dB";
    }
    void display_names()
    {
        QFETCH(QString, file);
        QFETCH(double, db);
        QFETCH(QString, name);
        SfxTake take;
        take.volume_db = db;
        QString error;
        if (!file.isEmpty())
            take.stream = SfxStream::from_wav(wav(1, 1, 48000, 16, {0, 1}), file, &error);
        QCOMPARE(take.display_name(), name);
    }

    void decodes_and_resamples()
    {
        QString error;
        // Stereo at half the rate: channels averaged, then twice the frames.
        auto s = SfxStream::from_wav(wav(1, 2, 24000, 16, {16384, 0, 0, 16384, -16384, -16384}), "s.wav", &error);
        QVERIFY2(s, qPrintable(error));
        // Six values in stereo are three frames: (16384 + 0) / 2 / 32768 = 0.25, again 0.25, and
        // -0.5. Going from 24000 to 48000 Hz puts one frame between each pair, so index 3 is the
        // mean of 0.25 and -0.5, which is -0.125.
        QCOMPARE(s->samples().size(), 6);
        QCOMPARE(s->samples().at(0), 0.25f);
        QCOMPARE(s->samples().at(2), 0.25f);
        QCOMPARE(s->samples().at(4), -0.5f);
        QCOMPARE(s->samples().at(3), (0.25f - 0.5f) / 2);
        // A truncated data chunk plays what it holds.
        s = SfxStream::from_wav(wav(1, 1, 48000, 16, {100, 200, 300}, 1), "t.wav", &error);
        QVERIFY(s);
        // Three samples are 6 bytes, and with one cut off 5 remain: two whole samples, while the
        // odd byte is dropped.
        QCOMPARE(s->samples().size(), 2);
    }

    void refuses_what_it_cannot_play_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("not riff") << QByteArray("RIFX0000WAVEfmt ") << "no RIFF WAVE header";
        QTest::newRow("too short") << QByteArray("RIFF") << "no RIFF WAVE header";
        QTest::newRow("float") << wav(3, 1, 48000, 16, {1}) << "not 16-bit PCM";
        QTest::newRow("8 bit") << wav(1, 1, 48000, 8, {1}) << "not 16-bit PCM";
        QTest::newRow("six channels") << wav(1, 6, 48000, 16, {1, 2, 3, 4, 5, 6}) << "neither mono nor stereo";
        QTest::newRow("zero rate") << wav(1, 1, 0, 16, {1}) << "sample rate out of range";
        // The length is given because the literal contains zero bytes and would otherwise end at
        // the first of them.
        QTest::newRow("no fmt") << QByteArray("RIFF\x10\0\0\0WAVEdata\x02\0\0\0\0\0", 20) << "no fmt chunk";
        QByteArray huge_chunk = wav(1, 1, 48000, 16, {1});
        // 20 bytes reach just past the size field of the fmt chunk. With the two added below, the
        // chunk claims 16 bytes but has only 2.
        huge_chunk.truncate(20);
        huge_chunk += QByteArray("\x10\0", 2);
        QTest::newRow("fmt past the end") << huge_chunk << "short fmt chunk";
    }
    void refuses_what_it_cannot_play()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QString why;
        QVERIFY(!SfxStream::from_wav(bytes, "x.wav", &why));
        QCOMPARE(why, error);
    }
};

QTEST_GUILESS_MAIN(TestSfxSet)
#include "test_sfx_set.moc"
