/*
 * Wires the options screen's named controls to the settings and to the game connection, and
 * redraws their labels from those two sources. componentComplete() connects everything once,
 * restores a pending mail request and then calls refresh(), which draws nothing before that point.
 * Handlers write a setting or start a coroutine on the game, then call the _say_ methods, which
 * read the current values again instead of keeping copies. The coroutines can outlive the screen,
 * so they check a QPointer to it after each wait. The mail part runs from _ask_code() through
 * _remember() to _confirm_code(), with _mail_busy locking its controls during a request.
 */
#include "ui/screens/options_screen.h"

#include "core/build_config.h"
#include "core/ini_file.h"
#include "core/settings.h"
#include "core/sfx_set.h"
#include "core/text_tables.h"
#include "net/server_profile.h"
#include "singletons/game.h"
#include "singletons/sfx.h"
#include "ui/screens/press_relay.h"
#include "ui/screens/screen_nodes.h"
#include "ui/shell/app_root.h"
#include "ui/shell/touch_scroll.h"
#include "ui/shell/touch_slider.h"
#include "ui/shell/ui_kit.h"

#include <QDesktopServices>
#include <QFile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace {
const QString TAB = QStringLiteral("Tab");
const QString TAB_ON = QStringLiteral("TabOn");
// These node names are paired by index with the lists in Settings, so both must keep the same
// order; the loops over them stop at the shorter list.
const QStringList LANGUAGE_NODES{"Ru", "Uk", "En"};
const QStringList BASE_NODES{"B1280", "B1600", "B1920"};
const QStringList FONT_NODES{"F085", "F100", "F115", "F130"};

void highlight(QQuickItem* button, bool on)
{
    // TAB_ON marks the chosen option of a group, so callers pass over the whole group to clear the
    // former choice too.
    if (button)
        button->setProperty("variation", on ? TAB_ON : TAB);
}

// The frame that the interface gets in a window of that size for that base.
QSize frame_in(QSize window, QSize base)
{
    // A window without an area has no aspect ratio, and its height or width would be a zero
    // divisor below, so the base itself is the answer.
    if (window.isEmpty() || base.isEmpty())
        return base;
    // The cross products compare aspect ratios without division, in 64 bits. A window narrower
    // than the base keeps the base width and gains height: 1024×768 with base 1280×720 gives
    // 737280 <= 983040, hence 1280×960.
    if (qint64(window.width()) * base.height() <= qint64(window.height()) * base.width())
        return QSize(base.width(), int(qint64(window.height()) * base.width() / window.width()));
    // A wider window keeps the base height and gains width, rounded down: 2560×1080 with base
    // 1280×720 gives 1706×720.
    return QSize(int(qint64(window.width()) * base.height() / window.height()), base.height());
}

QString pair_text(QSize size)
{
    return QStringLiteral("%1\u00D7%2").arg(size.width()).arg(size.height());
}

QString mail_path()
{
    return ServerProfile::path(QString::fromLatin1(OptionsScreen::MAIL_FILE));
}
}

OptionsScreen::OptionsScreen(QQuickItem* parent)
    : QQuickItem(parent)
{
}

QQuickItem* OptionsScreen::_node(const char* name) const
{
    // The lookup is made anew on each call, and callers treat null as a control that the layout
    // does not have. The const_cast serves find(), which is given a non-const root.
    return ScreenNodes::find(const_cast<OptionsScreen*>(this), QString::fromLatin1(name));
}

QString OptionsScreen::code_of(const QString& typed)
{
    // Compiled once and shared by later calls, since the code field runs this on every text
    // change.
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    QString all;
    QString six;
    for (auto it = digits.globalMatch(typed); it.hasNext();) {
        const QString run = it.next().captured(0);
        all += run;
        // A later run of six replaces an earlier one, so "12 345678" gives "345678". A run of
        // seven does not count as one of six.
        if (run.size() == CODE_DIGITS)
            six = run;
    }
    // Without a run of six the digits are joined: "123 456" gives "123456", "1234567" gives
    // "234567" and "12a" gives "12". A result reduces to itself, which _on_code_typed() relies on.
    return six.isEmpty() ? all.right(CODE_DIGITS) : six;
}

QString OptionsScreen::shown_address(const QString& url)
{
    const QUrl parsed(url);
    // Text that does not parse is not shown at all, because user info could not be cut out of it.
    if (!parsed.isValid())
        return QString();
    return parsed.adjusted(QUrl::RemoveUserInfo).toString();
}

void OptionsScreen::componentComplete()
{
    QQuickItem::componentComplete();
    _game = Game::instance();
    if (QQuickItem* close = _node("Close")) {
        // The controls are reached as plain QQuickItem, so their QML signals are connected by name
        // at run time; a misspelt signal or slot shows up as a warning then, not as a compile
        // error.
        UiKit::mark_alone(close, UiKit::icon(UiKit::ICON_BACK));
        connect(close, SIGNAL(clicked()), this, SIGNAL(closed()));
    }
    for (const char* flag : {"VSync", "Fps", "SfxDebug"}) {
        if (QQuickItem* box = _node(flag))
            connect(box, SIGNAL(toggled()), this, SLOT(_on_flag()));
    }
    // The press lambdas capture this pointer instead of a bare `this`: it turns null when the
    // screen is destroyed, and a press that comes later does nothing.
    const QPointer<OptionsScreen> self(this);
    for (int i = 0; i < LANGUAGE_NODES.size() && i < Settings::LANGUAGES.size(); ++i) {
        const QString code = Settings::LANGUAGES.at(i);
        PressRelay::on_press(_node(LANGUAGE_NODES.at(i).toLatin1().constData()), [self, code] {
            if (self)
                self->_choose_language(code);
        });
    }
    // The empty string put first stands for the automatic choice and lines up with "Auto" in
    // base_nodes; _say_static() likewise lights "Auto" when the stored choice is empty.
    QStringList bases{QString()};
    bases << Settings::BASE_SIZES;
    const QStringList base_nodes = QStringList{"Auto"} + BASE_NODES;
    for (int i = 0; i < base_nodes.size() && i < bases.size(); ++i) {
        const QString value = bases.at(i);
        PressRelay::on_press(_node(base_nodes.at(i).toLatin1().constData()), [self, value] {
            if (!self)
                return;
            // The setting is stored before the signal goes out, so that a listener reading the
            // settings finds the new base, and refresh() then draws the result.
            Settings::set_base_size(value);
            emit self->base_chosen();
            self->refresh();
        });
    }
    for (int i = 0; i < FONT_NODES.size() && i < Settings::FONT_SCALES.size(); ++i) {
        const double scale = Settings::FONT_SCALES.at(i);
        PressRelay::on_press(_node(FONT_NODES.at(i).toLatin1().constData()), [self, scale] {
            if (!self)
                return;
            Settings::set_font_scale(scale);
            self->refresh();
        });
    }
    if (auto* slider = qobject_cast<TouchSlider*>(_node("Slider"))) {
        slider->set_step_size(Settings::SFX_VOLUME_STEP);
        connect(slider, &TouchSlider::value_changed, this, &OptionsScreen::_on_volume);
        // The click is asked for on settled, not on value_changed, so a drag does not ask for one
        // at each step.
        connect(slider, &TouchSlider::settled, this, [] {
            if (Sfx* sfx = Sfx::instance())
                sfx->play(SfxSet::CLICK);
        });
    }
    PressRelay::on_press(_node("Ping"), [self] {
        if (self)
            self->_ping();
    });
    PressRelay::on_press(_node("Reconnect"), [self] {
        if (!self || !self->_game)
            return;
        self->_game->reconnect();
        self->_say_link();
    });
    if (QQuickItem* name = _node("WhoName"))
        connect(name, SIGNAL(accepted()), this, SLOT(_submit_name()));
    if (QQuickItem* ok = _node("WhoOk"))
        connect(ok, SIGNAL(clicked()), this, SLOT(_submit_name()));
    PressRelay::on_press(_node("MailAttach"), [self] {
        if (self)
            self->_ask_code(QStringLiteral("attach"));
    });
    PressRelay::on_press(_node("MailLogin"), [self] {
        if (self)
            self->_ask_code(QStringLiteral("login"));
    });
    if (QQuickItem* code = _node("MailCode")) {
        connect(code, SIGNAL(textChanged()), this, SLOT(_on_code_typed()));
        connect(code, SIGNAL(accepted()), this, SLOT(_confirm()));
    }
    if (QQuickItem* confirm = _node("MailConfirm"))
        connect(confirm, SIGNAL(clicked()), this, SLOT(_confirm()));
    const QString community = QString::fromUtf8(build_config::COMMUNITY_URL);
    if (QQuickItem* row = _node("Community"))
        row->setVisible(!community.isEmpty());
    PressRelay::on_press(_node("Discord"), [community] { QDesktopServices::openUrl(QUrl(community)); });

    if (_game) {
        connect(_game, &Game::link_changed, this, &OptionsScreen::_on_link);
        connect(_game, &Game::state_advanced, this, &OptionsScreen::_on_tick);
        connect(_game, &Game::refused, this, &OptionsScreen::_on_refused);
    }
    ScreenNodes::follow_language(this);
    // The texts set from C++ are built in the language of the moment, so a change of locale needs
    // a full redraw.
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &OptionsScreen::refresh);
    const QString version = Settings::app_version();
    _say_line("Build", version, !version.isEmpty());
    // refresh() and _say_link() return early until this is set, so it must come before the first
    // refresh(). _recall() goes between them because _say_mail() draws the request it restores.
    _ready = true;
    _recall();
    refresh();
}

void OptionsScreen::refresh()
{
    // Guards against calls from QML or from signals that arrive before componentComplete() has
    // finished its setup.
    if (!_ready)
        return;
    const std::pair<const char*, const char*> flags[] = {
        {"VSync", Settings::VSYNC}, {"Fps", Settings::FPS_COUNTER}, {"SfxDebug", Settings::SFX_DEBUG}};
    for (const auto& [name, key] : flags) {
        // Setting `checked` fires no toggled(): the handlers hear only the player.
        if (QQuickItem* box = _node(name))
            box->setProperty("checked", Settings::get_flag(QString::fromLatin1(key)));
    }
    _say_static();
    _say_bases();
    // Not forced, so a name the player is in the middle of typing survives the redraw.
    _say_name(false);
    _say_mail();
    _say_note();
    _say_link();
}

void OptionsScreen::_say_line(const char* name, const QString& text, bool shown)
{
    QQuickItem* label = _node(name);
    UiKit::show_plain(label, text);
    if (label)
        label->setVisible(shown);
}

namespace {
// Lays out the subtree now, as the next frame would, so that what just appeared has its place.
void lay_out(QQuickItem* item)
{
    item->ensurePolished();
    // Parents are polished before their children, since a layout gives its children their sizes.
    for (QQuickItem* child : item->childItems())
        lay_out(child);
}
}

void OptionsScreen::_reveal(QQuickItem* node)
{
    auto* scroll = qobject_cast<TouchScroll*>(_node("Scroll"));
    // isVisible() also covers the ancestors, so nothing scrolls while the whole screen is hidden.
    if (node == nullptr || scroll == nullptr || !node->isVisible())
        return;
    // Nested layouts settle over a few passes.
    for (int pass = 0; pass < 3; ++pass)
        lay_out(this);
    // The position is relative to the viewport, so it already includes the current scroll: 0 is
    // the top edge and scroll->height() the bottom edge.
    const qreal top = node->mapToItem(scroll, QPointF(0, 0)).y();
    const qreal bottom = top + node->height();
    constexpr qreal MARGIN = 16.0;
    // Scrolls by the hidden part plus the margin. With a viewport of 600, a scroll of 100 and a
    // bottom at 640, the new scroll is 100 + 40 + 16 = 156. A node above the edge, with its top at
    // -30, gives 100 - 30 - 16 = 54.
    if (bottom > scroll->height())
        scroll->set_scroll_y(int(std::ceil(scroll->scroll_y() + bottom - scroll->height() + MARGIN)));
    else if (top < 0.0)
        scroll->set_scroll_y(int(scroll->scroll_y() + top - MARGIN));
}

void OptionsScreen::_say_static()
{
    // Only the language part of the locale is compared, so "en_US" counts as "en".
    const QString running = TextTables::locale().left(2);
    for (int i = 0; i < LANGUAGE_NODES.size() && i < Settings::LANGUAGES.size(); ++i)
        highlight(_node(LANGUAGE_NODES.at(i).toLatin1().constData()), Settings::LANGUAGES.at(i) == running);
    const QString choice = Settings::base_choice();
    highlight(_node("Auto"), choice.isEmpty());
    for (int i = 0; i < BASE_NODES.size() && i < Settings::BASE_SIZES.size(); ++i)
        highlight(_node(BASE_NODES.at(i).toLatin1().constData()), Settings::BASE_SIZES.at(i) == choice);
    for (int i = 0; i < FONT_NODES.size() && i < Settings::FONT_SCALES.size(); ++i)
        highlight(_node(FONT_NODES.at(i).toLatin1().constData()), qFuzzyCompare(Settings::FONT_SCALES.at(i), Settings::font_scale()));
    const double volume = Settings::sfx_volume();
    if (auto* slider = qobject_cast<TouchSlider*>(_node("Slider"))) {
        // Without the blocker, set_value() could come back through value_changed to _on_volume()
        // and store the volume again on a mere redraw.
        const QSignalBlocker quiet(slider);
        slider->set_value(volume);
    }
    _say_line("Value", QStringLiteral("%1%").arg(std::lround(volume * 100.0)));
}

void OptionsScreen::_say_bases()
{
    // Before the item is in a window the size is empty, and frame_in() then returns each base
    // unchanged.
    const QSize window_size = window() ? window()->size() : QSize();
    const QSize automatic = AppRoot::auto_base(window_size);
    QQuickItem* button = _node("Auto");
    if (button)
        button->setProperty("text", UiKit::text(QStringLiteral("BASE_AUTO"), {pair_text(frame_in(window_size, automatic))}));
    // The buttons read the frame this window would really get, not the nominal base, so the texts
    // depend on the window size and are renewed on each tick.
    for (int i = 0; i < BASE_NODES.size() && i < Settings::BASE_SIZES.size(); ++i) {
        if (QQuickItem* fixed = _node(BASE_NODES.at(i).toLatin1().constData()))
            fixed->setProperty("text", pair_text(frame_in(window_size, Settings::pair_of(Settings::BASE_SIZES.at(i)))));
    }
}

void OptionsScreen::_on_flag()
{
    // One slot serves the three boxes and tells them apart by objectName. sender() is set only
    // during a call made by a signal, so a direct call ends here.
    QObject* box = sender();
    if (box == nullptr)
        return;
    const bool on = box->property("checked").toBool();
    const QString name = box->objectName();
    if (name == QLatin1String("VSync")) {
        Settings::set_flag(QString::fromLatin1(Settings::VSYNC), on);
        // Redrawn at once, because this flag takes effect later than the others and the note has
        // to say so.
        _say_note();
    } else if (name == QLatin1String("Fps")) {
        Settings::set_flag(QString::fromLatin1(Settings::FPS_COUNTER), on);
    } else if (name == QLatin1String("SfxDebug")) {
        Settings::set_flag(QString::fromLatin1(Settings::SFX_DEBUG), on);
        emit sfx_debug_changed(on);
    }
}

void OptionsScreen::_on_volume()
{
    auto* slider = qobject_cast<TouchSlider*>(_node("Slider"));
    if (slider == nullptr)
        return;
    Settings::set_sfx_volume(slider->value());
    // The percentage is read back from Settings, not from the slider, so the label shows the value
    // that was kept.
    _say_line("Value", QStringLiteral("%1%").arg(std::lround(Settings::sfx_volume() * 100.0)));
}

void OptionsScreen::_say_note()
{
    // The swap interval is fixed when the window is made: the note says when a change shows.
    const QString key = Settings::vsync_note();
    _say_line("Note", key.isEmpty() ? QString() : UiKit::text(key), !key.isEmpty());
}

// The code is taken by value because a coroutine keeps its parameters across the wait, while a
// reference could outlive its string. The press lambda drops the returned task, and the coroutine
// still runs to its end.
QCoro::Task<> OptionsScreen::_choose_language(QString code)
{
    if (!_game)
        co_return;
    const QPointer<OptionsScreen> self(this);
    co_await _game->choose_language(code);
    if (self)
        refresh();
}

void OptionsScreen::_say_link()
{
    if (!_ready || !_game)
        return;
    const Game& g = *_game;
    QStringList status;
    if (!g.online()) {
        status << UiKit::text(QStringLiteral("LINK_OFFLINE"));
        if (!g.link_down_reason().isEmpty())
            status << g.link_down_reason();
    } else {
        status << UiKit::text(QStringLiteral("LINK_ONLINE"));
        // A negative ping, an empty build and a zero seed are left out of the line instead of
        // being shown as values.
        if (g.ping_msec() >= 0)
            status << UiKit::text(QStringLiteral("LINK_MS"), {QString::number(g.ping_msec())});
        if (!g.server_build().isEmpty())
            status << UiKit::text(QStringLiteral("LINK_VERSION"), {g.server_build()});
        if (g.world_seed() != 0)
            status << UiKit::text(QStringLiteral("LINK_WORLD"), {QString::number(g.world_seed())});
    }
    _say_line("Status", status.join(UiKit::JOIN));
    // "measuring" is set by _ping(). Without this check the next tick would enable the button
    // again while a measurement is still running.
    if (QQuickItem* ping = _node("Ping"))
        ping->setEnabled(g.online() && !ping->property("measuring").toBool());
    if (QQuickItem* again = _node("Reconnect"))
        again->setEnabled(true);
    _say_line("Address", shown_address(g.server_url()));

    QStringList feed;
    const double age = g.view_age();
    feed << (age >= 0.0 ? UiKit::text(QStringLiteral("FEED_STATE_AGO"), {UiKit::duration(age)})
                        : UiKit::text(QStringLiteral("FEED_STATE_NONE")));
    feed << UiKit::text(QStringLiteral("FEED_UPDATES"), {QString::number(g.pushes())});
    feed << (g.belt_at() > 0.0 ? UiKit::text(QStringLiteral("FEED_BELT"),
                 {QString::number(g.layer().planets.size()), UiKit::duration(std::max(0.0, g.now() - g.belt_at()))})
                               : UiKit::text(QStringLiteral("FEED_BELT_NONE")));
    _say_line("Feed", feed.join(UiKit::JOIN));

    const double offset = g.clock_offset();
    QString clock;
    // Offsets under one second either way count as the same clock; the sign picks the wording and
    // the duration is always given as positive, so -90 reads as behind by 90.
    if (std::abs(offset) < 1.0)
        clock = UiKit::text(QStringLiteral("CLOCK_SAME"));
    else if (offset > 0.0)
        clock = UiKit::text(QStringLiteral("CLOCK_AHEAD"), {UiKit::duration(offset)});
    else
        clock = UiKit::text(QStringLiteral("CLOCK_BEHIND"), {UiKit::duration(-offset)});
    _say_line("Clock", clock);

    // Zero means that no refusal is recorded, and the label is hidden.
    if (_fault_at <= 0.0) {
        _say_line("Fault", QString(), false);
        return;
    }
    // A reason without a text of its own falls back to one that quotes the raw reason, so the line
    // never ends up blank.
    QString text = UiKit::refusal_text(_fault_reason, _fault_args, &g.data());
    if (text.isEmpty())
        text = UiKit::text(QStringLiteral("FAULT_UNKNOWN"), {_fault_reason});
    _say_line("Fault", UiKit::text(QStringLiteral("FAULT"),
        {UiKit::intent_name(_fault_what), text, UiKit::duration(std::max(0.0, g.now() - _fault_at))}));
}

void OptionsScreen::_on_link(bool is_online)
{
    // Coming online can change the name and the mail address as well, so everything is redrawn;
    // going offline touches the link panel alone.
    if (is_online)
        refresh();
    else
        _say_link();
}

void OptionsScreen::_on_tick()
{
    if (!isVisible())
        return;
    _say_link();
    // The tick also picks up a resized window for the base buttons, and below it moves the
    // countdown of a pending mail request.
    _say_bases();
    if (!_mail_purpose.isEmpty())
        _say_mail();
}

void OptionsScreen::_on_refused(const QString& what, const QString& reason, const QVariantMap& args)
{
    // Built on demand, since the general branch below stores the raw reason and arguments and lets
    // _say_link() word them in the language of that moment.
    auto text = [&] {
        const QString said = UiKit::refusal_text(reason, args, _game ? &_game->data() : nullptr);
        return said.isEmpty() ? UiKit::text(QStringLiteral("REFUSE_UNAVAILABLE")) : said;
    };
    if (what == QLatin1String("player_rename")) {
        _say_line("WhoFault", text());
        return;
    }
    // Rename and mail refusals are shown beside their own fields and return before the general
    // fault is recorded, so they do not replace the last one in the link panel.
    if (what == QLatin1String("mail")) {
        _say_line("MailFault", text());
        _reveal(_node("MailFault"));
        return;
    }
    _fault_what = what;
    _fault_reason = reason;
    _fault_args = args;
    _fault_at = _game ? _game->now() : 0.0;
    if (isVisible())
        _say_link();
}

QCoro::Task<> OptionsScreen::_ping()
{
    QQuickItem* ping = _node("Ping");
    if (!_game || ping == nullptr)
        co_return;
    // The button and the screen are guarded separately, because either may be gone when the answer
    // comes.
    const QPointer<QQuickItem> button(ping);
    const QPointer<OptionsScreen> self(this);
    ping->setProperty("measuring", true);
    ping->setEnabled(false);
    co_await _game->measure_ping();
    if (button) {
        button->setProperty("measuring", false);
        button->setEnabled(true);
    }
    if (self)
        _say_link();
}

void OptionsScreen::_say_name(bool forced)
{
    if (!_game)
        return;
    QQuickItem* field = _node("WhoName");
    if (field == nullptr)
        return;
    // The field is overwritten only while it still holds what was last put there. With "abc" shown
    // and "abcd" typed, a redraw leaves the field and its fault line alone. `forced` is for a
    // finished rename, when the field holds the typed name.
    if (forced || field->property("text").toString() == _who_shown) {
        _who_shown = _game->player_name();
        field->setProperty("text", _who_shown);
        _say_line("WhoFault", QString(), false);
    }
    const int limit = _game->player_name_limit();
    field->setProperty("maximumLength", limit > 0 ? limit : 32767);
    field->setProperty("placeholderText", UiKit::text(QStringLiteral("OPTIONS_NAME_EMPTY")));
    _say_line("WhoNote", UiKit::text(QStringLiteral("OPTIONS_NAME_HINT")));
}

void OptionsScreen::_submit_name()
{
    _rename();
}

QCoro::Task<> OptionsScreen::_rename()
{
    QQuickItem* field = _node("WhoName");
    if (!_game || field == nullptr)
        co_return;
    const QString name = field->property("text").toString().trimmed();
    // A name that is unchanged after trimming sends no request.
    if (name == _game->player_name())
        co_return;
    _say_line("WhoFault", QString(), false);
    const QPointer<OptionsScreen> self(this);
    const bool renamed = co_await _game->rename_player(name);
    // After a refusal the typed text stays for correction, along with the fault that _on_refused()
    // put below it.
    if (self && renamed)
        _say_name(true);
}

bool OptionsScreen::_awaiting_code()
{
    // More than a query: a request whose time has run out is forgotten here, including its file.
    // The end itself counts as expired, as does having no game to read the time from.
    if (_mail_purpose.isEmpty())
        return false;
    if (_game && _game->now() < _mail_until)
        return true;
    _forget_request();
    return false;
}

void OptionsScreen::_say_mail()
{
    if (!_ready || !_game)
        return;
    const QString bound = _game->account_email();
    // An address that is now bound has completed the attach request, so it is dropped before
    // _awaiting_code() could report it as still pending.
    if (_mail_purpose == QLatin1String("attach") && !bound.isEmpty())
        _forget_request();
    const bool awaiting = _awaiting_code();
    if (awaiting)
        _say_line("MailNote", UiKit::text(QStringLiteral("OPTIONS_MAIL_SENT"),
            {_mail_to, UiKit::duration(std::max(0.0, _mail_until - _game->now()))}));
    else if (!bound.isEmpty())
        _say_line("MailNote", UiKit::text(QStringLiteral("OPTIONS_MAIL_BOUND"), {bound}));
    else
        _say_line("MailNote", UiKit::text(QStringLiteral("OPTIONS_MAIL_NONE")));
    if (QQuickItem* attach = _node("MailAttach"))
        attach->setVisible(bound.isEmpty());
    if (QQuickItem* warn = _node("MailWarn"))
        warn->setVisible(bound.isEmpty());
    if (QQuickItem* row = _node("CodeRow")) {
        // The row is scrolled to only at the moment it appears; doing it on every tick would pull
        // the player back from wherever they scrolled.
        const bool appears = awaiting && !row->isVisible();
        row->setVisible(awaiting);
        if (appears)
            _reveal(row);
    }
    if (QQuickItem* address = _node("MailAddress"))
        address->setProperty("placeholderText", UiKit::text(QStringLiteral("OPTIONS_MAIL_ADDRESS")));
    if (QQuickItem* code = _node("MailCode"))
        code->setProperty("placeholderText", UiKit::text(QStringLiteral("OPTIONS_MAIL_CODE")));
    _set_mail_locks();
}

void OptionsScreen::_set_mail_locks()
{
    for (const char* button : {"MailAttach", "MailLogin"}) {
        if (QQuickItem* item = _node(button))
            item->setEnabled(!_mail_busy);
    }
    for (const char* field : {"MailAddress", "MailCode"}) {
        // The fields become read-only instead of disabled, since a disabled item loses the active
        // focus in Qt Quick.
        if (QQuickItem* item = _node(field))
            item->setProperty("readOnly", _mail_busy);
    }
    if (QQuickItem* confirm = _node("MailConfirm")) {
        QQuickItem* code = _node("MailCode");
        const int typed = code ? int(code->property("text").toString().size()) : 0;
        // The button needs exactly CODE_DIGITS characters, the same condition that _confirm_code()
        // checks again for the accepted() path.
        confirm->setEnabled(!_mail_busy && typed == CODE_DIGITS);
    }
}

QCoro::Task<> OptionsScreen::_ask_code(QString purpose)
{
    QQuickItem* field = _node("MailAddress");
    const QString address = field ? field->property("text").toString().trimmed() : QString();
    // The busy check makes a second press during a request a no-op, so at most one mail request is
    // under way.
    if (address.isEmpty() || _mail_busy || !_game)
        co_return;
    _say_line("MailFault", QString(), false);
    // Set before the wait and cleared after it on each path where the screen still exists.
    _mail_busy = true;
    _set_mail_locks();
    const QPointer<OptionsScreen> self(this);
    const int lifetime = co_await _game->mail_send(address, purpose);
    if (!self)
        co_return;
    // Whatever the answer (a code, a refusal, a dropped link), the request is over.
    _mail_busy = false;
    // No positive lifetime means no new code. An earlier pending request stays as it was, and
    // _say_mail() unlocks the controls without touching the fault line.
    if (lifetime <= 0 || !_game) {
        _say_mail();
        co_return;
    }
    // The lifetime becomes a moment on the game's clock: at 1000 with a lifetime of 600 the
    // request ends at 1600. It is stored before _say_mail(), which shows the code row from it.
    _remember(purpose, address, _game->now() + lifetime);
    if (QQuickItem* code = _node("MailCode")) {
        code->setProperty("text", QString());
        code->forceActiveFocus();
    }
    _say_mail();
}

void OptionsScreen::_on_code_typed()
{
    QQuickItem* code = _node("MailCode");
    if (code == nullptr)
        return;
    const QString typed = code->property("text").toString();
    const QString reduced = code_of(typed);
    if (reduced != typed) {
        // Setting the text fires textChanged and enters this slot again; the nested call finds the
        // text already reduced and stops there. The cursor is then put at the end.
        code->setProperty("text", reduced);
        code->setProperty("cursorPosition", int(reduced.size()));
    }
    _set_mail_locks();
}

void OptionsScreen::_confirm()
{
    _confirm_code();
}

QCoro::Task<> OptionsScreen::_confirm_code()
{
    QQuickItem* field = _node("MailCode");
    const QString code = field ? field->property("text").toString() : QString();
    // _awaiting_code() comes after the length check, so an incomplete code does not reach it. An
    // expired request is forgotten here and nothing is sent.
    if (_mail_busy || code.size() != CODE_DIGITS || !_awaiting_code() || !_game)
        co_return;
    _say_line("MailFault", QString(), false);
    _mail_busy = true;
    _set_mail_locks();
    // Copied because a tick during the wait may forget the request and clear _mail_purpose, while
    // the login branch below still needs it.
    const QString purpose = _mail_purpose;
    const QPointer<OptionsScreen> self(this);
    const bool confirmed = co_await _game->mail_confirm(_mail_to, purpose, code);
    if (!self)
        co_return;
    _mail_busy = false;
    // A refused code leaves the request pending, so another can be tried until the time runs out.
    if (!confirmed) {
        _say_mail();
        co_return;
    }
    _forget_request();
    if (QQuickItem* again = _node("MailCode"))
        again->setProperty("text", QString());
    if (purpose == QLatin1String("login")) {
        // The next redraw fills in the name of the account signed in to.
        if (QQuickItem* name = _node("WhoName"))
            name->setProperty("text", QString());
        // Field and _who_shown are now both empty and therefore match, which is what lets an
        // unforced _say_name() fill the field.
        _who_shown.clear();
    }
    _say_mail();
}

void OptionsScreen::_remember(const QString& purpose, const QString& to, double until)
{
    _mail_purpose = purpose;
    _mail_to = to;
    _mail_until = until;
    IniFile file;
    file.set_text(QString::fromLatin1(MAIL_SECTION), QStringLiteral("email"), to);
    file.set_text(QString::fromLatin1(MAIL_SECTION), QStringLiteral("purpose"), purpose);
    file.set_real(QString::fromLatin1(MAIL_SECTION), QStringLiteral("until"), until);
    const QString path = mail_path();
    // A failed write costs only the restoring after a restart; the request goes on from the
    // members set above.
    if (!file.write(path))
        qWarning("options: cannot write %s: %s", qPrintable(path), qPrintable(file.error()));
}

void OptionsScreen::_recall()
{
    const QString path = mail_path();
    if (!QFile::exists(path))
        return;
    IniFile file;
    const QString section = QString::fromLatin1(MAIL_SECTION);
    const bool read = file.read(path) == IniFile::Status::READ;
    const QString to = file.text(section, QStringLiteral("email"));
    const QString purpose = file.text(section, QStringLiteral("purpose"));
    // A file that cannot be read, lacks an address or has an unknown purpose is removed, so it is
    // not tried again at the next start.
    if (!read || to.isEmpty() || (purpose != QLatin1String("attach") && purpose != QLatin1String("login"))) {
        QFile::remove(path);
        return;
    }
    _mail_purpose = purpose;
    _mail_to = to;
    _mail_until = file.real(section, QStringLiteral("until"));
    // The stored end may have passed meanwhile; _awaiting_code() then clears the members and the
    // file, and the address field stays as it was.
    if (_awaiting_code()) {
        if (QQuickItem* address = _node("MailAddress"))
            address->setProperty("text", to);
    }
}

void OptionsScreen::_forget_request()
{
    // Members and file go together: with the file left behind, _recall() would bring the request
    // back at the next start.
    _mail_purpose.clear();
    _mail_to.clear();
    _mail_until = 0.0;
    const QString path = mail_path();
    if (QFile::exists(path))
        QFile::remove(path);
}
