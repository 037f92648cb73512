/*
 * Checks how the WireRead readers turn parsed JSON into plain values when the input is of the
 * wrong kind, out of range or absent. Tests parse a literal, or build a value directly, hold it in
 * a local and pass its address or a reference to a reader, so the document outlives every pointer
 * into it. What comes back is then a converted number, a clamp, a default or a shorter list, and
 * the tests pin which one. The slots with a _data twin run once for each row that twin adds.
 */
#include "core/wire_read.h"

#include <boost/json.hpp>
#include <QTest>
#include <cmath>
#include <limits>

namespace json = boost::json;

namespace {

// Throws on malformed text, so a mistyped literal stops the test instead of reading as null. The
// returned value owns its whole tree and must be kept in a local before pointers into it are
// taken.
json::value parsed(const char* text)
{
    return json::parse(text);
}

} // namespace

class TestWireRead : public QObject {
    Q_OBJECT
private slots:
    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << "42" << 42;
        QTest::newRow("2.9 truncates") << "2.9" << 2;
        QTest::newRow("-2.9 truncates toward zero") << "-2.9" << -2;
        // Casting a double outside the range of int is undefined in C++, so the clamp has to come
        // before the cast.
        QTest::newRow("1e300 clamps high") << "1e300" << std::numeric_limits<int>::max();
        QTest::newRow("-1e300 clamps low") << "-1e300" << std::numeric_limits<int>::min();
        // This fits an int64, so it takes the integer path and not the double one. Plain narrowing
        // to 32 bits would give 410065408, a plausible but wrong number.
        QTest::newRow("int64 beyond int") << "9000000000" << std::numeric_limits<int>::max();
        QTest::newRow("negative int64 beyond int") << "-9000000000" << std::numeric_limits<int>::min();
        // 2^64 - 1 is too large for int64, so Boost.JSON stores it as uint64, a third kind of
        // number. Reinterpreted as signed it would be -1 instead of the upper limit.
        QTest::newRow("uint64") << "18446744073709551615" << std::numeric_limits<int>::max();
        // -7 is the default that integers() passes in, and no row holds it as a number, so getting
        // it back proves that the default was taken. A number in quotes is not converted, nor is a
        // list of one number unwrapped.
        QTest::newRow("text is missing") << "\"5\"" << -7;
        QTest::newRow("flag is missing") << "true" << -7;
        QTest::newRow("null is missing") << "null" << -7;
        QTest::newRow("list is missing") << "[5]" << -7;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // The temporary byte array lives until the end of this statement, and the parsed value
        // keeps its own copy of the content.
        const json::value value = parsed(text.toUtf8().constData());
        QCOMPARE(WireRead::int_of(&value, -7), expected);
    }

    void non_finite_numbers_never_reach_a_cast()
    {
        // JSON has no literal for NaN or infinity, so these values are built from doubles instead
        // of parsed.
        const json::value nan(std::numeric_limits<double>::quiet_NaN());
        const json::value inf(std::numeric_limits<double>::infinity());
        const json::value minus_inf(-std::numeric_limits<double>::infinity());
        // NaN lies on neither side of the range, so it gives the default, while the infinities
        // clamp to the limit of their sign.
        QCOMPARE(WireRead::int_of(&nan, -7), -7);
        QCOMPARE(WireRead::int_of(&inf), std::numeric_limits<int>::max());
        QCOMPARE(WireRead::int_of(&minus_inf), std::numeric_limits<int>::min());
        QCOMPARE(WireRead::int64_of(&inf), std::numeric_limits<qint64>::max());
        QCOMPARE(WireRead::int64_of(&minus_inf), std::numeric_limits<qint64>::min());
        // The int64 range ends near 9.223e18, so 9.3e18 is only just outside it.
        QCOMPARE(WireRead::clamp_int64(9.3e18), std::numeric_limits<qint64>::max());
        QCOMPARE(WireRead::clamp_int64(-9.3e18), std::numeric_limits<qint64>::min());
        // -(2^53 + 1) has no exact double, and the literal itself already rounds to
        // -9007199254740992. The value is in range, so the clamp must pass it on unchanged.
        QCOMPARE(WireRead::clamp_int64(-9007199254740993.0), qint64(-9007199254740992));
    }

    void scalars_of_the_wrong_kind_take_the_default()
    {
        // One member of each scalar kind, plus "s", a number written as text. An integer is
        // accepted where a real is wanted, but a text is not, and a 3 does not count as a true
        // flag.
        const json::object row = parsed(R"({"r": 2.5, "i": 3, "t": "x", "f": true, "n": null, "s": "2"})").as_object();
        QCOMPARE(WireRead::real_at(row, "r", 1.0), 2.5);
        QCOMPARE(WireRead::real_at(row, "i", 1.0), 3.0);
        QCOMPARE(WireRead::real_at(row, "s", 1.0), 1.0);
        QCOMPARE(WireRead::real_at(row, "missing", 1.0), 1.0);
        QCOMPARE(WireRead::text_at(row, "t", "d"), QString("x"));
        QCOMPARE(WireRead::text_at(row, "i", "d"), QString("d"));
        QCOMPARE(WireRead::flag_at(row, "f", false), true);
        QCOMPARE(WireRead::flag_at(row, "i", false), false);
        // The default here is true, so a null read as false would show up.
        QCOMPARE(WireRead::flag_at(row, "n", true), true);
        // The cast gives the null a type. A lookup in nothing yields nothing, so lookups can be
        // chained without a check at each step.
        QVERIFY(WireRead::at(static_cast<const json::value*>(nullptr), "r") == nullptr);
    }

    void members_are_found_in_any_order()
    {
        const json::object a = parsed(R"({"p": 1, "q": 2, "r": 3, "s": 4})").as_object();
        const json::object b = parsed(R"({"s": 40, "r": 30, "q": 20, "p": 10})").as_object();
        // The order is deliberate: keys out of sequence, a miss followed by a hit, and jumps
        // between two objects that hold the same keys in opposite order. A lookup that trusts a
        // remembered position without comparing the key fails here.
        const std::vector<std::pair<const json::object*, const char*>> reads{
            {&a, "p"}, {&a, "q"}, {&a, "s"}, {&a, "r"}, {&a, "missing"}, {&a, "p"},
            {&b, "p"}, {&a, "q"}, {&b, "q"}, {&b, "s"}, {&b, "r"}, {&a, "s"}};
        for (const auto& [row, key] : reads) {
            // Object a holds 1 to 4 for p to s and b holds ten times that, so "r" in b gives 10 *
            // ('r' - 'p' + 1) = 30. The key "missing" is told by its first letter and gives 0, the
            // default when none is passed.
            const int expected = (row == &b ? 10 : 1) * (key[0] == 'm' ? 0 : key[0] - 'p' + 1);
            QCOMPARE(WireRead::int_at(*row, key), expected);
        }
        // A new object at the address of a dropped one must not be read through the old guess.
        for (const char* text : {R"({"x": 1, "y": 2})", R"({"y": 5, "x": 6})"}) {
            // The object dies at the end of each pass, so the second one may land at the same
            // address with its keys swapped.
            const json::object row = parsed(text).as_object();
            // text[2] is the first key's letter. Both reads are packed into one number: 2 + 10 * 1
            // = 12, then 5 + 10 * 6 = 65. Swapped members would give 21 and 56.
            QCOMPARE(WireRead::int_at(row, "y") + 10 * WireRead::int_at(row, "x"), text[2] == 'x' ? 12 : 65);
        }
    }

    void ids_read_like_texts()
    {
        const json::value value = parsed(R"(["fighter", "fighter", "", "a-very-long-identifier-that-is-not-kept-in-the-table-at-all", 5])");
        const json::array& ids = value.as_array();
        QCOMPARE(WireRead::id_of(&ids[0]), QString("fighter"));
        QCOMPARE(WireRead::id_of(&ids[1]), QString("fighter"));
        // An empty text is still a text, so it wins over the default. Only the number in the last
        // entry falls back to "d".
        QCOMPARE(WireRead::id_of(&ids[2], "d"), QString(""));
        QCOMPARE(WireRead::id_of(&ids[3]), QString("a-very-long-identifier-that-is-not-kept-in-the-table-at-all"));
        QCOMPARE(WireRead::id_of(&ids[4], "d"), QString("d"));
        // Ids of one length and the same first and last letters share a cache slot.
        for (const char* id : {"lab", "lib", "lab", "lob"})
            QCOMPARE(WireRead::id_from(id), QString(id));
    }

    void resource_lists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<double>>("expected");
        // The two absent entries are filled from the default {1, 1, 1} that resource_lists()
        // passes.
        QTest::newRow("one entry") << "[2.5]" << QVector<double>{2.5, 1, 1};
        QTest::newRow("four entries cut") << "[10, 20, 30, 40]" << QVector<double>{10, 20, 30};
        QTest::newRow("empty list") << "[]" << QVector<double>{1, 1, 1};
        // The default applies slot by slot: the text costs only the middle entry, and 7 stays
        // third.
        QTest::newRow("non-number entry keeps its default") << "[5, \"x\", 7]" << QVector<double>{5, 1, 7};
        QTest::newRow("object") << "{\"a\": 1}" << QVector<double>{1, 1, 1};
        QTest::newRow("number") << "3" << QVector<double>{1, 1, 1};
    }
    void resource_lists()
    {
        QFETCH(QString, text);
        QFETCH(QVector<double>, expected);
        const json::value value = parsed(text.toUtf8().constData());
        const ResList got = WireRead::res_list(&value, ResList{1, 1, 1});
        QCOMPARE(QVector<double>(got.begin(), got.end()), expected);
    }

    // Unlike res_list, cell and exact_res neither fill nor cut: the length must be exactly two or
    // three and every entry a number, or there is no result at all.
    void exact_lists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("is_cell");
        QTest::addColumn<bool>("is_loot");
        QTest::newRow("two numbers") << "[4, 5]" << true << false;
        QTest::newRow("three numbers") << "[4, 5, 6]" << false << true;
        QTest::newRow("one number") << "[4]" << false << false;
        QTest::newRow("four numbers") << "[1, 2, 3, 4]" << false << false;
        QTest::newRow("two with a text") << "[4, \"5\"]" << false << false;
        QTest::newRow("three with a null") << "[4, null, 6]" << false << false;
        QTest::newRow("object") << "{\"x\": 4, \"y\": 5}" << false << false;
    }
    void exact_lists()
    {
        QFETCH(QString, text);
        QFETCH(bool, is_cell);
        QFETCH(bool, is_loot);
        const json::value value = parsed(text.toUtf8().constData());
        QCOMPARE(WireRead::cell(&value).has_value(), is_cell);
        QCOMPARE(WireRead::exact_res(&value).has_value(), is_loot);
    }

    void cell_truncates_each_coordinate()
    {
        const json::value value = parsed("[4.9, -2.9]");
        // Truncation goes toward zero, so -2.9 becomes -2, where rounding down would give -3.
        QCOMPARE(*WireRead::cell(&value), QPoint(4, -2));
    }

    void counts_keep_what_they_are_asked_to()
    {
        const json::value value = parsed(R"({"a": 3, "b": 0, "c": -1, "d": 2.9, "e": "x"})");
        // The filter looks at the converted count: 2.9 is kept as 2, and the text "x" counts as 0,
        // so it appears under ALL but drops out of the other two modes.
        QCOMPARE(WireRead::counts(&value, WireRead::Keep::ALL),
                 (IdCounts{{"a", 3}, {"b", 0}, {"c", -1}, {"d", 2}, {"e", 0}}));
        QCOMPARE(WireRead::counts(&value, WireRead::Keep::NON_ZERO), (IdCounts{{"a", 3}, {"c", -1}, {"d", 2}}));
        QCOMPARE(WireRead::counts(&value, WireRead::Keep::POSITIVE), (IdCounts{{"a", 3}, {"d", 2}}));
        const json::value list = parsed("[1, 2]");
        QVERIFY(WireRead::counts(&list, WireRead::Keep::ALL).isEmpty());
    }

    void rows_that_are_not_objects_are_skipped()
    {
        const json::value value = parsed(R"([{"id": 1}, 7, null, "x", [1], {"id": 2}])");
        QList<int> ids;
        WireRead::each_row(&value, [&](const json::object& row) { ids.append(WireRead::int_at(row, "id")); });
        QCOMPARE(ids, (QList<int>{1, 2}));
        const json::value object = parsed(R"({"id": 1})");
        // QFAIL returns from the lambda only, but the failure is still recorded against the test.
        WireRead::each_row(&object, [&](const json::object&) { QFAIL("an object is not a list"); });
    }

    void lists_of_reals_and_texts()
    {
        const json::value value = parsed(R"([1, "a", 2.5, null, "b"])");
        // reals keeps the positions and puts 0 where an entry is no number, whereas texts drops
        // what is not a text and closes the gap.
        QCOMPARE(WireRead::reals(&value), (QVector<double>{1, 0, 2.5, 0, 0}));
        QCOMPARE(WireRead::texts(&value), (QStringList{"a", "b"}));
        const json::value text = parsed("\"a\"");
        QVERIFY(WireRead::texts(&text).isEmpty());
    }

    void variant_map_converts_nested_values()
    {
        const json::value value = parsed(R"({"need": "lab", "level": 3, "list": [1, "x"], "inner": {"k": true}})");
        const QVariantMap map = WireRead::variant_map(&value);
        // A key missing from the map gives an invalid QVariant that converts to an empty or zero
        // value, so a lost member fails the comparison instead of crashing.
        QCOMPARE(map.value("need").toString(), QString("lab"));
        QCOMPARE(map.value("level").toInt(), 3);
        QCOMPARE(map.value("list").toList().size(), 2);
        QCOMPARE(map.value("inner").toMap().value("k").toBool(), true);
        const json::value list = parsed("[1]");
        QVERIFY(WireRead::variant_map(&list).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWireRead)
#include "test_wire_read.moc"
