#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Game;

// The full screen of the player's options and of the link's diagnostics: language, base size,
// font scale, volume, vsync and the two overlays; the link panel with ping and reconnect; the
// player's name; and the e-mail part, which attaches an address or signs in with a mailed code,
// keeping a pending request in "mail_code.cfg" of the server's folder (never the code itself).
// It never switches screens: it emits closed, base_chosen and sfx_debug_changed. Its layout
// (screens/OptionsScreen.qml) names every control.
class OptionsScreen : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(OptionsScreenItem)
public:
    static constexpr int CODE_DIGITS = 6;
    static constexpr const char* MAIL_FILE = "mail_code.cfg";
    static constexpr const char* MAIL_SECTION = "code";

    explicit OptionsScreen(QQuickItem* parent = nullptr);

    // Sets the check buttons from the flags and redraws everything.
    Q_INVOKABLE void refresh();
    // What a typed code reduces to: the last run of exactly six digits, else the last six of all
    // digits together (all of them when fewer).
    static QString code_of(const QString& typed);
    // The server's address as shown: never with the user's name or password in it.
    static QString shown_address(const QString& url);
    bool mail_busy() const { return _mail_busy; }
    QString mail_purpose() const { return _mail_purpose; }

signals:
    void closed();
    void base_chosen();
    void sfx_debug_changed(bool on);

protected:
    void componentComplete() override;

private slots:
    void _on_link(bool is_online);
    void _on_tick();
    void _on_refused(const QString& what, const QString& reason, const QVariantMap& args);
    void _on_flag();
    void _on_volume();
    void _on_code_typed();
    void _submit_name();
    void _confirm();

private:
    QCoro::Task<> _choose_language(QString code);
    QCoro::Task<> _ping();
    QCoro::Task<> _rename();
    QCoro::Task<> _ask_code(QString purpose);
    QCoro::Task<> _confirm_code();

    void _say_static();
    void _say_bases();
    void _say_name(bool forced);
    void _say_mail();
    void _say_note();
    void _say_link();
    void _say_line(const char* name, const QString& text, bool shown = true);
    // Scrolls the screen so that the node shows whole, when it does not already.
    void _reveal(QQuickItem* node);
    void _set_mail_locks();

    bool _awaiting_code();
    void _remember(const QString& purpose, const QString& to, double until);
    void _recall();
    void _forget_request();

    QQuickItem* _node(const char* name) const;

    QPointer<Game> _game;
    bool _ready = false;
    QString _fault_what;
    QString _fault_reason;
    QVariantMap _fault_args;
    double _fault_at = 0.0;
    QString _mail_purpose;
    QString _mail_to;
    double _mail_until = 0.0;
    bool _mail_busy = false;
    QString _who_shown;
};
