/*
 * Draws the player's alliance, or the founding form and the invitations when there is none, from
 * the view `Game` holds, and turns presses into `Game` commands. News comes back through two
 * signals: `alliance_changed` redraws the screen from the view, and `refused` puts the reason on
 * the line of the form it belongs to. Leave, Disband and Lead take two presses: the first arms the
 * button, the second runs the command, and the window's frames disarm it when its time is up. One
 * button at most is armed at a time.
 */
#include "ui/screens/alliance_screen.h"

#include "core/alliance_view.h"
#include "core/text_tables.h"
#include "singletons/game.h"
#include "ui/screens/player_line.h"
#include "ui/screens/press_relay.h"
#include "ui/screens/screen_nodes.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/place_link.h"
#include "ui/shell/ui_kit.h"

#include <QElapsedTimer>
#include <QQuickWindow>

namespace {
// The static inside the function is built on first use, so the source can be set whatever the
// order of static initialisation. It is shared by all screens of this class; an empty one means
// the real clock.
std::function<double()>& clock_source()
{
    static std::function<double()> source;
    return source;
}

double monotonic_seconds()
{
    if (clock_source())
        return clock_source()();
    // The timer starts at the first call, so a reading means something only against another
    // reading from the same source.
    static QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return double(steady.nsecsElapsed()) / 1e9;
}

// What a two-press button reads when not armed: the key of its caption, kept on the button.
const char* const CAPTION = "caption_key";
const QString WARN = QStringLiteral("Warn");
const QString QUIET = QStringLiteral("Quiet");

QString text_in(QQuickItem* field)
{
    return field ? field->property("text").toString().trimmed() : QString();
}

void show(QQuickItem* item, bool on)
{
    if (item)
        item->setVisible(on);
}

void say(QQuickItem* label, const QString& text)
{
    UiKit::show_plain(label, text);
}

// The key is kept on the button because arming replaces the text: `_disarm` reads it back to
// restore the caption. The look turns quiet as well, so calling this on an armed button would hide
// that it is armed.
void set_caption(QQuickItem* button, const QString& key)
{
    if (button == nullptr)
        return;
    button->setProperty(CAPTION, key);
    button->setProperty("text", UiKit::text(key));
    button->setProperty("variation", QUIET);
}

// Any rank other than leader and officer, an unknown one included, reads as a plain member.
QString rank_key(const QString& rank)
{
    if (rank == AllianceView::LEADER)
        return QStringLiteral("Глава");
    if (rank == AllianceView::OFFICER)
        return QStringLiteral("Офицер");
    return QStringLiteral("Участник");
}
}

AllianceScreen::AllianceScreen(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void AllianceScreen::set_clock(const std::function<double()>& seconds)
{
    clock_source() = seconds;
}

QQuickItem* AllianceScreen::_node(const char* path) const
{
    return ScreenNodes::find(const_cast<AllianceScreen*>(this), QString::fromLatin1(path));
}

void AllianceScreen::componentComplete()
{
    QQuickItem::componentComplete();
    _game = Game::instance();
    _invites.take_sample(_node("Invites"));
    _members.take_sample(_node("Members"));
    _invited.take_sample(_node("Invited"));

    // Signals declared in the layout are not known to the C++ compiler, hence the connection by
    // name. A node the layout lacks is skipped.
    auto on_click = [this](const char* path, const char* slot) {
        if (QQuickItem* button = _node(path))
            connect(button, SIGNAL(clicked()), this, slot);
    };
    auto on_enter = [this](const char* path, const char* slot) {
        if (QQuickItem* field = _node(path))
            connect(field, SIGNAL(accepted()), this, slot);
    };
    on_click("FoundOk", SLOT(_press_found()));
    on_enter("FoundTag", SLOT(_press_found()));
    on_click("AskOk", SLOT(_press_ask()));
    on_enter("AskName", SLOT(_press_ask()));
    on_click("RenameOk", SLOT(_press_rename()));
    on_enter("RenameTag", SLOT(_press_rename()));
    on_click("Leave", SLOT(_press_leave()));
    on_click("Disband", SLOT(_press_disband()));
    if (QQuickItem* close = _node("Close")) {
        UiKit::mark_alone(close, UiKit::icon(UiKit::ICON_BACK));
        connect(close, SIGNAL(clicked()), this, SIGNAL(closed()));
    }
    if (_game) {
        connect(_game, &Game::alliance_changed, this, &AllianceScreen::_redraw);
        connect(_game, &Game::refused, this, &AllianceScreen::_on_refused);
        // Coming back online hides only the lines whose last refusal was for being offline; those
        // with another reason stay.
        connect(_game, &Game::link_changed, this, [this](bool is_online) {
            if (!is_online)
                return;
            for (const QString& line : std::as_const(_offline_lines))
                show(_node(line.toLatin1().constData()), false);
            _offline_lines.clear();
        });
    }
    ScreenNodes::follow_language(this);
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &AllianceScreen::_redraw);
    _hide_lines();
    // Until this is set, `_redraw` and the attachment in `itemChange` do nothing, so it comes
    // after the samples are taken and the signals connected.
    _ready = true;
    _redraw();
    // The change of scene may have come before `_ready` was set, when `itemChange` passed it over,
    // so a window already there is attached now.
    if (window())
        _attach_window(window());
}

void AllianceScreen::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && _ready && value.window)
        _attach_window(value.window);
    // An armed button that leaves the player's sight is disarmed: coming back, a single press
    // must never confirm what was armed long ago.
    if (change == ItemVisibleHasChanged && !value.boolValue)
        _disarm();
}

void AllianceScreen::_attach_window(QQuickWindow* window)
{
    // Connecting to the same window twice would run `frame` twice for each frame. A window that
    // was left is disconnected, or its frames would go on driving this screen.
    if (window == _window)
        return;
    if (_window)
        disconnect(_window, nullptr, this, nullptr);
    _window = window;
    // This signal is emitted on the GUI thread, so `frame` may change items directly.
    connect(window, &QQuickWindow::afterAnimating, this, &AllianceScreen::frame);
}

// Shows what the view holds at once and then asks for a fresh one, so the screen need not wait for
// the answer. Old refusals and a half-made confirmation do not carry over.
void AllianceScreen::open()
{
    _hide_lines();
    _disarm();
    _redraw();
    if (_game)
        _game->load_alliance();
}

void AllianceScreen::_hide_lines()
{
    _offline_lines.clear();
    show(_node("Fault"), false);
    show(_node("AskFault"), false);
    show(_node("RenameFault"), false);
}

void AllianceScreen::_redraw()
{
    if (!_ready || !_game)
        return;
    const AllianceView& a = _game->alliance();
    say(_node("Title"), a.joined ? QStringLiteral("[%1] %2").arg(a.tag, a.name) : UiKit::text(QStringLiteral("Альянс")));
    show(_node("Found"), !a.joined);
    say(_node("FoundHint"), UiKit::text(QStringLiteral("ALLIANCE_FOUND_HINT")));
    if (QQuickItem* field = _node("FoundName"))
        field->setProperty("placeholderText", UiKit::text(QStringLiteral("ALLIANCE_NAME_PLACEHOLDER")));
    if (QQuickItem* field = _node("FoundTag"))
        field->setProperty("placeholderText", UiKit::text(QStringLiteral("ALLIANCE_TAG_PLACEHOLDER")));
    if (QQuickItem* field = _node("AskName"))
        field->setProperty("placeholderText", UiKit::text(QStringLiteral("ALLIANCE_ASK_PLACEHOLDER")));
    show(_node("InvitesTitle"), !a.joined);
    // Without an alliance just one of the two shows, the invitations or the line saying there are
    // none; within one, neither does.
    show(_node("Invites"), !a.joined && !a.invites.isEmpty());
    show(_node("Lonely"), !a.joined && a.invites.isEmpty());
    say(_node("Lonely"), UiKit::text(QStringLiteral("ALLIANCE_NO_INVITES")));
    show(_node("Roster"), a.joined);
    _draw_invites(a);
    if (a.joined)
        _draw_roster(a);
    _say_captions();
}

// Renews the captions of the two fixed two-press buttons, for instance after a change of language.
// The armed one is passed over and gets only its warning text again, so a redraw between the two
// presses does not undo the first.
void AllianceScreen::_say_captions()
{
    const std::pair<const char*, const char*> fixed[] = {{"Leave", "Покинуть"}, {"Disband", "Распустить"}};
    for (const auto& [path, key] : fixed) {
        QQuickItem* button = _node(path);
        if (button && button != _armed)
            set_caption(button, QString::fromUtf8(key));
    }
    if (_armed)
        _armed->setProperty("text", UiKit::text(QStringLiteral("ALLIANCE_ARMED")));
}

void AllianceScreen::_draw_invites(const AllianceView& a)
{
    _invites.clear();
    const QPointer<Game> game = _game;
    for (const AllianceView::Invite& invite : a.invites) {
        QQuickItem* row = _invites.make();
        if (row == nullptr)
            break;
        say(LayoutNodes::find(row, QStringLiteral("Box/What")), UiKit::text(QStringLiteral("ALLIANCE_INVITE_LINE"),
            {invite.tag, invite.name, QString::number(invite.members)}));
        // The handlers keep the id by value and the game by a guarded pointer, because the view
        // that `a` refers to may have been replaced by the time of the press.
        const int id = invite.alliance;
        PressRelay::on_press(LayoutNodes::find(row, QStringLiteral("Box/Accept")), [game, id] {
            if (game)
                game->alliance_accept(id);
        });
        PressRelay::on_press(LayoutNodes::find(row, QStringLiteral("Box/Decline")), [game, id] {
            if (game)
                game->alliance_decline(id);
        });
    }
}

void AllianceScreen::_draw_roster(const AllianceView& a)
{
    // The rows go, and with them any Lead armed on one.
    if (_armed && _armed->objectName() == QLatin1String("Lead"))
        _disarm();
    _members.clear();
    for (int i = 0; i < a.members.size(); ++i) {
        QQuickItem* row = _members.make();
        if (row == nullptr)
            break;
        _draw_member(row, i, a);
    }
    // Has to follow the loop, since it measures the buttons that `_draw_member` left visible.
    _align_actions();
    show(_node("Asking"), a.may_invite());

    _invited.clear();
    const QPointer<Game> game = _game;
    for (const AllianceView::Invited& invited : a.invited) {
        QQuickItem* row = _invited.make();
        if (row == nullptr)
            break;
        // An invited player without a name still gets a row and can be revoked, as the command
        // needs only the user's id.
        const QString name = invited.name.isEmpty() ? UiKit::text(QStringLiteral("STANDING_UNKNOWN")) : invited.name;
        say(LayoutNodes::find(row, QStringLiteral("Who")), UiKit::text(QStringLiteral("ALLIANCE_WAITING"), {name}));
        const int user = invited.user;
        PressRelay::on_press(LayoutNodes::find(row, QStringLiteral("Revoke")), [game, user] {
            if (game)
                game->alliance_revoke(user);
        });
    }
    show(_node("Disband"), a.leads());
    _draw_rename(a);
}

void AllianceScreen::_draw_member(QQuickItem* row, int index, const AllianceView& a)
{
    const AllianceView::Member& m = a.members.at(index);
    const std::shared_ptr<Planet> rock = _game->rock(m.planet_id);
    say(LayoutNodes::find(row, QStringLiteral("Box/Rank")), UiKit::text(rank_key(m.rank)));
    say(LayoutNodes::find(row, QStringLiteral("Box/Name")), PlayerLine::name_of(m.name, rock.get()));
    say(LayoutNodes::find(row, QStringLiteral("Box/Points")), UiKit::points(m.points));
    if (auto* link = qobject_cast<PlaceLink*>(LayoutNodes::find(row, QStringLiteral("Box/Address")))) {
        PlayerLine::show_place(link, rock.get());
        connect(link, &PlaceLink::place_requested, this, &AllianceScreen::place_requested);
    }

    const std::shared_ptr<BaseState> home = _game->base(0);
    const int home_planet = home ? home->planet_id : -1;
    // The player's own entry is recognised by rank and home planet together. Without a base
    // `home_planet` is -1, and the test for 0 or more keeps a member whose planet is also -1 from
    // matching it.
    const bool own = m.rank == a.rank && m.planet_id >= 0 && m.planet_id == home_planet;
    const bool leads = a.leads();
    const bool officer = m.rank == AllianceView::OFFICER;
    const QPointer<Game> game = _game;
    const int user = m.user;

    QQuickItem* lead = LayoutNodes::find(row, QStringLiteral("Box/Acts/Lead"));
    // The lead is offered for officers only. A plain member's row has Promote, and Lead appears
    // once a redraw finds that member an officer.
    show(lead, leads && !own && officer);
    set_caption(lead, QStringLiteral("Главой"));
    // This handler calls back into the screen for `_press_two`, so it guards the screen as well as
    // the game.
    const QPointer<AllianceScreen> self(this);
    PressRelay::on_press(lead, [self, lead, game, user] {
        if (self)
            self->_press_two(lead, [game, user] {
                if (game)
                    game->alliance_rank(user, AllianceView::LEADER);
            });
    });

    QQuickItem* promote = LayoutNodes::find(row, QStringLiteral("Box/Acts/Promote"));
    show(promote, leads && !own && m.rank != AllianceView::LEADER);
    set_caption(promote, officer ? QStringLiteral("Понизить") : QStringLiteral("Повысить"));
    // One button moves a member either way. The new rank is fixed when the row is drawn, so a
    // press asks for what the caption says.
    const QString to = officer ? AllianceView::MEMBER : AllianceView::OFFICER;
    PressRelay::on_press(promote, [game, user, to] {
        if (game)
            game->alliance_rank(user, to);
    });

    QQuickItem* kick = LayoutNodes::find(row, QStringLiteral("Box/Acts/Kick"));
    show(kick, !own && a.may_kick(m.rank));
    set_caption(kick, QStringLiteral("Исключить"));
    PressRelay::on_press(kick, [game, user] {
        if (game)
            game->alliance_kick(user);
    });
}

void AllianceScreen::_align_actions()
{
    // The action columns line up: every row's box is as wide as the widest row's buttons.
    qreal widest = 0.0;
    // The boxes are gathered first and widened in a second pass, because the widest is known only
    // after the last row.
    QList<QQuickItem*> boxes;
    for (const QPointer<QQuickItem>& row : _members.rows()) {
        QQuickItem* acts = row ? LayoutNodes::find(row, QStringLiteral("Box/Acts")) : nullptr;
        if (acts == nullptr)
            continue;
        boxes << acts;
        qreal width = 0.0;
        int visible = 0;
        for (const char* name : {"Lead", "Promote", "Kick"}) {
            QQuickItem* button = LayoutNodes::find(row, QStringLiteral("Box/Acts/") + QLatin1String(name));
            // `isVisible` is false under a hidden parent too, so the roster must be shown before
            // this runs, as `_redraw` does.
            if (button == nullptr || !button->isVisible())
                continue;
            width += button->implicitWidth();
            ++visible;
        }
        // Gaps lie only between visible buttons: widths of 80, 90 and 70 with a spacing of 8 make
        // 240 + 2 * 8 = 256. With no button visible the count would be -1, which the maximum turns
        // into 0.
        width += acts->property("spacing").toReal() * std::max(visible - 1, 0);
        widest = std::max(widest, width);
    }
    for (QQuickItem* acts : boxes)
        acts->setProperty("minimum_width", widest);
}

void AllianceScreen::_draw_rename(const AllianceView& a)
{
    QQuickItem* box = _node("Rename");
    show(box, a.leads());
    if (!a.leads())
        return;
    QQuickItem* name = _node("RenameName");
    QQuickItem* tag = _node("RenameTag");
    // The player's typing survives redraws until the alliance's name or tag really changes.
    if (a.name != _written_name || a.tag != _written_tag) {
        if (name)
            name->setProperty("text", a.name);
        if (tag)
            tag->setProperty("text", a.tag);
        // What is remembered is the alliance's name and tag as last written, not the fields' text,
        // so typing does not affect the comparison above.
        _written_name = a.name;
        _written_tag = a.tag;
    }
    const bool left = a.renames_left > 0;
    for (QQuickItem* field : {name, tag}) {
        if (field)
            field->setProperty("readOnly", !left);
    }
    if (QQuickItem* ok = _node("RenameOk"))
        ok->setEnabled(left);
    say(_node("RenameHint"), UiKit::text(left ? QStringLiteral("ALLIANCE_RENAME_HINT") : QStringLiteral("ALLIANCE_RENAME_SPENT")));
}

// A slot has no use for the task, so it is dropped; with QCoro the coroutine still runs on to its
// end. `_press_ask` and `_press_rename` do the same.
void AllianceScreen::_press_found()
{
    _found();
}

QCoro::Task<> AllianceScreen::_found()
{
    if (!_game)
        co_return;
    show(_node("Fault"), false);
    // The fields may be destroyed while the answer is awaited, so they are held by guarded
    // pointers. After the await only these locals are used, not the screen, which may be gone too.
    const QPointer<QQuickItem> name = _node("FoundName");
    const QPointer<QQuickItem> tag = _node("FoundTag");
    const bool made = co_await _game->alliance_create(text_in(name), text_in(tag));
    // A refused founding keeps the typed text for another try.
    if (!made)
        co_return;
    for (QQuickItem* field : {name.data(), tag.data()}) {
        if (field)
            field->setProperty("text", QString());
    }
}

void AllianceScreen::_press_ask()
{
    _ask();
}

QCoro::Task<> AllianceScreen::_ask()
{
    const QPointer<QQuickItem> field = _node("AskName");
    const QString name = text_in(field);
    // The text is already trimmed, so a name of spaces alone counts as empty. Nothing is sent
    // then, and an earlier refusal stays on show.
    if (name.isEmpty() || !_game)
        co_return;
    show(_node("AskFault"), false);
    const bool asked = co_await _game->alliance_invite(name);
    if (asked && field)
        field->setProperty("text", QString());
}

void AllianceScreen::_press_rename()
{
    _rename();
}

QCoro::Task<> AllianceScreen::_rename()
{
    if (!_game)
        co_return;
    // This reference serves only up to the await, during which the view may be replaced.
    const AllianceView& a = _game->alliance();
    const QString name = text_in(_node("RenameName"));
    const QString tag = text_in(_node("RenameTag"));
    // An unchanged pair is not sent. The fields' text is trimmed, so spaces added at the ends are
    // no change.
    if (name == a.name && tag == a.tag)
        co_return;
    show(_node("RenameFault"), false);
    // A success replaces the view, whose redraw writes the new name and tag into the fields.
    co_await _game->alliance_rename(name, tag);
}

void AllianceScreen::_press_leave()
{
    const QPointer<Game> game = _game;
    _press_two(_node("Leave"), [game] {
        if (game)
            game->alliance_leave();
    });
}

void AllianceScreen::_press_disband()
{
    const QPointer<Game> game = _game;
    _press_two(_node("Disband"), [game] {
        if (game)
            game->alliance_disband();
    });
}

// Pressing another two-press button moves the arming instead of confirming: Leave and then Disband
// leaves Disband armed, and neither command has run.
void AllianceScreen::_press_two(QQuickItem* button, const std::function<void()>& command)
{
    if (button == nullptr)
        return;
    if (button == _armed) {
        // Disarming comes first, so a redraw set off by the command finds nothing armed, and a
        // further press has to arm again.
        _disarm();
        command();
        return;
    }
    _disarm();
    _arm(button);
}

void AllianceScreen::_arm(QQuickItem* button)
{
    _armed = button;
    _disarm_at = monotonic_seconds() + ARM_SECONDS;
    button->setProperty("text", UiKit::text(QStringLiteral("ALLIANCE_ARMED")));
    button->setProperty("variation", WARN);
    // An idle window draws no frames, and `frame` runs only with them, so one is requested to
    // start the countdown.
    if (_window)
        _window->update();
}

void AllianceScreen::_disarm()
{
    if (_armed) {
        // The caption is translated now, not when the button was armed, so a language changed in
        // between is taken up.
        _armed->setProperty("text", UiKit::text(_armed->property(CAPTION).toString()));
        _armed->setProperty("variation", QUIET);
    }
    _armed = nullptr;
}

void AllianceScreen::frame()
{
    if (!_armed)
        return;
    if (monotonic_seconds() >= _disarm_at) {
        _disarm();
        return;
    }
    // Frames keep coming while a button is armed, so that its time runs out on screen.
    if (_window && isVisible())
        _window->update();
}

void AllianceScreen::_on_refused(const QString& what, const QString& reason, const QVariantMap& args)
{
    // `refused` also carries refusals that have no line here; they leave this screen as it is.
    const char* line = nullptr;
    if (what == QLatin1String("alliance"))
        line = "Fault";
    else if (what == QLatin1String("alliance_invite"))
        line = "AskFault";
    else if (what == QLatin1String("alliance_rename"))
        line = "RenameFault";
    if (line == nullptr)
        return;
    QString text = UiKit::refusal_text(reason, args, _game ? &_game->data() : nullptr);
    // A reason without a text of its own still gets a general one, so the line is not shown empty.
    if (text.isEmpty())
        text = UiKit::text(QStringLiteral("REFUSE_UNAVAILABLE"));
    QQuickItem* label = _node(line);
    say(label, text);
    show(label, true);
    // The mark follows the line's latest refusal: another reason after an offline one removes it,
    // and coming back online then leaves the line alone.
    if (reason == QLatin1String("offline"))
        _offline_lines.insert(QString::fromLatin1(line));
    else
        _offline_lines.remove(QString::fromLatin1(line));
}
