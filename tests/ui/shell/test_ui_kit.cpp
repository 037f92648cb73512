#include "core/text_tables.h"
#include "ui/shell/ui_kit.h"

#include <QFileInfo>
#include <QTest>
#include <ctime>
#include <limits>

namespace {
const QString NBSP = QStringLiteral("\u00A0");

// Key texts of the English table, filled, so that the cases read as what the player sees.
QString en(const char* key, const QStringList& args = {})
{
    return TextTables::text(QString::fromUtf8(key), args);
}

void set_zone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}
}

class TestUiKit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qunsetenv("QUIVERN_DATA_DIR");
        QVERIFY(TextTables::set_locale(QStringLiteral("en")));
    }

    void resource_colours_names_and_icons_outside_the_range_are_neutral()
    {
        QCOMPARE(UiKit::res_color(0), QColor(0xB9, 0xC6, 0xCF));
        QCOMPARE(UiKit::res_color(2), QColor(0xB0, 0x7C, 0xF5));
        QCOMPARE(UiKit::res_name(1), QStringLiteral("Crystal"));
        QVERIFY(UiKit::res_icon(2).toLocalFile().endsWith(QStringLiteral("/res_isotope.svg")));
        for (int bad : {-1, 3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
            QCOMPARE(UiKit::res_color(bad), UiKit::TEXT_SECONDARY);
            QCOMPARE(UiKit::res_name(bad), QStringLiteral("\u2014"));
            QVERIFY(UiKit::res_icon(bad).isEmpty());
        }
    }

    void planet_words_are_clamped()
    {
        QCOMPARE(UiKit::type_name(7), QStringLiteral("Carbonaceous"));
        QCOMPARE(UiKit::type_name(-1), QStringLiteral("Metallic"));
        QCOMPARE(UiKit::type_name(1), QStringLiteral("Stony"));
        QCOMPARE(UiKit::size_name(std::numeric_limits<int>::min()), QStringLiteral("small"));
        QCOMPARE(UiKit::size_name(9), QStringLiteral("large"));
        QCOMPARE(UiKit::grade(0), QStringLiteral("little"));
        QCOMPARE(UiKit::grade(2), QStringLiteral("much"));
        QCOMPARE(UiKit::grade(5), QStringLiteral("some"));
    }

    void base_titles()
    {
        QCOMPARE(UiKit::base_title(QString(), 0), en("BASE_NUMBER", {"1"}));
        QCOMPARE(UiKit::base_title(QStringLiteral("Vesta <b>"), 3), QStringLiteral("Vesta <b>"));
        QCOMPARE(UiKit::base_number(2), QStringLiteral("Base 3"));
    }

    void every_icon_the_kit_names_is_drawn()
    {
        QCOMPARE(UiKit::icon_names().size(), 43);
        for (const QString& name : UiKit::icon_names()) {
            const QString path = UiKit::icon(name).toLocalFile();
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        }
    }

    void formats_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        // Digit groups.
        QTest::newRow("points 1234567") << UiKit::points(1234567) << "1" + NBSP + "234" + NBSP + "567";
        QTest::newRow("points 100") << UiKit::points(100) << "100";
        QTest::newRow("points -1000") << UiKit::points(-1000) << "-1" + NBSP + "000";
        QTest::newRow("points 0") << UiKit::points(0) << "0";
        QTest::newRow("points lowest") << UiKit::points(std::numeric_limits<qint64>::min())
                                       << "-9" + NBSP + "223" + NBSP + "372" + NBSP + "036" + NBSP + "854" + NBSP + "775" + NBSP + "808";
        // Amounts.
        QTest::newRow("amount 9999.9") << UiKit::amount(9999.9) << "9" + NBSP + "999";
        QTest::newRow("amount -9999.9") << UiKit::amount(-9999.9) << "-9" + NBSP + "999";
        QTest::newRow("amount -0.5") << UiKit::amount(-0.5) << "0";
        QTest::newRow("amount 10000") << UiKit::amount(10000) << "10.0K";
        QTest::newRow("amount 12345") << UiKit::amount(12345) << "12.3K";
        QTest::newRow("amount 999999") << UiKit::amount(999999) << "1000.0K";
        QTest::newRow("amount -20000") << UiKit::amount(-20000) << "-20.0K";
        QTest::newRow("amount 1234567") << UiKit::amount(1234567) << "1.23M";
        QTest::newRow("amount -2500000000") << UiKit::amount(-2500000000.0) << "-2.50G";
        QTest::newRow("amount NaN") << UiKit::amount(std::numeric_limits<double>::quiet_NaN()) << "\u2014";
        QTest::newRow("amount inf") << UiKit::amount(std::numeric_limits<double>::infinity()) << "\u2014";
        // Shares and multipliers.
        QTest::newRow("share 0.256") << UiKit::share(0.256) << "26%";
        QTest::newRow("share 0.005") << UiKit::share(0.005) << "1%";
        QTest::newRow("share -0.004") << UiKit::share(-0.004) << "0%";
        QTest::newRow("share NaN") << UiKit::share(std::numeric_limits<double>::quiet_NaN()) << "0%";
        QTest::newRow("multiplier 1.25") << UiKit::multiplier(1.25) << "+25%";
        QTest::newRow("multiplier 0.8") << UiKit::multiplier(0.8) << "\u221220%";
        QTest::newRow("multiplier 1.004") << UiKit::multiplier(1.004) << "\u00D71";
        QTest::newRow("multiplier 1.0") << UiKit::multiplier(1.0) << "\u00D71";
        QTest::newRow("multiplier 0.99") << UiKit::multiplier(0.99) << "\u22121%";
        // Durations round up and never go negative.
        QTest::newRow("duration 0") << UiKit::duration(0) << "0:00";
        QTest::newRow("duration -5") << UiKit::duration(-5) << "0:00";
        QTest::newRow("duration 0.2") << UiKit::duration(0.2) << "0:01";
        QTest::newRow("duration 59.2") << UiKit::duration(59.2) << "1:00";
        QTest::newRow("duration 3599") << UiKit::duration(3599) << "59:59";
        QTest::newRow("duration 3599.5") << UiKit::duration(3599.5) << en("DURATION_HM", {"1", "0"});
        QTest::newRow("duration 3600") << UiKit::duration(3600) << en("DURATION_HM", {"1", "0"});
        QTest::newRow("duration 90061") << UiKit::duration(90061) << en("DURATION_HM", {"25", "1"});
        QTest::newRow("duration NaN") << UiKit::duration(std::numeric_limits<double>::quiet_NaN()) << "0:00";
        QTest::newRow("duration -inf") << UiKit::duration(-std::numeric_limits<double>::infinity()) << "0:00";
        // Ages round down.
        QTest::newRow("since 59.9") << UiKit::since(59.9) << en("AGE_NOW");
        QTest::newRow("since -30") << UiKit::since(-30) << en("AGE_NOW");
        QTest::newRow("since 60") << UiKit::since(60) << en("AGE_MIN", {"1"});
        QTest::newRow("since 3599") << UiKit::since(3599) << en("AGE_MIN", {"59"});
        QTest::newRow("since 3600") << UiKit::since(3600) << en("AGE_HOUR", {"1"});
        QTest::newRow("since 86399") << UiKit::since(86399) << en("AGE_HOUR", {"23"});
        QTest::newRow("since 86400") << UiKit::since(86400) << en("AGE_DAY", {"1"});
    }
    void formats()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    void the_english_table_words_the_keyed_formats()
    {
        QCOMPARE(UiKit::duration(90061), QStringLiteral("25 h 1 min"));
        QCOMPARE(UiKit::since(7200), QStringLiteral("2 h ago"));
    }

    void dates_use_the_zone_offset_of_now()
    {
        const QByteArray saved = qgetenv("TZ");
        set_zone("UTC0");
        QCOMPARE(UiKit::moment(0), QStringLiteral("01.01.1970 00:00"));
        QCOMPARE(UiKit::moment(1700000000.9), QStringLiteral("14.11.2023 22:13"));
        QCOMPARE(UiKit::moment(-1), QStringLiteral("31.12.1969 23:59"));
        // Five and a half hours east of Greenwich, no daylight saving.
        set_zone("IST-5:30");
        QCOMPARE(UiKit::moment(1700000000), QStringLiteral("15.11.2023 03:43"));
        QCOMPARE(UiKit::moment(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("\u2014"));
        QCOMPARE(UiKit::moment(1e300), QStringLiteral("\u2014"));
        // A zone with daylight saving: a winter and a summer date take the same offset, the one
        // in force now, so they lie exactly half a year of hours apart on the clock face.
        set_zone("EET-2EEST,M3.5.0/3,M10.5.0/4");
        const QString winter = UiKit::moment(1704067200);       // 2024-01-01 00:00 UTC
        const QString summer = UiKit::moment(1704067200 + 182 * 86400);
        QCOMPARE(winter.mid(11), summer.mid(11));
        QVERIFY(winter == QStringLiteral("01.01.2024 02:00") || winter == QStringLiteral("01.01.2024 03:00"));
        if (saved.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        tzset();
    }
};

QTEST_GUILESS_MAIN(TestUiKit)
#include "test_ui_kit.moc"
