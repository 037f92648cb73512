/*
 * Checks how MinimapLook takes its values: from defaults when its file is missing, and field by
 * field when a file is read. main points the data folder at an empty temporary directory before
 * the suite starts, so the first test sees shared() fall back to defaults. The second test writes
 * files under other names and passes them to read on a look of its own, leaving the shared one
 * alone.
 */
#include "planetgen/log_capture.h"
#include "ui/map/minimap_look.h"
#include "ui/shell/ui_kit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QTemporaryDir& folder()
{
    // Made on the first call, from main, and removed with its contents when the program ends.
    static QTemporaryDir kept;
    return kept;
}
}

// The look in a data folder that lacks its file, and read from files of its own.
class TestMinimapLook : public QObject {
    Q_OBJECT

private slots:
    void a_missing_file_logs_one_line_and_every_caller_gets_the_same_defaults()
    {
        LogCapture log;
        MinimapLook* first = MinimapLook::shared();
        MinimapLook* again = MinimapLook::shared();
        log.release();
        QVERIFY(first && first == again);
        // Two calls to shared() but one line: the second returns the kept look without trying the
        // file again.
        QCOMPARE(LogCapture::lines(), QStringList {QStringLiteral("minimap_look: %1/minimap_look.json cannot be read, "
                                                      "the map runs on the script's defaults").arg(folder().path())});
        // rgb() leaves out the alpha, so the ground's opacity has its own check.
        QCOMPARE(first->ground.rgb(), UiKit::BG_DEEP.rgb());
        QCOMPARE(first->ground.alphaF(), 0.78f);
        QCOMPARE(first->border_reach, 4);
        QCOMPARE(first->border_foreign, UiKit::TEXT_SECONDARY);
        QCOMPARE(first->belt_fill_alpha, 0.02);
        QCOMPARE(first->ore.size(), 3);
        QCOMPARE(first->ore_of(1), UiKit::RES_COLORS[1]);
    }

    void a_file_sets_its_fields_and_a_bad_one_keeps_its_default()
    {
        QFile file(folder().filePath(QStringLiteral("look.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"border_reach": 6, "dust_share": 0.25, "own": [1, 0, 0], "ore": [[0, 0, 1]], "frame": "blue"})");
        // Closing flushes the text to disk before read opens the file by name.
        file.close();
        MinimapLook look;
        // Must be set before read logs the line. Qt Test also fails the slot if the expected
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("minimap_look: .*look.json: field \"frame\" is not a usable QColor, its default stays"));
        QVERIFY(look.read(file.fileName()));
        QCOMPARE(look.border_reach, 6);
        QCOMPARE(look.dust_share, 0.25);
        QCOMPARE(look.own, QColor(Qt::red));
        QCOMPARE(look.frame, UiKit::DATA);
        // A shorter ore list: the resources past its end take their own colours.
        QCOMPARE(look.ore_of(0), QColor(Qt::blue));
        // The file lists one ore colour, so index 2 lies past its end.
        QCOMPARE(look.ore_of(2), UiKit::RES_COLORS[2]);

        QFile broken(folder().filePath(QStringLiteral("broken.json")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(R"({"ore": [[0, 0, 1], 7]})");
        broken.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("field \"ore\" is not a usable list of colours"));
        // The entry 7 spoils the whole ore field, yet read still succeeds: it returns false only
        // for the absent file below.
        QVERIFY(look.read(broken.fileName()));
        QCOMPARE(look.ore_of(0), QColor(Qt::blue));
        QVERIFY(!look.read(folder().filePath(QStringLiteral("none.json"))));
    }
};

int main(int argc, char** argv)
{
    // Has to come before the first shared() call, which looks for its file in this folder.
    qputenv("QUIVERN_DATA_DIR", folder().path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    TestMinimapLook suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_minimap_look.moc"
