#pragma once

#include "ui/screens/offer_order.h"

#include <QPointer>
#include <optional>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

class PriceTag;
class ResearchDef;

// One research branch on the base screen's list: the level reached, what the next level costs
// and takes, and the one button that orders it for the whole empire. Research is paid by the home
// base (the empire's first), whichever base is selected. It holds no game state and redraws from
// Game's research offer when set up, at each refresh its screen asks for, and when the language
// changes. Pressing Take emits research_pressed; the screen sends the order (Game::research).
//
// Layout (screens/ResearchRow.qml): the labels "Title", "Level" and "Time", the price tags
// Box/Cost/Price0..2 and the button "Take".
class ResearchRow : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ResearchRowItem)
    Q_PROPERTY(QString branch_id READ branch_id NOTIFY set_up)
public:
    explicit ResearchRow(QQuickItem* parent = nullptr);

    // Keeps the definition, shows the branch's name, then refreshes.
    void setup(std::shared_ptr<const ResearchDef> def);
    // Redraws from the research offer and the home base; without an offer the row keeps what it
    // showed.
    Q_INVOKABLE void refresh();
    QString branch_id() const;

signals:
    void research_pressed(const QString& id);
    void set_up();

protected:
    void componentComplete() override;

private slots:
    void _on_take_clicked();
    void _on_language_changed();

private:
    std::shared_ptr<const ResearchDef> _def;
    QPointer<QQuickItem> _title;
    QPointer<QQuickItem> _level;
    QPointer<QQuickItem> _time;
    QPointer<QQuickItem> _take;
    std::array<QPointer<PriceTag>, 3> _prices;
    std::optional<OfferOrder::Shown> _shown;
};
