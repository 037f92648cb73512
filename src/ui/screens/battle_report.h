#pragma once

#include "core/battle_side.h"
#include "ui/screens/row_pool.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Game;
class GameEvent;

// The battle card over the base screen: the verdict of one fought battle in its outcome's
// colour, its date, place, rounds and loot, and each side's ships sent and left, with the
// replay. It keeps only the id of its event and looks the event up again on every state update,
// closing when the event or its battle is gone. Its layout is screens/BattleReport.qml.
class BattleReport : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BattleReportItem)
public:
    static inline const QString BATTLE_ROW = QStringLiteral("qrc:/Quivern/Screens/screens/ReportLine.qml");

    explicit BattleReport(QQuickItem* parent = nullptr);

    // Shows the event's battle; an unknown event, or one without a battle, leaves the card as it is.
    Q_INVOKABLE void show_event(int event_id);
    Q_INVOKABLE void close();
    Q_INVOKABLE void back() { close(); }
    Q_INVOKABLE bool is_open() const { return isVisible() && _event_id >= 0; }
    int event_id() const { return _event_id; }
    // Whether Replay shows: only in a build with the battle screen.
    Q_INVOKABLE void set_replay_shown(bool on);
    int rows_made() const { return _rows.made(); }

signals:
    void place_requested(int cx, int cy);
    void replay_requested(int event_id);

protected:
    void componentComplete() override;

private slots:
    void _on_state_advanced();
    void _on_replay();
    void _retitle();

private:
    struct Line {
        QString name;
        QString value;
        QColor color;
    };
    void _fill(const GameEvent& event);
    void _fit(QQuickItem* list, const QVector<Line>& lines);
    static QVector<Line> _side_lines(const std::shared_ptr<BattleSide>& side, const Game& game);

    QPointer<Game> _game;
    int _event_id = -1;
    bool _replay_shown = false;
    QPointer<QQuickItem> _veil, _verdict, _when, _link, _close, _facts, _theirs_head, _ours_head, _ours, _theirs, _replay;
    RowPool _rows{BATTLE_ROW};
};
