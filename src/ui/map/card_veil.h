#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class CardReveal;

// Plays the info card's entrance and exit over it: a grid of cells in the look's order lands
// over the card, gives way to the card's own background, then the card's content fades in; the
// exit runs the same film backwards from wherever the clock stands. It stands beside the card in
// the same parent, drawn over it, and never takes the pointer. At rest it draws nothing anew.
class CardVeil : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr double FAINT = 0.02; // a cell or an edge at most this opaque is not drawn

    explicit CardVeil(QQuickItem* parent = nullptr);

    void bind(QQuickItem* panel, QQuickItem* content, CardReveal* look);
    void restyle(CardReveal* look);
    void play_in();
    void play_out();
    void settle(bool shown);
    bool is_playing() const { return _direction != 0; }
    bool is_shown() const;
    double clock() const { return _t; }
    // One frame of `seconds`: follows the panel and moves the clock while it runs.
    void step(double seconds);

    void paint(QPainter* painter) override;

private:
    void _apply();
    double _total() const;

    QPointer<QQuickItem> _panel;
    QPointer<QQuickItem> _content;
    QPointer<CardReveal> _look;
    double _t = 0.0;
    int _direction = 0;
};
