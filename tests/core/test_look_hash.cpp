/*
 * Pins the exact results of LookHash, which multiplies n by 2654435761, adds the salt with 64-bit
 * wraparound, takes the magnitude and reduces it modulo the pool size.
 */
#include "core/look_hash.h"

#include <QTest>
#include <limits>

class TestLookHash : public QObject {
    Q_OBJECT
private slots:
    void picks_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("salt");
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("pick");
        QTest::newRow("phase of seed 0") << qint64(0) << LookHash::SALT_PHASE << 1024 << 37;
        // One step of the seed adds 2654435761 mod 1024 = 433, which takes the pick from 37 to
        // 470.
        QTest::newRow("phase of seed 1") << qint64(1) << LookHash::SALT_PHASE << 1024 << 470;
        QTest::newRow("negative product") << qint64(-1) << qint64(0) << 1000 << 761;
        // The sum wraps to the most negative 64-bit integer, whose magnitude 2^63 has no signed form.
        QTest::newRow("most negative sum") << std::numeric_limits<qint64>::min() << qint64(0) << 1000 << 808;
        // The sum passes the largest qint64 and wraps to a negative value, whose magnitude is 2^63
        // - 2654435761 + 1. The expected value is worked out unsigned so that it cannot overflow
        // itself.
        QTest::newRow("wrapping product") << qint64(1) << std::numeric_limits<qint64>::max() << 7
                                          << int((quint64(std::numeric_limits<qint64>::max()) + 1 - 2654435761u + 1) % 7);
        // A pool of 0 must give 0 without reaching the modulo, since division by zero is
        // undefined.
        QTest::newRow("empty pool") << qint64(5) << LookHash::SALT_HALO << 0 << 0;
        QTest::newRow("pool of one") << qint64(5) << LookHash::SALT_WEATHER << 1 << 0;
    }
    void picks()
    {
        QFETCH(qint64, n);
        QFETCH(qint64, salt);
        QFETCH(int, pool);
        QFETCH(int, pick);
        QCOMPARE(LookHash::pick(n, salt, pool), pick);
    }

    void magnitude_of_the_most_negative_sum()
    {
        QCOMPARE(LookHash::magnitude(std::numeric_limits<qint64>::min(), 0), quint64(1) << 63);
        QCOMPARE(LookHash::magnitude(-1, 0), quint64(2654435761u));
    }
};

QTEST_GUILESS_MAIN(TestLookHash)
#include "test_look_hash.moc"
