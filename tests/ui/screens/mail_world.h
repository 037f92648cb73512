#pragma once

// The real game object on the fake server for the screens' GUI suites: the screens' stage with a
// world whose news holds every kind and whose belt carries reports at every depth, and helpers
// that press items as a finger would and pump the link.

#include "screen_stage.h"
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

class MailWorld : public ScreenStage {
public:
    // The game through its whole opening chain; false when it did not get there.
    bool open_game()
    {
        Opening opening;
        opening.belt = [] {
            auto belt = std::make_unique<FakeBelt>(40, 20, 100);
            belt->add_reports_at_every_depth();
            return belt;
        };
        opening.world = [](FakeWorld& world) { world.add_every_kind_of_news(); };
        opening.game_data = QStringLiteral(QUIVERN_TEST_DATA_DIR "/game_data.json");
        opening.ships = QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships");
        return start(opening);
    }
    void close() { stop(); }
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
    void frames(int count) { LinkPump::frames(*game->net(), count); }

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
    // Two drawn frames: in the first, layouts rebuilt since the last one place their rows; in the
    // second, the layouts around them follow the sizes that changed. A loaded machine may take
    // long over a frame, so each may take up to 5 s.
    static void settle_layout(QQuickWindow* window)
    {
        if (!window || !window->isExposed())
            return;
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        for (int frame = 0; frame < 2; ++frame) {
            window->update();
            if (!drawn.wait(5000))
                return;
        }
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
    static QString screenshots()
    {
        const QString folder = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        return folder;
    }
};
