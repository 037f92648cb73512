#pragma once

#include "core/quivern.h"

#include "ui/screens/offer_order.h"

#include <QPointer>
#include <optional>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

class ModuleDef;
class Offer;
class PriceTag;

// One module kind of the definitions on the buildings list: what building or upgrading it at the
// selected base costs and does, and the one button that orders it. It holds no game state: it
// redraws from Game's selected base and its module offer when set up, at every refresh its
// screen asks for, and when the language changes. Pressing Build emits build_pressed; the screen
// sends the order (Game::build).
//
// Layout (screens/ModuleRow.qml): the image "Icon", the labels "Title", "Desc", "Needs",
// "Level", "Effect" and "Time", the price tags Row/Numbers/Cost/Price0..2 and the button "Build".
class ModuleRow : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ModuleRowItem)
    Q_PROPERTY(QString module_id READ module_id NOTIFY set_up)
public:
    static constexpr double SECONDS_PER_HOUR = 3600.0;

    explicit ModuleRow(QQuickItem* parent = nullptr);

    // Keeps the definition, shows its icon, name and description, then refreshes.
    void setup(std::shared_ptr<const ModuleDef> def);
    // Redraws from the selected base and its offer; without either the row keeps what it showed.
    Q_INVOKABLE void refresh();
    QString module_id() const;

    // The effect line of a module kind: the effect at the level held and after the next step.
    static QString effect_text(Quivern::ModuleKind kind, const Offer& offer);

signals:
    void build_pressed(const QString& id);
    void set_up();

protected:
    void componentComplete() override;

private slots:
    void _on_build_clicked();
    void _on_language_changed();

private:
    void _show_names();

    std::shared_ptr<const ModuleDef> _def;
    QPointer<QQuickItem> _icon;
    QPointer<QQuickItem> _title;
    QPointer<QQuickItem> _desc;
    QPointer<QQuickItem> _needs;
    QPointer<QQuickItem> _level;
    QPointer<QQuickItem> _effect;
    QPointer<QQuickItem> _time;
    QPointer<QQuickItem> _build;
    std::array<QPointer<PriceTag>, 3> _prices;
    std::optional<OfferOrder::Shown> _shown;
};
