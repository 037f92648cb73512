#pragma once

#include "dev/bench.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

class BeltSky;
class QQuickItem;

// The sky lab: every sky preset of data/skies side by side over the preview, each in a frame of
// its own aimed as the map's camera and scrolled as the map would scroll it above a chosen point
// of the belt. It saves the presets and sends a chosen one into the belt's own sky look, the
// file the map and the battle replay draw their backdrop from.
class SkyLab : public Bench {
    Q_OBJECT
    Q_PROPERTY(int columns MEMBER columns)
    Q_PROPERTY(bool captions MEMBER captions)
    Q_PROPERTY(double pitch MEMBER pitch)
    Q_PROPERTY(double yaw MEMBER yaw)
    Q_PROPERTY(double fov MEMBER fov)
    Q_PROPERTY(double along MEMBER along)
    Q_PROPERTY(double across MEMBER across)
    Q_PROPERTY(int chosen MEMBER chosen)
    Q_CLASSINFO("button _read", "Read the presets; icon load")
    Q_CLASSINFO("button _rebuild", "Rebuild the row; icon reload")
    Q_CLASSINFO("button _save", "Save the presets; icon save")
    Q_CLASSINFO("columns", "group The frame; range 1 4 1")
    Q_CLASSINFO("captions", "group The frame")
    Q_CLASSINFO("pitch", "group The frame; range -89 -1 0.5; suffix °")
    Q_CLASSINFO("yaw", "group The frame; range -180 180 1; suffix °")
    Q_CLASSINFO("fov", "group The frame; range 10 110 0.5; suffix °")
    Q_CLASSINFO("along", "group The frame; range 0 1 0.001")
    Q_CLASSINFO("across", "group The frame; range 0 1 0.01")
    Q_CLASSINFO("chosen", "group The belt's own; range 0 15 1")
    Q_CLASSINFO("button _send", "Send to the belt; icon forward; group The belt's own")
public:
    static constexpr const char* SKIES_DIR = "data/skies";
    static constexpr const char* GRID = "LabGrid";
    static constexpr const char* TILE = "qrc:/Quivern/Dev/dev/SkyTile.qml";

    explicit SkyLab(QObject* parent = nullptr);

    QString name() const override { return QStringLiteral("sky"); }
    QString scene() const override { return QStringLiteral("sky_lab.qml"); }
    QStringList group_order() const override { return {QString(), "The frame", "The belt's own"}; }

    int columns = 3;
    bool captions = true;
    double pitch = -55.0;
    double yaw = 0.0;
    double fov = 35.0;
    double along = 0.5;
    double across = 0.5;
    int chosen = 0;

    // The presets on the bench, in the order of their frames; an entry may be empty.
    QList<QPointer<BeltSky>> skies() const { return _skies; }
    void set_skies(const QList<BeltSky*>& skies);
    // "—" for an empty entry, "a copy, tied to no file" for a look of no file, else its file's
    // name without folder and extension.
    static QString name_of(const BeltSky* sky);
    // The belt's size in world units, taken from the layer table once it is known.
    QSizeF belt() const { return _belt; }
    // The point of the belt the frames show the sky above.
    QPointF focus() const;
    // The frames inside the grid, in the order of the presets.
    QList<QQuickItem*> frames() const;

    Q_INVOKABLE void _read();
    Q_INVOKABLE void _rebuild();
    Q_INVOKABLE void _save();
    Q_INVOKABLE void _send();

protected:
    void knob_changed(const QString& name) override;
    void ready() override;

private slots:
    void _aim();

private:
    void _listen();
    void _drop_grid();
    QQuickItem* _area() const;

    QList<QPointer<BeltSky>> _skies;
    QPointer<QQuickItem> _grid;
    QSizeF _belt;
};
