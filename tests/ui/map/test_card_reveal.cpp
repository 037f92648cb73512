// The info card's entrance: the look's curves, the order of its cells and the veil's clock.
#include "ui/looks/look_file.h"
#include "ui/map/card_reveal.h"
#include "ui/map/card_veil.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

class TestCardReveal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QTemporaryDir empty;
        qputenv("QUIVERN_DATA_DIR", empty.path().toLocal8Bit());
        QTest::ignoreMessage(QtCriticalMsg,
            qPrintable(QStringLiteral("card_reveal: %1 cannot be read, the card runs on the script's defaults")
                           .arg(empty.path() + QStringLiteral("/card_reveal.json"))));
        CardReveal* look = CardReveal::shared();
        QCOMPARE(CardReveal::shared(), look); // one line, one look for every caller
        qunsetenv("QUIVERN_DATA_DIR");
        // The shipped file holds the class's own defaults.
        CardReveal shipped;
        QCOMPARE(LookFile::read(&shipped, QStringLiteral(QUIVERN_TEST_DATA_DIR "/card_reveal.json"), "card_reveal"), LookFile::READ);
        const CardReveal defaults;
        for (int i = defaults.metaObject()->propertyOffset(); i < defaults.metaObject()->propertyCount(); ++i) {
            const QMetaProperty p = defaults.metaObject()->property(i);
            if (p.typeId() == QMetaType::QColor)
                QCOMPARE(p.read(&shipped).value<QColor>().name(), p.read(&defaults).value<QColor>().name());
            else
                QVERIFY2(p.read(&shipped) == p.read(&defaults), p.name());
        }
    }

    void the_cell_hash_is_the_cells_own()
    {
        QCOMPARE(QString::number(CardReveal::hash(0, 0), 'f', 5), QStringLiteral("0.15183"));
        QCOMPARE(QString::number(CardReveal::hash(1, 0), 'f', 5), QStringLiteral("0.89859"));
        QCOMPARE(QString::number(CardReveal::hash(0, 1), 'f', 5), QStringLiteral("0.53875"));
        // Any pair, the extremes included, gives a value in 0..1 (the magnitude of the most
        // negative product is taken without overflow).
        for (qint64 a : {std::numeric_limits<qint64>::min(), qint64(-1), qint64(7), std::numeric_limits<qint64>::max()}) {
            for (qint64 b : {std::numeric_limits<qint64>::min(), qint64(0), std::numeric_limits<qint64>::max()}) {
                const double h = CardReveal::hash(a, b);
                QVERIFY(h >= 0.0 && h < 1.0);
            }
        }
        CardReveal look;
        QCOMPARE(look.when_of(0, 0, 3, 2), CardReveal::hash(0, 0)); // scatter: the same in any grid
        QCOMPARE(look.when_of(0, 0, 40, 9), CardReveal::hash(0, 0));
    }

    void the_curves_at_chosen_moments()
    {
        const CardReveal look;
        QCOMPARE(look.total_seconds(), 0.52);
        QVERIFY(qFuzzyCompare(look.panel_alpha(0.25), 0.5));
        QCOMPARE(look.content_alpha(0.25), 0.0);
        QCOMPARE(look.panel_alpha(0.42), 1.0);
        QVERIFY(qFuzzyCompare(look.content_alpha(0.42), 0.5));
        // A cell starting at 0 has landed by 0.14 s; one starting last (when 1) begins at 0.18 s.
        QCOMPARE(look.cell_progress(0.0, 0.14), 1.0);
        QCOMPARE(look.cell_progress(1.0, 0.18), 0.0);
        QVERIFY(qFuzzyCompare(look.cell_scale(0.0, 0.07), 1.0 - 0.55 + 0.55 * 0.5));
        QVERIFY(qFuzzyCompare(look.cell_edge(0.0, 0.07), 1.0)); // the edge flares mid-landing
        QVERIFY(look.cell_edge(0.0, 0.14) < 1e-9);              // and is gone once landed
        QCOMPARE(look.cell_alpha(0.0, 0.32), 0.0);              // the background has taken over

        CardReveal sweep;
        sweep.set_order(CardReveal::SWEEP);
        sweep.set_jitter(0.0);
        QCOMPARE(sweep.when_of(0, 3, 5, 4), 0.0);
        QCOMPARE(sweep.when_of(4, 1, 5, 4), 1.0); // the right column starts at when 1: S seconds in
        for (int row = 0; row < 4; ++row)
            QCOMPARE(sweep.when_of(0, row, 1, 4), 0.0); // a one-column card starts all at once
        CardReveal radial;
        radial.set_order(CardReveal::RADIAL);
        radial.set_jitter(0.0);
        QVERIFY(radial.when_of(2, 2, 5, 5) < radial.when_of(0, 0, 5, 5)); // centre first, corners last
        QCOMPARE(radial.when_of(0, 0, 5, 5), 1.0);
        radial.set_order(7); // not an order: kept as it was
        QCOMPARE(radial.order(), int(CardReveal::RADIAL));
    }

    void the_veil_plays_in_and_turns_back_without_a_jump()
    {
        CardReveal look;
        QQuickItem panel;
        panel.setSize(QSizeF(200, 100));
        QQuickItem content;
        CardVeil veil;
        veil.bind(&panel, &content, &look);
        QCOMPARE(content.opacity(), 0.0);
        QVERIFY(!veil.is_shown());
        veil.play_in();
        QVERIFY(veil.is_playing());
        veil.step(0.1);
        veil.step(0.1);
        QCOMPARE(veil.size(), panel.size());
        const double at = veil.clock();
        QVERIFY(qFuzzyCompare(at, 0.2));
        veil.play_out(); // halfway in: back from where the clock stands
        veil.step(0.05);
        QVERIFY(qFuzzyCompare(veil.clock(), at - 0.05));
        veil.step(10.0);
        QCOMPARE(veil.clock(), 0.0);
        QVERIFY(!veil.is_playing());
        veil.play_in();
        veil.step(look.total_seconds() / 2.0);
        QVERIFY(veil.is_shown()); // shown from half the total on
        veil.step(10.0);
        QVERIFY(!veil.is_playing());
        QCOMPARE(content.opacity(), 1.0);

        // What it draws: nothing at rest hidden or shown, cells while they land.
        auto lit_pixels = [&veil] {
            QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            veil.paint(&painter);
            painter.end();
            int lit = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    lit += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            return lit;
        };
        veil.setSize(QSizeF(200, 100));
        QCOMPARE(lit_pixels(), 0);
        veil.settle(false);
        QCOMPARE(lit_pixels(), 0);
        veil.play_in();
        veil.step(0.12);
        QVERIFY(lit_pixels() > 200 * 100 / 4);
    }
};

QTEST_MAIN(TestCardReveal)
#include "test_card_reveal.moc"
