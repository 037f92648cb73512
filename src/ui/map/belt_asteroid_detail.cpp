/*
 * Picks the asteroids that look largest from the camera and draws them with finer shapes,
 * instanced through the shared fields. A refresh ranks the candidates, keeps those whose shape is
 * ready, regroups the instances if that set or its shapes changed, and then places them all. The
 * returned indices tell the caller which asteroids entered or left this drawing.
 */
#include "ui/map/belt_asteroid_detail.h"

#include "net/layer.h"
#include "planetgen/planet_presets.h"
#include "ui/looks/belt_shapes.h"
#include "ui/looks/planet_look.h"
#include "ui/map/belt_camera.h"
#include "ui/map/belt_detail.h"
#include "ui/map/view_bounds.h"

#include <QQuick3DObject>

#include <algorithm>
#include <cmath>

BeltAsteroidDetail::BeltAsteroidDetail(QQuick3DObject* root, const BeltCamera* camera, QQuick3DObject* material,
    int variants)
    : _camera(camera)
    , _material(material)
    , _shapes(BeltShapes::for_near_asteroids())
    , _fields(root, [this](int key) { return _fields.new_shape_field(*_shapes, key, _material); })
{
    _shapes->variants = variants;
    _shapes->subdivisions = SUBDIVISIONS;
}

BeltAsteroidDetail::~BeltAsteroidDetail()
{
    finish();
}

void BeltAsteroidDetail::finish()
{
    _shapes->finish();
}

void BeltAsteroidDetail::forget()
{
    _fields.slot_by({});
    _fields.hand_over();
    _drawn.clear();
    _keys.clear();
    _drawn_set.clear();
    _near.clear();
    _stale = true;
}

QVector<int> BeltAsteroidDetail::refresh(const Layer* layer, const QVector<double>& placed_x)
{
    _changed.clear();
    const bool landed = _shapes->pump();
    if (!_camera)
        return {};
    const CameraPose& pose = _camera->pose();
    const std::array<double, 8> seen {pose.position.x, pose.position.y, pose.position.z, pose.euler_degrees.x,
        pose.euler_degrees.y, pose.fov_degrees, _camera->frame_size().width(), _camera->frame_size().height()};
    // Only the camera, the frame size and landed shapes are compared here; a new layer or new
    // placed_x alone goes unnoticed until forget() marks the state stale.
    if (!landed && !_stale && seen == _seen)
        return {};
    _seen = seen;
    _stale = false;
    if (!layer) {
        // Copied first, because forget() empties _drawn.
        _changed = _drawn;
        forget();
        return _changed;
    }

    const QVector<int> ranked = _rank(*layer, placed_x);
    QVector<std::pair<int, int>> kept;
    QHash<int, int> look_of_res;
    for (const int k : std::as_const(ranked)) {
        const Mine& mine = *layer->mines[k];
        auto look = look_of_res.find(mine.shown_res());
        if (look == look_of_res.end())
            look = look_of_res.insert(mine.shown_res(), PlanetPresets::asteroid_look_for_res(mine.shown_res()));
        if (*look == 0)
            continue;
        _shapes->want(*look);
        const int key = _shapes->key_of(*look, mine.shape);
        if (_shapes->ready_for(key))
            kept.append({k, key});
    }
    // Taken from the ranking rather than from kept, so an asteroid still waiting for its shape
    // also gets the lower threshold next time.
    _near = QSet<int>(ranked.cbegin(), ranked.cend());
    // Ordered by index, so asteroids that merely trade places in distance do not force a
    // regrouping.
    std::sort(kept.begin(), kept.end());
    QVector<int> indices, keys;
    for (const auto& [k, key] : kept) {
        indices.append(k);
        keys.append(key);
    }
    if (indices != _drawn || keys != _keys)
        _swap(*layer, indices, keys);
    _place(*layer, placed_x);
    return _changed;
}

QVector<int> BeltAsteroidDetail::_rank(const Layer& layer, const QVector<double>& placed_x) const
{
    const std::optional<BeltDetail::Ruler> measure = BeltDetail::ruler_of(*_camera, layer.mine_radii);
    if (!measure)
        return {};
    const double ruler = measure->ruler;
    const double per_distance = measure->per_distance;
    const double keep = NEAR_PIXELS * KEEP_FACTOR;
    // Beyond this distance even an asteroid already near is too small. With a ruler of 30000, one
    // enters at 1500 (20 pixels) and stays until 2000 (15 pixels), which stops flicker at the
    // edge.
    const double reject = ruler / keep;
    const Vec3d eye = _camera->pose().position;
    const Mat4d view = _camera->view_matrix();
    QVector<std::pair<double, int>> found;
    const int n = std::min(int(layer.mines.size()), int(placed_x.size()));
    for (int k = 0; k < n; ++k) {
        const Mine* mine = layer.mines[k].get();
        const double x = placed_x[k];
        // A NaN position skips the asteroid. An offset along one axis is never longer than the
        // full distance, so this cheap test drops nothing that could pass the size test below.
        if (!mine || std::isnan(x) || std::abs(x - eye.x) > reject || std::abs(mine->y - eye.z) > reject)
            continue;
        const Vec3d at {x, 0.0, mine->y};
        const double d = (at - eye).length();
        // The camera looks along its negative z, so only points in front pass; a distance of 0 is
        // refused before it is divided by.
        if (!(d > 0.0) || !(-view.map_point(at).z > 0.0))
            continue;
        const double g = ruler / d;
        if (g < (_near.contains(k) ? keep : NEAR_PIXELS))
            continue;
        if (!BeltDetail::on_screen(*_camera, at, layer.mine_radius(mine->level) / d * per_distance))
            continue;
        found.append({g, k});
    }
    // Largest first, so the cap of NEAR_MAX cuts the smallest; equal sizes keep index order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QVector<int> ranked;
    for (int i = 0; i < found.size() && i < NEAR_MAX; ++i)
        ranked.append(found[i].second);
    return ranked;
}

void BeltAsteroidDetail::_swap(const Layer& layer, const QVector<int>& indices, const QVector<int>& keys)
{
    const QSet<int> now(indices.cbegin(), indices.cend());
    // Compared with the old set before it is replaced below. An asteroid that only changes its
    // shape is in both sets and is not reported.
    for (const int k : std::as_const(_drawn)) {
        if (!now.contains(k))
            _changed.append(k);
    }
    for (const int k : indices) {
        if (!_drawn_set.contains(k))
            _changed.append(k);
    }
    // Set before slot_by(), whose callback reads _drawn to fill slot j.
    _drawn = indices;
    _keys = keys;
    _drawn_set = now;
    _fields.slot_by(keys, [this, &layer] {
        for (int j = 0; j < _drawn.size(); ++j) {
            const Mine& mine = *layer.mines[_drawn[j]];
            _fields.set_color(j, QVector4D(1.0f, 1.0f, 1.0f, 1.0f));
            _fields.set_custom(j, PlanetLook::spin_data(mine.spin_seconds, mine.spin_lean, mine.spin_yaw, mine.id));
        }
    });
    // A shape turns about its centre: what it can reach under any turn is the length of its
    // box's largest extents; each group is culled by its own shape's.
    for (const int key : keys) {
        if (const BeltShapes::Mesh shape = _shapes->mesh_for(key)) {
            const QVector3D lo = shape->bounds_min(), hi = shape->bounds_max();
            // A box from (-3, -4, 0) to (2, 1, 0) gives an extent of (3, 4, 0) and so a reach of
            // 5.
            const QVector3D extent(std::max(std::abs(lo.x()), std::abs(hi.x())), std::max(std::abs(lo.y()), std::abs(hi.y())),
                std::max(std::abs(lo.z()), std::abs(hi.z())));
            if (extent.length() > 0.0f)
                _fields.set_reach(key, extent.length());
        }
    }
}

void BeltAsteroidDetail::_place(const Layer& layer, const QVector<double>& placed_x)
{
    for (int j = 0; j < _drawn.size(); ++j) {
        const int k = _drawn[j];
        const Mine& mine = *layer.mines[k];
        _fields.set_transform(j, QVector3D(float(placed_x[k]), 0.0f, float(mine.y)), float(layer.mine_radius(mine.level)));
    }
    // Runs on every full refresh, even with an unchanged set, because the view bounds handed over
    // follow the camera.
    _fields.hand_over(ViewBounds::of(*_camera), true);
}
