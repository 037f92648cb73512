/*
 * Runs the settings store against a temporary folder and checks what it reads, cleans up, writes
 * and passes on to the sound bus and the window. Settings is used through static calls and keeps
 * its values between them, so init and cleanup make it forget them around every test. A test that
 * needs a file writes it before the first getter, since that is when the file is read. Callbacks
 * set as the platform stand in for the real window and theme.
 */
#include "core/data_paths.h"
#include "core/settings.h"
#include "core/sfx_bus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
// The exact bytes of a file holding only defaults, compared whole, so the order of sections and
// keys and the blank lines between them count too.
const QByteArray DEFAULT_FILE =
    "[video]\n"
    "vsync = true\n"
    "fps_counter = true\n"
    "base_size = \"\"\n"
    "font_scale = 1.0\n"
    "\n"
    "[ui]\n"
    "language = \"\"\n"
    "\n"
    "[audio]\n"
    "sfx_debug = false\n"
    "sfx_volume = 1.0\n";
}

class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;

    // Must run before the first read of a setting in a test, or the values already held would be
    // used instead of this text.
    void _put(const QByteArray& text)
    {
        QFile f(Settings::path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The marker text tells a file that does not exist from one that is empty.
    QByteArray _file() const
    {
        QFile f(Settings::path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Announces the info line logged when no file is found. QTest fails a test whose announced
    // message never comes, so this belongs only in tests that load without a file.
    void _expect_loaded_line() { QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^settings: no .* yet, using the defaults$")); }

private slots:
    // Runs before each test and each data row, so every one starts with an empty folder of its own
    // and nothing held in memory.
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        DataPaths::set_user_dir(_dir->path());
        Settings::forget();
    }
    void cleanup()
    {
        Settings::forget();
        DataPaths::set_user_dir({});
    }

    void unusable_files_give_the_defaults_with_one_line_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << QByteArray("  \n") << "^settings: .*settings.cfg is empty, using the defaults$";
        QTest::newRow("corrupt") << QByteArray("[video]\nvsync = false\n\x7f garbage\n")
                                 << "^settings: .*settings.cfg is damaged \\(line 3: .*\\), using the defaults$";
    }
    void unusable_files_give_the_defaults_with_one_line()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, line);
        _put(text);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line));
        QCOMPARE(Settings::get_flag(Settings::VSYNC), true); // the corrupt file's false is not taken
        QCOMPARE(Settings::get_flag(Settings::FPS_COUNTER), true);
        QCOMPARE(Settings::get_flag(Settings::SFX_DEBUG), false);
        QCOMPARE(Settings::language(), QString());
        QCOMPARE(Settings::font_scale(), 1.0);
        QCOMPARE(Settings::sfx_volume(), 1.0);
        QCOMPARE(_file(), text); // reading never writes
    }

    void a_missing_file_gives_the_defaults_and_is_written_whole_on_a_change()
    {
        _expect_loaded_line();
        QCOMPARE(Settings::base_size(), QSize(0, 0));
        QCOMPARE(_file(), QByteArray("<none>"));
        // Neither call changes a held value, and no file appears until one does.
        Settings::set_flag(Settings::VSYNC, true); // already held: nothing written
        Settings::set_font_scale(1.2);             // unlisted: 1.0, already held
        QCOMPARE(_file(), QByteArray("<none>"));
        Settings::set_flag(Settings::SFX_DEBUG, true);
        // One changed flag writes all the keys, so the result is the default text with a single
        // line replaced.
        QByteArray expected = DEFAULT_FILE;
        expected.replace("sfx_debug = false", "sfx_debug = true");
        QCOMPARE(_file(), expected);
    }

    void stored_values_are_sanitised_when_read()
    {
        // Each value tests one rule: 0 and 1 count as flags, the size and the language are not on
        // their lists and fall back to empty, the scale 1.15 is listed and stays, and the volume 3
        // is clamped to 1.
        _put("[video]\nvsync = 0\nfps_counter = \"yes\"\nbase_size = \"1366x768\"\nfont_scale = 1.15\n"
             "[ui]\nlanguage = \"de\"\n[audio]\nsfx_volume = 3\nsfx_debug = 1\n[other]\nkeep = 1\n");
        QCOMPARE(Settings::get_flag(Settings::VSYNC), false);
        QCOMPARE(Settings::get_flag(Settings::FPS_COUNTER), false); // text that is no flag
        QCOMPARE(Settings::get_flag(Settings::SFX_DEBUG), true);
        QCOMPARE(Settings::get_flag("no_such_key"), false);
        QCOMPARE(Settings::base_choice(), QString());
        QCOMPARE(Settings::font_scale(), 1.15);
        QCOMPARE(Settings::language(), QString());
        QCOMPARE(Settings::sfx_volume(), 1.0);

        Settings::set_language("uk");
        Settings::set_base_size("1600x900");
        QCOMPARE(Settings::language(), QString("uk"));
        QCOMPARE(Settings::base_size(), QSize(1600, 900));
        const QByteArray written = _file();
        QVERIFY(written.contains("[ui]\nlanguage = \"uk\"\n"));
        QVERIFY(written.contains("base_size = \"1600x900\"\n"));
        QVERIFY(!written.contains("[other]")); // keys the store does not hold are not kept
        Settings::set_language("xx");          // outside the list: the empty text
        QCOMPARE(Settings::language(), QString());
    }

    void volume_steps_clamp_and_level_the_bus()
    {
        _expect_loaded_line();
        // The bus has to exist before the volume is set, as this is where the new level arrives.
        SfxBus bus(SfxBus::SFX);
        // Volumes are kept to two decimals, so 0.456 is stored as 0.46, and the bus gets the level
        // of the rounded value, about -6.74 dB.
        Settings::set_sfx_volume(0.456);
        QCOMPARE(Settings::sfx_volume(), 0.46);
        QVERIFY(_file().contains("sfx_volume = 0.46\n"));
        QVERIFY(std::abs(bus.volume_db() - 20 * std::log10(0.46)) < 1e-9);
        Settings::set_sfx_volume(1.7);
        QCOMPARE(Settings::sfx_volume(), 1.0);
        QCOMPARE(bus.volume_db(), 0.0);
        // Zero has no finite level in decibels, since log10(0) is minus infinity, so the bus is
        // muted instead.
        Settings::set_sfx_volume(0.0);
        QVERIFY(bus.muted());
        QCOMPARE(bus.gain(), 0.0);
        QCOMPARE(bus.volume_db(), 0.0); // the level is kept while muted
        Settings::set_sfx_volume(0.5);
        QVERIFY(!bus.muted());
        QVERIFY(std::abs(bus.volume_db() - (-6.0206)) < 1e-3);
        Settings::set_sfx_volume(-2.0);
        QCOMPARE(Settings::sfx_volume(), 0.0);
        // NaN passes through an ordinary clamp because its comparisons are false. It gives the
        // default 1.0 here, while -2.0 above is clamped to 0.
        Settings::set_sfx_volume(std::nan(""));
        QCOMPARE(Settings::sfx_volume(), 1.0);
    }

    // No bus is created here, and the one in the test above ended with its scope. The second set
    // and apply meet the same missing bus.
    void a_missing_bus_is_reported_once_and_volume_still_stored()
    {
        _expect_loaded_line();
        QTest::ignoreMessage(QtCriticalMsg, "settings: no audio bus SFX — volume does nothing");
        Settings::set_sfx_volume(0.3);
        Settings::set_sfx_volume(0.4);
        Settings::apply();
        QVERIFY(_file().contains("sfx_volume = 0.4\n"));
    }

    void font_scaling_starts_from_the_authored_sizes()
    {
        _expect_loaded_line();
        int applied = 0;
        // The callback refers to a local variable, so the platform is reset at the end of the test
        // before that variable goes away.
        Settings::set_platform({{}, {}, [&] { ++applied; }, {}});
        QCOMPARE(Settings::font_size("Title", "font_size"), 26);
        QCOMPARE(Settings::default_font_size(), 18);
        QCOMPARE(Settings::font_size("Title", "no_such_size"), -1);
        Settings::set_font_scale(0.85);
        QCOMPARE(Settings::font_size("Title", "font_size"), 22);
        // 26 x 1.3 is 33.8, so 34. Scaling the 22 from the step before would give 28.6 and so 29,
        // and the errors would add up with every change.
        Settings::set_font_scale(1.3);
        QCOMPARE(Settings::font_size("Title", "font_size"), 34);
        QCOMPARE(Settings::default_font_size(), 23); // 23.4
        QCOMPARE(Settings::font_size("NumberSmallWarn", "font_size"), 18); // 18.2
        Settings::set_font_scale(1.0);
        QCOMPARE(Settings::font_size("Title", "font_size"), 26);
        QCOMPARE(Settings::font_size("NumberSmallWarn", "font_size"), 14);
        QCOMPARE(Settings::default_font_size(), 18);
        // Three changes of scale give three calls; setting the platform and reading sizes add
        // none.
        QCOMPARE(applied, 3);
        QCOMPARE(Settings::scaled_size(1, 0.85), 1);
        QCOMPARE(Settings::scaled_size(10, 1.15), 12); // 11.5 rounds away from zero
        Settings::set_platform({});
    }

    void flags_apply_vsync_again()
    {
        _expect_loaded_line();
        QList<bool> vsync;
        Settings::set_platform({[&](bool on) { vsync << on; }, [] { return true; }, {}, {}});
        // Changing any flag applies vsync again, which is why the frame counter puts the first
        // true in the list. The repeated false below changes nothing and adds no entry.
        Settings::set_flag(Settings::FPS_COUNTER, false);
        Settings::set_flag(Settings::VSYNC, false);
        Settings::set_flag(Settings::VSYNC, false);
        QTest::ignoreMessage(QtWarningMsg, "settings: language is not a flag");
        Settings::set_flag(Settings::LANGUAGE, true);
        QCOMPARE(vsync, QList<bool>({true, false}));
        QVERIFY(Settings::vsync_is_off());
        Settings::set_platform({});
        // Without a platform there is no window to ask, and vsync is not reported as off.
        QVERIFY(!Settings::vsync_is_off());
    }

    // A flag that differs from the interval the window was made with comes first and asks for a
    // restart. Otherwise a window that reports vsync off gives VSYNC_OFF, and one that still has
    // it on against the flag gives VSYNC_DRIVER_HOLDS.
    void the_vsync_note_data()
    {
        QTest::addColumn<int>("made_with");   // the window's interval as made; -1: not made yet
        QTest::addColumn<bool>("in_fact_off"); // what the window reports now
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("note");
        QTest::newRow("on as made") << 1 << false << true << "";
        QTest::newRow("turned off, waits") << 1 << false << false << "VSYNC_NEXT_START";
        QTest::newRow("turned on, waits") << 0 << true << true << "VSYNC_NEXT_START";
        QTest::newRow("off as made") << 0 << true << false << "VSYNC_OFF";
        QTest::newRow("off, the driver keeps it") << 0 << false << false << "VSYNC_DRIVER_HOLDS";
        // There is no interval to differ from, so no restart is asked for although the flag is on
        // and the window reports off.
        QTest::newRow("no window yet") << -1 << true << true << "VSYNC_OFF";
    }
    void the_vsync_note()
    {
        QFETCH(int, made_with);
        QFETCH(bool, in_fact_off);
        QFETCH(bool, flag);
        QFETCH(QString, note);
        _expect_loaded_line();
        // A stand-in window whose interval is fixed once it is made, as a real one's is.
        Settings::set_platform({{}, [&] { return in_fact_off; }, {}, [&]() -> std::optional<bool> {
                                    // An empty optional means that no window has been made, which
                                    // is not the same as one made with vsync off.
                                    return made_with < 0 ? std::nullopt : std::optional<bool>(made_with != 0);
                                }});
        Settings::set_flag(Settings::VSYNC, flag);
        QCOMPARE(Settings::vsync_waits_for_restart(), note == QStringLiteral("VSYNC_NEXT_START"));
        QCOMPARE(Settings::vsync_note(), note);
        Settings::set_platform({});
    }

    void an_unwritable_file_is_logged_and_the_value_kept()
    {
        // The user folder's path is taken by a plain file, so the settings file cannot be created
        // inside it. The new language must still hold in memory.
        DataPaths::set_user_dir(_dir->filePath("blocked"));
        QFile block(_dir->filePath("blocked"));
        QVERIFY(block.open(QIODevice::WriteOnly)); // a file where the folder should be
        block.close();
        _expect_loaded_line();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^settings: could not write to .*blocked/settings.cfg \\(.+\\)$"));
        Settings::set_language("en");
        QCOMPARE(Settings::language(), QString("en"));
    }

    // Only the exact text of a listed size is accepted. 800x600 is well formed but unlisted, and a
    // leading space is not trimmed; both give 0 x 0.
    void pair_of_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << "1280x720" << QSize(1280, 720);
        QTest::newRow("1600x900") << "1600x900" << QSize(1600, 900);
        QTest::newRow("1920x1080") << "1920x1080" << QSize(1920, 1080);
        QTest::newRow("empty") << "" << QSize(0, 0);
        QTest::newRow("unlisted") << "800x600" << QSize(0, 0);
        QTest::newRow("spaced") << " 1280x720" << QSize(0, 0);
    }
    void pair_of()
    {
        QFETCH(QString, value);
        QFETCH(QSize, size);
        QCOMPARE(Settings::pair_of(value), size);
    }

    // A version with fewer than three parts gets ".dev" added, longer ones are kept whole, and an
    // empty one stays empty without the "v".
    void version_text_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("three parts") << "1.4.2" << "v1.4.2";
        QTest::newRow("four parts") << "1.4.2.7" << "v1.4.2.7";
        QTest::newRow("two parts") << "1.4" << "v1.4.dev";
        QTest::newRow("one part") << "3" << "v3.dev";
        QTest::newRow("empty") << "" << "";
    }
    void version_text()
    {
        QFETCH(QString, version);
        QFETCH(QString, text);
        QCOMPARE(Settings::version_text(version), text);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
