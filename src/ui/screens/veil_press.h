#pragma once

#include <QObject>

class QQuickItem;

// Makes a plain filled rectangle take presses: a pointer button press or a touch press on it is
// taken (so it reaches nothing beneath) and told as `pressed`. The cards and overlays close on it.
class VeilPress : public QObject {
    Q_OBJECT
public:
    // Watches the veil until either dies; a null veil does nothing.
    static VeilPress* watch(QQuickItem* veil, QObject* owner);

signals:
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VeilPress(QObject* owner);
};
