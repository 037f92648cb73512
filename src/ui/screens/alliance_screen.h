#pragma once

#include "ui/screens/sample_rows.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Game;
class AllianceView;

// The full screen on which the player founds an alliance, answers invitations and, once a
// member, sees the roster and runs the alliance by rank. It holds no alliance of its own: it
// draws Game::alliance(), sends every command through the game and redraws on
// alliance_changed. Leave, Disband and each row's Lead act only on a second press within
// ARM_SECONDS; an armed button is disarmed when the screen hides or its row is rebuilt, so a
// lone press later never sends a command armed long ago.
// Its layout (screens/AllianceScreen.qml) names its parts; the three lists each hold a sample
// row as their first child (screens/AllianceInviteRow.qml, AllianceMemberRow.qml,
// AllianceInvitedRow.qml).
class AllianceScreen : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AllianceScreenItem)
public:
    static constexpr double ARM_SECONDS = 4.0;

    explicit AllianceScreen(QQuickItem* parent = nullptr);

    // Seconds of a monotonic clock; empty restores the steady clock (tests).
    static void set_clock(const std::function<double()>& seconds);

    Q_INVOKABLE void open();
    // The armed two-press button, or null.
    QQuickItem* armed() const { return _armed; }
    // The frame step: disarms a button whose time has run out.
    void frame();

signals:
    void closed();
    void place_requested(int cx, int cy);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void _redraw();
    void _on_refused(const QString& what, const QString& reason, const QVariantMap& args);
    void _press_found();
    void _press_ask();
    void _press_rename();
    void _press_leave();
    void _press_disband();

private:
    QCoro::Task<> _found();
    QCoro::Task<> _ask();
    QCoro::Task<> _rename();
    void _draw_invites(const AllianceView& a);
    void _draw_roster(const AllianceView& a);
    void _draw_member(QQuickItem* row, int index, const AllianceView& a);
    void _align_actions();
    void _draw_rename(const AllianceView& a);
    void _say_captions();
    // A press on a two-press button: the second within the window sends `command`.
    void _press_two(QQuickItem* button, const std::function<void()>& command);
    void _arm(QQuickItem* button);
    void _disarm();
    void _hide_lines();
    void _attach_window(QQuickWindow* window);
    QQuickItem* _node(const char* path) const;

    QPointer<Game> _game;
    bool _ready = false;
    SampleRows _invites;
    SampleRows _members;
    SampleRows _invited;
    QString _written_name;
    QString _written_tag;
    QPointer<QQuickItem> _armed;
    // The refusal lines that say the link is down, by node name: they go when it is back.
    QSet<QString> _offline_lines;
    double _disarm_at = 0.0;
    QPointer<QQuickWindow> _window;
};
