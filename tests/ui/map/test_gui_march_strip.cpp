// The march strip over the fake server's fleets: order, folding, texts and the recall.

#include "map_fixture.h"

#include "core/empire_state.h"
#include "ui/map/march_row.h"
#include "ui/map/march_strip.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <QtQml/qqmlextensionplugin.h>
#include <boost/json.hpp>

// Each test starts the fixture's game, loads the strip's QML into a view of its own and calls
// refresh() before it reads the rows back. Fleets change by one path: edit the fake world's
// account, push the state, then pump until the game's empire holds it. Only after that does a
// refresh have the new missions to show.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace json = boost::json;

class TestGuiMarchStrip : public QObject {
    Q_OBJECT

    MapFixture _f;
    std::unique_ptr<QQuickView> _view;
    // Root object of _view, which owns it: it is valid only as long as the view lives.
    MarchStrip* _strip = nullptr;

    bool show_strip()
    {
        _view = std::make_unique<QQuickView>();
        // The module lies in the resources under qrc:/Quivern, so the engine needs this root to
        // resolve its imports.
        _view->engine()->addImportPath(QStringLiteral("qrc:/"));
        _view->setResizeMode(QQuickView::SizeRootObjectToView);
        _view->resize(480, 720);
        _view->setSource(QUrl(QStringLiteral("qrc:/Quivern/Map/map/MarchStrip.qml")));
        _strip = qobject_cast<MarchStrip*>(_view->rootObject());
        // A QML file that fails to load leaves no root object, so the cast gives null and the
        // caller's QVERIFY ends the test.
        if (!_strip)
            return false;
        _view->show();
        return QTest::qWaitForWindowExposed(_view.get());
    }

    // The world's fleets with a third whose phase ends first and that can no longer turn back.
    void add_third_mission()
    {
        _f.world->edit_account([](json::object& state) {
            json::array& missions = state["missions"].as_array();
            // A copy, not a reference: the array may reallocate when it grows below.
            json::object third = missions[0].as_object();
            third["id"] = 3;
            third["arrive_at"] = FakeWorld::START + 20.0;
            third["recall_until"] = 0.0;
            missions.emplace_back(third);
        });
        _f.world->push_state(*_f.server);
        // The pushed state arrives through the event loop, so the test waits for it here.
        QVERIFY(_f.pump([&] { return _f.game->empire().missions.size() == 3; }));
    }

    QList<int> shown_ids() const
    {
        QList<int> ids;
        // row() gives null past the last row, which ends the loop; hidden rows are passed over, so
        // the ids are those on screen, top to bottom.
        for (int i = 0; MarchRow* row = _strip->row(i); ++i) {
            if (row->isVisible())
                ids.append(row->mission_id());
        }
        return ids;
    }

private slots:
    void cleanup()
    {
        // The strip goes with its view while the game still exists; the fixture and the game are
        // taken down after it.
        _view.reset();
        _strip = nullptr;
        _f.close();
        _f.game.reset();
    }

    void rows_sort_by_phase_end_fold_to_two_and_unfold_to_the_room()
    {
        QVERIFY(_f.start());
        add_third_mission();
        QVERIFY(show_strip());
        _strip->refresh();
        QCOMPARE(shown_ids(), (QList<int> {3, 1}));
        QVERIFY(_strip->more()->isVisible());
        // Three missions with two rows shown leave one for the button to count.
        QCOMPARE(_strip->more()->property("text").toString(), UiKit::text("MARCHES_MORE", {"1"}));

        // Unfolded with room for all: every row, and More folds them again.
        _strip->fit_room(700.0);
        QMetaObject::invokeMethod(_strip->more(), "clicked");
        QCOMPARE(shown_ids(), (QList<int> {3, 1, 2}));
        QCOMPARE(_strip->more()->property("text").toString(), UiKit::text("Свернуть"));
        // Unfolded but with room for two rows only.
        const double row = _strip->row(0)->implicitHeight();
        // Two and a half row heights: the third row would not fit whole, so it is dropped though
        // the strip stays unfolded.
        _strip->fit_room(2.5 * row);
        QCOMPARE(shown_ids(), (QList<int> {3, 1}));

        // The row's texts: its phase, a Recall only while the fleet can turn back, the bar tinted.
        MarchRow* first = _strip->row(0);
        QQuickItem* phase = LayoutNodes::find(first, "Phase");
        QVERIFY(phase->property("text").toString().startsWith(QStringLiteral("· ")));
        // Row 0 is mission 3, whose recall_until is 0; row 1 is mission 1, which can still turn
        // back.
        QCOMPARE(LayoutNodes::find(first, "Recall")->isVisible(), false);
        QCOMPARE(LayoutNodes::find(_strip->row(1), "Recall")->isVisible(), true);
        const QColor fill = LayoutNodes::find(first, "Bar/Fill")->property("color").value<QColor>();
        // The tolerance is a little over one 8-bit alpha step, 1/255 or about 0.004.
        QVERIFY(std::abs(fill.alphaF() - MarchRow::FILL_ALPHA) < 0.005);
    }

    void recall_asks_the_game_and_no_mission_shows_nothing()
    {
        QVERIFY(_f.start());
        QVERIFY(show_strip());
        _strip->refresh();
        QCOMPARE(shown_ids(), (QList<int> {1, 2}));
        QVERIFY(!_strip->more()->isVisible());
        // A hit on a shown row names its mission; the strip covers its own rows only.
        MarchRow* first = _strip->row(0);
        // mission_at() and covers() are given points in the coordinates of the strip's parent, not
        // of the strip or the row.
        const QPointF middle = first->mapToItem(_view->rootObject()->parentItem(), QPointF(20, first->height() / 2));
        QCOMPARE(_strip->mission_at(middle), 1);
        QVERIFY(_strip->covers(middle));

        QMetaObject::invokeMethod(LayoutNodes::find(first, "Recall"), "clicked");
        // The click leads to a request to the server, whose log must hold exactly one recall.
        QVERIFY(_f.pump([&] { return _f.server->methods().count(QStringLiteral("fleet.recall")) == 1; }));

        _f.world->edit_account([](json::object& state) { state["missions"] = json::array(); });
        _f.world->push_state(*_f.server);
        QVERIFY(_f.pump([&] { return _f.game->empire().missions.isEmpty(); }));
        _strip->refresh();
        QCOMPARE(_strip->shown_rows(), 0);
        QVERIFY(!_strip->more()->isVisible());
        // The same point that named mission 1 now hits no row, which gives -1.
        QCOMPARE(_strip->mission_at(middle), -1);
        _strip->put_away(true);
        QVERIFY(!_strip->isVisible());
    }
};

QTEST_MAIN(TestGuiMarchStrip)
#include "test_gui_march_strip.moc"
