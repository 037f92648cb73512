#pragma once

#include "net/alliance_borders.h"
#include "net/belt_records.h"

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRect>
#include <QRectF>
#include <QVector>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Game;
class MapScreen;
class MinimapLook;

// The whole belt as one small baked picture: the ground, a dust dot for every planet and
// asteroid of the belt copy, the alliances' territory, marks for what the player knows, and a
// frame around the stretch the map's camera looks at (in two pieces across the x seam). A press
// or a drag over it tells `picked` with the belt point under the finger.
//
// The picture is baked only when its data or size changed; the dust, which covers every body of
// the belt, is kept by the belt's versions and the number of mines. On a large belt the bake runs
// on a worker from copies of the points and returns a plain image; its result is taken on the
// main thread, and a bake that lands after newer data asked for another is dropped.
class Minimap : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MinimapItem)
    // Belt width over height, for layouts that keep the picture in proportion (0 without a belt).
    Q_PROPERTY(double belt_ratio READ belt_ratio NOTIFY belt_changed)
public:
    static constexpr double FRAME_STROKE = 2.0;
    static constexpr double FRAME_MIN = 10.0;
    // From this many bodies on the bake leaves the main thread.
    static constexpr int WORKER_BODIES = 20000;

    // A body's dot: its point as a share of the belt (x right, y down) and its colour.
    struct Dot {
        QPointF share;
        QRgb color = 0;
    };
    // Everything a bake reads, copied so that a worker may run it.
    struct Bake {
        QSize size;
        int sectors_x = 0;
        QImage dust; // kept from an earlier bake, or null when it must be made
        QRgb ground = 0;
        QRgb planet = 0;
        QRgb asteroid = 0;
        int dust_floor = 1;
        double dust_share = 0.4;
        int mark_floor = 2;
        double mark_share = 0.8;
        // The dust: the belt copy's records (their places never change once built), read only
        // when the dust is made; the worker keeps them alive while it reads.
        std::shared_ptr<const BeltRecords> records;
        double belt_width = 0.0;
        double belt_height = 0.0;
        QImage territory; // the small image of one texel a sector, or null
        QVector<Dot> marks; // in drawing order
        int generation = 0;
    };
    struct Baked {
        QImage dust;
        QImage picture;
        int generation = 0;
    };

    explicit Minimap(QQuickItem* parent = nullptr);
    ~Minimap() override;

    // The map screen whose view it frames and whose marks it draws; the game it reads.
    Q_INVOKABLE void bind(QObject* map);
    void set_game(Game* game);
    // The length a picture `across` pixels high needs to keep the belt's proportions.
    Q_INVOKABLE double length_for(double across) const;
    // Asks for a redraw when the map's view moved: the frame driver's call while shown.
    void frame_check();

    // A dot's side in pixels for a picture `width` wide over `sectors_x` columns.
    static int dot_side(int width, int sectors_x, int floor, double share);
    // Overwrites the side × side square of the dot, pushed inside the image.
    static void put_dot(QImage& image, QPointF share, int side, QRgb color);
    // The bake itself: pure, on copies.
    static Baked bake(Bake input);
    // The camera frame's rectangles on a field (one, or two across the seam), before clipping.
    static QVector<QRectF> frame_of(const QRectF& view, double belt_width, double belt_height, const QRectF& field);

    const QImage& picture() const { return _picture; }
    const QImage& dust() const { return _dust; }
    bool bake_due() const { return _baked_field.isEmpty() || _baked_field != _field_of(); }
    bool baking() const { return _watcher.isRunning(); }
    int bakes() const { return _bakes; }
    int dust_bakes() const { return _dust_bakes; }
    // Starts a bake when one is due: done at once on a small belt, handed to a worker on a large one.
    void request_bake();
    // Bakes now when a bake is due, and waits for one on a worker (tests and benches).
    void bake_now();
    // Waits for a bake on a worker and takes it.
    void finish_bake();

    double belt_ratio() const { return length_for(1.0); }

signals:
    void picked(QPointF at);
    void belt_changed();

protected:
    void paint(QPainter* painter) override;
    void componentComplete() override;
    void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void updatePolish() override;
    void touchEvent(QTouchEvent* event) override;

private:
    bool _drawable() const;
    QRect _field_of() const;
    void _due();
    void _start_bake();
    void _take(const Baked& baked, const QRect& field);
    QImage _territory(QSize picture);
    bool _pick(QPointF local);
    void _listen();

    QPointer<Game> _game;
    QPointer<MapScreen> _map;
    QImage _picture;
    QImage _dust;
    int _dust_planets = -1;
    int _dust_mines = -1;
    int _dust_count = -1;
    QImage _small;
    quint64 _small_key = 0;
    QImage _scaled;
    QRect _baked_field;
    QRectF _view;
    QFutureWatcher<Baked> _watcher;
    QRect _pending_field;
    int _pending_versions[3] {-1, -1, -1}; // planets, mines, mine count of the dust under way
    int _generation = 0;
    int _bakes = 0;
    int _dust_bakes = 0;
    bool _listening = false;
    double _ratio = 0.0;
};
