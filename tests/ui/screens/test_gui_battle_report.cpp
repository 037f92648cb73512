// The battle card with its layout, on the real game object and the fake server: verdicts by
// outcome, facts, both sides' ships, the place link, Replay, and closing when its event goes.

#include "core/game_data.h"
#include "core/ship_def.h"
#include "mail_world.h"
#include "screen_view.h"
#include "ui/screens/battle_report.h"
#include "ui/screens/layout_rows.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

class TestGuiBattleReport : public QObject {
    Q_OBJECT

    MailWorld _w;
    BattleReport* _card = nullptr;

    struct Line {
        QString name;
        QString value;
        QColor color;
        bool operator==(const Line&) const = default;
    };
    QList<Line> lines(const char* list) const
    {
        QList<Line> out;
        for (QQuickItem* row : _w.find(QLatin1String(list))->childItems()) {
            QQuickItem* value = row->findChild<QQuickItem*>("Value");
            out << Line{MailWorld::text_of(row->findChild<QQuickItem*>("Name")), MailWorld::text_of(value),
                value->property("color").value<QColor>()};
            if (row->findChild<QQuickItem*>("Icon")->isVisible())
                out.last().name += " (icon)";
        }
        return out;
    }
    QString verdict() const { return MailWorld::text_of(_w.find("Verdict")); }
    QColor verdict_color() const { return _w.find("Verdict")->property("color").value<QColor>(); }
    QString ship(const char* id) const { return UiKit::text(_w.game->data().ship(id)->display_name); }

private slots:
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        TextTables::set_locale(QStringLiteral("ru"));
        QVERIFY(_w.open_game());
        QVERIFY(_w.load(QStringLiteral("battle.qml")));
        _card = _w.find<BattleReport>(QStringLiteral("Card"));
        QVERIFY(_card);
        QVERIFY(!_card->is_open());
    }
    void cleanup()
    {
        _card = nullptr;
        _w.close();
    }

    void the_verdict_facts_and_sides_follow_the_battle()
    {
        const QColor SECONDARY = UiKit::TEXT_SECONDARY;
        _card->show_event(19); // a raid won with loot (100, 0, 50); we sent a: 3, b: 2 and kept a: 3
        QVERIFY(_card->is_open());
        QCOMPARE(verdict(), UiKit::text("BATTLE_WON"));
        QCOMPARE(verdict_color(), UiKit::OK);
        QCOMPARE(lines("FactList"), (QList<Line>{{"Раундов", "4", SECONDARY}, {UiKit::res_name(0), "100", SECONDARY}, {UiKit::res_name(2), "50", SECONDARY}}));
        QCOMPARE(lines("OurList"), (QList<Line>{{"a", "3 → 3", SECONDARY}, {"b", "2 → 0", UiKit::DANGER}}));
        QCOMPARE(MailWorld::text_of(_w.find("SecTheirs")->findChild<QQuickItem*>("Head")), QString("Гарнизон"));
        QCOMPARE(lines("TheirList"), (QList<Line>{{ship("fighter"), "2 → 0", UiKit::DANGER}}));
        auto* link = _w.find<PlaceLink>("Link");
        QCOMPARE(link->address(), QString("1:6:0")); // the raided planet's cell
        QVERIFY(link->is_open());

        _card->show_event(22); // the raiders (side 1) won
        QCOMPARE(verdict(), UiKit::text("BATTLE_LOST"));
        QCOMPARE(verdict_color(), UiKit::DANGER);
        QCOMPARE(MailWorld::text_of(_w.find("SecTheirs")->findChild<QQuickItem*>("Head")), QString("Противник"));

        _card->show_event(14); // an ambush nobody won reads as lost
        QCOMPARE(verdict(), UiKit::text("BATTLE_AMBUSH_LOST"));
        QCOMPARE(verdict_color(), UiKit::DATA);
        QCOMPARE(MailWorld::text_of(_w.find("SecTheirs")->findChild<QQuickItem*>("Head")), QString("Пираты"));
        QCOMPARE(link->address(), QString("1:40:1")); // its place, where no body lies
        QVERIFY(!link->is_open());

        _card->show_event(21); // a draw without loot: the rounds alone
        QCOMPARE(verdict(), UiKit::text("BATTLE_DRAW"));
        QCOMPARE(lines("FactList"), (QList<Line>{{"Раундов", "4", SECONDARY}}));
        // Events without a battle, and no event at all, leave the card as it was.
        const int made = _card->rows_made();
        _card->show_event(3);
        _card->show_event(0);
        QCOMPARE(_card->event_id(), 21);
        QVERIFY(_card->is_open());
        // A state update refills the card from the rows it has.
        QVERIFY(_w.push_state());
        QCOMPARE(_card->rows_made(), made);
    }

    void the_card_closes_on_its_controls_and_when_its_event_goes()
    {
        _card->show_event(19);
        QVERIFY(!_w.find("Replay")->isVisible()); // no battle screen in this build
        _card->set_replay_shown(true);
        QSignalSpy replays(_card, &BattleReport::replay_requested);
        MailWorld::click(_w.find("Replay"));
        QCOMPARE(replays.size(), 1);
        QCOMPARE(replays.first().first().toInt(), 19);
        QVERIFY(_card->is_open());

        QSignalSpy places(_card, &BattleReport::place_requested);
        MailWorld::click(_w.find("Link"));
        QVERIFY(!_card->is_open());
        QCOMPARE(places.size(), 1);
        QCOMPARE(places.first(), (QList<QVariant>{6, 0}));

        _card->show_event(19);
        MailWorld::click(_w.find("Close"));
        QVERIFY(!_card->is_open());
        _card->show_event(19);
        QTest::mouseClick(_w.window, Qt::LeftButton, {}, QPoint(10, 10)); // the veil around the card
        QVERIFY(!_card->is_open());

        _card->show_event(19);
        _w.game->drop_mail({19}, {});
        QVERIFY(_w.pump([this] { return !_w.game->event_by_id(19); }));
        QVERIFY(!_card->is_open());
        QCOMPARE(_card->event_id(), -1);
    }

    void the_card_in_russian_and_english()
    {
        const int raid = _w.add_showcase_raid();
        QVERIFY(raid > 0);
        _card->set_replay_shown(true);
        QStringList verdicts;
        for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
            TextTables::set_locale(language);
            _card->show_event(raid);
            MailWorld::settle_layout(_w.window);
            // What the player reads: a won raid in the good colour, its time, the sides with
            // their ships, the replay, all of it whole inside the card and the window.
            QQuickItem* verdict = _w.find("Verdict");
            QCOMPARE(MailWorld::text_of(verdict), UiKit::text("BATTLE_WON"));
            QCOMPARE(verdict->property("color").value<QColor>(), UiKit::OK);
            verdicts << MailWorld::text_of(verdict);
            QCOMPARE(MailWorld::text_of(_w.find("When")), UiKit::moment(FakeWorld::START - 90.0));
            QVERIFY(_w.find("Replay")->isVisible());
            QVERIFY(LayoutRows::count(_w.find("FactList")) > 0);
            QTRY_VERIFY2(screen_view::spills(_card).isEmpty(), qPrintable(screen_view::spills(_card).join(QStringLiteral("; "))));
            const QRectF card = _card->mapRectToScene(QRectF(0, 0, _card->width(), _card->height()));
            QVERIFY(QRectF(0, 0, _w.window->width(), _w.window->height()).contains(card));
            QVERIFY(_w.window->grabWindow().save(MailWorld::screenshots() + "/battle_card_" + language + ".png"));
        }
        QVERIFY(verdicts.first() != verdicts.last());
    }
};

QTEST_MAIN(TestGuiBattleReport)
#include "test_gui_battle_report.moc"
