#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

class PriceTag;
class ResearchDef;

// One level of one research branch on the research pane's ladder: its number, what it unlocks
// (or the branch's per-level text), and, on the next level alone, its price, time and the button
// that orders it. Levels reached are drawn on a dimmed plate; the titles of locked levels and of
// unlocks still pending are muted. Pressing Take emits take_pressed; the pane sends the order.
//
// Layout (screens/TechRow.qml): the plate "Plate" behind the row, the labels "Level", "Title",
// "Note" and "Time", the price tags "Price0".."Price2" and the button "Take".
class TechRow : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TechRowItem)
    Q_PROPERTY(State state READ state NOTIFY refreshed)
    Q_PROPERTY(int level READ level NOTIFY refreshed)
    Q_PROPERTY(bool title_muted READ title_muted NOTIFY refreshed)
public:
    enum State { TAKEN, NEXT, LOCKED };
    Q_ENUM(State)
    // The plate's opacity on a level already reached.
    static constexpr double TAKEN_OPACITY = 0.55;

    explicit TechRow(QQuickItem* parent = nullptr);

    // Keeps the branch and the level, then refreshes.
    void setup(std::shared_ptr<const ResearchDef> def, int level);
    // Redraws from the branch's research offer and the home base.
    Q_INVOKABLE void refresh();

    State state() const { return _state; }
    int level() const { return _level_number; }
    bool title_muted() const { return _muted; }

signals:
    void take_pressed(const QString& id);
    void refreshed();

protected:
    void componentComplete() override;

private slots:
    void _on_take_clicked();

private:
    std::shared_ptr<const ResearchDef> _def;
    int _level_number = 0;
    State _state = LOCKED;
    bool _muted = false;
    QColor _title_ink;
    QPointer<QQuickItem> _plate;
    QPointer<QQuickItem> _level;
    QPointer<QQuickItem> _title;
    QPointer<QQuickItem> _note;
    QPointer<QQuickItem> _time;
    QPointer<QQuickItem> _take;
    std::array<QPointer<PriceTag>, 3> _prices;
};
