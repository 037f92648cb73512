#pragma once

// The real game object on the fake server for the screens' GUI suites: a world whose news holds
// every kind and whose belt carries reports at every depth, a window loaded from a fixture, and
// helpers that press items and pump the link.

#include "core/text_tables.h"
#include "net/net_client.h"
#include "singletons/game.h"
#include "support/fake_belt.h"
#include "support/fake_server.h"
#include "support/fake_world.h"
#include "support/link_pump.h"
#include "support/user_home.h"
#include "ui/screens/summary_pane.h"
#include "ui/shell/touch_scroll.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <boost/json.hpp>

#include <algorithm>
#include <memory>

class MailWorld {
public:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<FakeBelt> belt;
    std::unique_ptr<FakeWorld> world;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<Game> game;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    double t = FakeWorld::START;

    // The game through its whole opening chain; false when it did not get there.
    bool open_game()
    {
        home = UserHome::fresh();
        belt = std::make_unique<FakeBelt>(40, 20, 100);
        belt->add_reports_at_every_depth();
        world = std::make_unique<FakeWorld>();
        world->add_every_kind_of_news();
        world->set_belt(belt.get());
        server = std::make_unique<FakeServer>();
        server->set_handler(world.get());
        if (!server->listen())
            return false;
        game = std::make_unique<Game>(new NetClient(server->url(), {}));
        game->clock().set_unix_seconds([this] { return t; });
        if (!game->start(QStringLiteral(QUIVERN_TEST_DATA_DIR "/game_data.json"), QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships")))
            return false;
        return pump([this] { return server->methods().count(QStringLiteral("world.mining")) == 1 && game->net()->waiting() == 0; });
    }
    bool load(const QString& fixture)
    {
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->load(QUrl::fromLocalFile(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/screens/fixtures/") + fixture));
        if (engine->rootObjects().size() != 1)
            return false;
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        return window && QTest::qWaitForWindowExposed(window);
    }
    void close()
    {
        engine.reset();
        window = nullptr;
        game.reset();
        server.reset();
        world.reset();
        belt.reset();
    }
    // A raid as a player meets it, for the pictures: classes of the definitions on both sides,
    // losses on each, metal and crystal taken. Its event id once the game holds it, else 0.
    int add_showcase_raid()
    {
        namespace json = boost::json;
        const int id = 60;
        json::object ours{{"tag", "raiders"}, {"start", json::object{{"fighter", 6}, {"corvette", 2}, {"hauler", 2}}},
            {"survivors", json::object{{"fighter", 4}, {"corvette", 2}, {"hauler", 2}}}};
        json::object theirs{{"tag", "garrison"}, {"start", json::object{{"fighter", 4}, {"corvette", 1}}}, {"survivors", json::object()}};
        world->add_news(json::object{{"id", id}, {"at", FakeWorld::START - 90.0}, {"kind", "raid"}, {"planet", 7}, {"won", 1},
            {"loot", json::array{320.0, 140.0, 0.0}},
            {"battle", json::object{{"seed", 5}, {"rounds", 6}, {"winner", 0}, {"sides", json::array{ours, theirs}}}}});
        world->push_state(*server);
        return pump([this] { return game->event_by_id(id) != nullptr; }) ? id : 0;
    }
    bool pump(const std::function<bool()>& done) { return LinkPump::until(*game->net(), done); }
    void frames(int count) { LinkPump::frames(*game->net(), count); }
    // Waits until every request sent has been answered and applied.
    bool settle() { return pump([this] { return game->net()->waiting() == 0; }); }

    template <class T = QQuickItem>
    T* find(const QString& name) const
    {
        return window->findChild<T*>(name);
    }
    // A mouse press and release at the item's centre, as the player's finger would give it.
    static void click(QQuickItem* item)
    {
        QVERIFY2(item && item->isVisible(), "the item to press is not shown");
        settle_layout(item->window());
        lay_out_above(item);
        reveal(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2.0, item->height() / 2.0)).toPoint();
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, at);
    }
    // One drawn frame, so that layouts rebuilt since the last one have placed their rows.
    static void settle_layout(QQuickWindow* window)
    {
        if (!window)
            return;
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        window->update();
        drawn.wait(500);
    }
    // Lays out every container above the item, outermost first, so that its place is known even
    // when a loaded machine has not drawn the frame that would have placed it.
    static void lay_out_above(QQuickItem* item)
    {
        QList<QQuickItem*> chain;
        for (QQuickItem* up = item; up; up = up->parentItem())
            chain.prepend(up);
        for (QQuickItem* node : chain)
            node->ensurePolished();
    }
    // Scrolls the container that holds the item so that the item is in view.
    static void reveal(QQuickItem* item)
    {
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            auto* scroll = qobject_cast<TouchScroll*>(up);
            if (!scroll)
                continue;
            const double top = item->mapToItem(scroll, QPointF(0, 0)).y() + scroll->scroll_y();
            const double bottom = top + item->height();
            if (top < scroll->scroll_y() || bottom > scroll->scroll_y() + scroll->height())
                scroll->set_scroll_y(int(std::clamp(top - 40.0, 0.0, double(scroll->max_y()))));
            QCoreApplication::processEvents();
            return;
        }
    }
    // The rows of the pane's list once every row it waits for has come in: a long list comes in
    // over a few frames.
    static QList<QQuickItem*> listed(SummaryPane* pane)
    {
        if (!QTest::qWaitFor([pane] { return !pane->rows_pending(); }, 10000))
            qWarning("the mail pane still waits for rows");
        return pane->findChild<QQuickItem*>(QStringLiteral("List"))->childItems();
    }
    static QString text_of(const QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    int requests(const QString& method) const { return int(server->methods().count(method)); }
    const FakeRequest* last(const QString& method) const
    {
        const auto& all = server->requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->method == method)
                return &*it;
        }
        return nullptr;
    }
    static QString screenshots()
    {
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        return folder;
    }
};
