#pragma once

#include "ui/looks/ship_parts.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <memory>
#include <vector>

class QQmlComponent;
class QQuick3DObject;
class ShipDef;
class ShipStudio;

// The turnable portrait of one ship class: the model in an offscreen 3D view, lit by the
// studio, framed so that every turn the player can give fits, turned with one finger. Its layout
// (scenes/widgets/ShipView.qml, a ShipViewItem root) holds the parts by name: Stage (the offscreen view), Screen (the
// picture that shows it), Camera, Pivot (what the model turns on), Model (the holder of the
// model's parts, under the pivot), Breath (holds the "idle" animation), Room (the view's
// environment) and the lamps Key, Fill and Rim. A class without a model shows its box, lit the
// same way, so the view is never empty; only a model can be turned.
class ShipView : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShipViewItem)
    Q_PROPERTY(bool has_model READ has_model NOTIFY model_changed)
    Q_PROPERTY(double yaw READ yaw NOTIFY turned)
    Q_PROPERTY(double pitch READ pitch NOTIFY turned)
public:
    static constexpr double START_YAW = 219.7;
    static constexpr double START_PITCH = 26.0;
    static constexpr double TURN_PER_UNIT = 0.6; // degrees per pixel of finger travel
    static constexpr double PITCH_LIMIT = 26.0;
    static constexpr double FOV = 30.0; // vertical, degrees
    static constexpr double FRAME_MARGIN = 1.08;
    static constexpr double PIXEL_SCALE_MAX = 3.0;
    static constexpr int STAGE_MSAA = 4;
    static constexpr double FLAME_SHARE = 1.0;
    static constexpr QVector4D CRATE_SHUT{1.0f, 1.0f, 1.0f, 0.0f};
    // The paint of the box that stands for a class without a model.
    static constexpr QVector3D BOX_PAINT{0.5f, 0.55f, 0.62f};
    // A real mouse turns the view like a finger with this id.
    static constexpr int MOUSE_FINGER = std::numeric_limits<int>::max();

    explicit ShipView(QQuickItem* parent = nullptr);
    ~ShipView() override;

    // Shows that class (none empties the view) and answers has_model(). The same class again
    // rebuilds nothing. Until the player turns the view by hand a class brings its own yaw.
    bool show_class(std::shared_ptr<const ShipDef> def);
    // A class is shown and it has both a hull mesh and a hull material.
    bool has_model() const { return _model; }

    double yaw() const { return _yaw; }
    double pitch() const { return _pitch; }
    bool turned_by_hand() const { return _turned_by_hand; }
    int finger() const { return _finger; }
    // The parts drawn now (the box counts as one).
    int part_count() const { return int(_parts.size()); }
    // The model's box in the holder's space, before it is centred.
    QVector3D model_min() const { return _bounds_min; }
    QVector3D model_max() const { return _bounds_max; }

    // The camera's distance from the pivot that fits a model of `size` at every yaw and at any
    // pitch within the limit, in a view of `pixels`, at `zoom`; 0 when nothing can be framed.
    static double frame_distance(const QVector3D& size, const QSizeF& pixels, double zoom);

signals:
    void model_changed();
    void turned();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    struct Part {
        QPointer<QQuick3DObject> node;
        ShipParts::Mesh mesh;
        QVector3D at;
        double root_x = 0.0;
        bool stretched = false; // the flame, drawn stretched along x by the thrust
    };

    void _find_parts();
    void _start();
    void _watch();
    void _refit();
    void _build();
    void _clear();
    void _add_part(const ShipParts::Mesh& mesh, const ShipMaterial& material, const QVector3D& at, bool stretched);
    void _frame();
    void _turn();
    bool _press(int finger, QPointF at);
    bool _drag(int finger, QPointF at);
    bool _release(int finger);
    void _let_go();
    void _light();

    std::shared_ptr<const ShipDef> _def;
    bool _model = false;
    double _yaw = START_YAW;
    double _pitch = START_PITCH;
    bool _turned_by_hand = false;
    ShipParts::MaterialStore _lit_flames;
    ShipParts::MaterialStore _shut_ores;
    int _finger = -1;
    QPointF _finger_start;
    QPointF _turn_start; // (yaw, pitch) when the finger came down
    bool _started = false;

    QPointer<QQuickItem> _stage;
    QPointer<QQuickItem> _screen;
    QPointer<QQuick3DObject> _camera;
    QPointer<QQuick3DObject> _pivot;
    QPointer<QQuick3DObject> _holder;
    QPointer<QObject> _breath;
    QPointer<QObject> _room;
    QPointer<QObject> _key;
    QPointer<QObject> _fill;
    QPointer<QObject> _rim;
    QPointer<ShipStudio> _studio;
    QPointer<QQmlComponent> _part_component;

    std::vector<Part> _parts;
    QVector3D _bounds_min;
    QVector3D _bounds_max;
};
