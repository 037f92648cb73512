#include "net/alliance_borders.h"

#include <QTest>

#include <algorithm>

using Seat = AllianceBorders::Seat;
using Owners = AllianceBorders::Owners;
Q_DECLARE_METATYPE(QVector<AllianceBorders::Seat>)

namespace {
constexpr qint64 NOBODY = AllianceBorders::NOBODY;

qint64 at(const Owners& owners, int width, int x, int y)
{
    return owners[qsizetype(y) * width + x];
}

int count_of(const Owners& owners, qint64 side)
{
    return int(std::count(owners.begin(), owners.end(), side));
}
}

class TestAllianceBorders : public QObject {
    Q_OBJECT

private slots:
    void a_seat_claims_the_disc_of_its_reach()
    {
        const Owners owners = AllianceBorders::claim({Seat({10, 10}, 7)}, 30, 30, 4);
        QCOMPARE(owners.size(), 900);
        QCOMPARE(count_of(owners, 7), 49);
        QCOMPARE(at(owners, 30, 14, 10), 7); // the reach itself is included
        QCOMPARE(at(owners, 30, 13, 13), NOBODY); // 18 > 16
        QCOMPARE(at(owners, 30, 15, 10), NOBODY);

        // Reach 0: the seat's own sector alone; a negative reach or an empty grid: nothing.
        const Owners alone = AllianceBorders::claim({Seat({3, 2}, 5)}, 8, 8, 0);
        QCOMPARE(count_of(alone, 5), 1);
        QCOMPARE(at(alone, 8, 3, 2), 5);
        QCOMPARE(count_of(AllianceBorders::claim({Seat({3, 2}, 5)}, 8, 8, -1), NOBODY), 64);
        QVERIFY(AllianceBorders::claim({Seat({3, 2}, 5)}, 0, 8, 4).isEmpty());
    }

    void columns_wrap_and_rows_stop_at_the_grid()
    {
        const Owners owners = AllianceBorders::claim({Seat({0, 0}, 2)}, 20, 10, 2);
        QCOMPARE(at(owners, 20, 19, 0), 2);
        QCOMPARE(at(owners, 20, 18, 0), 2);
        QCOMPARE(at(owners, 20, 2, 0), 2);
        QCOMPARE(at(owners, 20, 0, 2), 2);
        // Of the disc of 13 only the rows 0 to 2 lie in the grid: 5 + 3 + 1 sectors.
        QCOMPARE(count_of(owners, 2), 9);
        // A column outside the grid is wrapped like any other.
        const Owners wrapped = AllianceBorders::claim({Seat({-1, 5}, 3)}, 20, 10, 0);
        QCOMPARE(at(wrapped, 20, 19, 5), 3);
    }

    void equal_seats_of_two_alliances_leave_a_sector_to_nobody_and_one_alliance_keeps_it()
    {
        const Owners two = AllianceBorders::claim({Seat({4, 5}, 1), Seat({10, 5}, 2)}, 20, 11, 4);
        QCOMPARE(at(two, 20, 5, 5), 1);
        QCOMPARE(at(two, 20, 6, 5), 1);
        QCOMPARE(at(two, 20, 7, 5), NOBODY);
        QCOMPARE(at(two, 20, 8, 5), 2);
        QCOMPARE(at(two, 20, 9, 5), 2);
        const Owners one = AllianceBorders::claim({Seat({4, 5}, 1), Seat({10, 5}, 1)}, 20, 11, 4);
        QCOMPARE(at(one, 20, 7, 5), 1);
    }

    // Two seats of different alliances tie over a sector, then a third comes strictly nearer:
    // it takes the sector whatever the order the seats come in.
    void a_strictly_nearer_seat_takes_a_contested_sector_in_any_order_data()
    {
        QTest::addColumn<QVector<Seat>>("seats");
        const Seat a({5, 5}, 1);
        const Seat b({9, 5}, 2);
        const Seat near({7, 6}, 3);
        QTest::newRow("nearer seat last") << QVector<Seat> {a, b, near};
        QTest::newRow("nearer seat first") << QVector<Seat> {near, a, b};
        QTest::newRow("nearer seat between") << QVector<Seat> {a, near, b};
    }
    void a_strictly_nearer_seat_takes_a_contested_sector_in_any_order()
    {
        QFETCH(QVector<Seat>, seats);
        const Owners owners = AllianceBorders::claim(seats, 16, 12, 4);
        QCOMPARE(at(owners, 16, 7, 5), 3);
        QCOMPARE(at(owners, 16, 7, 6), 3);
        // And the result is the seats' order's own: the same as in the list's first order.
        QCOMPARE(owners, AllianceBorders::claim({Seat({5, 5}, 1), Seat({9, 5}, 2), Seat({7, 6}, 3)}, 16, 12, 4));
    }

    void edges_are_the_rims_of_each_territory_and_the_grid_rows()
    {
        const int w = 12;
        const int h = 6;
        const Owners owners = AllianceBorders::claim({Seat({5, 0}, 1), Seat({5, 4}, 2)}, w, h, 1);
        QVERIFY(AllianceBorders::is_edge(owners, w, h, 5, 0)); // top row
        QVERIFY(AllianceBorders::is_edge(owners, w, h, 4, 0));
        QVERIFY(AllianceBorders::is_edge(owners, w, h, 5, 4) == false); // surrounded by its own
        QVERIFY(AllianceBorders::is_edge(owners, w, h, 5, 5)); // bottom row
        QVERIFY(AllianceBorders::is_edge(owners, w, h, 5, 3)); // above it lies nobody
        QVERIFY(!AllianceBorders::is_edge(owners, w, h, 0, 3)); // nobody's sector
        QVERIFY(!AllianceBorders::is_edge(owners, w, h, 40, 3)); // outside the grid

        // A territory wrapping the seam: its inner sector at column 0 is no edge.
        const Owners seam = AllianceBorders::claim({Seat({0, 2}, 4)}, 6, 5, 1);
        QVERIFY(!AllianceBorders::is_edge(seam, 6, 5, 0, 2));
        QVERIFY(AllianceBorders::is_edge(seam, 6, 5, 5, 2));
    }

    void paint_gives_edges_and_insides_their_alphas()
    {
        const int w = 10;
        const int h = 7;
        const Owners owners = AllianceBorders::claim({Seat({3, 3}, 1), Seat({8, 3}, 2)}, w, h, 1);
        const auto colour_of = [](qint64 side) {
            return side == 1 ? AllianceBorders::Colour {1.0, 0.0, 0.0, 1.0} : AllianceBorders::Colour {0.0, 0.5, 1.0, 0.5};
        };
        const QByteArray image = AllianceBorders::paint(owners, w, h, colour_of, 0.2, 0.8);
        QCOMPARE(image.size(), w * h * 4);
        const auto texel = [&](int x, int y) {
            const auto* p = reinterpret_cast<const uchar*>(image.constData()) + (y * w + x) * 4;
            return QList<int> {p[0], p[1], p[2], p[3]};
        };
        // Reach 1 makes a plus of five: its rim is edge, its middle surrounded by its own.
        QCOMPARE(texel(3, 3), (QList<int> {255, 0, 0, 51}));
        QCOMPARE(texel(3, 2), (QList<int> {255, 0, 0, 204}));
        QCOMPARE(texel(8, 2), (QList<int> {0, 128, 255, 102})); // the colour's own alpha halves it
        QCOMPARE(texel(0, 0), (QList<int> {0, 0, 0, 0}));
    }

    void the_key_follows_the_seat_set_and_the_reach_not_the_order()
    {
        const QVector<Seat> seats {Seat({1, 2}, 3), Seat({4, 5}, 6), Seat({7, 8}, 9)};
        const QVector<Seat> shuffled {seats[2], seats[0], seats[1]};
        const quint64 key = AllianceBorders::key_of(seats, 4);
        QCOMPARE(AllianceBorders::key_of(shuffled, 4), key);
        QVERIFY(AllianceBorders::key_of(seats, 5) != key);
        QVERIFY(AllianceBorders::key_of({Seat({1, 2}, 3), Seat({4, 5}, 6), Seat({7, 8}, 10)}, 4) != key);
        // "1:23:4" against "12:3:4": the separators keep cells apart.
        QVERIFY(AllianceBorders::key_of({Seat({1, 23}, 4)}, 4) != AllianceBorders::key_of({Seat({12, 3}, 4)}, 4));
        QVERIFY(AllianceBorders::key_of({}, 4) != 0);
        QCOMPARE(AllianceBorders::claim(shuffled, 12, 12, 4), AllianceBorders::claim(seats, 12, 12, 4));
    }
};

QTEST_GUILESS_MAIN(TestAllianceBorders)
#include "test_alliance_borders.moc"
