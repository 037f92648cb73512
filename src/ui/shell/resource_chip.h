#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Stock, cap and fill bar of one resource of the selected base, with a warning in place of the
// cap while production is wasted. It reads the game by itself and recomputes only while shown.
// Its layout (widgets/ResourceChip.qml): Box/TitleRow/Icon, Box/TitleRow/Title,
// Box/ValueRow/Value, Box/ValueRow/Cap and the progress bar Box/Bar (0 to 100).
class ResourceChip : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ResourceChipItem)
    Q_PROPERTY(int resource_index READ resource_index WRITE set_resource_index NOTIFY resource_index_changed)
    Q_PROPERTY(bool wasted READ wasted NOTIFY refreshed)
public:
    // A stock this close under its cap counts as at the cap.
    static constexpr double FULL_SLACK = 0.001;

    explicit ResourceChip(QQuickItem* parent = nullptr);

    int resource_index() const { return _res; }
    void set_resource_index(int res);
    bool wasted() const { return _wasted; }

    // Reads the selected base's stock, cap and rate, and shows them.
    Q_INVOKABLE void refresh();

signals:
    void resource_index_changed();
    void refreshed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void _on_state_advanced();
    // The texts and looks of what the chip last read, again (a language or theme change).
    void _retitle();

private:
    void _dress();

    QPointer<QQuickItem> _icon;
    QPointer<QQuickItem> _title;
    QPointer<QQuickItem> _value;
    QPointer<QQuickItem> _cap;
    QPointer<QQuickItem> _bar;
    int _res = 0;
    bool _wasted = false;
    bool _shown_base = false;
    double _cap_amount = 0.0;
};
