#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QVector>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>

class ShipClass;
class ShipDef;

// The chosen class's card in the shipyard: the turnable portrait (or the class's picture), its
// name, description and roles, and six stat rows in two columns. Its layout
// (screens/ShipCard.qml) holds "ShipView", "Portrait", "ClassName", "Description", "Roles" and
// the lists "StatsLeft" and "StatsRight"; each stat row (screens/ShipStat.qml) holds "Caption"
// and "Value".
class ShipCard : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShipCardItem)
    Q_PROPERTY(QString ship READ ship NOTIFY shown)
public:
    struct Stat {
        const char* label;        // translation key
        double ShipClass::*field;
        const char* unit;         // translation key with one placeholder, or null
    };
    static const std::array<Stat, 6> STATS;
    // The roles the card names, by role id, as translation keys.
    static const QList<QPair<QString, QString>> ROLE_NAMES;

    explicit ShipCard(QQuickItem* parent = nullptr);

    void show_class(const std::shared_ptr<ShipDef>& def, const std::shared_ptr<const ShipClass>& info);
    QString ship() const { return _ship; }
    // The roles text of a class: empty without numbers or when none of its roles is named.
    static QString roles_text(const ShipClass* info);

signals:
    void shown();

protected:
    void componentComplete() override;

private:
    void _caption();
    void _redraw();

    QPointer<QQuickItem> _view;
    QPointer<QQuickItem> _portrait;
    QPointer<QQuickItem> _class_name;
    QPointer<QQuickItem> _description;
    QPointer<QQuickItem> _roles;
    QVector<QPointer<QQuickItem>> _rows;
    QVector<QPointer<QQuickItem>> _values;
    std::shared_ptr<ShipDef> _def;
    std::shared_ptr<const ShipClass> _info;
    QString _ship;
};
