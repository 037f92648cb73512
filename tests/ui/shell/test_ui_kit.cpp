/*
 * Checks the texts, colours and icons that UiKit gives the screens, from plain number formats up
 * to lines that sum up a base, a threat or a march. The tests call its static functions directly
 * with small hand-made states and a clock value passed in as a number, so no game has to run. Many
 * expected texts are built through the same table that the kit uses, which makes the current
 * language shared state: it is set to English at the start, and a test that changes it puts it
 * back. The last test loads a QML scene and clicks on it.
 */
#include "core/game_data.h"
#include "core/text_tables.h"
#include "ui/shell/ui_kit.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <boost/json.hpp>
#include <QTest>
#include <ctime>
#include <limits>

namespace {
// Digit groups are joined by a no-break space, so an ordinary space in an expected text would not
// match.
const QString NBSP = QStringLiteral("\u00A0");

// Key texts of the English table, filled, so that the cases read as what the player sees.
QString en(const char* key, const QStringList& args = {})
{
    // Looks the key up in the language set at the moment, so the result is English only while "en"
    // is chosen.
    return UiKit::text(QString::fromUtf8(key), args);
}

// Definitions whose names are keys no table holds, so that they show as written.
GameData small_definitions()
{
    GameData data;
    // The names of several words matter: needs_and_gates() uses them to tell a module, cut to its
    // first word, from a branch, shown whole.
    auto lab = std::make_shared<ModuleDef>();
    lab->id = QStringLiteral("lab");
    lab->display_name = QStringLiteral("Deep Survey Lab");
    data.modules.append(lab);
    auto drill = std::make_shared<ModuleDef>();
    drill->id = QStringLiteral("drill");
    drill->display_name = QStringLiteral("Drill");
    data.modules.append(drill);
    auto recon = std::make_shared<ResearchDef>();
    recon->id = QStringLiteral("recon");
    recon->display_name = QStringLiteral("Long Recon");
    data.research.append(recon);
    auto hauler = std::make_shared<ShipDef>();
    hauler->id = QStringLiteral("hauler");
    hauler->display_name = QStringLiteral("Ore Hauler");
    data.ships.append(hauler);
    return data;
}

// The entry ends at started plus length, so job("lab", 0, 500) has 400 seconds left at time 100.
QueueEntry job(const char* what, double started, double length)
{
    QueueEntry entry;
    entry.what = QString::fromUtf8(what);
    entry.started_at = started;
    entry.duration = length;
    return entry;
}

// tzset() makes the C library read the new TZ; setting the variable alone need not reach its time
// functions. The zone holds for the whole process, so the caller has to put the old one back.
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
        // This must come after the variable is cleared, because the switch loads the table. Data
        // functions run later and build their expected texts in this language.
        QVERIFY(TextTables::set_locale(QStringLiteral("en")));
    }

    void resource_colours_names_and_icons_outside_the_range_are_neutral()
    {
        QCOMPARE(UiKit::res_color(0), QColor(0xB9, 0xC6, 0xCF));
        QCOMPARE(UiKit::res_color(2), QColor(0xB0, 0x7C, 0xF5));
        QCOMPARE(UiKit::res_name(1), QStringLiteral("Crystal"));
        QVERIFY(UiKit::res_icon(2).toLocalFile().endsWith(QStringLiteral("/res_isotope.svg")));
        // One step outside each end of the range 0 to 2, and both int limits, where arithmetic on
        // the index could overflow.
        for (int bad : {-1, 3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
            QCOMPARE(UiKit::res_color(bad), UiKit::TEXT_SECONDARY);
            QCOMPARE(UiKit::res_name(bad), QStringLiteral("\u2014"));
            QVERIFY(UiKit::res_icon(bad).isEmpty());
        }
    }

    void planet_words_are_clamped()
    {
        QCOMPARE(UiKit::type_name(7), QStringLiteral("Carbonaceous"));
        // A number below the range takes the lowest word, the one for type 0.
        QCOMPARE(UiKit::type_name(-1), QStringLiteral("Metallic"));
        QCOMPARE(UiKit::type_name(1), QStringLiteral("Stony"));
        QCOMPARE(UiKit::size_name(std::numeric_limits<int>::min()), QStringLiteral("small"));
        QCOMPARE(UiKit::size_name(9), QStringLiteral("large"));
        QCOMPARE(UiKit::grade(0), QStringLiteral("little"));
        QCOMPARE(UiKit::grade(2), QStringLiteral("much"));
        // Unlike the sizes above, a grade outside the range is not clamped to its nearest end: 5
        // gives the middle word "some", not "much".
        QCOMPARE(UiKit::grade(5), QStringLiteral("some"));
    }

    void base_titles()
    {
        // Base indexes start at 0 and shown numbers at 1, so index 0 reads as number 1 and index 2
        // as "Base 3".
        QCOMPARE(UiKit::base_title(nullptr, 0), en("BASE_NUMBER", {"1"}));
        Planet planet;
        // A planet without a name falls back to the number, just as a missing planet does.
        QCOMPARE(UiKit::base_title(&planet, 0), en("BASE_NUMBER", {"1"}));
        planet.name = QStringLiteral("Vesta <b>");
        // The name comes back exactly as written, tags included. Whatever shows it has to treat it
        // as plain text.
        QCOMPARE(UiKit::base_title(&planet, 3), QStringLiteral("Vesta <b>"));
        QCOMPARE(UiKit::base_number(2), QStringLiteral("Base 3"));
    }

    void every_icon_the_kit_names_is_drawn()
    {
        // The count is fixed on purpose of this check: whoever adds or removes an icon has to
        // change it here as well.
        QCOMPARE(UiKit::icon_names().size(), 43);
        for (const QString& name : UiKit::icon_names()) {
            const QString path = UiKit::icon(name).toLocalFile();
            QImageReader reader(path);
            // Asks the reader for this size, so that every icon is measured on the same 576
            // pixels.
            reader.setScaledSize(QSize(24, 24));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(": ") + reader.errorString()));
            // Drawn in one colour on a clear ground: some pixels set, not all of them.
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    drawn += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            // Only pixels more than half opaque are counted. The upper limit is 576 / 2 + 100 =
            // 388, so an icon that fills its whole square fails, and so does one that comes out
            // nearly blank.
            QVERIFY2(drawn > 10 && drawn < 24 * 24 / 2 + 100, qPrintable(path));
        }
    }

    void formats_data()
    {
        // Each row calls the kit while the table is being built and stores the finished text;
        // formats() then only compares the two strings.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        // Digit groups.
        QTest::newRow("points 1234567") << UiKit::points(1234567) << "1" + NBSP + "234" + NBSP + "567";
        QTest::newRow("points 100") << UiKit::points(100) << "100";
        QTest::newRow("points -1000") << UiKit::points(-1000) << "-1" + NBSP + "000";
        QTest::newRow("points 0") << UiKit::points(0) << "0";
        // The lowest qint64 has no positive counterpart in 64 bits, so grouping must not simply
        // negate the number.
        QTest::newRow("points lowest") << UiKit::points(std::numeric_limits<qint64>::min())
                                       << "-9" + NBSP + "223" + NBSP + "372" + NBSP + "036" + NBSP + "854" + NBSP + "775" + NBSP + "808";
        // Amounts.
        QTest::newRow("amount 9999.9") << UiKit::amount(9999.9) << "9" + NBSP + "999";
        // Below 10 000 the fraction is cut off toward zero, not rounded: -9999.9 gives -9 999.
        QTest::newRow("amount -9999.9") << UiKit::amount(-9999.9) << "-9" + NBSP + "999";
        // What is cut to zero loses its minus sign as well.
        QTest::newRow("amount -0.5") << UiKit::amount(-0.5) << "0";
        // From 10 000 on amounts are shown in thousands with one decimal: 12345 / 1000 = 12.345
        // gives 12.3K.
        QTest::newRow("amount 10000") << UiKit::amount(10000) << "10.0K";
        QTest::newRow("amount 12345") << UiKit::amount(12345) << "12.3K";
        // The unit is chosen before rounding: 999999 is still below a million, and 999.999 rounds
        // to 1000.0K.
        QTest::newRow("amount 999999") << UiKit::amount(999999) << "1000.0K";
        QTest::newRow("amount -20000") << UiKit::amount(-20000) << "-20.0K";
        // Millions and billions keep two decimals: 1.234567 gives 1.23M.
        QTest::newRow("amount 1234567") << UiKit::amount(1234567) << "1.23M";
        QTest::newRow("amount -2500000000") << UiKit::amount(-2500000000.0) << "-2.50G";
        QTest::newRow("amount NaN") << UiKit::amount(std::numeric_limits<double>::quiet_NaN()) << "\u2014";
        QTest::newRow("amount inf") << UiKit::amount(std::numeric_limits<double>::infinity()) << "\u2014";
        QTest::newRow("amount 999.99G") << UiKit::amount(999.99e9) << "999.99G";
        // Past the last unit the text stops growing and gives only a bound, with the sign kept.
        QTest::newRow("amount 1e15") << UiKit::amount(1e15) << ">999G";
        QTest::newRow("amount -1e300") << UiKit::amount(-1e300) << "<-999G";
        // Shares and multipliers.
        QTest::newRow("share 0.256") << UiKit::share(0.256) << "26%";
        // 0.5 percent rounds up to 1.
        QTest::newRow("share 0.005") << UiKit::share(0.005) << "1%";
        // -0.4 percent rounds to zero and must not read as "-0%".
        QTest::newRow("share -0.004") << UiKit::share(-0.004) << "0%";
        QTest::newRow("share NaN") << UiKit::share(std::numeric_limits<double>::quiet_NaN()) << "0%";
        QTest::newRow("multiplier 1.25") << UiKit::multiplier(1.25) << "+25%";
        // Shows the distance from 1: (0.8 - 1) × 100 = -20. The sign here is U+2212, the true
        // minus, whereas shares and amounts use the plain hyphen.
        QTest::newRow("multiplier 0.8") << UiKit::multiplier(0.8) << "\u221220%";
        // A change of 0.4 percent rounds to nothing, so it reads as the unchanged ×1 and not as
        // "+0%".
        QTest::newRow("multiplier 1.004") << UiKit::multiplier(1.004) << "\u00D71";
        QTest::newRow("multiplier 1.0") << UiKit::multiplier(1.0) << "\u00D71";
        QTest::newRow("multiplier 0.99") << UiKit::multiplier(0.99) << "\u22121%";
        // 99.99 × 100 = 9999 is the largest share written out; beyond it a bound is shown.
        QTest::newRow("share 99.99") << UiKit::share(99.99) << "9999%";
        QTest::newRow("share 1e300") << UiKit::share(1e300) << ">9999%";
        QTest::newRow("share -inf") << UiKit::share(-std::numeric_limits<double>::infinity()) << "<-9999%";
        QTest::newRow("multiplier 1e18") << UiKit::multiplier(1e18) << ">+9999%";
        // (-7.5 - 1) × 100 = -850, so a factor below zero gives a loss of more than 100 percent.
        QTest::newRow("multiplier -7.5") << UiKit::multiplier(-7.5) << "\u2212850%";
        QTest::newRow("multiplier -1e300") << UiKit::multiplier(-1e300) << "<\u22129999%";
        // Sunlight factors keep two decimals within 0..999.
        QTest::newRow("sunlight 1.1") << UiKit::sunlight(1.1) << "\u00D71.10";
        QTest::newRow("sunlight -7.5") << UiKit::sunlight(-7.5) << "\u00D70.00";
        QTest::newRow("sunlight 1e300") << UiKit::sunlight(1e300) << "\u00D7999.00";
        // Infinity is clamped like any other large factor, but NaN has no nearest end and gets a
        // dash.
        QTest::newRow("sunlight inf") << UiKit::sunlight(std::numeric_limits<double>::infinity()) << "\u00D7999.00";
        QTest::newRow("sunlight NaN") << UiKit::sunlight(std::numeric_limits<double>::quiet_NaN()) << "\u2014";
        // Durations round up and never go negative.
        QTest::newRow("duration 0") << UiKit::duration(0) << "0:00";
        QTest::newRow("duration -5") << UiKit::duration(-5) << "0:00";
        // Rounding up means that a countdown shows 0:00 only when no time is left.
        QTest::newRow("duration 0.2") << UiKit::duration(0.2) << "0:01";
        QTest::newRow("duration 59.2") << UiKit::duration(59.2) << "1:00";
        QTest::newRow("duration 3599") << UiKit::duration(3599) << "59:59";
        // The seconds are rounded before the form is chosen: 3599.5 becomes 3600 and reads as 1 h
        // 0 min, never as "60:00".
        QTest::newRow("duration 3599.5") << UiKit::duration(3599.5) << en("DURATION_HM", {"1", "0"});
        QTest::newRow("duration 3600") << UiKit::duration(3600) << en("DURATION_HM", {"1", "0"});
        // 90061 = 25 × 3600 + 61, so 25 hours and 1 minute; the last second is dropped, and hours
        // do not turn into days.
        QTest::newRow("duration 90061") << UiKit::duration(90061) << en("DURATION_HM", {"25", "1"});
        QTest::newRow("duration NaN") << UiKit::duration(std::numeric_limits<double>::quiet_NaN()) << "0:00";
        QTest::newRow("duration -inf") << UiKit::duration(-std::numeric_limits<double>::infinity()) << "0:00";
        // The last value written out. One second more makes 10 000 hours and gives the "over" text
        // in the next row.
        QTest::newRow("duration 9999 h 59 min") << UiKit::duration(9999.0 * 3600 + 3599) << en("DURATION_HM", {"9999", "59"});
        QTest::newRow("duration 10000 h") << UiKit::duration(10000.0 * 3600) << en("DURATION_OVER", {"9999"});
        QTest::newRow("duration 1e15") << UiKit::duration(1e15) << en("DURATION_OVER", {"9999"});
        QTest::newRow("duration inf") << UiKit::duration(std::numeric_limits<double>::infinity()) << en("DURATION_OVER", {"9999"});
        // Ages round down.
        QTest::newRow("since 59.9") << UiKit::since(59.9) << en("AGE_NOW");
        // A moment that lies ahead of the clock reads as just now.
        QTest::newRow("since -30") << UiKit::since(-30) << en("AGE_NOW");
        QTest::newRow("since 60") << UiKit::since(60) << en("AGE_MIN", {"1"});
        QTest::newRow("since 3599") << UiKit::since(3599) << en("AGE_MIN", {"59"});
        QTest::newRow("since 3600") << UiKit::since(3600) << en("AGE_HOUR", {"1"});
        // 86399 / 3600 is just under 24, so the age stays at 23 hours until the day is full.
        QTest::newRow("since 86399") << UiKit::since(86399) << en("AGE_HOUR", {"23"});
        QTest::newRow("since 86400") << UiKit::since(86400) << en("AGE_DAY", {"1"});
    }
    void formats()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // Whatever a server or a file sends, each format stays as short as its longest ordinary text.
    void every_double_gives_a_bounded_text()
    {
        constexpr double INF = std::numeric_limits<double>::infinity();
        // Besides the infinities and extremes, the list holds values near the last unit of
        // amount() and near the limits of a 64-bit integer, where a careless conversion would
        // overflow.
        const QList<double> hostile{std::numeric_limits<double>::quiet_NaN(), INF, -INF,
            std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
            std::numeric_limits<double>::denorm_min(), -0.0, 1e300, -1e300, 1e15, -1e15, 9.99e11, -9.99e11,
            9.2e18, -9.2e18, 1e19, 277777777777.0 * 3600};
        for (double value : hostile) {
            const QString shown = QString::number(value);
            // The bound leaves room for a value that rounds up to four digits, as 999999 does in
            // 1000.0K.
            QVERIFY2(UiKit::amount(value).size() <= int(QStringLiteral("-1000.00G").size()), qPrintable(shown + " " + UiKit::amount(value)));
            QVERIFY2(UiKit::share(value).size() <= int(QStringLiteral("<-9999%").size()), qPrintable(shown + " " + UiKit::share(value)));
            QVERIFY2(UiKit::multiplier(value).size() <= int(QStringLiteral("<\u22129999%").size()), qPrintable(shown + " " + UiKit::multiplier(value)));
            // The longest duration is the last one before the "over" text, so that text has to be
            // no longer.
            QVERIFY2(UiKit::duration(value).size() <= en("DURATION_HM", {"9999", "59"}).size(), qPrintable(shown + " " + UiKit::duration(value)));
        }
    }

    // Counts take the plural form their number asks for in each language, digit groups and all.
    void counts_agree_with_their_words_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("word");
        const QString RU_ONE = QStringLiteral("планета"), RU_FEW = QStringLiteral("планеты"), RU_MANY = QStringLiteral("планет");
        // The last digits decide in Russian: 1 takes the first form, 2 to 4 the second, the rest
        // the third, and numbers ending in 11 to 14 always take the third. So 21 goes with 1, but
        // 111 goes with 5.
        for (const auto& [n, word] : std::initializer_list<std::pair<const char*, QString>>{{"1", RU_ONE}, {"21", RU_ONE},
                 {"41", RU_ONE}, {"2", RU_FEW}, {"4", RU_FEW}, {"22", RU_FEW}, {"5", RU_MANY}, {"11", RU_MANY},
                 {"12", RU_MANY}, {"14", RU_MANY}, {"111", RU_MANY}, {"0", RU_MANY}})
            QTest::newRow(qPrintable(QStringLiteral("ru ") + n)) << "ru" << n << word;
        // The count arrives as text with its digit group, so the separator must not hide the last
        // two digits, 01.
        QTest::newRow("ru 1 001") << "ru" << QString("1" + NBSP + "001") << RU_ONE;
        QTest::newRow("uk 3") << "uk" << "3" << QStringLiteral("планети");
        QTest::newRow("uk 25") << "uk" << "25" << QStringLiteral("планет");
        QTest::newRow("uk 31") << "uk" << "31" << QStringLiteral("планета");
        QTest::newRow("en 1") << "en" << "1" << "planet";
        // English uses the singular for 1 alone, so 21 must not follow the Russian rule.
        QTest::newRow("en 21") << "en" << "21" << "planets";
        QTest::newRow("en 0") << "en" << "0" << "planets";
    }
    void counts_agree_with_their_words()
    {
        QFETCH(QString, language);
        QFETCH(QString, count);
        QFETCH(QString, word);
        QVERIFY(TextTables::set_locale(language));
        // The language has to be set before this call, since the plural form is chosen while the
        // text is filled.
        const QString shown = UiKit::text(QStringLiteral("FEED_BELT"), {count, QStringLiteral("0:05")});
        // Goes back to English before the checks, because a failing check returns at once and
        // would leave the wrong language to later tests.
        QVERIFY(TextTables::set_locale(QStringLiteral("en")));
        // The comma marks the end of the word. Without it "планет" would also be found inside
        // "планета" and "планеты", and a wrong form would pass.
        QVERIFY2(shown.contains(count + QLatin1Char(' ') + word + QLatin1Char(',')), qPrintable(shown));
        // No unresolved plural choice may be left in the text.
        QVERIFY2(!shown.contains(QLatin1Char('{')), qPrintable(shown));
    }

    void the_english_table_words_the_keyed_formats()
    {
        // These are written out in full because the rows above build their expected texts from the
        // same table and could not notice a wrong wording there.
        QCOMPARE(UiKit::duration(90061), QStringLiteral("25 h 1 min"));
        QCOMPARE(UiKit::since(7200), QStringLiteral("2 h ago"));
    }

    // QTest pairs a test with the slot of the same name plus "_data" and runs the test once for
    // each row.
    void refusal_texts_data();
    void refusal_texts();
    void refusal_texts_read_wire_arguments();
    void block_texts();
    void intents_and_effects();
    void threat_lines();
    void soonest_and_march_colours();
    void needs_and_gates();
    void base_activity();
    void march_phase_and_end();
    void march_places();
    void dressing_of_controls();

    void dates_use_the_zone_offset_of_now()
    {
        // The zone is changed for the whole process, so the old value is kept for the end of the
        // test.
        const QByteArray saved = qgetenv("TZ");
        set_zone("UTC0");
        QCOMPARE(UiKit::moment(0), QStringLiteral("01.01.1970 00:00"));
        // The fraction is dropped, and so are the 20 seconds past 22:13.
        QCOMPARE(UiKit::moment(1700000000.9), QStringLiteral("14.11.2023 22:13"));
        // A time before 1970 still counts as a date: one second before the start is 23:59 of the
        // day before.
        QCOMPARE(UiKit::moment(-1), QStringLiteral("31.12.1969 23:59"));
        // Five and a half hours east of Greenwich, no daylight saving.
        set_zone("IST-5:30");
        // In a TZ string the sign counts westward, so -5:30 is east: 22:13 plus 5:30 is 03:43 on
        // the next day.
        QCOMPARE(UiKit::moment(1700000000), QStringLiteral("15.11.2023 03:43"));
        QCOMPARE(UiKit::moment(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("\u2014"));
        QCOMPARE(UiKit::moment(1e300), QStringLiteral("\u2014"));
        // A zone with daylight saving: a winter and a summer date take the same offset, the one
        // in force now, so they lie exactly half a year of hours apart on the clock face.
        set_zone("EET-2EEST,M3.5.0/3,M10.5.0/4");
        const QString winter = UiKit::moment(1704067200);       // 2024-01-01 00:00 UTC
        // 182 days after 1 January 2024 is 1 July, when this zone has summer time.
        const QString summer = UiKit::moment(1704067200 + 182 * 86400);
        // The first 11 characters are the date and a space, so the clock times are compared. An
        // offset taken from each date itself would put them an hour apart.
        QCOMPARE(winter.mid(11), summer.mid(11));
        // Which of the two it is depends on the season in which the test runs: two hours ahead in
        // winter, three in summer.
        QVERIFY(winter == QStringLiteral("01.01.2024 02:00") || winter == QStringLiteral("01.01.2024 03:00"));
        // qgetenv() gives an empty value for a variable that was not set, so that case removes it
        // again.
        if (saved.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        tzset();
    }
};

void TestUiKit::refusal_texts_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QVariantMap>("args");
    QTest::addColumn<QString>("busy");
    QTest::addColumn<QString>("expected");
    const QVariantMap none;
    QTest::newRow("offline") << "offline" << none << "" << en("REFUSE_OFFLINE");
    QTest::newRow("internal") << "internal" << none << "" << en("REFUSE_INTERNAL");
    QTest::newRow("bad_params") << "bad_params" << none << "" << en("REFUSE_BAD_REQUEST");
    // Two reasons can share one text.
    QTest::newRow("not_found is bad_params") << "not_found" << none << "" << en("REFUSE_BAD_REQUEST");
    QTest::newRow("unknown") << "unknown" << none << "" << en("REFUSE_UNSAID");
    QTest::newRow("token_not_saved") << "token_not_saved" << none << "" << en("REFUSE_TOKEN_NOT_SAVED");
    // The expected text is written out here, so this row checks the wording as well as the
    // filling; the rows after it check how the argument is read.
    QTest::newRow("name_too_long") << "name_too_long" << QVariantMap{{"max", qlonglong(24)}} << ""
                                   << "The name is longer than 24 characters";
    // A limit may come as an integer, a real or a text, and each of them reads as 24.
    QTest::newRow("name_too_long real") << "name_too_long" << QVariantMap{{"max", 24.0}} << "" << en("REFUSE_NAME_TOO_LONG", {"24"});
    QTest::newRow("name_too_long text") << "name_too_long" << QVariantMap{{"max", "24"}} << "" << en("REFUSE_NAME_TOO_LONG", {"24"});
    QTest::newRow("name_too_long missing") << "name_too_long" << none << "" << en("REFUSE_NAME_TOO_LONG", {"?"});
    // A bool would convert to 1, but it is not a number here and gives "?", the same as a missing
    // argument.
    QTest::newRow("name_too_long bool") << "name_too_long" << QVariantMap{{"max", true}} << "" << en("REFUSE_NAME_TOO_LONG", {"?"});
    QTest::newRow("tag_length") << "tag_length" << QVariantMap{{"min", qlonglong(2)}, {"max", qlonglong(5)}} << ""
                                << en("REFUSE_TAG_LENGTH", {"2", "5"});
    QTest::newRow("tag_length no min") << "tag_length" << QVariantMap{{"max", qlonglong(5)}} << "" << en("REFUSE_TAG_LENGTH", {"?", "5"});
    QTest::newRow("mail_wait") << "mail_wait" << QVariantMap{{"seconds", 125.0}} << "" << en("REFUSE_MAIL_WAIT", {"2:05"});
    // A missing or unreadable wait counts as 60 seconds, so the player still gets a time and not
    // "?".
    QTest::newRow("mail_wait missing") << "mail_wait" << none << "" << en("REFUSE_MAIL_WAIT", {"1:00"});
    QTest::newRow("mail_wait text") << "mail_wait" << QVariantMap{{"seconds", "soon"}} << "" << en("REFUSE_MAIL_WAIT", {"1:00"});
    // The default differs by reason: here it is an hour, for the mail a minute.
    QTest::newRow("seat_limit missing") << "seat_limit" << none << "" << en("REFUSE_SEAT_LIMIT", {en("DURATION_HM", {"1", "0"})});
    QTest::newRow("queue_busy") << "queue_busy" << none << "" << en("REFUSE_QUEUE_BUSY");
    // The caller's busy text is shown as given, even when it looks like a key.
    QTest::newRow("queue_busy own text") << "queue_busy" << none << "REFUSE_OFFLINE" << "REFUSE_OFFLINE";
    // The caller's text belongs to queue_busy alone; any other reason keeps its own words.
    QTest::newRow("busy text only for queue_busy") << "funds" << none << "Shipyard busy" << en("REFUSE_FUNDS");
    // Without the name of what is needed there is nothing to say about a level, so the general
    // text is used.
    QTest::newRow("ceiling without need") << "ceiling" << none << "" << en("REFUSE_UNAVAILABLE");
    // The level 3.9 is cut to 3, and an id without a definition is shown as it is.
    QTest::newRow("requirement unknown id") << "requirement" << QVariantMap{{"need", "warp"}, {"level", 3.9}} << ""
                                            << en("NEED", {"warp", "3"});
    // An unknown reason gives an empty text, which leaves the wording to the caller; block_text()
    // turns it into the general refusal.
    QTest::newRow("outside the table") << "solar_flare" << none << "" << "";
    QTest::newRow("empty reason") << "" << none << "" << "";
}

void TestUiKit::refusal_texts()
{
    QFETCH(QString, reason);
    QFETCH(QVariantMap, args);
    QFETCH(QString, busy);
    QFETCH(QString, expected);
    QCOMPARE(UiKit::refusal_text(reason, args, nullptr, busy), expected);
}

void TestUiKit::refusal_texts_read_wire_arguments()
{
    // Arguments can also be handed over as a JSON object. The real 12.0 must read as "12", like
    // the integer beside it.
    const boost::json::object args = boost::json::parse(R"({"min": 3, "max": 12.0, "seconds": 90})").as_object();
    QCOMPARE(UiKit::refusal_text(QStringLiteral("tag_length"), args, nullptr), en("REFUSE_TAG_LENGTH", {"3", "12"}));
    QCOMPARE(UiKit::refusal_text(QStringLiteral("mail_wait"), args, nullptr), en("REFUSE_MAIL_WAIT", {"1:30"}));
}

void TestUiKit::block_texts()
{
    // A missing offer counts as unavailable, while an offer with no reason below is not blocked
    // and gives an empty text.
    QCOMPARE(UiKit::block_text(nullptr, nullptr), en("REFUSE_UNAVAILABLE"));
    Offer offer;
    QCOMPARE(UiKit::block_text(&offer, nullptr), QString());
    // The last argument says that the means do not suffice, and that is enough for a text even
    // when the offer names no reason.
    QCOMPARE(UiKit::block_text(&offer, nullptr, QString(), true), en("REFUSE_NOT_ENOUGH"));
    offer.reason = QStringLiteral("funds");
    // "funds" by itself stays unsaid; the text appears only when the last argument is true.
    QCOMPARE(UiKit::block_text(&offer, nullptr), QString());
    QCOMPARE(UiKit::block_text(&offer, nullptr, QString(), true), en("REFUSE_NOT_ENOUGH"));
    offer.reason = QStringLiteral("max_level");
    // Any other reason comes before the lack of means: at the highest level it would not help to
    // have more.
    QCOMPARE(UiKit::block_text(&offer, nullptr, QString(), true), en("REFUSE_MAX_LEVEL"));
    offer.reason = QStringLiteral("queue_busy");
    QCOMPARE(UiKit::block_text(&offer, nullptr, QStringLiteral("Лаборатория занята")), QStringLiteral("Лаборатория занята"));
    offer.reason = QStringLiteral("solar_flare");
    // refusal_text() gives nothing for this reason, but a blocked control must still say
    // something.
    QCOMPARE(UiKit::block_text(&offer, nullptr), en("REFUSE_UNAVAILABLE"));
}

void TestUiKit::intents_and_effects()
{
    QCOMPARE(UiKit::intent_name(QStringLiteral("module")), en("INTENT_MODULE"));
    QCOMPARE(UiKit::intent_name(QStringLiteral("subscribe")), en("INTENT_SUBSCRIBE"));
    // An intent that the kit does not know is shown by its own name.
    QCOMPARE(UiKit::intent_name(QStringLiteral("attack")), QStringLiteral("attack"));
    // A name that happens to be a table key must not be looked up, or it would turn into the text
    // of another intent.
    QCOMPARE(UiKit::intent_name(QStringLiteral("INTENT_MODULE")), QStringLiteral("INTENT_MODULE"));
    // The alliance's intents are worded in every language, Russian and Ukrainian included.
    for (const QString& code : {QStringLiteral("ru"), QStringLiteral("uk")}) {
        QVERIFY(TextTables::set_locale(code));
        QCOMPARE(UiKit::intent_name(QStringLiteral("alliance")), QStringLiteral("Альянс"));
        // The first letter is left out, so the check holds whether the word is written with a
        // capital or not.
        QVERIFY(UiKit::intent_name(QStringLiteral("alliance_invite")).contains(QStringLiteral("льянс")));
        QCOMPARE(UiKit::intent_name(QStringLiteral("attack")), QStringLiteral("attack"));
    }
    // Later tests compare with English texts.
    QVERIFY(TextTables::set_locale(QStringLiteral("en")));

    // Each effect holds an id, the value now and the value after. "speed" has no text and stands
    // in the middle, so the line also shows that a skipped effect leaves no double separator.
    // 0.156 rounds to 16%.
    const QVector<OfferEffect> effects{{QStringLiteral("hold"), 0.1, 0.156}, {QStringLiteral("speed"), 1.0, 2.0},
        {QStringLiteral("evasion"), 0.0, 0.05}};
    QCOMPARE(UiKit::branch_effects_text(effects),
        en("EFFECT_HOLD", {"10%", "16%"}) + QStringLiteral(" \u00B7 ") + en("EFFECT_EVASION", {"0%", "5%"}));
    QCOMPARE(UiKit::branch_effects_text({}), QString());
}

void TestUiKit::threat_lines()
{
    const auto threat = [](double at, IdCounts ships) {
        auto made = std::make_shared<Threat>();
        made->arrive_at = at;
        made->ships = ships;
        return made;
    };
    QCOMPARE(UiKit::threat_text({}, 100), QString());
    // The first threat does not name its fleet: the count is not told, even when later ones do.
    QCOMPARE(UiKit::threat_text({threat(400, {}), threat(200, {{"fighter", 3}})}, 100), en("THREAT_COMING_IN", {"1:40"}));
    // The time is that of the soonest threat, wherever it stands in the list: 160 - 100 = 60
    // seconds. The count covers the ships of both: 3 + 1 + 2 = 6.
    QCOMPARE(UiKit::threat_text({threat(400, {{"fighter", 3}, {"corvette", 1}}), threat(160, {{"scout", 2}})}, 100),
        en("THREAT_FLEET_IN", {"6", "1:00"}));
    // An arrival already passed reads as no time left.
    QCOMPARE(UiKit::threat_text({threat(50, {{"fighter", 1}})}, 100), en("THREAT_FLEET_IN", {"1", "0:00"}));
}

void TestUiKit::soonest_and_march_colours()
{
    // No entries means no value, so the caller has to check before reading it.
    QVERIFY(!UiKit::soonest({}).has_value());
    QueueEntry a;
    a.what = QStringLiteral("a");
    a.started_at = 10;
    a.duration = 50;
    QueueEntry b = a;
    b.what = QStringLiteral("b");
    b.duration = 20;
    QueueEntry c = b;
    c.what = QStringLiteral("c");
    // The entries end at 60, 30 and 30. On a tie the one that comes first in the list wins, here
    // b.
    QCOMPARE(UiKit::soonest({a, b, c})->what, QStringLiteral("b"));

    QCOMPARE(UiKit::march_color(Quivern::MINE), UiKit::OK);
    QCOMPARE(UiKit::march_color(Quivern::ATTACK), UiKit::DANGER);
    QCOMPARE(UiKit::march_color(Quivern::SCAN), UiKit::TEXT_SECONDARY);
    // Numbers outside the mission kinds take the neutral colour, which SCAN uses too.
    QCOMPARE(UiKit::march_color(-1), UiKit::TEXT_SECONDARY);
    QCOMPARE(UiKit::march_color(99), UiKit::TEXT_SECONDARY);
}

void TestUiKit::needs_and_gates()
{
    const GameData data = small_definitions();
    // A module name of several words gives only its first; a branch gives its whole name.
    QCOMPARE(UiKit::need_name(QStringLiteral("lab"), &data), QStringLiteral("Deep"));
    QCOMPARE(UiKit::need_name(QStringLiteral("recon"), &data), QStringLiteral("Long Recon"));
    // An id that the definitions lack, or any id when there are no definitions, is shown as it is.
    QCOMPARE(UiKit::need_name(QStringLiteral("warp"), &data), QStringLiteral("warp"));
    QCOMPARE(UiKit::need_name(QStringLiteral("lab"), nullptr), QStringLiteral("lab"));
    QCOMPARE(UiKit::refusal_text(QStringLiteral("ceiling"), QVariantMap{{"need", "lab"}, {"level", qlonglong(4)}}, &data),
        en("NEED", {"Deep", "4"}));
    // A missing level reads as 0, whereas a missing need gives the general refusal, as in the
    // empty case below.
    QCOMPARE(UiKit::refusal_text(QStringLiteral("requirement"), QVariantMap{{"need", "recon"}}, &data),
        en("NEED", {"Long Recon", "0"}));
    QCOMPARE(UiKit::need_text(QString(), 3, &data), en("REFUSE_UNAVAILABLE"));

    // The numbers are the level needed and the level held. The drill has 5 of 2 and is met; the
    // lab has 1 of 3 and falls short, and its text names the held level first.
    OfferNeed met{QStringLiteral("drill"), 2, 5};
    OfferNeed short_one{QStringLiteral("lab"), 3, 1};
    QCOMPARE(UiKit::gate_text({met, short_one}, &data),
        en("GATE_MET", {"Drill"}) + QStringLiteral(" \u00B7 ") + en("GATE_SHORT", {"Deep", "1", "3"}));
    QCOMPARE(UiKit::gate_text({}, &data), QString());

    Offer offer;
    offer.reason = QStringLiteral("ceiling");
    // A level given as a real is read the same way when the refusal comes through block_text().
    offer.args = QVariantMap{{"need", "lab"}, {"level", 2.0}};
    QCOMPARE(UiKit::block_text(&offer, &data), en("NEED", {"Deep", "2"}));
}

void TestUiKit::base_activity()
{
    const GameData data = small_definitions();
    BaseState base;
    QCOMPARE(UiKit::base_doing_text(base, &data, 0), en("CHIP_IDLE"));

    // A repair alone names the ship, in lower case.
    base.repair_queue = {job("hauler", 0, 90)};
    // 90 - 30 = 60 seconds are left.
    QCOMPARE(UiKit::base_doing_text(base, &data, 30), en("DOCK_REPAIRING", {"ore hauler", "1:00"}));

    // Two builds and a ship batch: the soonest of the three jobs, and two others.
    base.repair_queue.clear();
    // Seen from time 100 the jobs end in 400, 200 and 300 seconds. The drill is the soonest with
    // 3:20, and the other two are only counted.
    base.queue = {job("lab", 0, 500), job("drill", 0, 300)};
    base.ship_queue = {job("hauler", 0, 400)};
    QCOMPARE(UiKit::base_doing_text(base, &data, 100),
        en("CHIP_ALSO", {en("SHIPYARD_BUILDING", {"drill", "3:20"}), "2"}));
    // A ship batch that ends earlier takes the line; an unknown class shows "?".
    base.ship_queue = {job("dreadnought", 0, 150)};
    // 150 - 100 = 50 seconds. Here an unknown id turns into "?", while need_name() shows the id
    // itself.
    QCOMPARE(UiKit::base_doing_text(base, &data, 100),
        en("CHIP_ALSO", {en("SHIPYARD_BUILDING", {"?", "0:50"}), "2"}));
    // Without definitions every name is "?".
    base.ship_queue.clear();
    base.queue = {job("lab", 0, 500)};
    QCOMPARE(UiKit::base_doing_text(base, nullptr, 100), en("SHIPYARD_BUILDING", {"?", "6:40"}));
    // The repair finishing first of three running jobs.
    base.queue = {job("lab", 0, 500)};
    // The three queues are compared with each other, so a repair can take the line from a build:
    // 120 - 100 = 20 seconds.
    base.ship_queue = {job("hauler", 0, 400)};
    base.repair_queue = {job("hauler", 0, 120)};
    QCOMPARE(UiKit::base_doing_text(base, &data, 100),
        en("CHIP_ALSO", {en("DOCK_REPAIRING", {"ore hauler", "0:20"}), "2"}));
}

void TestUiKit::march_phase_and_end()
{
    Mission mission;
    mission.departed_at = 0;
    mission.arrive_at = 100;
    QCOMPARE(UiKit::march_phase(mission, 40), en("PHASE_OUTBOUND"));
    // On the way out the time shown runs to the arrival: 100 - 40 = 60 seconds.
    QCOMPARE(UiKit::march_when(mission, 40), QStringLiteral("1:00"));
    // Mining without a fixed end: open, or an estimate.
    QCOMPARE(UiKit::march_phase(mission, 150), en("PHASE_MINING"));
    // After the arrival the march counts as mining as long as no end is set, and with no estimate
    // there is only a dash.
    QCOMPARE(UiKit::march_when(mission, 150), QStringLiteral("\u2014"));
    mission.mine_until_about = 270;
    // 270 - 150 = 120 seconds, worded as an estimate because only the approximate end is known.
    QCOMPARE(UiKit::march_when(mission, 150), en("MISSION_ABOUT", {"2:00"}));
    mission.mine_until = 300;
    mission.return_at = 400;
    // 350 lies after the end of mining at 300 and before the return at 400, so 50 seconds are
    // left. At 500 both have passed and the march is done.
    QCOMPARE(UiKit::march_phase(mission, 350), en("PHASE_INBOUND"));
    QCOMPARE(UiKit::march_when(mission, 350), QStringLiteral("0:50"));
    QCOMPARE(UiKit::march_phase(mission, 500), en("PHASE_DONE"));
}

void TestUiKit::march_places()
{
    Layer layer;
    auto home = std::make_shared<Planet>();
    home->id = 7;
    home->cx = 3;
    home->cy = 4;
    auto colony = std::make_shared<Planet>();
    colony->id = 9;
    colony->cx = 40;
    colony->cy = 2;
    layer.planets = {home, colony};
    EmpireState empire;
    auto first = std::make_shared<BaseState>();
    first->planet_id = 7;
    empire.bases = {first};

    Mission mission;
    mission.planet_id = 9;
    // No place of its own: the target planet's cell.
    QCOMPARE(UiKit::march_where(mission, &layer), Layer::address_of(40, 2));
    // The cell version gives the same place as a point, so the two have to agree.
    QCOMPARE(UiKit::march_where_cell(mission, &layer), QPoint(40, 2));
    // A place of its own comes before the target planet. Column 0 is a real cell, so a test for
    // zero must not be used to tell whether a place is set.
    mission.place = QPoint(0, 5);
    QCOMPARE(UiKit::march_where(mission, &layer), Layer::address_of(0, 5));
    // (-1, -1) stands for no place, and planet 12 is not in the layer, so nothing is left to show.
    mission.place = QPoint(-1, -1);
    mission.planet_id = 12;
    QCOMPARE(UiKit::march_where(mission, &layer), QStringLiteral("\u2014"));
    // Without a layer no planet can be looked up; the answer is the same (-1, -1) that means no
    // place.
    QCOMPARE(UiKit::march_where_cell(mission, nullptr), QPoint(-1, -1));

    // One base: the origin is not shown.
    QCOMPARE(UiKit::march_from(mission, &empire, &layer), QString());
    auto second = std::make_shared<BaseState>();
    second->planet_id = 9;
    empire.bases.append(second);
    // With a second base the origin matters and is shown. The mission still has its initial base
    // index, which leads to the first base, on planet 7 at (3, 4).
    QCOMPARE(UiKit::march_from(mission, &empire, &layer), Layer::address_of(3, 4));
    mission.base_index = 1;
    QCOMPARE(UiKit::march_from_cell(mission, &empire, &layer), QPoint(40, 2));
    // One step outside each end of the list of two bases.
    for (int bad : {-1, 2}) {
        mission.base_index = bad;
        QVERIFY(!UiKit::march_origin(mission, &empire, &layer));
        QCOMPARE(UiKit::march_from_cell(mission, &empire, &layer), QPoint(-1, -1));
    }
    mission.base_index = 0;
    QVERIFY(!UiKit::march_origin(mission, nullptr, &layer));
    QVERIFY(!UiKit::march_origin(mission, &empire, nullptr));
    // A base whose planet is not in the layer has no address, so the text is empty even with two
    // bases.
    first->planet_id = 99;
    QCOMPARE(UiKit::march_from(mission, &empire, &layer), QString());
}

namespace {
// A panel over a catcher that counts the clicks reaching it, holding a label and a button.
const char* PANEL_SCENE = R"(
import QtQuick
import QtQuick.Controls.Basic
Item {
    width: 400; height: 300
    property int under_hits: 0
    property int button_hits: 0
    MouseArea { anchors.fill: parent; onPressed: parent.under_hits++ }
    Pane {
        objectName: "panel"
        anchors.fill: parent
        background: Rectangle { color: "#121A20"; border.color: "#26333C"; border.width: 2 }
        Label { objectName: "label"; text: "<b>x</b>"; width: 100; height: 40 }
        Button { objectName: "button"; text: "Go"; x: 200; y: 100; width: 100; height: 50; onClicked: parent.parent.parent.button_hits++ }
    }
    Button { objectName: "lone"; text: "Back"; x: 320; y: 260 }
    Label { objectName: "plain" }
    Pane { objectName: "imaged"; background: Image { fillMode: Image.Tile; opacity: 0.5 } }
    // Looks like a box to a property lookup ("border.color" resolves) without being one.
    Pane {
        objectName: "framed"
        background: Item { property QtObject border: QtObject { property color color: "#123456" } }
    }
}
)";

// Every readable property of a node, to show that a call left it as it was.
QVariantMap properties_of(const QObject* node)
{
    QVariantMap out;
    const QMetaObject* meta = node->metaObject();
    // Starting from 0 takes in the inherited properties too, not just those of the node's own
    // class.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isReadable())
            out.insert(QString::fromLatin1(property.name()), property.read(node));
    }
    return out;
}
}

void TestUiKit::dressing_of_controls()
{
    // Declared first and so destroyed last: the objects made below need their engine for as long
    // as they live.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(PANEL_SCENE, QUrl());
    // The test owns the scene; setParentItem() below only places it in the window and does not
    // take it over.
    std::unique_ptr<QObject> made(component.create());
    QVERIFY2(made, qPrintable(component.errorString()));
    auto* root = qobject_cast<QQuickItem*>(made.get());
    QQuickWindow window;
    window.resize(400, 300);
    root->setParentItem(window.contentItem());
    window.show();
    // Clicks are delivered by position, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QObject* panel = root->findChild<QObject*>(QStringLiteral("panel"));
    QObject* button = root->findChild<QObject*>(QStringLiteral("button"));
    QVERIFY(panel && button);

    // The pane swallows clicks until it passes touches; its button stays pressable.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 250));
    // The point lies on the pane but off its label and button, so the area underneath would count
    // the click if it got through.
    QCOMPARE(root->property("under_hits").toInt(), 0);
    UiKit::pass_touches(panel);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 250));
    // This point is on the label, which must let the click through as well.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(20, 30));
    QCOMPARE(root->property("under_hits").toInt(), 2);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(250, 125));
    QCOMPARE(root->property("button_hits").toInt(), 1);
    // A click taken by the button must not reach the area underneath too.
    QCOMPARE(root->property("under_hits").toInt(), 2);
    // A missing node is accepted and nothing happens.
    UiKit::pass_touches(nullptr);

    QObject* lone = root->findChild<QObject*>(QStringLiteral("lone"));
    const QUrl back = UiKit::icon(UiKit::ICON_BACK);
    // The width is written first, so that mark_above() meets a button whose icon size is already
    // set.
    QQmlProperty::write(lone, QStringLiteral("icon.width"), UiKit::ICON);
    UiKit::mark_above(lone, back);
    QCOMPARE(QQmlProperty::read(lone, QStringLiteral("icon.source")).toUrl(), back);
    QCOMPARE(QQmlProperty::read(lone, QStringLiteral("icon.width")).toInt(), 32);
    UiKit::mark_wide(lone, back, 20);
    // mark_wide() uses the width it is given in place of the earlier 32.
    QCOMPARE(QQmlProperty::read(lone, QStringLiteral("icon.width")).toInt(), 20);
    UiKit::paint_danger(lone);
    // The icon and the caption take their colours from separate properties, so both have to be
    // painted.
    QCOMPARE(QQmlProperty::read(lone, QStringLiteral("icon.color")).value<QColor>(), UiKit::DANGER);
    QCOMPARE(QQmlProperty::read(lone, QStringLiteral("palette.buttonText")).value<QColor>(), UiKit::DANGER);

    UiKit::tint_plate(panel, UiKit::DANGER);
    QCOMPARE(QQmlProperty::read(qvariant_cast<QObject*>(panel->property("background")), QStringLiteral("border.color")).value<QColor>(),
        UiKit::DANGER);
    // A plate that is not a flat box is left alone, even one whose background answers to
    // "border.color".
    QObject* imaged = root->findChild<QObject*>(QStringLiteral("imaged"));
    QObject* image = qvariant_cast<QObject*>(imaged->property("background"));
    // Taken before the call, so that any property that changes shows up in the comparison. The
    // check between them makes sure that the background was not exchanged for another object.
    const QVariantMap image_before = properties_of(image);
    UiKit::tint_plate(imaged, UiKit::DANGER);
    QCOMPARE(qvariant_cast<QObject*>(imaged->property("background")), image);
    QCOMPARE(properties_of(image), image_before);
    QObject* framed = qvariant_cast<QObject*>(root->findChild<QObject*>(QStringLiteral("framed"))->property("background"));
    // Shows that the lookup succeeds on this item, so the unchanged colour below cannot be due to
    // a property that was not found.
    QVERIFY(QQmlProperty(framed, QStringLiteral("border.color")).isValid());
    UiKit::tint_plate(root->findChild<QObject*>(QStringLiteral("framed")), UiKit::DANGER);
    QCOMPARE(QQmlProperty::read(framed, QStringLiteral("border.color")).value<QColor>(), QColor(QStringLiteral("#123456")));

    // A player's name is shown as written, never as markup.
    QObject* plain = root->findChild<QObject*>(QStringLiteral("plain"));
    UiKit::show_plain(plain, QStringLiteral("<b>Vesta</b>"));
    // Without the plain format a Label guesses from the text, and the tags would make the name
    // bold instead of being shown.
    QCOMPARE(plain->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(plain->property("text").toString(), QStringLiteral("<b>Vesta</b>"));
}

QTEST_MAIN(TestUiKit)
#include "test_ui_kit.moc"
