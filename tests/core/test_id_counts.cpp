/*
 * Checks that IdCounts behaves as an id-sorted table of integers with value semantics. Small
 * tables are built, changed and then compared, mostly through a text listing made by iteration, so
 * one comparison covers order, ids and counts together. The slots share no state and can run in
 * any order.
 */
#include "core/id_counts.h"

#include <QTest>

namespace {
QStringList listed(const IdCounts& counts)
{
    QStringList lines;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return lines;
}
} // namespace

class TestIdCounts : public QObject {
    Q_OBJECT

private slots:
    // Screens list ships and levels in id order whatever order the server wrote them in.
    void reads_in_id_order_with_missing_ids_at_zero()
    {
        IdCounts counts;
        counts.insert(QStringLiteral("scout"), 3);
        counts.insert(QStringLiteral("cargo"), 5);
        counts.insert(QStringLiteral("raider"), 1);
        // The second insert of an id replaces its count instead of adding to it: cargo goes from 5
        // to 2, the size stays 3 and the sum is 2 + 1 + 3 = 6.
        counts.insert(QStringLiteral("cargo"), 2);
        QCOMPARE(listed(counts), QStringList({ "cargo=2", "raider=1", "scout=3" }));
        QCOMPARE(counts.size(), 3);
        QCOMPARE(counts.value(QStringLiteral("raider")), 1);
        // Reading an absent id gives 0 or the caller's default and must not create the entry,
        // which the contains check below confirms.
        QCOMPARE(counts.value(QStringLiteral("drone")), 0);
        QCOMPARE(counts.value(QStringLiteral("drone"), -1), -1);
        QVERIFY(!counts.contains(QStringLiteral("drone")));
        QCOMPARE(counts.keys(), QStringList({ "cargo", "raider", "scout" }));
        QCOMPARE(counts.values(), QList<int>({ 2, 1, 3 }));
        int sum = 0;
        for (int count : counts)
            sum += count;
        QCOMPARE(sum, 6);
        QCOMPARE(IdCounts({ { "b", 1 }, { "a", 2 } }), IdCounts({ { "a", 2 }, { "b", 1 } }));
    }

    void changes_and_removals()
    {
        IdCounts counts { { "miner", 4 }, { "scout", 2 } };
        // Indexing an absent id creates it at 0 first, so += 7 leaves 7.
        counts[QStringLiteral("drone")] += 7;
        ++counts[QStringLiteral("miner")];
        QCOMPARE(listed(counts), QStringList({ "drone=7", "miner=5", "scout=2" }));
        QCOMPARE(counts.remove(QStringLiteral("absent")), 0);
        QCOMPARE(counts.take(QStringLiteral("miner")), 5);
        QCOMPARE(counts.remove(QStringLiteral("scout")), 1);
        QCOMPARE(listed(counts), QStringList({ "drone=7" }));
        for (auto it = counts.begin(); it != counts.end(); ++it)
            it.value() = 1;
        QCOMPARE(counts.find(QStringLiteral("drone")).value(), 1);
        QVERIFY(counts.constFind(QStringLiteral("miner")) == counts.cend());
        counts.clear();
        QVERIFY(counts.isEmpty());
    }

    // A copy held by a record or a screen never changes with the table it was taken from.
    void copies_are_independent()
    {
        IdCounts first { { "scout", 1 } };
        IdCounts second = first;
        second[QStringLiteral("scout")] = 9;
        second.insert(QStringLiteral("cargo"), 2);
        IdCounts third = second;
        // Writing through third's mutable iterators must leave second at 2 and 9, even though
        // third was copied from it and not touched before.
        for (auto it = third.begin(); it != third.end(); ++it)
            it.value() = 0;
        QCOMPARE(listed(first), QStringList({ "scout=1" }));
        QCOMPARE(listed(second), QStringList({ "cargo=2", "scout=9" }));
        QCOMPARE(listed(third), QStringList({ "cargo=0", "scout=0" }));
    }
};

// The generated main uses a QCoreApplication, so no display is needed. The moc include has to
// follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestIdCounts)
#include "test_id_counts.moc"
