#pragma once

#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A belt address shown as an underlined link; a press asks for the map at the cell it leads to.
// Its layout (widgets/PlaceLink.qml) holds a flat button "Button" whose content is the box
// "Row" with the label "Text" and the underline "Line". Without an address, or when told not to
// lead, the link is plain text that the pointer passes through to what lies beneath.
class PlaceLink : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlaceLinkItem)
    Q_PROPERTY(QString address READ address NOTIFY shown)
    Q_PROPERTY(bool open READ is_open NOTIFY shown)
    Q_PROPERTY(QPoint cell READ cell WRITE leads_to NOTIFY cell_changed)
public:
    static inline const QString NO_ADDRESS = QStringLiteral("\u2014");

    explicit PlaceLink(QQuickItem* parent = nullptr);

    // Shows the address (NO_ADDRESS when empty); the link opens only with an address and
    // `leads`. Called before the layout is complete, it takes effect once it is.
    Q_INVOKABLE void show_address(const QString& address, bool leads = true);
    // The cell a press asks for; a cell with x below 0 asks for nothing.
    Q_INVOKABLE void leads_to(QPoint cell);

    QString address() const { return _address; }
    bool is_open() const { return _open; }
    QPoint cell() const { return _cell; }

signals:
    void place_requested(int cx, int cy);
    // Every press, whatever the cell: for callers that give a press a meaning of their own.
    void pressed();
    void shown();
    void cell_changed();

protected:
    void componentComplete() override;

private slots:
    void _on_clicked();
    void _redress();
    void _claim_width();

private:
    void _apply(const QString& address, bool leads);

    QPointer<QQuickItem> _button;
    QPointer<QQuickItem> _row;
    QPointer<QQuickItem> _text;
    QPointer<QQuickItem> _line;
    std::optional<std::pair<QString, bool>> _pending;
    QString _address;
    bool _open = false;
    QPoint _cell{-1, -1};
};
