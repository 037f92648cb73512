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
    float energy = 2.4f;
    double span = 10.0;
    int count = 3;
    bool lit = false;
    QString name = QStringLiteral("plain");
    QColor tint = QColor::fromRgbF(1.0f, 0.5f, 0.25f);
    QVector3D axis{0, 1, 0};
    QVector3D shade{0.5f, 0.5f, 0.5f};
};

class TestLookFile : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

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
        const QString path = _write("good.json",
            R"({"energy": 3.5, "count": 7.9, "lit": true, "tint": [0.1, 0.2, 0.3, 0.5], "axis": [1, 0, 0], "shade": [0.25, 0.75, 1, 1], "other": 1})");
        QCOMPARE(LookFile::read(&look, path, "sample"), LookFile::READ);
        QCOMPARE(look.energy, 3.5f);
        QCOMPARE(look.count, 7);
        QCOMPARE(look.lit, true);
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

    void a_missing_or_damaged_file_changes_nothing_and_says_which()
    {
        SampleLook look;
        QCOMPARE(LookFile::read(&look, _dir.filePath(QStringLiteral("absent.json")), "sample"), LookFile::MISSING);
        QCOMPARE(LookFile::read(&look, _write("list.json", "[1, 2]"), "sample"), LookFile::DAMAGED);
        QCOMPARE(LookFile::read(&look, _write("cut.json", "{\"energy\": 1"), "sample"), LookFile::DAMAGED);
        QCOMPARE(look.energy, 2.4f);
    }

    void written_fields_read_back_and_keys_the_look_does_not_own_keep_their_place()
    {
        SampleLook look;
        look.energy = 0.5f;
        look.tint = QColor::fromRgbF(0.25f, 0.5f, 1.0f);
        const boost::json::object kept = boost::json::parse(R"({"note": "hand", "energy": 9})").as_object();
        const boost::json::object fields = LookFile::fields_of(&look, kept);
        QCOMPARE(QString::fromStdString(std::string(fields.begin()->key())), QStringLiteral("note"));
        QCOMPARE(fields.at("tint").as_array().size(), std::size_t(3));
        SampleLook again;
        again.energy = 7.0f;
        LookFile::take(&again, fields, QStringLiteral("memory"), "sample");
        QCOMPARE(again.energy, 0.5f);
        QCOMPARE(again.tint, look.tint);
        QCOMPARE(again.name, look.name);
    }
};

QTEST_APPLESS_MAIN(TestLookFile)
#include "test_look_file.moc"
