// Every management screen in a 1280 × 720 window, in each language, at font scales 100 % and
// 130 %: no text spills out of its box, no control runs past its column or out of the window,
// and what lies in a scrolling area can be scrolled to. A refusal line moves nothing, and the
// e-mail code row comes into view when it appears.

#include "screen_stage.h"
#include "screen_view.h"
#include "ui/screens/base_screen.h"
#include "ui/screens/options_screen.h"
#include "ui/shell/app_root.h"
#include "ui/shell/touch_scroll.h"
#include "ui/shell/ui_kit.h"

#include <QtQml/qqmlextensionplugin.h>

// Measures the items of the drawn screens and lists those that do not fit, so that a failure names
// the control and often the distance. Each test starts a new stage with a fake server, loads the
// screens and moves between them through the AppRoot. Where a screen asks the server for data, the
// tests pump events until no request is waiting, as the answers change texts and sizes. _misfits
// joins the shared spill check with cut_off, which compares boxes in scene coordinates. Language
// and font scale are global, so cleanup puts them back.
Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

namespace {
QRectF scene_box(const QQuickItem* item)
{
    // Scene coordinates make items with different parents comparable and include the present
    // scroll offset.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The scrolling area an item lies in (the screens' own or Qt Quick's), or null.
QQuickItem* scroll_above(QQuickItem* item)
{
    // Starts at the parent, so a scrolling area is not taken as its own container, and the nearest
    // area wins when they are nested.
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        // Qt Quick's flickable has no public C++ class, so it is matched by class name; inherits
        // also catches views derived from it.
        if (qobject_cast<TouchScroll*>(up) || up->inherits("QQuickFlickable"))
            return up;
    }
    return nullptr;
}

// Whether the area scrolls far enough to show all of `box`.
bool reachable(QQuickItem* area, const QRectF& box)
{
    if (auto* scroll = qobject_cast<TouchScroll*>(area)) {
        // What counts is the scrolling still left. With the area's lower edge at 700, max_y 300
        // and scroll_y 100, another 200 can be scrolled, so a box may end at 900. The extra 1.0
        // forgives fractional pixels.
        const QRectF seen = scene_box(scroll);
        return box.bottom() <= seen.bottom() + scroll->max_y() - scroll->scroll_y() + 1.0
            && box.right() <= seen.right() + scroll->max_x() - scroll->scroll_x() + 1.0;
    }
    // The content item moves with the scrolling, so a box mapped into it has the same place at any
    // scroll position.
    auto* content = qvariant_cast<QQuickItem*>(area->property("contentItem"));
    if (content == nullptr)
        return true;
    const QRectF inside = content->mapRectFromScene(box);
    // Content smaller than the area still has the whole area to be shown in, hence the larger of
    // the two sizes.
    return inside.bottom() <= std::max(area->property("contentHeight").toReal(), area->height()) + 1.0
        && inside.right() <= std::max(area->property("contentWidth").toReal(), area->width()) + 1.0;
}

bool is_layout(const QQuickItem* item)
{
    // Row and column layouts share the first class and grids have the second; both are private to
    // Qt, so names are compared. Plain positioners are not matched.
    return item->inherits("QQuickLinearLayout") || item->inherits("QQuickGridLayout");
}

// Controls and texts a player cannot see whole: past the side of the layout that places them,
// out of the window, or (in a scrolling area) beyond where it scrolls.
void cut_off(QQuickItem* screen, QQuickItem* node, const QRectF& window, QStringList& found)
{
    for (QQuickItem* child : node->childItems()) {
        // Skipping an item skips its whole subtree, so nothing inside a hidden or transparent
        // panel is reported.
        if (!child->isVisible() || child->opacity() <= 0.0 || child->width() <= 0.0)
            continue;
        // A scroll bar is a control as well, but it is not judged as one here; its children are
        // still visited.
        const bool control = child->inherits("QQuickControl") && !child->inherits("QQuickScrollBar");
        if (control || child->inherits("QQuickText")) {
            const QRectF box = scene_box(child);
            // An item without an object name is reported by the first 40 characters of its text.
            const QString name = child->objectName().isEmpty() ? child->property("text").toString().left(40) : child->objectName();
            // Every layout around it, up to the scrolling area it lies in, holds it.
            for (QQuickItem* up = node; up && up != screen && !qobject_cast<TouchScroll*>(up) && !up->inherits("QQuickFlickable");
                 up = up->parentItem()) {
                if (!is_layout(up))
                    continue;
                const QRectF column = scene_box(up);
                if (box.right() > column.right() + 1.0) {
                    found << QStringLiteral("%1 runs %2 px past its column").arg(name).arg(box.right() - column.right());
                    break;
                }
            }
            // Inside a scrolling area an item may lie below the window's edge as long as it can be
            // scrolled to; the window is the limit just for items outside such areas.
            if (QQuickItem* area = scroll_above(child)) {
                if (!reachable(area, box))
                    found << QStringLiteral("%1 lies beyond its scrolling area").arg(name);
            } else if (box.right() > window.right() + 1.0 || box.bottom() > window.bottom() + 1.0) {
                found << QStringLiteral("%1 is cut off by the window").arg(name);
            }
        }
        // Controls are entered too, so the label inside a button is judged separately from the
        // button.
        cut_off(screen, child, window, found);
    }
}
}

class TestGuiScreenFit : public QObject {
    Q_OBJECT

    ScreenStage _stage;
    // Belongs to the loaded scene; looked up in init and dropped before the stage stops.
    AppRoot* _root = nullptr;

    QQuickItem* _screen(const char* name) const { return _stage.find(QLatin1String(name)); }
    QStringList _misfits(QQuickItem* screen) const
    {
        // Pending layout work is finished for the whole window first, otherwise boxes from before
        // the last change would be measured.
        ScreenStage::polish(_stage.window->contentItem());
        QStringList found = screen_view::spills(screen);
        cut_off(screen, screen, QRectF(0, 0, _stage.window->width(), _stage.window->height()), found);
        return found;
    }

private slots:
    void initTestCase() { ScreenStage::start_suite(); }
    void init()
    {
        // If a check fails here, Qt Test skips the test itself but still runs cleanup.
        QVERIFY(_stage.start());
        QVERIFY(_stage.load(QStringLiteral("every_screen.qml")));
        _root = _stage.find<AppRoot>(QStringLiteral("AppRoot"));
        QVERIFY(_root);
    }
    void cleanup()
    {
        // These are reset here rather than at the end of a test because cleanup also runs after a
        // failure.
        Settings::set_font_scale(1.0);
        TextTables::set_locale(QStringLiteral("en"));
        _root = nullptr;
        _stage.stop();
    }

    void every_screen_fits_1280_by_720_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("scale");
        for (const char* language : {"ru", "uk", "en"}) {
            // Three languages at two scales make six runs, each with its own init and cleanup. A
            // row is tagged like ru 130%, the scale being rounded to a whole number.
            for (double scale : {1.0, 1.3})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2%").arg(language).arg(qRound(scale * 100)))) << QString(language) << scale;
        }
    }
    void every_screen_fits_1280_by_720()
    {
        QFETCH(QString, language);
        QFETCH(double, scale);
        // The screens are already loaded at this point, so they have to take up the new language
        // and scale while running.
        TextTables::set_locale(language);
        Settings::set_font_scale(scale);
        auto* base = _stage.find<BaseScreen>(QStringLiteral("Base"));
        QVERIFY(base);
        _root->show_base();
        for (const char* tab : {"TabOverview", "TabBuildings", "TabFleet", "TabSummary", "TabTech"}) {
            QVERIFY(ScreenStage::click(LayoutNodes::find(base, QString::fromLatin1(tab))));
            // The tab's contents may depend on answers still under way, so the fit is judged when
            // no request is waiting.
            QVERIFY(_stage.pump([&] { return _stage.game->net()->waiting() == 0; }));
            // _misfits is worked out again at each try, so a layout that needs more time can still
            // pass.
            QTRY_VERIFY2(_misfits(base).isEmpty(), qPrintable(QStringLiteral("%1: ").arg(tab) + _misfits(base).join(QStringLiteral("; "))));
        }
        const std::pair<const char*, std::function<void()>> screens[] = {
            {"Options", [&] { _root->show_options(); }},
            {"Alliance", [&] { _root->show_alliance(); }},
            {"Standings", [&] { _root->show_standings(); }},
            {"Report", [&] { _root->show_report(5); }},
        };
        for (const auto& [name, show] : screens) {
            // The screen is shown before the wait, so that the requests it makes are among those
            // waited for.
            show();
            QVERIFY(_stage.pump([&] { return _stage.game->net()->waiting() == 0; }));
            QQuickItem* screen = _screen(name);
            QTRY_VERIFY2(_misfits(screen).isEmpty(), qPrintable(QStringLiteral("%1: ").arg(name) + _misfits(screen).join(QStringLiteral("; "))));
        }
        // The options screen with its e-mail refusal shown.
        _root->show_options();
        // The refusal has to be set before the click, as it answers the next request of that name.
        _stage.world->refuse_next("account.mail.send", "email_bad");
        QQuickItem* options = _screen("Options");
        ScreenStage::node(options, "MailAddress")->setProperty("text", "pilot@example.org");
        QVERIFY(ScreenStage::click(ScreenStage::node(options, "MailAttach")));
        QVERIFY(_stage.pump([&] { return _stage.game->net()->waiting() == 0; }));
        QVERIFY(ScreenStage::node(options, "MailFault")->isVisible());
        QTRY_VERIFY2(_misfits(options).isEmpty(), qPrintable(QStringLiteral("options with its fault: ") + _misfits(options).join(QStringLiteral("; "))));
        // The name carries language and scale, for example options_ru_130, so the six runs do not
        // overwrite each other's picture.
        QVERIFY(_stage.shoot(QStringLiteral("fit/options_%1_%2").arg(language).arg(qRound(scale * 100))));
    }

    // A refusal line appearing leaves every control where it was, on both screens that show one
    // above others.
    void a_refusal_line_moves_nothing()
    {
        // Gives one line per visible button or input field, with name and scene position, in tree
        // order. Because scene positions include scrolling, a screen that scrolls by itself would
        // count as moved.
        auto places = [](QQuickItem* screen) {
            QStringList out;
            // A std::function is used because the walk calls itself, which a plain lambda held in
            // auto cannot do by name.
            std::function<void(QQuickItem*)> walk = [&](QQuickItem* node) {
                for (QQuickItem* child : node->childItems()) {
                    if (!child->isVisible())
                        continue;
                    if (child->inherits("QQuickAbstractButton") || child->inherits("QQuickTextInput") || child->inherits("QQuickTextField")) {
                        const QRectF box = scene_box(child);
                        out << QStringLiteral("%1 %2,%3").arg(child->objectName()).arg(box.x()).arg(box.y());
                    }
                    walk(child);
                }
            };
            ScreenStage::polish(screen->window()->contentItem());
            walk(screen);
            return out;
        };
        _root->show_alliance();
        QVERIFY(_stage.pump([&] { return _stage.game->net()->waiting() == 0; }));
        QQuickItem* alliance = _screen("Alliance");
        // The requests go out from the game itself: a press would scroll its button into view.
        QStringList before = places(alliance);
        _stage.world->refuse_next("alliance.invite", "no_such_player");
        _stage.game->alliance_invite(QStringLiteral("Ghost"));
        // Waits for the line itself to appear, so the positions are compared with the refusal
        // really on screen.
        QVERIFY(_stage.pump([&] { return ScreenStage::node(alliance, "AskFault")->isVisible(); }));
        QCOMPARE(places(alliance), before);

        _root->show_options();
        QQuickItem* options = _screen("Options");
        before = places(options);
        _stage.world->refuse_next("player.rename", "name_taken");
        _stage.game->rename_player(QStringLiteral("Vega"));
        QVERIFY(_stage.pump([&] { return ScreenStage::node(options, "WhoFault")->isVisible(); }));
        const QStringList after = places(options);
        // Compared one by one so that a failure names the control, both positions and the
        // refusal's text. The smaller size keeps the loop inside both lists, and the sizes are
        // compared last to catch a control that appeared or vanished.
        for (int i = 0; i < std::min(after.size(), before.size()); ++i)
            QVERIFY2(after.at(i) == before.at(i), qPrintable(before.at(i) + QStringLiteral(" -> ") + after.at(i)
                + QStringLiteral(" (") + ScreenStage::text_of(options, "WhoFault") + QStringLiteral(")")));
        QCOMPARE(after.size(), before.size());
    }

    // Asked for a code, the screen scrolls to the code field; refused, to the refusal.
    void the_code_row_and_its_refusal_come_into_view()
    {
        // The larger font makes the screen's contents taller, which puts the scrolling to a harder
        // test.
        Settings::set_font_scale(1.3);
        _root->show_options();
        QQuickItem* options = _screen("Options");
        auto* scroll = qobject_cast<TouchScroll*>(ScreenStage::node(options, "Scroll"));
        QVERIFY(scroll);
        auto in_view = [&](const char* name) {
            ScreenStage::polish(_stage.window->contentItem());
            QQuickItem* node = ScreenStage::node(options, name);
            // Mapped into the scrolling area's own coordinates, where 0 to its height is what can
            // be seen. isVisible alone would also hold for a row scrolled out of sight.
            const QRectF box = node->mapRectToItem(scroll, QRectF(0, 0, node->width(), node->height()));
            return node->isVisible() && box.top() >= -1.0 && box.bottom() <= scroll->height() + 1.0;
        };
        ScreenStage::node(options, "MailAddress")->setProperty("text", "pilot@example.org");
        QVERIFY(ScreenStage::click(ScreenStage::node(options, "MailAttach")));
        QVERIFY(_stage.pump([&] { return _stage.game->net()->waiting() == 0; }));
        // The code row appears once the address has been accepted, so this also proves that the
        // first step went through.
        QVERIFY(in_view("CodeRow"));
        _stage.world->refuse_next("account.mail.confirm", "code_wrong");
        ScreenStage::node(options, "MailCode")->setProperty("text", "000000");
        QVERIFY(ScreenStage::click(ScreenStage::node(options, "MailConfirm")));
        QVERIFY(_stage.pump([&] { return _stage.game->net()->waiting() == 0; }));
        // The line that shows a refused address is also used for a refused code, so its text is
        // checked before its place.
        QCOMPARE(ScreenStage::text_of(options, "MailFault"), UiKit::text("REFUSE_CODE_WRONG"));
        QVERIFY(in_view("MailFault"));
    }
};

QTEST_MAIN(TestGuiScreenFit)
#include "test_gui_screen_fit.moc"
