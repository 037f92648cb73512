// The game object on a scripted socket: what it sends for each command and guard, how it
// applies views, moves stocks with the clock, ticks, and answers its queries.

#include "core/data_paths.h"
#include "core/settings.h"
#include "core/text_tables.h"
#include "net/account.h"
#include "net/net_client.h"
#include "net/program_arguments.h"
#include "net/server_profile.h"
#include "support/scripted_dialer.h"
#include "support/user_home.h"
#include "singletons/game.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <boost/json.hpp>

namespace json = boost::json;
using State = LinkTransport::State;

namespace {
// Seconds the scripted clock starts at. A view whose "now" is T0 has age 0 when it lands, as long
// as the clock offset is still 0.
const double T0 = 1000000.0;
const QString FIXTURES = QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/singletons/fixtures");

// A page of a belt without rows that finishes both sections: a whole walk.
const json::object EMPTY_WALK{{"planets", json::object{{"v", 1}, {"next", -1}}}, {"mines", json::object{{"v", 1}, {"next", -1}}}};

// The three lists run in parallel: entry i of stocks, rates and caps belongs to the same stock.
// They are taken by value so that braced lists can be written at the call and moved in.
json::object base_row(json::array stocks, json::array rates, json::array caps)
{
    return json::object{{"stocks", std::move(stocks)}, {"rates", std::move(rates)}, {"caps", std::move(caps)}};
}
}

// Time moves here when a test moves it: the game's clock reads _t, poll() runs the link for one
// frame, and tick() runs the game. Answers and pushes are queued on the scripted peer and take
// effect at the next poll(), which is why the helpers below poll with 0.0 after queuing. QtTest
// runs init() and cleanup() around every test and every data row, so each starts with a new game.
class TestGameState : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _home;
    // Declared ahead of _game so that it is destroyed after it; the game's link was built on this
    // dialer's factory.
    std::unique_ptr<ScriptedDialer> _dialer;
    std::unique_ptr<Game> _game;
    // Read through a lambda at each call of the clock, so an assignment changes the game's time at
    // once, without a poll or tick.
    double _t = T0;

    // The socket dialled last. It needs at least one dial, and after a reconnect it stays the old
    // socket until the link has dialled again.
    ScriptedPeer& peer() { return _dialer->last(); }

    // The frames the game has sent, parsed.
    std::vector<json::object> sent() const
    {
        // Covers the newest socket alone, so after a reconnect the list begins again with the new
        // greeting. Before the first dial there is no peer to ask and the list is empty.
        std::vector<json::object> frames;
        if (_dialer->peers.empty())
            return frames;
        for (const QByteArray& text : _dialer->last().sent)
            frames.push_back(json::parse(text.toStdString()).as_object());
        return frames;
    }
    QStringList methods() const
    {
        QStringList names;
        for (const json::object& frame : sent())
            names << QString::fromStdString(std::string(frame.at("method").as_string()));
        return names;
    }
    json::object last_sent(const QString& method) const
    {
        // Searches from the newest frame back, because the same method may have been sent several
        // times. An empty object means it was never sent; the answering helpers check for that.
        const auto frames = sent();
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            if (it->at("method").as_string() == method.toStdString())
                return *it;
        }
        return {};
    }
    json::object last_params(const QString& method) const
    {
        // A method that was never sent and a frame without params both give an empty object, so a
        // comparison with non-empty params fails in either case.
        const json::object frame = last_sent(method);
        const json::value* params = frame.if_contains("params");
        return params ? params->as_object() : json::object();
    }
    // Answers the newest request of that method and runs one frame so the answer lands.
    void answer(const QString& method, const json::value& result)
    {
        answer_text(method, QByteArray::fromStdString(json::serialize(result)));
    }
    // The same with the result as the server wrote it, for numbers no JSON value holds (1e400).
    void answer_text(const QString& method, const QByteArray& result)
    {
        // The reply must carry the id of the request it belongs to. Taking it from the sent frame
        // keeps the tests independent of how the link numbers its requests.
        const json::object frame = last_sent(method);
        // A failed check returns from this helper alone: the test is marked as failed, but its
        // remaining lines still run.
        QVERIFY2(!frame.empty(), qPrintable(method + " was never sent"));
        // Joined as text so that the result bytes reach the link's parser untouched.
        peer().push_text("{\"id\":" + QByteArray::number(qint64(frame.at("id").to_number<qint64>())) + ",\"result\":" + result + "}");
        // A frame of zero length delivers the reply without moving any of the link's waits
        // forward.
        _game->net()->poll(0.0);
    }
    // Answers the newest request of that method with an error. The tests put the reason of a
    // refusal into args as "reason"; the fixed message "scripted" turns up in the log lines that
    // some tests expect.
    void fault(const QString& method, const char* code, json::object args = {})
    {
        const json::object frame = last_sent(method);
        QVERIFY2(!frame.empty(), qPrintable(method + " was never sent"));
        json::object error{{"code", code}, {"message", "scripted"}, {"args", std::move(args)}};
        peer().push_text(QByteArray::fromStdString(json::serialize(json::object{{"id", frame.at("id")}, {"error", error}})));
        _game->net()->poll(0.0);
    }
    // A frame with a method and no id, which is what sets a push apart from an answer.
    void push(const char* method, const json::object& params)
    {
        peer().push_text(QByteArray::fromStdString(json::serialize(json::object{{"method", method}, {"params", params}})));
        _game->net()->poll(0.0);
    }
    // Two frames: the first dials, the second finds the socket open and greets.
    void dial()
    {
        // The lengths are tiny on purpose: the two calls matter, not the time they add up to.
        _game->net()->poll(0.01);
        _game->net()->poll(0.01);
    }
    // The chain after the state request: the alliance, the subscription, the second walk and
    // the live amounts.
    void answer_chain_rest()
    {
        // The order is fixed. Each request is sent once the one before it has been answered, so an
        // answer given too early would find no request, or for world.sync could find the first
        // walk again.
        answer("alliance.get", json::object{{"alliance", nullptr}});
        answer("state.subscribe", json::object());
        answer("world.sync", EMPTY_WALK);
        answer("world.mining", json::object{{"mines", json::array()}});
    }
    // A link that is open with the greeting answered (online) and the rest of the chain done.
    void open_online(const json::object& first_view = json::object{{"bases", json::array()}, {"offers_v", 0}})
    {
        // After this the game is online and no request of the opening is left unanswered, so a
        // later last_sent() finds the test's own command. The default view has no bases; tests
        // that act on a base pass a view of their own.
        dial();
        QCOMPARE(methods(), QStringList{"session.hello"});
        answer("session.hello", json::object{{"name", "Pilot"}, {"name_limit", 20}, {"player_name_limit", 16}});
        answer("world.sync", EMPTY_WALK);
        answer("state.get", first_view);
        answer_chain_rest();
        QVERIFY(_game->online());
        // The request for the live amounts is the last of the chain, so finding it once shows that
        // the chain ran to its end and did so a single time.
        QCOMPARE(methods().count("world.mining"), 1);
    }

private slots:
    // A failed check in here makes QtTest skip the test body, so the tests may rely on a game that
    // has started.
    void init()
    {
        // Made before the game, since account tokens and settings are written under this home. A
        // new one for each test means no saved language or token carries over.
        _home = UserHome::fresh();
        QVERIFY(_home->isValid());
        _t = T0;
        _dialer = std::make_unique<ScriptedDialer>();
        // The next socket dialled reports itself open from the start, so the second frame after a
        // dial can already greet.
        _dialer->next.state = State::OPEN;
        auto* net = new NetClient(QStringLiteral("wss://127.0.0.1:8443/ws"), _dialer->factory());
        _game = std::make_unique<Game>(net);
        // Replaced before start(), so the game runs on the scripted time from its beginning.
        _game->clock().set_unix_seconds([this] { return _t; });
        QVERIFY(_game->start(FIXTURES + "/game_data.json", FIXTURES));
    }
    void cleanup()
    {
        // The game goes first, while the dialer its link was built with still exists.
        _game.reset();
        _dialer.reset();
        // The override is static and does not go away with the game, so it has to be cleared by
        // hand.
        ProgramArguments::set_override(std::nullopt);
    }

    void start_up_fails_without_definitions()
    {
        // A second game beside the one from init(), because that one has already been started with
        // good definitions.
        Game game(new NetClient(QStringLiteral("wss://127.0.0.1:8443/ws"), _dialer->factory()));
        const QString missing = FIXTURES + "/no_such.json";
        // An expected message that never comes fails the test, so these two lines also check that
        // the failure is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^data: "));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("failed to load " + missing));
        QVERIFY(!game.start(missing, FIXTURES));
        // A failed start must leave the link alone: no dial has begun.
        QVERIFY(game.net()->state() == NetClient::Link::OFFLINE);
        QCOMPARE(game.net()->objectName(), QStringLiteral("Net"));
    }

    void stocks_follow_the_formulas_at_chosen_times_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("cap");
        QTest::addColumn<double>("after");
        QTest::addColumn<double>("expected");
        // 100 + 0.5 * 60 = 130, still under the cap of 150. In the next row 300 s would give 250,
        // and the cap holds it at 150.
        QTest::newRow("grows") << 100.0 << 0.5 << 150.0 << 60.0 << 130.0;
        QTest::newRow("stops at cap") << 100.0 << 0.5 << 150.0 << 300.0 << 150.0;
        QTest::newRow("long after, still at cap") << 100.0 << 0.5 << 150.0 << 3600.0 << 150.0;
        // The cap stops growth but does not take away what is already above it: 180 stays 180 and
        // does not fall to 150. With a negative rate the stock drains from where it stands, 180 -
        // 0.5 * 10 = 175.
        QTest::newRow("over cap stays") << 180.0 << 0.5 << 150.0 << 10.0 << 180.0;
        QTest::newRow("over cap drains uncapped") << 180.0 << -0.5 << 150.0 << 10.0 << 175.0;
        // 10 - 2 * 10 would be -10; the result is held at 0.
        QTest::newRow("never below zero") << 10.0 << -2.0 << 150.0 << 10.0 << 0.0;
        // The clock stands 30 s before the view's own time. The elapsed time counts as 0, so the
        // stock is not wound back to 85.
        QTest::newRow("view from the future") << 100.0 << 0.5 << 150.0 << -30.0 << 100.0;
    }
    void stocks_follow_the_formulas_at_chosen_times()
    {
        QFETCH(double, stock);
        QFETCH(double, rate);
        QFETCH(double, cap);
        QFETCH(double, after);
        QFETCH(double, expected);
        // One frame is enough here: it dials, which gives push() a peer to write to, and the poll
        // inside push() is the second frame. The view is taken although the greeting has not been
        // answered.
        _game->net()->poll(0.01);
        // The second base has short lists: its missing entries read as 0 and stay 0.
        const json::object view{{"now", T0},
                                {"bases",
                                 json::array{base_row({stock, 7.0, 1.0}, {rate, 1.0, 0.0}, {cap, 5.0, 0.0}),
                                             json::object{{"stocks", json::array{3.0}}, {"rates", json::array{1.0}}}}}};
        push("state.push", view);
        // Moved after the view has landed. The offset is 0 and the view says T0, so exactly
        // "after" seconds have passed for the formula.
        _t = T0 + after;
        QSignalSpy advanced(_game.get(), &Game::state_advanced);
        // The argument merely makes one tick due. The amount grown comes from the clock, so a
        // single tick covers even the row with 3600 s.
        _game->tick(Game::TICK);
        QCOMPARE(advanced.count(), 1);
        QCOMPARE(_game->empire().bases[0]->stocks[0], expected);
        QCOMPARE(_game->empire().bases[0]->stocks[1], 7.0); // over its cap of 5: left as told
        QCOMPARE(_game->empire().bases[0]->stocks[2], 1.0); // no rate
        QCOMPARE(_game->empire().bases[1]->stocks[0], 3.0); // no caps list: a cap of 0, already reached
        QCOMPARE(_game->empire().bases[1]->stocks[1], 0.0);
    }

    void a_server_clock_a_year_off_is_not_taken_data()
    {
        QTest::addColumn<double>("local");
        QTest::addColumn<double>("server_msec");
        QTest::addColumn<bool>("taken");
        const double year = Game::CLOCK_OFFSET_MAX;
        // T0 is 1,000,000 s, less than twelve days, so a year behind it would be a negative time.
        const double later = 1.7e9; // a local clock with room behind it for a year
        // Still finite after the division by 1000, so the limit of a year must turn it away; the
        // check for finite numbers would let it pass.
        QTest::newRow("the largest double") << T0 << 1e308 << false;
        QTest::newRow("past a year ahead") << T0 << (T0 + year + 1.0) * 1000.0 << false;
        QTest::newRow("past a year behind") << later << (later - year - 1.0) * 1000.0 << false;
        // Exactly the limit is still taken; one second more, as in the row above, is not.
        QTest::newRow("a year ahead") << T0 << (T0 + year) * 1000.0 << true;
        QTest::newRow("an hour behind") << later << (later - 3600.0) * 1000.0 << true;
    }
    void a_server_clock_a_year_off_is_not_taken()
    {
        QFETCH(double, local);
        QFETCH(double, server_msec);
        QFETCH(bool, taken);
        // Set before the greeting is answered, since the offset is measured against the local
        // clock at that moment.
        _t = local;
        dial();
        // Each branch watches the log: a time that is taken must not bring the warning, and one
        // that is not taken must.
        if (taken)
            QTest::failOnWarning(QRegularExpression(QStringLiteral("server time")));
        else
            QTest::ignoreMessage(QtWarningMsg, "game: the greeting's server time is more than a year off the local clock; the clock offset was kept");
        answer("session.hello", json::object{{"server_time", server_msec}});
        // A clock that is not believed does not cost the session: the greeting still counts.
        QVERIFY(_game->online());
        // The server sends milliseconds and the offset is in seconds, server minus local. An hour
        // behind gives -3600; a time that is not taken leaves the starting 0.
        QCOMPARE(_game->clock_offset(), taken ? server_msec / 1000.0 - local : 0.0);
    }

    void times_and_amounts_that_are_not_finite_are_not_taken()
    {
        // A wire number past the range of a double (1e400) reads as an infinity.
        dial();
        QTest::ignoreMessage(QtWarningMsg, "game: the greeting's server time is not a finite number; the clock offset was kept");
        answer_text("session.hello", R"({"server_time":1e400})");
        QVERIFY(_game->online());
        QCOMPARE(_game->clock_offset(), 0.0);
        QCOMPARE(_game->now(), T0);
        answer("world.sync", EMPTY_WALK);
        // The view to be kept: 100 in stock, growing by 1 a second. The cap of 500 is far enough
        // away not to touch the numbers below.
        answer("state.get", json::object{{"now", T0}, {"offers_v", 0}, {"bases", json::array{base_row({100.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {500.0, 0.0, 0.0})}}});
        answer_chain_rest();

        // Each of these views is dropped whole, and the stocks go on from the view held.
        const QByteArray bases = R"("bases":[{"stocks":[100,0,0],"rates":[1,0,0],"caps":[500,0,0]},{"stocks":[5]}])";
        // The bad number sits in a different place each time: the view's time with either sign, a
        // stock, a rate in the second base, a cap. The good parts differ from the held view, with
        // a second base, a stock of 5 or no stocks at all, so a view applied in part would show in
        // the checks.
        const QList<QByteArray> broken{
            R"({"now":-1e400,)" + bases + "}",
            R"({"now":1e400,)" + bases + "}",
            R"({"now":1000000,"bases":[{"stocks":[1e400,0,0]},{"stocks":[5]}]})",
            R"({"now":1000000,"bases":[{"stocks":[5]},{"rates":[0,-1e400]}]})",
            R"({"now":1000000,"bases":[{"caps":[0,0,1e400]}]})",
        };
        for (qsizetype i = 0; i < broken.size(); ++i) {
            QTest::ignoreMessage(QtWarningMsg, "game: a pushed state held a time or amount that is not a finite number; the records were kept");
            peer().push_text(R"({"method":"state.push","params":)" + broken[i] + "}");
            _game->net()->poll(0.0);
            // Each round lies 10 s further on: the first expects 110, the fifth 150. Growth
            // therefore still counts from T0, not from the time of a dropped view.
            _t = T0 + 10.0 * double(i + 1);
            _game->tick(Game::TICK);
            QCOMPARE(_game->empire().bases.size(), 1);
            QCOMPARE(_game->base(0)->stocks[0], 100.0 + 10.0 * double(i + 1));
        }
        // Five rounds of 10 s since the view that was kept; the dropped pushes did not renew its
        // age.
        QCOMPARE(_game->view_age(), 50.0);
    }

    void ticks_come_at_most_once_a_frame_and_drop_the_excess()
    {
        QSignalSpy advanced(_game.get(), &Game::state_advanced);
        // A tick is 0.25 s here: 0.6 less the 0.35 over. Frame 3 reaches 0.3 and ticks, and the
        // count starts again from zero, so the next comes at frame 6. Were the 0.05 over carried
        // on, frame 5 would already be due.
        for (int frame = 0; frame < 6; ++frame)
            _game->tick(0.1);
        QCOMPARE(advanced.count(), 2); // frames 3 and 6
        advanced.clear();
        // More than two ticks' worth in one frame still gives one tick.
        _game->tick(0.6);
        QCOMPARE(advanced.count(), 1);
        _game->tick(0.1);
        QCOMPARE(advanced.count(), 1); // the 0.35 s over went with the tick
    }

    void a_view_replaces_the_records_and_resets_the_selection()
    {
        open_online(json::object{{"now", T0},
                                 {"offers_v", 0},
                                 {"bases", json::array{json::object(), json::object(), json::object()}}});
        QCOMPARE(_game->view_age(), 0.0);
        // The last of three bases, an index that the next view, with two, no longer has.
        _game->select_base(2);
        QCOMPARE(_game->selected_base(), 2);
        QSignalSpy applied(_game.get(), &Game::command_applied);
        // Stamped 5 s before the local clock, which is the view age expected below.
        push("state.push", json::object{{"now", T0 - 5}, {"bases", json::array{json::object(), json::object()}}});
        QCOMPARE(applied.count(), 1);
        QCOMPARE(_game->empire().bases.size(), 2);
        QCOMPARE(_game->selected_base(), 0);
        // The view held names no limit and the answer is then 1; before any view it is 0.
        QCOMPARE(_game->max_bases(), 1);
        QCOMPARE(_game->view_age(), 5.0);
        // Counts pushes alone: the view that came with the state.get answer is not in it.
        QCOMPARE(_game->pushes(), 1);
    }

    // The view held shares the memory of the frame it came in; it must stay readable while
    // later frames come and go, and a view handed over by anyone but the link is copied.
    void the_view_held_outlives_its_frame()
    {
        open_online();
        // A different rate for each way a view can arrive, so the rate read back tells which view
        // is held.
        const auto view_with_rate = [](double rate) {
            return json::object{{"bases", json::array{json::object{{"rates", json::array{rate}}}}}};
        };
        _game->build(QStringLiteral("dock"));
        answer("build.module", view_with_rate(1.5));
        // A frame that leaves the state alone. Its purpose is to send something else through the
        // link after the view, before the view is read again.
        push("noise.push", json::object{{"pad", json::array{1, 2, 3}}});
        QCOMPARE(_game->rate(0), 1.5);

        push("state.push", view_with_rate(2.5));
        push("noise.push", json::object{{"pad", json::array{4, 5, 6}}});
        QCOMPARE(_game->rate(0), 2.5);

        {
            // The scope ends the life of params before the rate is read. A view that still pointed
            // into it would read freed memory.
            const json::object params = view_with_rate(3.5);
            emit _game->net()->event(QStringLiteral("state.push"), params);
        }
        push("noise.push", json::object{{"pad", json::array{7, 8, 9}}});
        QCOMPARE(_game->rate(0), 3.5);
        // The scripted push and the event emitted by hand; the view that answered build.module
        // does not count.
        QCOMPARE(_game->pushes(), 2);
        // Writing out the whole view reads every value in it, not just the one rate.
        QCOMPARE(json::serialize(_game->view()), json::serialize(view_with_rate(3.5)));
    }

    void queries_before_any_view()
    {
        // -1 stands for "no view yet", which an age of 0 could not, since that is a view from this
        // very moment.
        QCOMPARE(_game->view_age(), -1.0);
        QCOMPARE(_game->max_bases(), 0);
        // The neutral value is 1, not 0, and a base that does not state its surplus gets the same.
        QCOMPARE(_game->energy_surplus(), 1.0);
        QCOMPARE(_game->energy_generated(), 0.0);
        QVERIFY(!_game->base());
        QVERIFY(!_game->plan());
        QCOMPARE(_game->ping_msec(), -1);
        QVERIFY(!_game->alliance().joined);
    }

    void base_numbers_come_from_the_view_held()
    {
        dial();
        push("state.push", json::object{{"bases",
                                         json::array{json::object{{"rates", json::array{1.0, 2.0}},
                                                                  {"energy_surplus", 0.5},
                                                                  {"dock_capacity", 8}},
                                                     json::object{{"caps", json::array{10.0, 20.0, 30.0}}}}}});
        // The first argument is the stock, the second the base. Without a second one the selected
        // base is meant, here 0.
        QCOMPARE(_game->rate(1), 2.0);
        QCOMPARE(_game->rate(2), 0.0); // past the end of a two-entry list
        QCOMPARE(_game->rate(-1), 0.0);
        QCOMPARE(_game->energy_surplus(), 0.5);
        QCOMPARE(_game->dock_capacity(), 8.0);
        QCOMPARE(_game->cap(2, 1), 30.0);
        // The second base does not state a surplus. The next line asks for a base that does not
        // exist and gets 0.
        QCOMPARE(_game->energy_surplus(1), 1.0);
        QCOMPARE(_game->cap(0, 5), 0.0);
    }

    void news_and_threats()
    {
        dial();
        // The events are listed oldest first and the game hands them out newest first. Planet 4
        // has two threats with another between them, so the selection by planet cannot rely on
        // neighbours.
        push("state.push",
             json::object{{"bases", json::array()},
                          {"offers_v", 5},
                          {"seen_at", 20.0},
                          {"events",
                           json::array{json::object{{"id", 1}, {"at", 10.0}}, json::object{{"id", 2}, {"at", 20.0}},
                                       json::object{{"id", 3}, {"at", 30.0}}}},
                          {"threats",
                           json::array{json::object{{"planet_id", 4}}, json::object{{"planet_id", 5}},
                                       json::object{{"planet_id", 4}, {"arrive_at", 9.0}}}}});
        QList<int> ids;
        for (const auto& event : _game->events())
            ids << event->id;
        QCOMPARE(ids, (QList<int>{3, 2, 1}));
        // Seen up to 20: the entry at exactly 20 counts as seen, leaving the one at 30.
        QCOMPARE(_game->unseen_events(), 1);
        QVERIFY(_game->event_by_id(2));
        QVERIFY(!_game->event_by_id(0));
        QVERIFY(!_game->event_by_id(9));
        QCOMPARE(_game->threats().size(), 3);
        QCOMPARE(_game->threats_at(4).size(), 2);
        // The threats of a planet keep the order of the view, so the one with the arrival time is
        // second.
        QCOMPARE(_game->threats_at(4)[1]->arrive_at, 9.0);
        // Prices are asked for only in a session: the greeting has not been answered yet.
        QCOMPARE(methods(), QStringList{"session.hello"});
    }

    void commands_send_their_params()
    {
        // None of the commands below is answered. They go out all the same, so a command does not
        // wait for the one before it.
        open_online(json::object{{"bases", json::array{json::object(), json::object()}}, {"offers_v", 0}});
        // Base 1 is what the commands that name no base must send.
        _game->select_base(1);
        _game->build(QStringLiteral("dock"));
        QCOMPARE(last_params("build.module"), (json::object{{"base", 1}, {"id", "dock"}}));
        // A base given outright wins over the selection, and 0 counts as given.
        _game->build(QStringLiteral("dock"), 0);
        QCOMPARE(last_params("build.module"), (json::object{{"base", 0}, {"id", "dock"}}));
        _game->build_ships(QStringLiteral("fighter"), 3);
        QCOMPARE(last_params("build.ships"), (json::object{{"base", 1}, {"id", "fighter"}, {"amount", 3}}));
        _game->research(QStringLiteral("recon"));
        QCOMPARE(last_params("build.research"), (json::object{{"id", "recon"}}));
        // Kinds with a count of 0 are left out of the ships sent.
        _game->send_raid(12, IdCounts{{"fighter", 3}, {"corvette", 0}});
        QCOMPARE(last_params("fleet.attack"), (json::object{{"base", 1}, {"planet", 12}, {"ships", json::object{{"fighter", 3}}}}));
        _game->send_home(7);
        QCOMPARE(last_params("fleet.recall"), (json::object{{"mission", 7}}));
        _game->drop_mail({}, {}, true);
        QCOMPARE(last_params("state.drop"), (json::object{{"all", true}}));
        // Only what is asked for is sent: the empty second list and the unset "all" leave no key
        // behind.
        _game->drop_mail({3}, {});
        QCOMPARE(last_params("state.drop"), (json::object{{"events", json::array{3}}}));
        // 0 is a valid planet and is sent, whereas star_event() with 0 sends nothing, as the next
        // test shows.
        _game->star_report(0, true);
        QCOMPARE(last_params("state.star"), (json::object{{"planet", 0}, {"on", true}}));
        // A start of 0 is raised to 1, the first place, and a second argument of 0 is not sent.
        _game->standings(0, 0);
        QCOMPARE(last_params("world.standings"), (json::object{{"from", 1}}));
        // The name goes out as typed, spaces included; the game does not trim it.
        _game->rename_player(QStringLiteral("  Ace "));
        QCOMPARE(last_params("player.rename"), (json::object{{"name", "  Ace "}}));
        _game->request_plan(40, IdCounts{{"miner", 1}});
        QCOMPARE(last_params("fleet.plan"), (json::object{{"base", 1}, {"mine", 40}, {"ships", json::object{{"miner", 1}}}}));
        // Bodies of the belt copy are sent by their ids.
        auto mine = std::make_shared<Mine>();
        mine->id = 41;
        _game->send_scout(mine, IdCounts{{"scout", 1}}, 0);
        QCOMPARE(last_params("fleet.scout"), (json::object{{"base", 0}, {"mine", 41}, {"ships", json::object{{"scout", 1}}}}));
        auto planet = std::make_shared<Planet>();
        planet->id = 9;
        _game->request_colony_plan(planet, IdCounts{{"colony", 1}});
        QCOMPARE(last_params("fleet.plan"), (json::object{{"base", 1}, {"planet", 9}, {"ships", json::object{{"colony", 1}}}}));
    }

    void guards_send_nothing()
    {
        // The one event lies exactly at the seen time, so there is nothing left to mark.
        open_online(json::object{{"bases", json::array{json::object()}}, {"seen_at", 50.0},
                                 {"events", json::array{json::object{{"id", 1}, {"at", 50.0}}}}, {"offers_v", 0}});
        // All frames are counted, whatever their method, so one sent under an unexpected name
        // would be noticed too.
        const qsizetype before = sent().size();
        _game->mark_seen(); // every entry at or before the seen time
        _game->star_event(0, true);
        _game->drop_mail({}, {});
        _game->send_mining(-1, IdCounts{{"miner", 1}});
        _game->request_plan(-1, IdCounts{{"miner", 1}});
        // A body that is no longer there arrives as a null pointer and must not be followed to
        // read its id.
        _game->send_raid(std::shared_ptr<Planet>(), IdCounts{{"fighter", 1}});
        _game->request_plan(std::shared_ptr<Mine>(), IdCounts{{"miner", 1}});
        QCOMPARE(qsizetype(sent().size()), before);

        QSignalSpy applied(_game.get(), &Game::command_applied);
        _game->select_base(0); // already selected
        // There is one base, so 5 is out of range; the selection stays and no signal is sent.
        _game->select_base(5);
        QCOMPARE(applied.count(), 0);
    }

    void forecasts_name_what_they_answer_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("asked_id");
        QTest::addColumn<QString>("asked_kind");
        // Plans for a raid, a spy or a colony aim at a planet, the last two rows at a mine. Mining
        // is the plain case and has an empty kind.
        QTest::newRow("raid") << 0 << 12 << "attack";
        QTest::newRow("spy") << 1 << 12 << "spy";
        QTest::newRow("settle") << 2 << 12 << "colony";
        QTest::newRow("scan") << 3 << 40 << "scout";
        QTest::newRow("mining") << 4 << 40 << "";
    }
    void forecasts_name_what_they_answer()
    {
        QFETCH(int, which);
        QFETCH(int, asked_id);
        QFETCH(QString, asked_kind);
        open_online();
        const IdCounts ships{{"fighter", 1}};
        switch (which) {
        case 0: _game->request_raid_plan(12, ships); break;
        case 1: _game->request_spy_plan(12, ships); break;
        case 2: _game->request_colony_plan(12, ships); break;
        case 3: _game->request_scout_plan(40, ships); break;
        default: _game->request_plan(40, ships); break;
        }
        // A question counts as waiting from the moment it is sent until its answer or its failure
        // arrives.
        QCOMPARE(_game->plans_waiting(), 1);
        QSignalSpy ready(_game.get(), &Game::plan_ready);
        // The answer holds the distance and nothing about the question, so the id and kind checked
        // below must have been remembered by the game.
        answer("fleet.plan", json::object{{"distance", 3.5}});
        QCOMPARE(ready.count(), 1);
        QCOMPARE(_game->plan()->asked_id, asked_id);
        QCOMPARE(_game->plan()->asked_kind, asked_kind);
        QCOMPARE(_game->plan()->distance, 3.5);
        QCOMPARE(_game->plans_waiting(), 0);
    }

    void a_failed_forecast_ends_its_wait()
    {
        open_online();
        // Starts as true, so the check below fails both when the forecast reports success and when
        // it never finishes.
        bool first = true;
        QCoro::connect(_game->request_raid_plan(12, IdCounts{{"fighter", 1}}), this, [&](bool got) { first = got; });
        QSignalSpy refused(_game.get(), &Game::refused);
        QSignalSpy ready(_game.get(), &Game::plan_ready);
        fault("fleet.plan", "refused", json::object{{"reason", "no_route"}});
        QVERIFY(!first);
        QCOMPARE(_game->plans_waiting(), 0);
        QCOMPARE(ready.count(), 0);
        QVERIFY(!_game->plan());
        QCOMPARE(refused.count(), 1);
        // The signal carries the name of the action first, then the reason, then the remaining
        // details as a map.
        QCOMPARE(refused[0][0].toString(), QStringLiteral("plan"));
        QCOMPARE(refused[0][1].toString(), QStringLiteral("no_route"));
        // The panel may ask again, and that answer counts.
        _game->request_spy_plan(12, IdCounts{{"scout", 1}});
        answer("fleet.plan", json::object());
        QCOMPARE(ready.count(), 1);
        QCOMPARE(_game->plan()->asked_kind, QStringLiteral("spy"));
    }

    void two_forecasts_answered_in_reverse_keep_the_first_asked()
    {
        open_online();
        _game->request_raid_plan(12, IdCounts{{"fighter", 1}});
        // Kept now, because after the next request last_sent() would find the second one only.
        const json::object first = last_sent("fleet.plan");
        _game->request_spy_plan(13, IdCounts{{"scout", 1}});
        answer("fleet.plan", json::object());
        // Written by hand since answer() always picks the newest request. This one carries the id
        // of the older.
        peer().push_text(QByteArray::fromStdString(json::serialize(json::object{{"id", first.at("id")}, {"result", json::object()}})));
        _game->net()->poll(0.0);
        // The answer that came last belongs to the question asked first, so the plan names planet
        // 12. Had the game labelled answers with its latest question, it would say 13.
        QCOMPARE(_game->plan()->asked_id, 12);
        QCOMPARE(_game->plan()->asked_kind, QStringLiteral("attack"));
    }

    void a_refusal_without_reason_and_other_faults()
    {
        open_online(json::object{{"bases", json::array{json::object()}}, {"offers_v", 0}});
        QSignalSpy refused(_game.get(), &Game::refused);
        _game->build(QStringLiteral("dock"));
        // Refused with details but no reason: the reason stays empty and the details are passed
        // on.
        fault("build.module", "refused", json::object{{"level", 3}});
        _game->build(QStringLiteral("dock"));
        // With any code other than "refused", as here, the code itself takes the place of the
        // reason.
        fault("build.module", "not_found");
        QCOMPARE(refused.count(), 2);
        QCOMPARE(refused[0][1].toString(), QString());
        QCOMPARE(refused[0][2].toMap().value("level").toInt(), 3);
        QCOMPARE(refused[1][1].toString(), QStringLiteral("not_found"));
        QCOMPARE(_game->empire().bases.size(), 1);
    }

    void a_state_answer_that_is_no_view_keeps_the_records_data()
    {
        QTest::addColumn<QByteArray>("result");
        // Three ways not to be a view: an object without bases, a result that is no object, and
        // bases that are not a list.
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("a number") << QByteArray("3");
        QTest::newRow("no bases list") << QByteArray(R"({"now":5,"bases":7})");
    }
    void a_state_answer_that_is_no_view_keeps_the_records()
    {
        QFETCH(QByteArray, result);
        open_online(json::object{{"bases", json::array{json::object(), json::object()}}, {"offers_v", 0}});
        // True at first, so a rename that never finishes fails the check as well.
        bool renamed = true;
        QCoro::connect(_game->rename_base(QStringLiteral("North")), this, [&](bool ok) { renamed = ok; });
        QSignalSpy refused(_game.get(), &Game::refused);
        QSignalSpy applied(_game.get(), &Game::command_applied);
        QTest::ignoreMessage(QtWarningMsg, "game: base.rename answered with no state view; the records were kept");
        answer("base.rename", json::parse(result.toStdString()));
        QVERIFY(!renamed);
        QCOMPARE(applied.count(), 0);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused[0][0].toString(), QStringLiteral("rename"));
        QCOMPARE(refused[0][1].toString(), QStringLiteral("internal"));
        QCOMPARE(_game->empire().bases.size(), 2);
        // A push of the same kind is dropped the same way.
        QTest::ignoreMessage(QtWarningMsg, "game: a pushed state held no state view; the records were kept");
        push("state.push", json::object());
        QCOMPARE(_game->empire().bases.size(), 2);

        // So is the opening's own state request, and the chain goes on past it.
        _game->reconnect();
        // The link has not dialled again yet, so peer() is still the old socket; closing it lets
        // the reconnect go on.
        peer().state = State::CLOSED;
        _game->net()->poll(0.01);
        // Long enough for the wait before the next dial to run out; the two frames of dial() then
        // greet on the new socket.
        _game->net()->poll(0.6);
        dial();
        answer("session.hello", json::object{});
        answer("world.sync", EMPTY_WALK);
        // The rename above has already left a refusal, which would spoil the counts for the
        // opening.
        refused.clear();
        applied.clear();
        QTest::ignoreMessage(QtWarningMsg, "game: state.get answered with no state view; the records were kept");
        answer("state.get", json::parse(result.toStdString()));
        QCOMPARE(applied.count(), 0);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused[0][0].toString(), QStringLiteral("state"));
        QCOMPARE(refused[0][1].toString(), QStringLiteral("internal"));
        QCOMPARE(_game->empire().bases.size(), 2);
        // The request for the alliance follows state.get in the chain, so its being the last one
        // sent shows that the chain went on.
        QCOMPARE(methods().last(), QStringLiteral("alliance.get"));
    }

    void the_greeting_takes_its_keys()
    {
        dial();
        // The locale is empty because a fresh home holds no chosen language.
        QCOMPARE(last_params("session.hello"),
                 (json::object{{"version", 24}, {"locale", ""}, {"accepts", json::array{"deflate"}}}));
        QSignalSpy link(_game.get(), &Game::link_changed);
        const QString locale_before = TextTables::locale();
        // The time is 90 s ahead, in milliseconds. The version 24.9 is cut to 24, not rounded to
        // 25. The locale "de" is not adopted, while "uk" in the next test is.
        answer("session.hello", json::object{{"server_time", (T0 + 90.0) * 1000.0},
                                             {"locale", "de"},
                                             {"version", 24.9},
                                             {"build", "b7"},
                                             {"world_seed", 31},
                                             {"email", "a@b.c"}});
        QCOMPARE(link.count(), 1);
        QCOMPARE(link[0][0].toBool(), true);
        QCOMPARE(_game->clock_offset(), 90.0);
        QCOMPARE(_game->now(), T0 + 90.0);
        QCOMPARE(_game->run_locale(), QString());
        QCOMPARE(TextTables::locale(), locale_before);
        QCOMPARE(_game->server_version(), 24);
        QCOMPARE(_game->server_build(), QStringLiteral("b7"));
        QCOMPARE(_game->world_seed(), 31);
        QCOMPARE(_game->account_email(), QStringLiteral("a@b.c"));
        // Measured along with the greeting: before it the value is -1.
        QVERIFY(_game->ping_msec() >= 0);
    }

    void a_greeting_without_server_time_keeps_the_offset()
    {
        dial();
        answer("session.hello", json::object{{"server_time", (T0 + 10.0) * 1000.0}, {"locale", "uk"}});
        QCOMPARE(_game->run_locale(), QStringLiteral("uk"));
        QCOMPARE(TextTables::locale(), QStringLiteral("uk"));
        QCOMPARE(Settings::language(), QString()); // adopted for the run, not saved
        _game->reconnect();
        peer().state = State::CLOSED;
        _game->net()->poll(0.01);
        _game->net()->poll(0.6);
        // Shows that the link really dialled a second time, so the greeting below goes to a new
        // socket.
        QCOMPARE(_dialer->dials(), 2);
        dial();
        answer("session.hello", json::object{});
        // The second greeting names no time, and the offset from the first session, 10 s, stays in
        // use.
        QCOMPARE(_game->clock_offset(), 10.0);
    }

    void a_refused_greeting_ends_the_sequence()
    {
        dial();
        QSignalSpy refused(_game.get(), &Game::refused);
        // The word after the colon is the message that fault() puts into each error.
        QTest::ignoreMessage(QtCriticalMsg, "net: the server refused the session: scripted");
        fault("session.hello", "refused", json::object{{"reason", "banned"}});
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused[0][0].toString(), QStringLiteral("hello"));
        QCOMPARE(refused[0][1].toString(), QStringLiteral("banned"));
        QVERIFY(!_game->online());
        // No walk and no state request follows a refused greeting.
        QCOMPARE(methods(), QStringList{"session.hello"});
    }

    void a_token_that_cannot_be_stored_is_reported_and_the_chain_goes_on()
    {
        // A file where the per-server folder must be makes every token write fail.
        QFile blocker(_home->filePath(ServerProfile::FOLDER));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        dial();
        QSignalSpy refused(_game.get(), &Game::refused);
        const auto layer_before = _game->layer_ptr();
        QTest::ignoreMessage(QtCriticalMsg, "net: the account token could not be written down; this empire is unreachable next launch");
        // A token in the greeting is a new account's, which the game tries to write down straight
        // away; the file in the way makes that fail.
        answer("session.hello", json::object{{"token", "fresh"}});
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused[0][0].toString(), QStringLiteral("account"));
        QCOMPARE(refused[0][1].toString(), QStringLiteral("token_not_saved"));
        QVERIFY(refused[0][2].toMap().isEmpty());
        answer("world.sync", EMPTY_WALK);
        answer("state.get", json::object{{"bases", json::array()}});
        answer_chain_rest();
        // The failure was reported once, and the rest of the chain did not repeat it.
        QCOMPARE(refused.count(), 1);
        QVERIFY(_game->layer_ptr() != layer_before); // cut again at the chain's end
    }

    void a_signed_in_token_that_cannot_be_stored_changes_nothing()
    {
        QFile blocker(_home->filePath(ServerProfile::FOLDER));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        open_online(json::object{{"bases", json::array{json::object()}}, {"offers_v", 0}});
        // keep() says false because the write failed, yet the token stays in memory, as the last
        // check of this test relies on.
        QVERIFY(!Account::keep(QStringLiteral("first"))); // held for the run only
        bool signed_in = true;
        QCoro::connect(_game->mail_confirm(QStringLiteral("b@c.d"), QStringLiteral("login"), QStringLiteral("123456")),
                       this, [&](bool ok) { signed_in = ok; });
        // Busy lasts while the confirmation is out and must end on failure too, or the flag would
        // stay set for good.
        QVERIFY(_game->mail_busy());
        QSignalSpy refused(_game.get(), &Game::refused);
        QTest::ignoreMessage(QtCriticalMsg, "net: the signed-in token could not be written down");
        answer("account.mail.confirm", json::object{{"email", "b@c.d"}, {"token", "other"}});
        QVERIFY(!signed_in);
        QVERIFY(!_game->mail_busy());
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused[0][0].toString(), QStringLiteral("mail"));
        QCOMPARE(refused[0][1].toString(), QStringLiteral("token_not_saved"));
        // Nothing of the new account may show: the bases, the empty address and the open session
        // stay as they were, and no second dial follows.
        QCOMPARE(_game->empire().bases.size(), 1);
        QCOMPARE(_game->account_email(), QString());
        QVERIFY(_game->online());
        QCOMPARE(_dialer->dials(), 1);
        QCOMPARE(Account::token(), QStringLiteral("first")); // the next greeting stays on this account
    }

    void language_and_ping_on_a_closed_link()
    {
        QSignalSpy refused(_game.get(), &Game::refused);
        bool done = false;
        // No frame or event loop runs in between, so on a closed link these calls must finish at
        // once for "done" to be set by the next line.
        QCoro::connect(_game->choose_language(QStringLiteral("en")), this, [&] { done = true; });
        QVERIFY(done);
        QCOMPARE(Settings::language(), QStringLiteral("en"));
        QCOMPARE(TextTables::locale(), QStringLiteral("en"));
        // Starts at 0, so reading -1 shows that the callback ran.
        int ping = 0;
        QCoro::connect(_game->measure_ping(), this, [&](int msec) { ping = msec; });
        QCOMPARE(ping, -1);
        bool asked = false;
        // Set to true only if the callback runs and gets no page.
        QCoro::connect(_game->standings(), this, [&](std::optional<StandingsPage> page) { asked = !page; });
        QVERIFY(asked); // none, and no refusal
        // The game never dialled in this test, so the list is empty for want of a peer.
        QVERIFY(sent().empty());
        QCOMPARE(refused.count(), 0);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestGameState)
#include "test_game_state.moc"
