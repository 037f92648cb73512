#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVector>
#include <QtQml/qqmlregistration.h>

class Game;
#include "ui/map/march_row.h"
class QQmlComponent;

// The list of the player's fleets under way below the map's top bar, soonest phase end first:
// SHOWN rows while folded, as many as its room holds while unfolded, and the fold button
// "More" below the box "Rows". Rows are pooled: made on demand, never freed, only shown and
// hidden. It refreshes at the game's state tick while shown; a row's Recall asks the game to
// send that fleet home. Apart from its buttons it lets the pointer through to the map.
class MarchStrip : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MarchStripItem)
public:
    static constexpr int SHOWN = 2;
    static constexpr const char* ROW_LAYOUT = "qrc:/Quivern/Map/map/MarchRow.qml";

    explicit MarchStrip(QQuickItem* parent = nullptr);

    // The game it lists; the one made last when none is given before start.
    void set_game(Game* game);

    Q_INVOKABLE void refresh();
    // The height in pixels the strip may fill.
    Q_INVOKABLE void fit_room(double room);
    Q_INVOKABLE void put_away(bool away);
    // The mission of the shown row under a point of the strip's parent (-1 when none).
    Q_INVOKABLE int mission_at(QPointF at) const;
    Q_INVOKABLE bool covers(QPointF at) const;

    bool folded() const { return _folded; }
    int shown_rows() const;
    MarchRow* row(int index) const { return index >= 0 && index < _pool.size() ? _pool[index].data() : nullptr; }
    QQuickItem* more() const { return _more; }

signals:
    void place_requested(int cx, int cy);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void _on_more();
    void _on_recall(int mission_id);
    void _on_tick();

private:
    int _fitting() const;
    MarchRow* _new_row();
    bool _rows_shown() const;

    QPointer<Game> _game;
    QPointer<QQuickItem> _rows;
    QPointer<QQuickItem> _more;
    QPointer<QQmlComponent> _row_component;
    QVector<QPointer<MarchRow>> _pool;
    double _room = 0.0;
    bool _started = false;
    bool _folded = true;
    bool _away = false;
};
