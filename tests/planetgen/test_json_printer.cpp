/*
 * Pins the exact text JsonPrinter::print gives for boost::json values and checks that scalars
 * survive being printed and parsed again. One slot compares whole strings, the other reparses each
 * value and then fixes a few number spellings.
 */
#include "core/json_printer.h"

#include <boost/json/parse.hpp>

#include <QtTest>

#include <cmath>
#include <limits>

namespace bj = boost::json;

// The data-file printer that the catalogue and the labs write with.
class TestJsonPrinter : public QObject {
    Q_OBJECT

private slots:
    void layout();
    void scalars_read_back_unchanged();
};

void TestJsonPrinter::layout()
{
    // Keys run b, a and z, y, x, so a printer that sorted members would fail.
    const bj::value doc = bj::parse(R"({"b": 1, "a": {"z": [], "y": {}, "x": [1, [2.5, "t"]]}, "c": null})");
    QCOMPARE(QByteArray::fromStdString(JsonPrinter::print(doc)),
             QByteArray("{\n\t\"b\": 1,\n\t\"a\": {\n\t\t\"z\": [],\n\t\t\"y\": {},\n\t\t\"x\": [\n\t\t\t1,\n\t\t\t[\n"
                        "\t\t\t\t2.5,\n\t\t\t\t\"t\"\n\t\t\t]\n\t\t]\n\t},\n\t\"c\": null\n}\n"));
    QCOMPARE(QByteArray::fromStdString(JsonPrinter::print(bj::object {})), QByteArray("{}\n"));
}

void TestJsonPrinter::scalars_read_back_unchanged()
{
    // The unsigned entry exceeds the int64 range; a smaller one would parse back as int64 and fail
    // the kind check.
    const bj::value values[] = {
        0.1, 99.0, -0.0, 1e-9, 1e21, 0.30000000000000004, 470.0, 2.0 / 3.0,
        std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), std::uint64_t {18446744073709551615u},
        "quote \" back \\ tab \t new\nline", "Новый мир", true, false, nullptr,
    };
    for (const bj::value& value : values) {
        const std::string text = JsonPrinter::print(value);
        QVERIFY(text.back() == '\n');
        const bj::value back = bj::parse(text);
        // A failure returns from the slot, so get_double below never meets another kind: 99.0
        // printed as 99 would reparse as int64 and stop here.
        QVERIFY2(back.kind() == value.kind(), text.c_str());
        // -0.0 == 0.0 is true, so the sign needs its own comparison.
        if (value.is_double())
            QVERIFY2(std::signbit(back.get_double()) == std::signbit(value.get_double()) && back.get_double() == value.get_double(), text.c_str());
        else
            QVERIFY2(back == value, text.c_str());
    }
    QCOMPARE(JsonPrinter::print(99.0), std::string("99.0\n"));
    QCOMPARE(JsonPrinter::print(0.35), std::string("0.35\n"));
    QCOMPARE(JsonPrinter::print(-4), std::string("-4\n"));
    // JSON has no spelling for these; they are written as null rather than as broken text.
    QCOMPARE(JsonPrinter::print(std::nan("")), std::string("null\n"));
    QCOMPARE(JsonPrinter::print(INFINITY), std::string("null\n"));
}

QTEST_GUILESS_MAIN(TestJsonPrinter)
#include "test_json_printer.moc"
