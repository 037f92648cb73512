#include "net/layer.h"
#include "ui/map/belt_borders.h"
#include "ui/map/minimap_look.h"

#include <QGuiApplication>
#include <QTest>

using Seat = AllianceBorders::Seat;

namespace {
QList<int> texel_of(const QByteArray& texels, int width, int x, int y)
{
    const auto* p = reinterpret_cast<const uchar*>(texels.constData()) + (qsizetype(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Layer grid(int sx, int sy)
{
    Layer layer;
    layer.sectors_x = sx;
    layer.sectors_y = sy;
    layer.sector_size = 10.0;
    layer.width = sx * 10.0;
    layer.height = sy * 10.0;
    return layer;
}
}

// The plane's owners texture and when the territory is drawn again. Without a QML engine the
// plane's nodes are not made; the texture and its keys are the same.
class TestBeltBorders : public QObject {
    Q_OBJECT

private slots:
    void the_texture_carries_colours_by_side_and_slots_by_ascending_id()
    {
        const QColor own(255, 0, 0);
        const QColor foreign(0, 0, 255);
        // Three alliances in one row, seats out of id order.
        const AllianceBorders::Owners owners = {30, 7, AllianceBorders::NOBODY, 12};
        const QByteArray texels = BeltBorders::encode(owners, 4, 1, 12, own, foreign);
        QCOMPARE(texel_of(texels, 4, 0, 0), (QList<int> {0, 0, 255, 3}));
        QCOMPARE(texel_of(texels, 4, 1, 0), (QList<int> {0, 0, 255, 1}));
        QCOMPARE(texel_of(texels, 4, 2, 0), (QList<int> {0, 0, 0, 0}));
        QCOMPARE(texel_of(texels, 4, 3, 0), (QList<int> {255, 0, 0, 2}));
        // A player in no alliance: every territory is foreign.
        const QByteArray lone = BeltBorders::encode(owners, 4, 1, 0, own, foreign);
        QCOMPARE(texel_of(lone, 4, 3, 0), (QList<int> {0, 0, 255, 2}));
    }

    void past_255_alliances_the_last_share_slot_255()
    {
        AllianceBorders::Owners owners;
        for (int id = 1; id <= 256; ++id)
            owners.append(id * 10);
        const QByteArray texels = BeltBorders::encode(owners, 256, 1, 0, Qt::red, Qt::blue);
        QCOMPARE(texel_of(texels, 256, 253, 0)[3], 254);
        QCOMPARE(texel_of(texels, 256, 254, 0)[3], 255);
        QCOMPARE(texel_of(texels, 256, 255, 0)[3], 255);
    }

    void the_territory_is_drawn_again_only_when_its_key_changes()
    {
        // The plane's two nodes need an engine; here only their absence is told.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("looks: no QML engine to make .*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("looks: no QML engine to make .*"));
        BeltBorders borders(nullptr);
        const Layer layer = grid(40, 12);
        const QVector<Seat> seats {Seat({3, 4}, 5), Seat({20, 6}, 9)};
        borders.show(seats, 5, &layer);
        QCOMPARE(borders.paints(), 1);
        QCOMPARE(borders.texture_size(), QSize(40, 12));
        QCOMPARE(texel_of(borders.texels(), 40, 3, 4)[3], 1);
        QCOMPARE(texel_of(borders.texels(), 40, 20, 6)[3], 2);

        // A rebuild with the same seats in another order: nothing is claimed again.
        borders.show({seats[1], seats[0]}, 5, &layer);
        QCOMPARE(borders.paints(), 1);
        // Another alliance of the player's: the colours change.
        borders.show(seats, 9, &layer);
        QCOMPARE(borders.paints(), 2);
        // No layer or a belt without sectors keeps what was drawn.
        borders.show(seats, 5, nullptr);
        const Layer empty = grid(0, 0);
        borders.show(seats, 5, &empty);
        QCOMPARE(borders.paints(), 2);
        QCOMPARE(borders.texture_size(), QSize(40, 12));

        // An edit of the look, told by its notice, draws the territory again at the next show.
        MinimapLook* look = MinimapLook::shared();
        const int reach = look->border_reach;
        look->border_reach = 1;
        borders.show(seats, 9, &layer);
        QCOMPARE(borders.paints(), 3); // the reach is part of the key
        look->border_fill_alpha = 0.5;
        emit look->changed();
        QCOMPARE(borders.key(), quint64(0));
        borders.show(seats, 9, &layer);
        QCOMPARE(borders.paints(), 4);
        QCOMPARE(texel_of(borders.texels(), 40, 5, 4)[3], 0); // reach 1 ends at column 4
        look->border_reach = reach;
    }
};

QTEST_MAIN(TestBeltBorders)
#include "test_belt_borders.moc"
