/*
 * Checks the text format of IniFile from both ends: what the setters write out and what the parser
 * accepts or refuses. Most slots build or parse text in memory and then query it by section and
 * key; two also go through files in a temporary directory. Typed setters decide the spelling, the
 * parser recovers the type from that spelling, and the typed getters convert leniently with a
 * fallback. Slots ending in _data feed rows to the slot of the same name, which runs once per row.
 */
#include "core/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void keeps_order_and_slash_keys_through_a_round_trip()
    {
        IniFile ini;
        QVERIFY(ini.set_text("servers", "wss://b.example/x", "second"));
        QVERIFY(ini.set_flag("video", "vsync", false));
        // Returning to a section after another one was opened appends to the first: both servers
        // keys come out under one header, in the order they were set and not sorted.
        QVERIFY(ini.set_text("servers", "wss://a.example/y", "first"));
        QVERIFY(ini.set_real("video", "font_scale", 1.0));
        QVERIFY(ini.set_integer("video", "count", -7));
        QVERIFY(ini.set_flag("video", "vsync", true)); // an existing key keeps its place
        // Text is quoted and a whole real keeps its \".0\". Without these marks 1.0 would be
        // spelled like the integer 1, and the type checks at the end of this slot would fail.
        const QByteArray expected =
            "[servers]\n"
            "wss://b.example/x = \"second\"\n"
            "wss://a.example/y = \"first\"\n"
            "\n"
            "[video]\n"
            "vsync = true\n"
            "font_scale = 1.0\n"
            "count = -7\n";
        QCOMPARE(ini.to_bytes(), expected);

        QTemporaryDir dir;
        const QString path = dir.filePath("a.cfg");
        QVERIFY(ini.write(path));
        IniFile back;
        QCOMPARE(back.read(path), IniFile::Status::READ);
        QCOMPARE(back.to_bytes(), expected);
        QCOMPARE(back.keys("servers"), QStringList({"wss://b.example/x", "wss://a.example/y"}));
        QCOMPARE(back.text("servers", "wss://a.example/y"), QString("first"));
        QCOMPARE(back.value("video", "font_scale").typeId(), int(QMetaType::Double));
        QCOMPARE(back.value("video", "count").typeId(), int(QMetaType::LongLong));
    }

    void values_survive_their_spelling_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text with quotes, escapes and newline") << QVariant(QString("a \"b\" \\ c\nd\te"));
        QTest::newRow("empty text") << QVariant(QString());
        // Unquoted, this would read back as an integer and the next row as a flag, so the writer
        // has to quote text whatever it looks like.
        QTest::newRow("text that looks like a number") << QVariant(QString("12"));
        QTest::newRow("text that looks like a flag") << QVariant(QString("true"));
        // The characters ; # = [ ] carry meaning in the syntax and must be plain content inside
        // quotes.
        QTest::newRow("cyrillic text") << QVariant(QString::fromUtf8("Привіт ; # = [x]"));
        QTest::newRow("shortest real") << QVariant(0.46);
        QTest::newRow("small real") << QVariant(1e-300);
        QTest::newRow("whole real") << QVariant(-3.0);
        // This is 2^53 + 1, which a double cannot hold: a detour through a real would give back
        // 9007199254740992.
        QTest::newRow("big integer") << QVariant(qint64(9007199254740993LL));
        QTest::newRow("false") << QVariant(false);
    }
    void values_survive_their_spelling()
    {
        QFETCH(QVariant, value);
        IniFile ini;
        QVERIFY(ini.set_value("s", "k", value));
        IniFile back;
        QVERIFY2(back.parse(ini.to_bytes()), qPrintable(back.error()));
        // Types are compared first because QVariant treats numbers of different types as equal
        // when their values match, so -3.0 coming back as the integer -3 would pass the value
        // check alone.
        QCOMPARE(back.value("s", "k").typeId(), ini.value("s", "k").typeId());
        QCOMPARE(back.value("s", "k"), ini.value("s", "k"));
    }

    void reads_hand_edited_text()
    {
        IniFile ini;
        // One text gathers the freedoms of hand editing: both comment signs, indented keys, spaces
        // inside a header, unquoted words trimmed at both ends, a CRLF line end and a note after a
        // closing quote.
        QVERIFY2(ini.parse("; comment\n  top = 1\n[ a ]\n# another\nword =  plain words  \nx=2.5\r\ny = \"q\" ; note\n"),
                 qPrintable(ini.error()));
        // A key above the first header belongs to a section with an empty name, which is listed
        // like the others.
        QCOMPARE(ini.sections(), QStringList({"", "a"}));
        QCOMPARE(ini.integer("", "top"), 1);
        QCOMPARE(ini.text("a", "word"), QString("plain words"));
        QCOMPARE(ini.real("a", "x"), 2.5);
        QCOMPARE(ini.text("a", "y"), QString("q"));

        // Saved by an editor that leads with a UTF-8 byte-order mark.
        QVERIFY2(ini.parse("\xEF\xBB\xBF[video]\r\nvsync = false\r\n"), qPrintable(ini.error()));
        // The second parse replaced the earlier content, so sections \"\" and \"a\" are gone. The
        // byte-order mark must be skipped, or the first line would not start with [.
        QCOMPARE(ini.sections(), QStringList({"video"}));
        QCOMPARE(ini.flag("video", "vsync", true), false);
    }

    void refuses_corrupt_text_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no equals") << QByteArray("[a]\nk = 1\njunk\n") << "line 3: neither a section nor key = value";
        QTest::newRow("open header") << QByteArray("[a\n") << "line 1: section header without ]";
        QTest::newRow("empty key") << QByteArray("[a]\n = 3\n") << "line 2: bad key";
        QTest::newRow("open quote") << QByteArray("[a]\nk = \"abc\n") << "line 2: bad quoted text";
        QTest::newRow("unknown escape") << QByteArray("[a]\nk = \"a\\qb\"\n") << "line 2: bad quoted text";
        QTest::newRow("text after the quote") << QByteArray("[a]\nk = \"a\" b\n") << "line 2: bad quoted text";
        // The length is given because QByteArray would otherwise stop at the NUL: nine bytes of
        // text plus the NUL make 10. This error names no line.
        QTest::newRow("binary") << QByteArray("[a]\nk = 1\0\x01", 10) << "binary content";
    }
    void refuses_corrupt_text()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        IniFile ini;
        // Content set beforehand shows that a failed parse leaves the object empty, holding
        // neither the old keys nor those read before the bad line.
        ini.set_flag("kept", "k", true);
        QVERIFY(!ini.parse(text));
        QCOMPARE(ini.error(), error);
        QVERIFY(ini.is_empty());
    }

    void lenient_typed_reads_data()
    {
        QTest::addColumn<QByteArray>("spelled");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("real");
        QTest::newRow("true") << QByteArray("true") << true << qint64(1) << 1.0;
        QTest::newRow("zero") << QByteArray("0") << false << qint64(0) << 0.0;
        // Conversion to integer cuts toward zero, so -2.9 gives -2 and not -3. As a flag, a number
        // other than zero is true.
        QTest::newRow("real truncates") << QByteArray("-2.9") << true << qint64(-2) << -2.9;
        // 1e300 lies far outside the 64-bit range, where a plain cast is undefined behaviour, so
        // the integer read stops at the largest qint64.
        QTest::newRow("huge real clamps") << QByteArray("1e300") << true << std::numeric_limits<qint64>::max() << 1e300;
        // NaN has no integer value, so the integer read returns the fallback 42, while the real
        // read hands the NaN through.
        QTest::newRow("nan") << QByteArray("nan") << true << qint64(42) << std::nan("");
        // Quoted text is not converted even when it spells a number: both numeric reads return the
        // fallback 42.
        QTest::newRow("text 1") << QByteArray("\"1\"") << true << qint64(42) << 42.0;
        QTest::newRow("bare word") << QByteArray("maybe") << true << qint64(42) << 42.0;
    }
    void lenient_typed_reads()
    {
        QFETCH(QByteArray, spelled);
        QFETCH(bool, flag);
        QFETCH(qint64, integer);
        QFETCH(double, real);
        IniFile ini;
        QVERIFY(ini.parse("[s]\nk = " + spelled + "\n"));
        QCOMPARE(ini.flag("s", "k", true), flag);
        QCOMPARE(ini.integer("s", "k", 42), integer);
        // NaN is unequal to itself, so this row needs its own check.
        if (std::isnan(real))
            QVERIFY(std::isnan(ini.real("s", "k", 42)));
        else
            QCOMPARE(ini.real("s", "k", 42), real);
        QCOMPARE(ini.flag("s", "absent", true), true);
    }

    // Each name would read back as something else: = would split the key early, a leading [ would
    // look like a header, a leading space would be trimmed, a newline would break the line and ]
    // would close the header too soon. A refused set must not leave an empty section behind
    // either.
    void refuses_names_the_syntax_cannot_hold()
    {
        IniFile ini;
        QVERIFY(!ini.set_text("a", "k=v", "x"));
        QVERIFY(!ini.set_text("a", "[k", "x"));
        QVERIFY(!ini.set_text("a", " k", "x"));
        QVERIFY(!ini.set_text("a", "line\nbreak", "x"));
        QVERIFY(!ini.set_text("a]", "k", "x"));
        QVERIFY(ini.is_empty());
    }

    void read_reports_missing_empty_and_unwritable()
    {
        QTemporaryDir dir;
        IniFile ini;
        QCOMPARE(ini.read(dir.filePath("none.cfg")), IniFile::Status::MISSING);
        QFile empty(dir.filePath("empty.cfg"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        // Blank lines alone count as EMPTY, which callers can tell apart from a MISSING file.
        empty.write("\n  \n");
        empty.close();
        QCOMPARE(ini.read(empty.fileName()), IniFile::Status::EMPTY);
        ini.set_flag("a", "b", true);
        // Writing does not create missing folders; it returns false and leaves a message in
        // error().
        QVERIFY(!ini.write(dir.filePath("no/such/folder/x.cfg")));
        QVERIFY(!ini.error().isEmpty());
    }

    // A large hand-grown file: every key is found where the file put it, a section opened again
    // continues the first one, a repeated key keeps its first place with the last value, and a
    // removal leaves the keys after it found.
    void large_file_keeps_its_places()
    {
        constexpr int SECTIONS = 20000;
        QByteArray text;
        for (int n = 0; n < SECTIONS; ++n)
            text += "[s" + QByteArray::number(n) + "]\na = " + QByteArray::number(n) + "\nb = \"x\"\nc = 1.5\n";
        // Reopening s7 adds d after c and changes a from 7 to 70 in its first place, so the number
        // of sections stays at SECTIONS.
        text += "[s7]\nd = 4\na = 70\n";
        IniFile ini;
        QVERIFY2(ini.parse(text), qPrintable(ini.error()));
        QCOMPARE(ini.sections().size(), SECTIONS);
        QCOMPARE(ini.sections().at(SECTIONS - 1), QStringLiteral("s%1").arg(SECTIONS - 1));
        QCOMPARE(ini.integer("s12345", "a"), 12345);
        QCOMPARE(ini.keys("s7"), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(ini.integer("s7", "a"), 70);
        QVERIFY(!ini.contains("s7", "e"));
        QVERIFY(!ini.contains("t7", "a"));

        ini.remove("s7", "b");
        // Removing an unknown key, or a key of an unknown section, does nothing.
        ini.remove("s7", "missing");
        ini.remove("nowhere", "a");
        QCOMPARE(ini.keys("s7"), QStringList({"a", "c", "d"}));
        QCOMPARE(ini.real("s7", "c"), 1.5);
        QCOMPARE(ini.integer("s7", "d"), 4);
        QVERIFY(!ini.contains("s7", "b"));
        // Removing b moved c and d one place forward. A lookup still using d's old position would
        // miss it or add a second d.
        QVERIFY(ini.set_integer("s7", "d", 5)); // found again after the removal, in its place
        QVERIFY(ini.set_integer("s7", "b", 2)); // back at the end
        QCOMPARE(ini.keys("s7"), QStringList({"a", "c", "d", "b"}));
        QCOMPARE(ini.integer("s7", "d"), 5);

        ini.clear();
        QVERIFY(ini.is_empty());
        // Clearing has to forget the remembered places along with the values, or s1 would still
        // seem to exist here and the set below could land in a stale place.
        QVERIFY(!ini.contains("s1", "a"));
        QVERIFY(ini.set_integer("s1", "a", 9));
        QCOMPARE(ini.sections(), QStringList({"s1"}));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
