#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QQmlContext>
#include <QPointer>
#include <QString>
#include <QVector>

class QQmlComponent;
class QQuickItem;

// Plates of one layout over the map (a base's name, a fleet's count...), made on first need and
// kept for good: each frame asks for as many as it shows and the rest are hidden, so a steady
// map makes no item. A plate ignores the pointer. Each plate hangs under a plain item of its
// own, which is what moves, so that moving it never touches the plate's layout; the plate keeps
// the size of its content by itself.
class PlatePool {
public:
    explicit PlatePool(QString layout);
    ~PlatePool();
    PlatePool(const PlatePool&) = delete;
    PlatePool& operator=(const PlatePool&) = delete;

    // Where new plates go (the overlay's markers layer); its QML context makes them.
    void set_layer(QQuickItem* layer, QQmlContext* context)
    {
        _layer = layer;
        _context = context;
    }
    // The plate at index, made when the pool is shorter; null when the layout cannot be made.
    QQuickItem* plate(int index);
    // Places plate index with its top left at `at` and shows it.
    void place(int index, QPointF at);
    void hide(int index);
    // Hides every plate from index on.
    void hide_from(int index);
    bool shown(int index) const;
    int size() const { return int(_plates.size()); }
    // How many plates were ever made: none is ever freed.
    int made() const { return size(); }
    // The plate's rectangle in the layer's coordinates.
    QRectF rect_of(int index) const;
    // The plate's "Title" label; the plate itself when its layout has none.
    QQuickItem* title(int index) const;
    // Shows `text` as plain text on plate index's title; a plate already showing that text is
    // left alone. True when the text changed.
    bool set_title(int index, const QString& text);
    // Gives plate index the theme variation, or its border the colour, when it has another.
    void set_variation(int index, const QString& variation);
    // Whether plate index was last placed for this very anchor, view and size, so that placing
    // it again would change nothing; `remember` notes them after a placing. Hiding forgets.
    bool still(int index, QPointF anchor, quint64 view, double scale) const;
    void remember(int index, QPointF anchor, quint64 view, double scale);
    void tint(int index, const QColor& paint);

private:
    struct Entry {
        QPointer<QQuickItem> carrier; // the plain item the plate hangs under
        QPointer<QQuickItem> plate;
        QPointer<QQuickItem> title;
        // What the plate was last given, so that a steady frame writes nothing to it.
        QString text;
        bool titled = false;
        QString variation;
        QColor paint;
        bool placed = false;
        QPointF anchor;
        quint64 view = 0;
        double scale = 0.0;
        QSizeF size;
    };

    bool _grow();

    QString _layout;
    QPointer<QQuickItem> _layer;
    QPointer<QQmlContext> _context;
    QPointer<QQmlComponent> _component;
    QVector<Entry> _plates;
};
