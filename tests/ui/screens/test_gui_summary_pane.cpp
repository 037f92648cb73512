// The mail pane with its layout, on the real game object and the fake server: the index with
// its counts and previews, a row of every kind with its sentence and place, the marks with
// stars sent and put back on refusal, Drop and Clear, and the news marked seen on leaving.

#include "core/game_data.h"
#include "core/ship_def.h"
#include "net/layer.h"
#include "mail_world.h"
#include "ui/screens/summary_pane.h"
#include "ui/shell/mail_mark.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

#include <cmath>
#include <limits>
#include <memory>

// Drives the mail pane by clicks and by pushes from the server, and reads the outcome from the
// named parts and properties of its rows. A test that needs new mail edits the server's world,
// pushes the state and pumps until the game holds the change, and only then looks at the pane. The
// pane shows either the index of folders or one open folder, so a test goes back to the index
// before it opens another. Entries are mostly found by their event number, because rows are reused
// and rebuilt. Expected sentences come largely from the same text tables the pane uses.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace json = boost::json;

class TestGuiSummaryPane : public QObject {
    Q_OBJECT

    MailWorld _w;
    // Borrowed from the loaded layout, set in init() and cleared in cleanup().
    SummaryPane* _pane = nullptr;

    QList<QQuickItem*> rows() const { return MailWorld::listed(_pane); }
    static QString part(QQuickItem* row, const char* name) { return MailWorld::text_of(row->findChild<QQuickItem*>(name)); }
    static QColor mark_of(QQuickItem* row) { return row->findChild<QQuickItem*>("Mark")->property("color").value<QColor>(); }
    // Gives null when no listed row has that event, which the tests use to check that an entry is
    // absent. The search is made anew each time, since a row kept from earlier may by now show
    // another entry.
    QQuickItem* row_of_event(int id) const
    {
        for (QQuickItem* row : rows()) {
            if (row->property("event").toInt() == id)
                return row;
        }
        return nullptr;
    }
    QList<int> listed_events() const
    {
        QList<int> ids;
        for (QQuickItem* row : rows())
            ids << row->property("event").toInt();
        return ids;
    }
    // Works only from the index, where the rows are the folders themselves. The folder values
    // start at 1 in the order of those rows, so FLEET, the third row, is rows()[2]. With a folder
    // open the same click would hit a mail entry.
    void open(SummaryPane::Folder folder)
    {
        MailWorld::click(rows()[qsizetype(folder) - 1]);
        QCOMPARE(_pane->folder(), int(folder));
        // A folder brings its rows in over a few frames.
        QTRY_VERIFY(!_pane->rows_pending());
    }
    // Lower case, because the name stands inside a sentence there.
    QString ship(const char* id) const { return UiKit::text(_w.game->data().ship(id)->display_name).toLower(); }
    static QString res(int r) { return UiKit::res_name(r).toLower(); }
    // The arguments fill the placeholders of the text in order.
    static QString key(const char* name, const QStringList& args = {}) { return UiKit::text(QLatin1String(name), args); }

private slots:
    // One test closes the window and goes on. Without this, closing the last window would ask the
    // application to quit.
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        // Set before the layout loads, since many expected texts below are Russian literals.
        TextTables::set_locale(QStringLiteral("ru"));
        QVERIFY(_w.open_game());
        QVERIFY(_w.load(QStringLiteral("mail.qml")));
        _pane = _w.find<SummaryPane>(QStringLiteral("Mail"));
        QVERIFY(_pane);
    }
    void cleanup()
    {
        // Cleared before the world closes, so that no helper can reach a pane that is gone.
        _pane = nullptr;
        _w.close();
    }

    void the_index_shows_each_folder_with_its_newest_entry_and_unread_count()
    {
        // With no folder open, the four listed rows are the folders.
        const QList<QQuickItem*> index = rows();
        QCOMPARE(index.size(), 4);
        QCOMPARE(part(index[0], "Text"), QString("Строения"));
        QCOMPARE(part(index[0], "Where"), key("QUEUE_LEVEL", {UiKit::text(_w.game->data().module("drill")->display_name), "2"}));
        // A folder with nothing unread shows an empty count, not "0".
        QCOMPARE(part(index[0], "Count"), QString());
        // The raid on us five minutes ago is the fleet's newest; three fleet entries are unread.
        QCOMPARE(part(index[2], "Where"), key("EVENT_RAIDED_LOST") + ": " + key("EVENT_TAKEN", {"200 " + res(1)}) + " · " + key("EVENT_LOST", {"3"}));
        // The mark takes its colour from the folder's newest entry, here a lost defence.
        QCOMPARE(mark_of(index[2]), UiKit::DANGER);
        QCOMPARE(part(index[2], "Count"), QString("3"));
        // Reconnaissance: the report on planet 5 is newest; its unseen look is counted, not listed.
        QCOMPARE(part(index[3], "Where"), QString("P-5 · Никто здесь не живёт"));
        QCOMPARE(mark_of(index[3]), UiKit::DATA);
        QCOMPARE(part(index[3], "Count"), QString("1"));
        // The heading adds up the folders: 3 in the fleet and 1 in reconnaissance make 4.
        QCOMPARE(MailWorld::text_of(_w.find("Since")), key("SUMMARY_NEW", {"4"}));
        QCOMPARE(MailWorld::text_of(_w.find("Title")), QString("Что изменилось"));
        QVERIFY(!_w.find("Back")->isVisible());
        QVERIFY(!_w.find("Empty")->isVisible());
        // Clear belongs to the index, while Drop works on picks and stays hidden here.
        QVERIFY(_w.find("Clear")->isVisible() && !_w.find("Drop")->isVisible());
        // Only the end of the text is compared: 300 seconds, the five minutes since the raid.
        QVERIFY(part(index[2], "When").endsWith(key("EVENT_AGO", {UiKit::duration(300.0)})));

        // All mail cleared: four empty folders, the empty note, no Clear.
        MailWorld::click(_w.find("Clear"));
        QVERIFY(_w.settle());
        // Clearing names no entries; one flag covers all of them.
        QCOMPARE(_w.last("state.drop")->params, (json::object{{"all", true}}));
        // Reports on planets leave through the "forgot" list of a push. These four numbers are the
        // planets whose reports the reconnaissance folder lists in the next test.
        _w.server->push("world.push", json::object{{"now", FakeWorld::START}, {"forgot", json::array{5, 7, 8, 9}}});
        QVERIFY(_w.pump([this] { return !_w.game->has_reports(); }));
        QTRY_VERIFY(!_w.find("Clear")->isVisible());
        // The folder rows stay when their mail is gone, with a note in place of a preview and the
        // mark in the line colour.
        for (QQuickItem* row : rows()) {
            QCOMPARE(part(row, "Where"), QString("пусто"));
            QCOMPARE(mark_of(row), UiKit::LINE);
            QCOMPARE(part(row, "Count"), QString());
        }
        QVERIFY(_w.find("Empty")->isVisible());
        QCOMPARE(MailWorld::text_of(_w.find("Since")), QString("всё прочитано"));
    }

    void every_kind_of_news_reads_its_sentence_at_its_place()
    {
        open(SummaryPane::FLEET);
        QVERIFY(_w.find("Back")->isVisible());
        QCOMPARE(MailWorld::text_of(_w.find("Title")), QString("Флот"));
        // Sorted by time, newest first, and not by number: 3 and 2 come before 21.
        QCOMPARE(listed_events(), (QList<int>{22, 3, 2, 21, 20, 19, 15, 14, 13, 12, 11}));
        // A result and its details are joined by ": ", and details among themselves by " · ".
        // Event 2 thus reads as held, then what was taken, then the 2 lost. A draw, or a raid that
        // found nobody, has no details and no colon. Event 22 is left out, as the index test has
        // checked its sentence.
        const QMap<int, QString> expected{
            {3, key("EVENT_RUN_HOME", {"75", res(1)})},
            {2, key("EVENT_RAIDED_HELD") + ": " + key("EVENT_TAKEN", {"100 " + res(0) + " · 50 " + res(1)}) + " · " + key("EVENT_LOST", {"2"})},
            {21, key("EVENT_RAID_DRAW")},
            {20, QString("Налёт: никого не застали")},
            {19, key("EVENT_RAID_WON") + ": " + key("EVENT_TOOK", {"100 " + res(0) + " · 50 " + res(2)})},
            {15, QString("Основана база")},
            {14, key("EVENT_AMBUSH", {key("EVENT_LOST", {"1"}) + " · " + key("EVENT_HURT", {"2"}) + QString::fromUtf8(" · −30 ") + res(2)})},
            {13, key("EVENT_RUN_DRY", {"40", res(0)})},
            {12, key("EVENT_DOCK", {ship("corvette"), "1"})},
            {11, key("EVENT_SHIPYARD", {ship("fighter"), "4"})},
        };
        // Looked up by event number, so a wrong order cannot hide a wrong sentence.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(part(row_of_event(it.key()), "Text"), it.value());
        // The colour follows the outcome: a draw is neutral data, an ambush with losses is danger
        // and a founded base is action.
        QCOMPARE(mark_of(row_of_event(21)), UiKit::DATA);
        QCOMPARE(mark_of(row_of_event(14)), UiKit::DANGER);
        QCOMPARE(mark_of(row_of_event(15)), UiKit::ACTION);
        // Unread in bright text, read in muted.
        QCOMPARE(row_of_event(22)->findChild<QQuickItem*>("Text")->property("color").value<QColor>(), UiKit::TEXT_PRIMARY);
        // Event 22 is among the unread ones and event 11 has been read.
        QCOMPARE(row_of_event(11)->findChild<QQuickItem*>("Text")->property("color").value<QColor>(), UiKit::TEXT_MUTED);

        // A repair of base 2: captioned with the base, linked to its planet, the row itself flat.
        QQuickItem* repair = row_of_event(12);
        // The caption ends in a separator because the link with the address comes right after it.
        QCOMPARE(part(repair, "Where"), key("EVENT_BASE", {"2"}) + " ·");
        auto* link = repair->findChild<PlaceLink*>("Place");
        // Planet 12 carries the second base; that the event is also number 12 is chance.
        const std::shared_ptr<Planet> outpost = _w.game->rock(12);
        QCOMPARE(link->address(), Layer::address_of(outpost->cx, outpost->cy));
        QVERIFY(link->is_open());
        // A row that leads nowhere must ignore a press on its text, and only the link inside it
        // may send the place.
        QVERIFY(!repair->property("leads").toBool());
        QSignalSpy places(_pane, &SummaryPane::place_requested);
        QSignalSpy battles(_pane, &SummaryPane::battle_requested);
        MailWorld::click(repair->findChild<QQuickItem*>("Text"));
        QCOMPARE(places.size(), 0);
        MailWorld::click(link);
        QCOMPARE(places.size(), 1);
        QCOMPARE(places.takeFirst(), (QList<QVariant>{outpost->cx, outpost->cy}));
        // A run dry where no body lies: the address shown, nothing to press.
        auto* dry = row_of_event(13)->findChild<PlaceLink*>("Place");
        // The address comes from the entry itself, so it can be shown even though the game has no
        // planet there.
        QCOMPARE(dry->address(), QString("1:15:2"));
        QVERIFY(!dry->is_open());
        // The settling leads to its planet; a battle row opens the card.
        MailWorld::click(row_of_event(15)->findChild<QQuickItem*>("Text"));
        QCOMPARE(places.size(), 1);
        QCOMPARE(places.takeFirst(), (QList<QVariant>{19, 0}));
        // A battle row sends its event number and not a place, so whoever listens can look the
        // battle up.
        MailWorld::click(row_of_event(22)->findChild<QQuickItem*>("Text"));
        QCOMPARE(battles.size(), 1);
        QCOMPARE(battles.first().first().toInt(), 22);
        QVERIFY(!row_of_event(22)->findChild<QQuickItem*>("Replay")->isVisible()); // no battle screen in this build
        // Switched on while the folder is open: event 19's button is pressed below without a
        // reopening, so the setting has to reach rows that already exist.
        _pane->set_replay_shown(true);
        QSignalSpy replays(_pane, &SummaryPane::replay_requested);
        MailWorld::click(row_of_event(19)->findChild<QQuickItem*>("Replay"));
        QCOMPARE(replays.size(), 1);
        QCOMPARE(replays.first().first().toInt(), 19);

        // Back to the index first, since open() counts on the folder rows being listed.
        MailWorld::click(_w.find("Back"));
        open(SummaryPane::RECON);
        QVERIFY(!row_of_event(17)); // the look is never listed
        QCOMPARE(part(row_of_event(16), "Text"), key("EVENT_SCANNED", {"2", res(1), "500"}));
        QCOMPARE(part(row_of_event(18), "Text"), QString("Зонд не нашёл астероида"));
        // Reports on planets come first, each with its planet's number. The two entries that are
        // events, 16 and 18, follow with -1.
        QList<int> rocks;
        for (QQuickItem* row : rows())
            rocks << row->property("rock").toInt();
        QCOMPARE(rocks, (QList<int>{5, 7, 8, 9, -1, -1}));
        QCOMPARE(part(rows()[0], "Text"), QString("P-5 · Никто здесь не живёт"));
        // The report on planet 5 is still unread and so bright; the one on planet 7 is read and
        // muted.
        QCOMPARE(rows()[0]->findChild<QQuickItem*>("Text")->property("color").value<QColor>(), UiKit::TEXT_PRIMARY);
        QCOMPARE(part(rows()[1], "Text"), QString("P-7 · База"));
        QCOMPARE(rows()[1]->findChild<QQuickItem*>("Text")->property("color").value<QColor>(), UiKit::TEXT_MUTED);
        // A report is asked for by the number of its planet, not by an event.
        QSignalSpy reports(_pane, &SummaryPane::report_requested);
        MailWorld::click(rows()[1]->findChild<QQuickItem*>("Text"));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().first().toInt(), 7);

        MailWorld::click(_w.find("Back"));
        open(SummaryPane::SCIENCE);
        QCOMPARE(part(rows()[0], "Text"), key("QUEUE_LEVEL", {UiKit::text(_w.game->data().branch("industry")->display_name), "3"}));
    }

    void stars_are_sent_and_put_back_on_refusal_picks_are_dropped()
    {
        open(SummaryPane::FLEET);
        // Finds the mark again on each call, because going back and reopening may give the entry
        // another row.
        auto keep_of = [this](int id) { return row_of_event(id)->findChild<MailMark*>("Keep"); };
        // Event 11 is starred from the start, which shows that the pane takes stars from the
        // game's state.
        QVERIFY(keep_of(11)->is_on());
        MailWorld::click(keep_of(3));
        QVERIFY(_w.settle());
        QCOMPARE(_w.last("state.star")->params, (json::object{{"event", 3}, {"on", true}}));
        // The server keeps an accepted star: its answer, its next push and a new opening all
        // show it on.
        QVERIFY(keep_of(3)->is_on());
        // Nothing visible changes with this push, so the test waits for the push counter to rise.
        const int pushes = _w.game->pushes();
        _w.world->push_state(*_w.server);
        QVERIFY(_w.pump([&] { return _w.game->pushes() > pushes; }));
        MailWorld::click(_w.find("Back"));
        open(SummaryPane::FLEET);
        QVERIFY(keep_of(3)->is_on());
        QVERIFY(_w.game->event_by_id(3)->starred);
        _w.world->refuse_next("state.star", "not_found");
        MailWorld::click(keep_of(2));
        // The star shows at once, before the server has answered. This check must come before
        // settle(), for the refusal then takes the star off again.
        QVERIFY(keep_of(2)->is_on());
        QVERIFY(_w.settle());
        QVERIFY(!keep_of(2)->is_on());

        // Two picks; leaving the folder forgets them.
        MailWorld::click(row_of_event(21)->findChild<QQuickItem*>("Pick"));
        // Picks live only in the pane, unlike stars, so no request is expected for them.
        MailWorld::click(row_of_event(20)->findChild<QQuickItem*>("Pick"));
        QVERIFY(_w.find("Drop")->isEnabled());
        MailWorld::click(_w.find("Back"));
        open(SummaryPane::FLEET);
        QVERIFY(!row_of_event(21)->findChild<MailMark*>("Pick")->is_on());
        // Drop is enabled only while something is picked, so forgetting the picks must disable it
        // as well.
        QVERIFY(!_w.find("Drop")->isEnabled());
        MailWorld::click(row_of_event(21)->findChild<QQuickItem*>("Pick"));
        MailWorld::click(row_of_event(20)->findChild<QQuickItem*>("Pick"));
        MailWorld::click(_w.find("Drop"));
        QVERIFY(_w.settle());
        // Picked as 21 then 20 but sent in rising order, so the request does not depend on the
        // order of the presses.
        QCOMPARE(_w.last("state.drop")->params, (json::object{{"events", json::array{20, 21}}}));
        QVERIFY(!row_of_event(21) && !row_of_event(20));
        QVERIFY(!_w.find("Drop")->isEnabled());
    }

    // Rows that open something and rows that do not keep their marks in one column.
    void marks_line_up_whether_or_not_a_row_opens_something()
    {
        open(SummaryPane::FLEET);
        // Positions mean nothing until the rows have been laid out.
        MailWorld::settle_layout(_w.window);
        // -1 stands for "no such row seen". The check after the loop fails if one of the two kinds
        // is missing, as the comparison would then prove nothing.
        qreal opening = -1.0, closed = -1.0;
        for (QQuickItem* row : rows()) {
            auto* keep = row->findChild<QQuickItem*>("Keep");
            // Measured from the row's own left edge, so that rows can be compared with each other.
            const qreal x = keep->mapToItem(row, QPointF(0, 0)).x();
            (row->findChild<QQuickItem*>("Opens")->isVisible() ? opening : closed) = x;
        }
        QVERIFY(opening >= 0.0 && closed >= 0.0);
        QCOMPARE(closed, opening);
    }

    // A second account without news, in Ukrainian: the empty notice lies under the folder rows.
    void the_empty_notice_stays_clear_of_the_folder_rows()
    {
        TextTables::set_locale(QStringLiteral("uk"));
        // The pane's own size on the base screen of a 1280 × 720 window.
        _w.window->resize(1280, 540);
        // The second account is emptied before the login below, so the state it brings holds no
        // events.
        _w.world->edit_account([](json::object& state) { state["events"] = json::array(); }, FakeWorld::SECOND_TOKEN);
        _w.game->mail_confirm(FakeWorld::SECOND_EMAIL, QStringLiteral("login"), FakeWorld::MAIL_CODE);
        // Waits for the empty list and also for open requests to finish, so that no late answer
        // changes the layout while it is measured.
        QVERIFY(_w.pump([this] { return _w.game->events().isEmpty() && _w.game->net()->waiting() == 0; }));
        MailWorld::settle_layout(_w.window);
        QQuickItem* empty = _w.find("Empty");
        QTRY_VERIFY(empty->isVisible());
        // The notice and the rows have different parents, so both are turned into scene
        // coordinates before they are compared.
        const QRectF notice = empty->mapRectToScene(QRectF(0, 0, empty->width(), empty->height()));
        for (QQuickItem* row : rows()) {
            if (!row->isVisible())
                continue;
            const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
            // On failure the message names the folder whose row is covered.
            QVERIFY2(!box.intersects(notice), qPrintable(part(row, "Text")));
        }
        TextTables::set_locale(QStringLiteral("ru"));
    }

    void a_star_answered_after_its_row_was_rebuilt_leaves_the_new_row_alone()
    {
        open(SummaryPane::FLEET);
        std::vector<FakeRequest> held;
        // The handler keeps the request without answering, which lets the test choose the moment
        // of the refusal.
        _w.server->on("state.star", [&held](const FakeRequest& request) { held.push_back(request); });
        // The rebuild may delete the mark, and a QPointer turns null then instead of dangling.
        QPointer<MailMark> keep = row_of_event(11)->findChild<MailMark*>("Keep");
        MailWorld::click(keep);
        QVERIFY(_w.pump([&] { return held.size() == 1; }));
        // Event 11 was starred, so the press takes the star off at once, ahead of any answer.
        QVERIFY(!keep->is_on());
        // The batch is dropped meanwhile and the list rebuilt: its mark now serves another entry.
        _w.game->drop_mail({11}, {});
        QVERIFY(_w.pump([this] { return !row_of_event(11); }));
        // A refusal normally puts the old star back. Its row is gone by now, so doing that blindly
        // would star whichever entry uses the mark today.
        _w.server->refuse(held.front(), "conflict");
        QVERIFY(_w.settle());
        // Every row is compared with the game's own record, so a star on any wrong entry would
        // show.
        for (QQuickItem* row : rows()) {
            const auto event = _w.game->event_by_id(row->property("event").toInt());
            QCOMPARE(row->findChild<MailMark*>("Keep")->is_on(), event->starred);
        }
    }

    void leaving_the_pane_marks_the_news_seen_but_not_while_shutting_down()
    {
        // The pane is hidden through the item that holds it, as happens when the player leaves it.
        QQuickItem* host = _w.find("Host");
        open(SummaryPane::FLEET);
        host->setVisible(false);
        QVERIFY(_w.settle());
        QCOMPARE(_w.requests("state.seen"), 1);
        // Leaving also closes the folder, so the next visit begins at the index.
        QCOMPARE(_pane->folder(), int(SummaryPane::NONE));
        QCOMPARE(_w.game->unseen_events(), 0);
        host->setVisible(true);
        host->setVisible(false); // nothing unseen: nothing sent
        QVERIFY(_w.settle());
        QCOMPARE(_w.requests("state.seen"), 1);

        // A fresh unseen entry is needed here: without one nothing would be sent in either case,
        // and the check at the end would pass for the wrong reason.
        json::object row{{"id", 40}, {"at", FakeWorld::START + 10.0}, {"kind", "settled"}, {"base", 0}};
        _w.world->add_news(row);
        _w.world->push_state(*_w.server);
        QVERIFY(_w.pump([this] { return _w.game->unseen_events() == 1; }));
        host->setVisible(true);
        // The window closes before the host is hidden, and this order is what makes it a shutdown.
        // The count therefore stays at 1 although one entry is unseen.
        _w.window->close();
        host->setVisible(false);
        QVERIFY(_w.settle());
        QCOMPARE(_w.requests("state.seen"), 1);
    }

    void a_folder_reopened_after_one_more_entry_makes_only_that_row()
    {
        open(SummaryPane::FLEET);
        MailWorld::click(_w.find("Back"));
        // The counter only matters as a difference. It is read after going back, so rows made for
        // the index do not blur the result.
        const int made = _pane->rows_made();
        _w.world->add_news(json::object{{"id", 41}, {"at", FakeWorld::START - 30.0}, {"kind", "landed"}, {"base", 0}, {"res", 0}, {"value", 9.0}});
        _w.world->push_state(*_w.server);
        QVERIFY(_w.pump([this] { return _w.game->event_by_id(41) != nullptr; }));
        open(SummaryPane::FLEET);
        QCOMPARE(rows().size(), 12);
        // Of the 12 rows, 11 must be the ones made at the first opening. A folder built anew would
        // add 12 to the counter.
        QCOMPARE(_pane->rows_made(), made + 1);
        QCOMPARE(part(row_of_event(41), "Text"), key("EVENT_RUN_HOME", {"9", res(0)}));
    }

    void a_push_matches_rows_by_event_and_touches_only_what_changed()
    {
        open(SummaryPane::FLEET);
        const QList<QQuickItem*> before = rows();
        const int made = _pane->rows_made();
        // Every row's place in the list and every text it shows, watched.
        QList<std::shared_ptr<QSignalSpy>> moved, texts;
        for (QQuickItem* row : before) {
            // The signal fires when a row leaves the list and again when it is put back, so even a
            // row returned to its old place is noticed. The spies are held by shared pointers
            // because a QSignalSpy cannot be copied.
            moved << std::make_shared<QSignalSpy>(row, &QQuickItem::parentChanged);
            // Connected by the signal's name, as the labels are known here only as QQuickItem,
            // which has no textChanged of its own.
            for (const char* label : {"Text", "When", "Where", "Count"})
                texts << std::make_shared<QSignalSpy>(row->findChild<QQuickItem*>(label), SIGNAL(textChanged()));
        }
        // True while no spy has recorded anything since it was made, so it covers both pushes
        // below.
        auto untouched = [&] {
            for (const auto& spy : std::as_const(moved) + texts) {
                if (!spy->isEmpty())
                    return false;
            }
            return true;
        };

        // The same news again: no row is made, moved or given a new text.
        const int pushes = _w.game->pushes();
        _w.world->push_state(*_w.server);
        QVERIFY(_w.pump([&] { return _w.game->pushes() == pushes + 1; }));
        // Compares pointers: the same row objects in the same order, not just equal contents.
        QCOMPARE(rows(), before);
        QCOMPARE(_pane->rows_made(), made);
        QVERIFY(untouched());

        // One more entry, newest: it takes a row at the top, every other row stays itself.
        _w.world->add_news(json::object{{"id", 42}, {"at", FakeWorld::START}, {"kind", "landed"}, {"base", 0}, {"res", 2}, {"value", 4.0}});
        _w.world->push_state(*_w.server);
        QVERIFY(_w.pump([this] { return _w.game->event_by_id(42) != nullptr; }));
        const QList<QQuickItem*> after = rows();
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.first()->property("event").toInt(), 42);
        QCOMPARE(part(after.first(), "Text"), key("EVENT_RUN_HOME", {"4", res(2)}));
        // Without the new first row the list must be the old one, object for object.
        QCOMPARE(after.mid(1), before);
        // At most one new row is allowed; making none is fine too, if a spare one is used.
        QVERIFY(_pane->rows_made() <= made + 1);
        QVERIFY(untouched());
    }

    void a_long_folder_makes_its_rows_as_they_come_into_view()
    {
        for (int i = 0; i < 300; ++i) {
            // Each entry is one second older than the one before, and its value is i + 1. Event
            // 1299 is thus the oldest and carries 300, which the last check of the test reads.
            _w.world->add_news(json::object{{"id", 1000 + i}, {"at", FakeWorld::START - 20000.0 - i}, {"kind", "landed"}, {"base", 0},
                {"res", 0}, {"value", double(i + 1)}});
        }
        _w.world->push_state(*_w.server);
        QVERIFY(_w.pump([this] { return _w.game->event_by_id(1299) != nullptr; }));
        const QQuickItem* list = _w.find("List");
        auto* scroll = _w.find<TouchScroll>("Scroll");
        // Clicked directly rather than through open(), which would wait until no rows are pending
        // and so miss the state right after the press.
        MailWorld::click(list->childItems()[qsizetype(SummaryPane::FLEET) - 1]);
        // Right after the press the rows in sight are there, newest first.
        const QList<QQuickItem*> first = list->childItems();
        // Counted at 92 a row, the rows made at once must already fill the height of the scroll,
        // or the player would see a gap.
        QVERIFY(first.size() * 92.0 >= scroll->height());
        QCOMPARE(first.first()->property("event").toInt(), 22);
        // The next frames bring the rows a little further down, not the whole folder; the list
        // keeps the room of all of them.
        const QList<QQuickItem*> near = rows();
        QVERIFY2(near.size() < 100, qPrintable(QString::number(near.size())));
        // Later rows are added behind the first ones, which stay the same objects.
        QCOMPARE(near.mid(0, first.size()), first);
        // 300 * 88 is 26400. The scroll range comes close to the full folder although fewer than
        // 100 rows exist, so the missing rows already have their room.
        QVERIFY(scroll->max_y() > 300 * 88 - 2 * scroll->height());
        // Scrolled down to the end, the player finds every entry there, in order.
        for (int pass = 0; pass < 40 && rows().size() < 311; ++pass) {
            // Each jump to the end brings more rows into view. The loop stops after 40 passes, so
            // a list that no longer grows fails the count below instead of hanging the test.
            scroll->set_scroll_y(scroll->max_y());
            MailWorld::settle_layout(_w.window);
        }
        const QList<QQuickItem*> all = rows();
        // The 300 added entries and the 11 the fleet folder had before.
        QCOMPARE(all.size(), 311);
        QCOMPARE(all.mid(0, near.size()), near);
        // Starts at infinity so that the first row passes. Each later row may be as old as the one
        // above it or older, never newer.
        double at = std::numeric_limits<double>::infinity();
        for (QQuickItem* row : all) {
            QVERIFY(row->property("at").toDouble() <= at);
            at = row->property("at").toDouble();
        }
        QCOMPARE(all.last()->property("event").toInt(), 1299);
        QCOMPARE(part(all.last(), "Text"), key("EVENT_RUN_HOME", {"300", res(0)}));
    }

    void the_index_and_a_folder_in_russian_and_english()
    {
        for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
            TextTables::set_locale(language);
            // Gives the window time to draw the new language before it is grabbed.
            QTest::qWait(50);
            QVERIFY(_w.window->grabWindow().save(MailWorld::screenshots() + "/mail_index_" + language + ".png"));
            open(SummaryPane::FLEET);
            QTest::qWait(50);
            QVERIFY(_w.window->grabWindow().save(MailWorld::screenshots() + "/mail_fleet_" + language + ".png"));
            // Rows handed out again in the new language are laid out to their new texts: the
            // place follows each row's time at once, as on a row made afresh.
            for (QQuickItem* row : rows()) {
                // The width must be the text's natural width rounded up: 41.3 would give 42. A
                // width left over from the other language would push the place beside it out of
                // position.
                const QQuickItem* when = row->findChild<QQuickItem*>("When");
                QVERIFY2(qAbs(when->width() - std::ceil(when->implicitWidth())) < 1.0, qPrintable(MailWorld::text_of(when)));
            }
            // Returns to the index, which the next language is photographed from and open() needs.
            MailWorld::click(_w.find("Back"));
        }
    }
};

// As the class is declared in this .cpp, its generated .moc is included below it.
QTEST_MAIN(TestGuiSummaryPane)
#include "test_gui_summary_pane.moc"
