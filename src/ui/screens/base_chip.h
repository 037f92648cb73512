#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class Planet;
class PlaceLink;

// One base in the base strip: a button with the base's title, its address as a place link and
// what it is doing. Its layout (screens/BaseChip.qml) holds the button "Chip" with the label
// "Title", the place link "Address" and the label "Doing". It keeps nothing but what fill wrote.
class BaseChip : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BaseChipItem)
public:
    explicit BaseChip(QQuickItem* parent = nullptr);

    void fill(const QString& title, const Planet* place, const QString& doing, bool chosen, bool alarmed = false);

signals:
    void pressed();
    void place_requested(int cx, int cy);

protected:
    void componentComplete() override;

private:
    QPointer<QQuickItem> _chip;
    QPointer<QQuickItem> _title;
    QPointer<PlaceLink> _address;
    QPointer<QQuickItem> _doing;
    // What fill last wrote, so that an unchanged chip costs a comparison.
    QString _shown_title;
    QString _shown_doing;
    const Planet* _shown_place = nullptr;
    QString _shown_address;
    int _shown_flags = -1;
};
