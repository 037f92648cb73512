#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>

class Bench;

// The inspector sheet of a bench as the host window's QML shows it: one row per group heading,
// button and knob, in the bench's order (a group's buttons stand at its head), and the calls
// the rows make. Every value shown is read from the bench; every edit goes through it.
class Inspector : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rows_changed)
    Q_PROPERTY(int revision READ revision NOTIFY values_changed)
public:
    explicit Inspector(Bench* bench, QObject* parent = nullptr);

    QVariantList rows() const { return _rows; }
    int revision() const { return _revision; }
    // The row of a knob or button, -1 when there is none.
    Q_INVOKABLE int row_of(const QString& name) const;
    // `seen` is the revision, so that bindings read the value again after every change.
    Q_INVOKABLE QVariant value(const QString& name, int seen) const;
    Q_INVOKABLE QString text(const QString& name, int seen) const;
    Q_INVOKABLE bool set(const QString& name, const QVariant& value);
    Q_INVOKABLE bool press(const QString& label);

signals:
    void rows_changed();
    void values_changed();

private:
    void _build();

    QPointer<Bench> _bench;
    QVariantList _rows;
    int _revision = 0;
};
