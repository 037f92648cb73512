/*
 * Each case writes a small JSON file into a temporary directory, has LookFile read it into an
 * object declared here, then compares the returned result and the object's fields. The objects
 * describe themselves through Qt properties and class info, which is how field names, types and
 * editing ranges reach the reader. Expected warnings are registered before the read, since QTest
 * matches them as they arrive and fails a case whose message never comes. The last case goes the
 * other way, from object to JSON and back, without a file.
 */
#include "ui/looks/look_file.h"

#include "core/json_printer.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <boost/json/parse.hpp>

// A look with one field of each kind the reader takes.
class SampleLook : public QObject {
    Q_OBJECT
    Q_PROPERTY(float energy MEMBER energy)
    Q_PROPERTY(double span MEMBER span)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(bool lit MEMBER lit)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QColor tint MEMBER tint)
    Q_PROPERTY(QVector3D axis MEMBER axis)
    Q_PROPERTY(QVector3D shade MEMBER shade)
public:
    // The tests compare against these starting values to show that a field was left alone, so they
    // differ from what the JSON texts try to set. Changing one means changing those comparisons
    // too.
    float energy = 2.4f;
    double span = 10.0;
    int count = 3;
    bool lit = false;
    QString name = QStringLiteral("plain");
    QColor tint = QColor::fromRgbF(1.0f, 0.5f, 0.25f);
    QVector3D axis{0, 1, 0};
    QVector3D shade{0.5f, 0.5f, 0.5f};
};

// A look whose numbers have editing ranges, written as the look classes write them.
class RangedLook : public QObject {
    Q_OBJECT
    Q_CLASSINFO("span", "range 0.5 40 0.5")
    Q_CLASSINFO("cells", "group=Stars; range=64,4096,1")
    Q_CLASSINFO("energy", "group Key;range -8 8 0.05")
    Q_PROPERTY(double span MEMBER span)
    Q_PROPERTY(int cells MEMBER cells)
    Q_PROPERTY(float energy MEMBER energy)
    Q_PROPERTY(float free MEMBER free)
public:
    // The three ranged fields start inside their ranges, so a value found at a limit after a read
    // was put there by the read.
    double span = 6.0;
    int cells = 1400;
    float energy = 1.0f;
    float free = 1.0f;
};

class TestLookFile : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    // Returns the full path, or an empty string when the file cannot be opened. Writing a name
    // again replaces its content, which lets the data rows share ranged.json. The file is closed
    // on return, so the text is on disk before the reader opens it.
    QString _write(const char* name, const QByteArray& text)
    {
        const QString path = _dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text);
        return path;
    }

private slots:
    void fields_are_taken_by_name_and_missing_ones_keep_their_defaults()
    {
        SampleLook look;
        // The count 7.9 is cut to 7, not rounded to 8. The key "other" matches no property and is
        // passed over, while span and name are absent and stay as they were.
        const QString path = _write("good.json",
            R"({"energy": 3.5, "count": 7.9, "lit": true, "tint": [0.1, 0.2, 0.3, 0.5], "axis": [1, 0, 0], "shade": [0.25, 0.75, 1, 1], "other": 1})");
        QCOMPARE(LookFile::read(&look, path, "sample"), LookFile::READ);
        QCOMPARE(look.energy, 3.5f);
        QCOMPARE(look.count, 7);
        QCOMPARE(look.lit, true);
        // QColor stores its channels as 16-bit integers, so 0.5 comes back slightly off and needs
        // a tolerance.
        QVERIFY(qAbs(look.tint.alphaF() - 0.5f) < 1e-4f);
        QVERIFY(qAbs(look.tint.greenF() - 0.2f) < 1e-4f);
        QCOMPARE(look.axis, QVector3D(1, 0, 0));
        // A colour written with its alpha gives its red, green and blue.
        QCOMPARE(look.shade, QVector3D(0.25f, 0.75f, 1.0f));
        QCOMPARE(look.span, 10.0);
        QCOMPARE(look.name, QStringLiteral("plain"));
    }

    void a_wrong_field_keeps_its_default_with_one_line_each_and_the_rest_is_taken()
    {
        SampleLook look;
        const QString path = _write("wrong.json",
            R"({"energy": "bright", "tint": [1, 1], "axis": [1, "x", 0], "shade": [1, 1, 1, 1, 1], "lit": 1, "span": 4})");
        // One bad entry refuses the whole field: the "x" in axis leaves the vector at 0, 1, 0, not
        // 1, 1, 0. The number 1 does not pass for a bool, and colours of two or five entries are
        // refused.
        for (const char* field : {"energy", "lit", "tint", "axis", "shade"})
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^sample: .*wrong\\.json: field \"%1\" ").arg(QLatin1String(field))));
        QCOMPARE(LookFile::read(&look, path, "sample"), LookFile::READ);
        QCOMPARE(look.energy, 2.4f);
        QCOMPARE(look.lit, false);
        QCOMPARE(look.tint, QColor::fromRgbF(1.0f, 0.5f, 0.25f));
        QCOMPARE(look.axis, QVector3D(0, 1, 0));
        QCOMPARE(look.shade, QVector3D(0.5f, 0.5f, 0.5f));
        QCOMPARE(look.span, 4.0);
    }

    void numbers_are_held_to_their_editing_range_with_one_line_each()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, field);
        QFETCH(double, held);
        RangedLook look;
        const QString path = _write("ranged.json", text);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^sample: .*ranged\\.json: field \"%1\" is .*, outside .*; it is held to ").arg(field)));
        QCOMPARE(LookFile::read(&look, path, "sample"), LookFile::READ);
        // Reading through the property turns double, int and float alike into a double, so one
        // comparison serves every row.
        QCOMPARE(look.property(qPrintable(field)).toDouble(), held);
    }
    void numbers_are_held_to_their_editing_range_with_one_line_each_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("held");
        QTest::newRow("zero span") << QByteArray(R"({"span": 0})") << "span" << 0.5;
        // 1e300 is finite as a double, so span is held to 40. The same size in a float field is
        // refused instead, as the next test shows with energy.
        QTest::newRow("huge span") << QByteArray(R"({"span": 1e300})") << "span" << 40.0;
        QTest::newRow("negative count") << QByteArray(R"({"cells": -4})") << "cells" << 64.0;
        QTest::newRow("count over") << QByteArray(R"({"cells": 5000.7})") << "cells" << 4096.0;
        QTest::newRow("float under") << QByteArray(R"({"energy": -9.5})") << "energy" << -8.0;
    }

    void a_number_too_large_for_a_float_is_refused_in_a_field_or_a_colour()
    {
        RangedLook ranged;
        SampleLook sample;
        // Within range, at the edge and without a range, a value is taken as it stands.
        const QString fine = _write("fine.json", R"({"span": 40, "cells": 64, "energy": 7.5, "free": 1e38})");
        QCOMPARE(LookFile::read(&ranged, fine, "sample"), LookFile::READ);
        QCOMPARE(ranged.span, 40.0);
        QCOMPARE(ranged.cells, 64);
        QCOMPARE(ranged.energy, 7.5f);
        QCOMPARE(ranged.free, 1e38f);
        // The largest float is about 3.4e38, so 1e38 fits and 1e39 does not. For energy the
        // refusal comes before the range: -1e300 is not held to -8.
        const QString path = _write("large.json", R"({"free": 1e39, "energy": -1e300})");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sample: .*large\\.json: field \"free\" is not a usable float, its default stays$"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sample: .*large\\.json: field \"energy\" is not a usable float, its default stays$"));
        QCOMPARE(LookFile::read(&ranged, path, "sample"), LookFile::READ);
        // The object is reused, so the value that stays is the one from the previous read, not the
        // one from the class.
        QCOMPARE(ranged.free, 1e38f);
        QCOMPARE(ranged.energy, 7.5f);
        const QString colours = _write("colours.json", R"({"axis": [1e39, 0, 0], "tint": [0, 1e40, 0]})");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sample: .*colours\\.json: field \"axis\" is not a usable QVector3D"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sample: .*colours\\.json: field \"tint\" is not a usable QColor"));
        QCOMPARE(LookFile::read(&sample, colours, "sample"), LookFile::READ);
        QCOMPARE(sample.axis, QVector3D(0, 1, 0));
    }

    void a_file_that_starts_with_a_byte_order_mark_reads()
    {
        SampleLook look;
        // JSON itself has no place for these three leading bytes, so a count of 9 shows that they
        // were skipped.
        const QString path = _write("marked.json", QByteArray("\xEF\xBB\xBF") + R"({"count": 9})");
        QCOMPARE(LookFile::read(&look, path, "sample"), LookFile::READ);
        QCOMPARE(look.count, 9);
    }

    void a_missing_or_damaged_file_changes_nothing_and_says_which()
    {
        SampleLook look;
        QCOMPARE(LookFile::read(&look, _dir.filePath(QStringLiteral("absent.json")), "sample"), LookFile::MISSING);
        // This text is valid JSON, but its root is a list and not an object, which counts as
        // damaged.
        QCOMPARE(LookFile::read(&look, _write("list.json", "[1, 2]"), "sample"), LookFile::DAMAGED);
        // The text breaks off after a complete energy value, and energy still stays at 2.4:
        // nothing is taken from a partly readable file.
        QCOMPARE(LookFile::read(&look, _write("cut.json", "{\"energy\": 1"), "sample"), LookFile::DAMAGED);
        QCOMPARE(look.energy, 2.4f);
    }

    void written_fields_read_back_and_keys_the_look_does_not_own_keep_their_place()
    {
        SampleLook look;
        look.energy = 0.5f;
        look.tint = QColor::fromRgbF(0.25f, 0.5f, 1.0f);
        // The kept object holds a stale energy of 9, which the look's 0.5 must replace, and a note
        // the look has no property for, which must stay first.
        const boost::json::object kept = boost::json::parse(R"({"note": "hand", "energy": 9})").as_object();
        const boost::json::object fields = LookFile::fields_of(&look, kept);
        QCOMPARE(QString::fromStdString(std::string(fields.begin()->key())), QStringLiteral("note"));
        // An opaque colour is written as three numbers, without its alpha.
        QCOMPARE(fields.at("tint").as_array().size(), std::size_t(3));
        SampleLook again;
        // Set away from 0.5 so that the comparison below proves the value was taken from the
        // fields.
        again.energy = 7.0f;
        LookFile::take(&again, fields, QStringLiteral("memory"), "sample");
        QCOMPARE(again.energy, 0.5f);
        QCOMPARE(again.tint, look.tint);
        QCOMPARE(again.name, look.name);
    }
};

// No application object is created; properties, colours and files work without one.
QTEST_APPLESS_MAIN(TestLookFile)
#include "test_look_file.moc"
