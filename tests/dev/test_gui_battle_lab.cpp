/*
 * Runs the battle bench both as the separate lab program and inside this process, and checks its
 * captures, captions and sliders. Capturing tests in this process go through _run, which opens the
 * bench and waits for its finished signal. Captures land in temporary user folders, and some are
 * copied to the build's screenshots folder to be looked at after the run. The bench's look is one
 * shared object, so a test that changes it has to put the old value back.
 */
#include "dev/battle_lab.h"

#include "lab_log.h"

#include "core/data_paths.h"
#include "core/text_tables.h"
#include "ui/battle/battle_look.h"
#include "ui/battle/battle_stage.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// These serve the benches opened in this process; the separate program links its own.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace {
// Pixels of each side's colour in a capture and where they stand on average.
struct Lines {
    int ours = 0;
    int theirs = 0;
    double ours_y = 0.0;
    double theirs_y = 0.0;
};

// Samples every second pixel in both directions, so a count is about a quarter of the real area. A
// pixel cannot count for both sides, since one test needs red below green and the other red above
// it.
Lines lines_in(const QImage& shot)
{
    Lines out;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            // Blue-green tones: (60, 150, 200) counts, while grey and white fail because their red
            // is as strong as their green.
            if (c.blue() > 120 && c.green() > 110 && c.red() < c.green() - 40) {
                ++out.ours;
                out.ours_y += y;
            }
            // Red has to lead both other channels by more than 50, as in (200, 80, 60).
            if (c.red() > 140 && c.green() < c.red() - 50 && c.blue() < c.red() - 50) {
                ++out.theirs;
                out.theirs_y += y;
            }
        }
    }
    // The sums become averages here. The lower limit of 1 avoids a division by zero and leaves 0.0
    // for a side that was not seen.
    out.ours_y /= std::max(out.ours, 1);
    out.theirs_y /= std::max(out.theirs, 1);
    return out;
}

void keep_shot(const QString& from, const QString& name)
{
    const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    // QFile::copy refuses to overwrite, so a picture from an earlier run has to go first.
    QFile::remove(folder + QLatin1Char('/') + name);
    QFile::copy(from, folder + QLatin1Char('/') + name);
}
}

class TestGuiBattleLab : public QObject {
    Q_OBJECT

    QTemporaryDir _user;

    // Runs the bench in this process until it finishes; its exit code.
    int _run(BattleLab& lab)
    {
        // Connected before the bench opens, so a finish during open() is not missed.
        QSignalSpy done(&lab, &BattleLab::finished);
        if (!lab.open())
            return -1;
        // wait() reports only a signal that arrives while it waits, so the recorded list is
        // checked too. Only a bench that never finished within the minute gives -1.
        if (!done.wait(60000) && done.isEmpty())
            return -1;
        return done.first().first().toInt();
    }

private slots:
    void initTestCase()
    {
        // Runs once before the other slots. Texts and fonts are in place before any bench opens,
        // and captures go to a temporary folder instead of the user's own.
        TextTables::install();
        Theme::instance()->load_fonts();
        DataPaths::set_user_dir(_user.path());
    }

    void the_program_captures_a_draw_at_its_default_moment()
    {
        QTemporaryDir user;
        QProcess lab;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child process does not share this one's DataPaths setting, so it gets its folder
        // through the environment. The system environment is copied first because
        // setProcessEnvironment replaces the whole set.
        environment.insert(QStringLiteral("QUIVERN_USER_DIR"), user.path());
        lab.setProcessEnvironment(environment);
        lab.start(QStringLiteral(QUIVERN_TEST_BINARY_DIR "/quivern-lab"), {QStringLiteral("battle"), QStringLiteral("2"), QStringLiteral("shot")});
        QVERIFY(lab.waitForFinished(120000));
        QCOMPARE(lab.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lab.exitCode(), 0);
        const QString path = QDir(user.path()).filePath(QStringLiteral("battle_lab_2.png"));
        // Skipping empty parts drops the piece after the last line break, so the count is that of
        // the real lines.
        const QStringList said = QString::fromUtf8(lab.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(said.size(), 2);
        QCOMPARE(said.at(0), QStringLiteral("battle_lab: ") + path);
        // The caption reports a draw in which both fleets fell, and the next check expects three
        // rounds.
        QVERIFY2(said.at(1).startsWith(QStringLiteral("battle_lab: ничья: 60+4 × 40+5, оба флота легли · ")), qPrintable(said.at(1)));
        QVERIFY2(said.at(1).contains(QStringLiteral(" · раундов 3 · на поле ")), qPrintable(said.at(1)));

        // The capture shows the two lines: ours near the camera (lower), theirs beyond.
        const QImage shot(path);
        QVERIFY(!shot.isNull());
        // Copied before the pixel checks, so the picture is still there to look at when they fail.
        keep_shot(path, QStringLiteral("battle_lab_2.png"));
        const Lines seen = lines_in(shot);
        QVERIFY2(seen.ours > 400 && seen.theirs > 100, qPrintable(QStringLiteral("%1 ours, %2 theirs").arg(seen.ours).arg(seen.theirs)));
        // Image rows count downward, so the larger average is the lower line.
        QVERIFY(seen.ours_y > seen.theirs_y);
    }

    void a_late_moment_is_held_at_the_films_end()
    {
        BattleLab lab({QStringLiteral("1"), QStringLiteral("shot"), QStringLiteral("99")});
        QCOMPARE(_run(lab), 0);
        QCOMPARE(lab.shown(), 1);
        const BattleStage* stage = lab.screen()->field();
        // Makes sure that 99 really lies past the end, as otherwise the next comparison would not
        // show the hold.
        QVERIFY(stage->length() > 1.0 && stage->length() < 99.0);
        QCOMPARE(stage->moment(), stage->length());
        QVERIFY(QFile::exists(QDir(_user.path()).filePath(QStringLiteral("battle_lab_1.png"))));
        // Fight 1 is won by the raiders.
        QVERIFY2(lab.caption().contains(QStringLiteral(" · ") + UiKit::text(QStringLiteral("BATTLE_WON")) + QStringLiteral(" · ")),
                 qPrintable(lab.caption()));
    }

    void a_moment_that_is_no_number_errs_and_the_default_is_captured()
    {
        LabLog log;
        BattleLab lab({QStringLiteral("1"), QStringLiteral("shot"), QStringLiteral("soon")});
        QCOMPARE(_run(lab), 0);
        QVERIFY(LabLog::of("warning").contains(QStringLiteral("battle_lab: \"soon\" is not a moment in seconds")));
        QCOMPARE(lab.screen()->field()->moment(), BattleLab::default_moment());
        QCOMPARE(BattleLab::default_moment(), 1.5);
        // Saved under another name because every capture of fight 1 is written to the same
        // battle_lab_1.png.
        keep_shot(QDir(_user.path()).filePath(QStringLiteral("battle_lab_1.png")), QStringLiteral("battle_lab_1_default.png"));
    }

    void fights_follow_the_first_argument()
    {
        const struct {
            const char* argument;
            // A number past the last fight is held at 3 and a negative one at 0. Empty text and
            // text that is no number also give 0.
            int fight;
        } cases[] = {{"", 0}, {"7", 3}, {"-2", 0}, {"x", 0}, {"2", 2}};
        for (const auto& c : cases)
            QCOMPARE(BattleLab::fight_of(QString::fromLatin1(c.argument)), c.fight);
    }

    void a_slider_restages_with_the_new_squad_size()
    {
        // Without "shot" the bench is opened directly and not through _run, and a filled caption
        // is the sign that the fight is staged.
        BattleLab lab({QStringLiteral("2")});
        QVERIFY(lab.open());
        QTRY_VERIFY_WITH_TIMEOUT(!lab.caption().isEmpty(), 30000);
        // A slider for every ranged number, none for the side colours.
        QStringList names;
        for (const QVariant& knob : lab.knobs())
            names.append(knob.toMap().value(QStringLiteral("name")).toString());
        QVERIFY(names.contains(QStringLiteral("squad_max")) && names.contains(QStringLiteral("lead_in")));
        QVERIFY(!names.contains(QStringLiteral("side_ours")) && !names.contains(QStringLiteral("side_theirs")));
        BattleLook* look = BattleLook::shared();
        // Remembered because the look is shared with every other bench in this process.
        const int was = look->squad_max;
        // Whole-number knobs truncate: 3.7 becomes 3, where rounding would give 4.
        lab.set_knob(QStringLiteral("squad_max"), 3.7);
        QCOMPARE(look->squad_max, 3);
        const BattleStage* stage = lab.screen()->field();
        // The squad size caps the ships drawn on each side, and our side must still have some, so
        // an emptied field does not pass.
        QVERIFY(stage->drawn(0) <= 3 && stage->drawn(1) <= 3 && stage->drawn(0) > 0);
        QVERIFY2(lab.caption().contains(QStringLiteral("на поле %1 × %2").arg(stage->drawn(0)).arg(stage->drawn(1))), qPrintable(lab.caption()));
        QCOMPARE(lab.knob_caption(QStringLiteral("squad_max")), QStringLiteral("squad_max   3.000"));
        lab.set_knob(QStringLiteral("squad_max"), was);
        QVERIFY(lab.window()->grabWindow().save(QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots/battle_lab_window.png")));
    }
};

QTEST_MAIN(TestGuiBattleLab)
#include "test_gui_battle_lab.moc"
