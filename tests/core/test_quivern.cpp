/*
 * Checks how a planet's letter maps to its type, with C as the fallback, and which resource each
 * type favours.
 */
#include "core/quivern.h"

#include <QTest>

class TestQuivern : public QObject {
    Q_OBJECT
private slots:
    void type_of_letter_data()
    {
        // The enum is passed as int, so QTest needs no metatype for it in the table.
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("type");
        QTest::newRow("M") << "M" << int(Quivern::PlanetType::M);
        QTest::newRow("S") << "S" << int(Quivern::PlanetType::S);
        QTest::newRow("C") << "C" << int(Quivern::PlanetType::C);
        // Matching is exact: case counts, and "MS" is not taken by its first letter.
        QTest::newRow("lower m is C") << "m" << int(Quivern::PlanetType::C);
        QTest::newRow("empty is C") << "" << int(Quivern::PlanetType::C);
        QTest::newRow("word is C") << "MS" << int(Quivern::PlanetType::C);
    }
    void type_of_letter()
    {
        QFETCH(QString, letter);
        QFETCH(int, type);
        QCOMPARE(int(Quivern::type_of_letter(letter)), type);
    }
    void favoured_res()
    {
        QCOMPARE(Quivern::favoured_res(Quivern::PlanetType::M), Quivern::METAL);
        QCOMPARE(Quivern::favoured_res(Quivern::PlanetType::S), Quivern::CRYSTAL);
        QCOMPARE(Quivern::favoured_res(Quivern::PlanetType::C), Quivern::ISOTOPE);
    }
};

QTEST_GUILESS_MAIN(TestQuivern)
#include "test_quivern.moc"
