#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// One resource amount with the resource's icon: in the resource's colour, in the danger colour
// when the player is short, or always in the dark ink on bright plates. Hidden at 0. Its layout
// (widgets/PriceTag.qml) is a row of the image "Icon" and the label "Value".
class PriceTag : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PriceTagItem)
    Q_PROPERTY(Tone tone READ tone WRITE set_tone NOTIFY tone_changed)
public:
    enum Tone { RESOURCE = 0, INK = 1 };
    Q_ENUM(Tone)

    explicit PriceTag(QQuickItem* parent = nullptr);

    Tone tone() const { return _tone; }
    void set_tone(Tone tone);

    // Shown only for an amount above 0; a hidden tag keeps everything else as it was.
    Q_INVOKABLE void show_amount(int res, double amount, bool is_short);

signals:
    void tone_changed();

protected:
    void componentComplete() override;

private slots:
    void _redress();

private:
    QPointer<QQuickItem> _icon;
    QPointer<QQuickItem> _value;
    QPointer<QQuickItem> _backing;
    Tone _tone = RESOURCE;
    int _res = -1;
    bool _short = false;
};
