#pragma once

#include "fake_handler.h"
#include "fake_request.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <deque>
#include <functional>

// A small deterministic game world behind the fake server: a main account with three bases,
// queues, stocks and ships, missions under way, news with a battle, a threat, an alliance with
// members and invitations, a standings table and a versioned price list; and a second account
// that a mailed code signs in to. It answers every request of the game object with the shapes
// the client reads, changes its state for the commands, refuses what a test lines up, and
// pushes on demand. The belt's requests go to a belt handler when one is set; without one a
// walk of the belt is one empty, finished page.
class FakeBelt;

class FakeWorld : public FakeHandler {
public:
    static constexpr double START = 1700000000.0; // the world's clock at start, in seconds
    static inline const QString MAIN_TOKEN = QStringLiteral("tok-main");
    static inline const QString SECOND_TOKEN = QStringLiteral("tok-second");
    static inline const QString SECOND_EMAIL = QStringLiteral("second@example.org");
    static inline const QString MAIL_CODE = QStringLiteral("123456");
    static constexpr int MAIL_EXPIRES = 600;
    static constexpr int PLAYER_NAME_LIMIT = 16;
    static constexpr int BASE_NAME_LIMIT = 24;
    static constexpr int TAG_MIN = 2;
    static constexpr int TAG_MAX = 5;

    FakeWorld();

    void handle(FakeServer& server, const FakeRequest& request) override;

    // The world's clock in server seconds; views, greetings and times are told from it.
    void set_now(double seconds) { _now = seconds; }
    double now() const { return _now; }
    // From now on the world's clock is the machine's, as a real server's is, and every time the
    // world holds moves with it; for running the client by hand. Tests keep the fixed clock.
    void follow_wall_clock();
    // The next request of that method is refused with the reason and args (a queue per method).
    void refuse_next(const QString& method, const QString& reason, boost::json::object args = {});
    // The next request of that method fails with the fault code (not "refused").
    void fail_next(const QString& method, const QString& code);
    // The next answer of that method is this result instead of the world's own.
    void answer_next(const QString& method, boost::json::value result);
    // The belt's methods (world.sync, world.mining, world.looks) go to this handler (not owned).
    void set_belt(FakeHandler* belt) { _belt = belt; }
    // Whether state views carry the price list itself or only its version.
    void set_offers_in_view(bool on) { _offers_in_view = on; }
    void set_price_version(int version);
    int price_version() const { return _price_version; }
    // Rows of the standings table (60 unless told).
    void set_standings_rows(int rows) { _standings_rows = rows; }
    // What the greeting answers as the session's locale (empty: none).
    void set_hello_locale(const QString& locale) { _hello_locale = locale; }
    // Changes an account's state (its view without "now" and the prices) as the test needs it.
    void edit_account(const std::function<void(boost::json::object& state)>& edit, const QString& token = MAIN_TOKEN);
    // Offers that follow the account's state, as a real server's do: module offers give the level
    // each base holds and are refused "already_building" while that module is in the base's
    // queue; research offers give the empire's level with its effects, refused "queue_busy" while
    // the science queue is not empty; a level of LIVE_MAX_LEVEL or more is refused "max_level".
    // Every command taken moves the price version on, so the client fetches the new list.
    void set_live_offers(bool on) { _live_offers = on; }
    static constexpr int LIVE_MAX_LEVEL = 10;

    // The account a token belongs to, the main one for a client that greeted without one.
    boost::json::object view(const QString& token = MAIN_TOKEN) const;
    boost::json::object price_list(const QString& token = MAIN_TOKEN) const;
    boost::json::object alliance_answer(const QString& token = MAIN_TOKEN) const;
    void push_state(FakeServer& server, const QString& token = MAIN_TOKEN, int client = -1) const;
    void push_alliance_changed(FakeServer& server, int client = -1) const;

    // Fills the main account's news with an entry of every kind beside its own three: each
    // finished job, a fleet home and one run dry, an ambush with a battle and no winner, a
    // settling, a mine scan and a new spy report's look on planet 5 (unseen), a scout and a raid that found
    // nothing, raids won and drawn, and a raid on the player lost to the raiders (unseen). Ids 10 to 22;
    // the ship batch 11 is starred.
    void add_every_kind_of_news();
    // Fills the main account's sky with what the belt map draws: fleets under way of every kind
    // (mining out and home, a scout, a colony ship, a raid waiting for its battle, a hauler
    // convoy) with free fleet slots left, and the alliance's members seated across the belt.
    void add_fleets_in_flight();
    // The belt's knowledge that the map marks: scanned mines of each resource and planets held
    // by two other alliances.
    static void add_known_places(FakeBelt& belt);
    // Adds one entry to the main account's news; it is listed last in the view (newest).
    void add_news(boost::json::object row);

    // A large view for measuring: `bases` bases with full queues, `news` news entries and
    // `missions` missions under way, in the same form as the world's own.
    static boost::json::object sized_view(int bases, int news, int missions, double now = START);

private:
    struct Account {
        QString token;
        QString name;
        QString email;
        boost::json::object state; // the view without "now" and the prices
        boost::json::value alliance; // the "alliance" member of alliance answers, or null
        boost::json::array invites;
    };

    struct Scripted {
        QString code;
        QString reason;
        boost::json::object args;
        boost::json::value result;
        bool answers = false;
    };

    bool _scripted(FakeServer& server, const FakeRequest& request);
    // The world's own fixed price list, and the one that follows an account's state.
    boost::json::object _fixed_price_list() const;
    boost::json::object _live_price_list(const boost::json::object& state) const;
    Account& _account_of(int client);
    void _greet(FakeServer& server, const FakeRequest& request);
    void _state_command(FakeServer& server, const FakeRequest& request, Account& account);
    void _alliance_command(FakeServer& server, const FakeRequest& request, Account& account);
    void _mail(FakeServer& server, const FakeRequest& request, Account& account);
    void _standings(FakeServer& server, const FakeRequest& request) const;
    void _plan(FakeServer& server, const FakeRequest& request) const;
    void _belt_request(FakeServer& server, const FakeRequest& request);
    // An empty text when the command was taken, else the refusal's reason.
    QString _apply_command(const FakeRequest& request, Account& account);
    QString _send_fleet(const FakeRequest& request, Account& account);
    QString _recall(const FakeRequest& request, Account& account);

    static Account _main_account();
    static Account _second_account();

    double _now = START;
    bool _wall_clock = false;
    QMap<QString, Account> _accounts; // by token
    QMap<int, QString> _tokens;       // the token each client greeted with
    QMap<QString, std::deque<Scripted>> _scripts;
    FakeHandler* _belt = nullptr;
    bool _offers_in_view = false;
    bool _live_offers = false;
    int _price_version = 3;
    QString _hello_locale;
    int _next_mission = 100;
    int _next_alliance = 50;
    int _standings_rows = 60;
};
