#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <array>

// The pick or the star mark of a mail row: a toggle button showing one of two glyphs, tinted
// by its state. Its layout (widgets/MailMark.qml) holds the flat icon button "Button". A mark is
// live (after carry) or a blank place in a row where no mark applies (after stand_blank).
class MailMark : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MailMarkItem)
    Q_PROPERTY(Shape shape READ shape WRITE set_shape NOTIFY shape_changed)
    Q_PROPERTY(bool on READ is_on NOTIFY shown)
    Q_PROPERTY(bool blank READ is_blank NOTIFY shown)
public:
    enum Shape { PICK = 0, KEEP = 1 };
    Q_ENUM(Shape)

    struct Glyphs {
        QString off;
        QString on;
    };
    static const std::array<Glyphs, 2>& glyphs();
    static const std::array<QColor, 2>& on_colors();

    explicit MailMark(QQuickItem* parent = nullptr);

    Shape shape() const { return _shape; }
    void set_shape(Shape shape);
    bool is_on() const;
    bool is_blank() const { return _blank; }

    // Sets the state without a toggle, makes the mark live and shows the state's glyph.
    Q_INVOKABLE void carry(bool on);
    // Off without a toggle, no glyph, and the pointer passes through.
    Q_INVOKABLE void stand_blank();

signals:
    // The player toggled the mark.
    void toggled(bool on);
    void shape_changed();
    void shown();

protected:
    void componentComplete() override;

private slots:
    void _on_toggled();

private:
    void _set_live(bool live);
    void _show_glyph();

    QPointer<QQuickItem> _button;
    Shape _shape = PICK;
    bool _blank = false;
};
