#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ShipDef;
class TouchSlider;

// One ship class in the send panel's list: its picture, name and count at home, the ships taken
// as a number and a slider, and the buttons None, Minus, Plus and All. The value stays between 0
// and the ceiling, which the panel sets from what the fleet's line still allows. Its layout
// (map/ShipPick.qml) holds the image "Icon", the labels "Name", "Have" and "Taken", the slider
// "Slider" and the buttons "Minus", "Plus", "None" and "All".
class ShipPick : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShipPickItem)
public:
    explicit ShipPick(QQuickItem* parent = nullptr);

    // Shows the class with its count at home, the ceiling (below 0 becomes 0) and the value
    // (held between 0 and the ceiling); emits nothing. Before the layout is complete it waits.
    void bind_class(const ShipDef& def, int at_home, int ceiling, int taken);
    // A new ceiling (below 0 becomes 0) cuts a value above it; emits nothing.
    void set_ceiling(int ceiling);
    const QString& class_id() const { return _id; }
    int taken() const { return _taken; }
    int ceiling() const { return _ceiling; }
    int at_home() const { return _at_home; }

    // The player's choice: held between 0 and the ceiling; a change emits `changed`, and for a
    // button `settled` right after.
    void choose(int value, bool by_button);

signals:
    // The player changed the value.
    void changed(const QString& id, int taken);
    // The player finished a change: let go of the slider, or pressed a button that changed it.
    void settled(const QString& id, int taken);

protected:
    void componentComplete() override;

private slots:
    void _on_slider();
    void _on_let_go();
    void _on_minus() { choose(_taken - 1, true); }
    void _on_plus() { choose(_taken + 1, true); }
    void _on_none() { choose(0, true); }
    void _on_all() { choose(_ceiling, true); }

private:
    void _show_class();
    void _write();

    QPointer<QQuickItem> _icon;
    QPointer<QQuickItem> _name;
    QPointer<QQuickItem> _have;
    QPointer<QQuickItem> _shown_taken;
    QPointer<TouchSlider> _slider;
    QPointer<QQuickItem> _minus;
    QPointer<QQuickItem> _plus;
    QPointer<QQuickItem> _none;
    QPointer<QQuickItem> _all;
    QString _id;
    QString _display_name;
    QString _picture;
    int _at_home = 0;
    int _ceiling = 0;
    int _taken = 0;
    bool _bound = false;
    // Set while the row writes its own slider, whose echo is not the player's.
    bool _writing = false;
};
