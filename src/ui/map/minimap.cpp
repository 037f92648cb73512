/*
 * Draws a small picture of the whole belt with the map's view framed on it, and reports presses as
 * belt points. Changes of the game, the look or the item's size go through `_due`, which marks the
 * picture stale; the polish step then bakes a new one in layers: dust, alliance territory, marks.
 * Large dust redraws run on a worker, one at a time, and a generation number tells whether the
 * result still fits. A moved view only repaints the frame over the kept picture.
 */
#include "ui/map/minimap.h"

#include "net/belt_cache.h"
#include "net/layer.h"
#include "net/record_table.h"
#include "net/planet.h"
#include "singletons/game.h"
#include "ui/map/map_screen.h"
#include "ui/map/minimap_look.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/ui_kit.h"

#include <QPainter>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {
AllianceBorders::Colour colour_of(const QColor& c)
{
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}
}

Minimap::Minimap(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    connect(&_watcher, &QFutureWatcher<Baked>::finished, this, [this] {
        if (_watcher.isCanceled())
            return;
        const Baked baked = _watcher.result();
        // Newer data asked for another bake while this one ran: it is dropped.
        if (baked.generation == _generation)
            _take(baked, _pending_field);
        // `request_bake` does nothing while a bake runs, so one that became due meanwhile is asked
        // for again here.
        if (bake_due())
            polish();
    });
}

Minimap::~Minimap()
{
    if (FrameDriver* driver = FrameDriver::instance())
        driver->remove(FrameDriver::MINIMAP, this);
    // The worker reads only its own copies; it is waited for so that its end finds us.
    _watcher.waitForFinished();
}

// Set it before `_listen` first finds a game: the signals are connected once and do not move to a
// later game.
void Minimap::set_game(Game* game)
{
    _game = game;
}

void Minimap::bind(QObject* map)
{
    auto* screen = qobject_cast<MapScreen*>(map);
    if (!screen || _map == screen)
        return;
    _map = screen;
    _listen();
    _due();
}

void Minimap::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    _listen();
}

// Runs from both `bind` and `componentComplete`, in either order. `_listening` keeps the signals
// from being connected twice, and without a game the next call tries again.
void Minimap::_listen()
{
    if (!_game)
        _game = Game::instance();
    if (_listening || !_game)
        return;
    _listening = true;
    connect(_game, &Game::field_changed, this, &Minimap::_due);
    connect(_game, &Game::command_applied, this, &Minimap::_due);
    connect(_game, &Game::alliance_changed, this, &Minimap::_due);
    // Dust is drawn in the look's colours, which its version stamps do not cover, so a changed
    // look has to drop it.
    connect(MinimapLook::shared(), &MinimapLook::changed, this, [this] {
        _dust = QImage();
        _due();
    });
}

// The per-frame check runs only while the item is visible in a window. Both kinds of change are
// watched, since either can come last.
void Minimap::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemVisibleHasChanged && change != ItemSceneChange)
        return;
    FrameDriver* driver = FrameDriver::instance();
    if (!driver)
        return;
    if (isVisible() && window())
        driver->add(FrameDriver::MINIMAP, this, [this](double) { frame_check(); });
    else
        driver->remove(FrameDriver::MINIMAP, this);
}

void Minimap::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry)
{
    QQuickPaintedItem::geometryChange(new_geometry, old_geometry);
    if (new_geometry.size() != old_geometry.size())
        _due();
}

// Bumping the generation disowns a bake still running, and the polish request gathers several
// changes within one frame into a single bake.
void Minimap::_due()
{
    // qFuzzyCompare does not work against 0, hence the 1 added to both sides.
    if (!qFuzzyCompare(_ratio + 1.0, belt_ratio() + 1.0)) {
        _ratio = belt_ratio();
        emit belt_changed();
    }
    _baked_field = QRect();
    ++_generation;
    polish();
    update();
}

bool Minimap::_drawable() const
{
    return _map && _game && _game->layer().width > 0.0 && _game->layer().height > 0.0;
}

QRect Minimap::_field_of() const
{
    return QRect(0, 0, std::max(1, int(std::floor(width()))), std::max(1, int(std::floor(height()))));
}

double Minimap::length_for(double across) const
{
    if (!_game || !(_game->layer().height > 0.0))
        return 0.0;
    return across * _game->layer().width / _game->layer().height;
}

void Minimap::frame_check()
{
    if (!_map || !isVisible() || !_map->window())
        return;
    const QRectF view = _map->view_rect();
    if (view != _view) {
        _view = view;
        update();
    }
}

// ---- baking ----

int Minimap::dot_side(int width, int sectors_x, int floor, double share)
{
    if (sectors_x <= 0)
        return std::max(floor, 1);
    // A width of 300 over 100 sectors at a share of 0.5 gives 1.5, rounded to 2 pixels, unless the
    // floor is larger.
    const double side = std::round(double(width) / sectors_x * share);
    // The cap comes before the cast because converting a double beyond int's range is undefined.
    return std::max(floor, std::isfinite(side) ? int(std::min(side, 1e6)) : 0);
}

void Minimap::put_dot(QImage& image, QPointF share, int side, QRgb color)
{
    if (image.isNull() || side <= 0 || !std::isfinite(share.x()) || !std::isfinite(share.y()))
        return;
    const int w = image.width();
    const int h = image.height();
    side = std::min({side, w, h});
    // Centres the square on the point, then pushes it inside the image: on 200 pixels with side 3,
    // share 0.5 starts at 99 and share 0 at 0. The position is clamped before the cast to keep it
    // within int's range.
    const auto corner = [side](double u, int size) {
        const double at = std::clamp(u * size, -1.0, double(size) + 1.0);
        return std::clamp(int(at) - side / 2, 0, size - side);
    };
    const int x0 = corner(share.x(), w);
    const int y0 = corner(share.y(), h);
    for (int y = y0; y < y0 + side; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + x0, line + x0 + side, color);
    }
}

// Fed by value and using no member of the item, so it can run on the worker or inline alike.
Minimap::Baked Minimap::bake(Bake in)
{
    Baked out;
    out.generation = in.generation;
    const QSize size(std::max(in.size.width(), 1), std::max(in.size.height(), 1));
    // Dust passed in at the right size is reused. Otherwise it is drawn here, planets first, so
    // that asteroids cover them where they meet.
    if (in.dust.isNull() || in.dust.size() != size) {
        QImage dust(size, QImage::Format_ARGB32);
        dust.fill(in.ground);
        const int side = dot_side(size.width(), in.sectors_x, in.dust_floor, in.dust_share);
        if (in.records && in.belt_width > 0.0 && in.belt_height > 0.0) {
            const auto share = [&](double x, double y) { return QPointF(x / in.belt_width, y / in.belt_height); };
            const RecordTable<Planet>& planets = *in.records->planets;
            for (int i = 0; i < planets.size(); ++i)
                put_dot(dust, share(planets.at(i).x, planets.at(i).y), side, in.planet);
            const RecordTable<Mine>& mines = *in.records->mines;
            for (int i = 0; i < mines.size(); ++i)
                put_dot(dust, share(mines.at(i).x, mines.at(i).y), side, in.asteroid);
        }
        in.dust = dust;
    }
    out.dust = in.dust;
    // A deep copy: territory and marks are painted onto the picture, while the dust must stay free
    // of them for the next bake.
    QImage picture = in.dust.copy();
    if (!in.territory.isNull()) {
        QPainter painter(&picture);
        painter.drawImage(QRect(QPoint(0, 0), size), in.territory);
    }
    const int mark = dot_side(size.width(), in.sectors_x, in.mark_floor, in.mark_share);
    for (const Dot& dot : std::as_const(in.marks))
        put_dot(picture, dot.share, mark, dot.color);
    out.picture = picture;
    return out;
}

QImage Minimap::_territory(QSize picture)
{
    const Layer& layer = _game->layer();
    const QVector<AllianceBorders::Seat> seats = _game->alliance_seats();
    if (seats.isEmpty() || layer.sectors_x <= 0 || layer.sectors_y <= 0)
        return {};
    const MinimapLook* look = MinimapLook::shared();
    const qint64 mine = _game->alliance().joined ? _game->alliance().id : 0;
    const QString text = QStringList {QString::number(AllianceBorders::key_of(seats, look->border_reach)),
        QString::number(mine), MinimapLook::key_text(look->border_own), MinimapLook::key_text(look->border_foreign),
        QString::number(look->border_fill_alpha), QString::number(look->border_edge_alpha)}
                             .join(QLatin1Char('|'));
    // While the key holds, the claim and paint steps are skipped. The low bit is set so that the
    // key is never 0.
    const quint64 key = quint64(qHash(text, size_t(0x6a09e667))) | 1;
    if (_small.isNull() || key != _small_key) {
        const AllianceBorders::Owners owners
            = AllianceBorders::claim(seats, layer.sectors_x, layer.sectors_y, look->border_reach);
        const AllianceBorders::Colour own = colour_of(look->border_own);
        const AllianceBorders::Colour foreign = colour_of(look->border_foreign);
        const QByteArray texels = AllianceBorders::paint(owners, layer.sectors_x, layer.sectors_y,
            [&](qint64 side) { return side == mine && mine != 0 ? own : foreign; }, look->border_fill_alpha,
            look->border_edge_alpha);
        // This QImage only wraps the texel buffer, which dies with the block; the copy gives the
        // image its own pixels.
        _small = QImage(reinterpret_cast<const uchar*>(texels.constData()), layer.sectors_x, layer.sectors_y,
            QImage::Format_RGBA8888)
                     .copy();
        _small_key = key;
        _scaled = QImage();
    }
    // A resize needs just a new stretch of the small image. The fast transformation takes nearest
    // texels, so sector edges stay sharp.
    if (_scaled.isNull() || _scaled.size() != picture)
        _scaled = _small.scaled(picture, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return _scaled;
}

void Minimap::updatePolish()
{
    QQuickPaintedItem::updatePolish();
    request_bake();
}

// Fills a Bake with what the worker needs, so that it never has to ask the game. Expects
// `_drawable()` to hold: `_game` and `_map` are used unchecked, and the shares divide by the
// belt's sizes.
void Minimap::_start_bake()
{
    const Layer& layer = _game->layer();
    const MinimapLook* look = MinimapLook::shared();
    const QRect field = _field_of();
    const double bw = layer.width;
    const double bh = layer.height;
    const auto share_of = [bw, bh](double x, double y) { return QPointF(x / bw, y / bh); };

    Bake in;
    in.size = field.size();
    in.sectors_x = layer.sectors_x;
    in.ground = look->ground.rgba();
    in.planet = look->planet.rgba();
    in.asteroid = look->asteroid.rgba();
    in.dust_floor = look->dust_floor;
    in.dust_share = look->dust_share;
    in.mark_floor = look->mark_floor;
    in.mark_share = look->mark_share;
    in.generation = _generation;

    const BeltCache& belt = _game->belt();
    const int versions[3] {_game->planets_version(), _game->mines_version(), _game->belt_mines().size()};
    // Reusing the dust saves drawing every body again. It must match in size, in both versions and
    // in the mine count it was drawn with.
    const bool dust_kept = !_dust.isNull() && _dust.size() == in.size && _dust_planets == versions[0]
        && _dust_mines == versions[1] && _dust_count == versions[2];
    if (dust_kept) {
        in.dust = _dust;
    } else {
        in.records = belt.records();
        in.belt_width = bw;
        in.belt_height = bh;
    }
    in.territory = _territory(in.size);

    // Marks, each kind over the former: others' planets, raiders', scanned ore, the player's bases.
    const QRgb foreign = look->foreign.rgba();
    for (const std::shared_ptr<Planet>& p : _map->held_planets()) {
        if (p)
            in.marks.append(Dot {share_of(p->x, p->y), foreign});
    }
    const QRgb hostile = look->hostile.rgba();
    const QMap<int, bool> raiders = _game->raider_planets();
    for (auto it = raiders.cbegin(); it != raiders.cend(); ++it) {
        if (const std::shared_ptr<Planet> p = _game->rock(it.key()))
            in.marks.append(Dot {share_of(p->x, p->y), hostile});
    }
    QRgb ore[3];
    for (int r = 0; r < 3; ++r)
        ore[r] = look->ore_of(r).rgba();
    belt.each_mine([&](const Mine& m) {
        const int res = m.shown_res();
        if (res >= 0 && res < 3)
            in.marks.append(Dot {share_of(m.x, m.y), ore[res]});
    });
    const QRgb own = look->own.rgba();
    for (const std::shared_ptr<Planet>& p : _map->occupied_planets()) {
        if (p)
            in.marks.append(Dot {share_of(p->x, p->y), own});
    }

    // Recorded before the bake starts, as `_take` stamps redrawn dust with these versions on both
    // the worker and the inline path.
    _pending_field = field;
    std::copy(std::begin(versions), std::end(versions), std::begin(_pending_versions));
    if (!dust_kept)
        ++_dust_bakes;
    if (!dust_kept && belt.planet_count() + versions[2] >= WORKER_BODIES) {
        _watcher.setFuture(QtConcurrent::run(&Minimap::bake, std::move(in)));
        return;
    }
    _take(bake(std::move(in)), field);
}

void Minimap::_take(const Baked& baked, const QRect& field)
{
    // An image handed through a bake untouched keeps its cache key. A different key means the dust
    // was redrawn, and only then do the version stamps move on.
    if (_dust.cacheKey() != baked.dust.cacheKey()) {
        _dust = baked.dust;
        _dust_planets = _pending_versions[0];
        _dust_mines = _pending_versions[1];
        _dust_count = _pending_versions[2];
    }
    _picture = baked.picture;
    _baked_field = field;
    ++_bakes;
    update();
}

void Minimap::request_bake()
{
    if (_drawable() && bake_due() && !_watcher.isRunning())
        _start_bake();
}

// If a worker is already busy, `request_bake` does nothing and `finish_bake` waits for that bake.
void Minimap::bake_now()
{
    request_bake();
    finish_bake();
}

void Minimap::finish_bake()
{
    if (!_watcher.isRunning())
        return;
    _watcher.waitForFinished();
    // The finished notice comes through the event loop; the result is taken here at once.
    const Baked baked = _watcher.result();
    if (baked.generation == _generation && _baked_field.isEmpty())
        _take(baked, _pending_field);
}

// ---- drawing ----

QVector<QRectF> Minimap::frame_of(const QRectF& view, double belt_width, double belt_height, const QRectF& field)
{
    if (!(belt_width > 0.0) || !(belt_height > 0.0) || field.isEmpty() || !view.isValid())
        return {};
    // The belt wraps in x: with a width of 1000, a centre of -100 becomes 900 and one of 2300
    // becomes 300. The second fmod takes off the width that the addition puts on centres already
    // positive.
    const double cx = std::fmod(std::fmod(view.center().x(), belt_width) + belt_width, belt_width);
    const double cy = view.center().y();
    const double fw = std::max(view.width() / belt_width * field.width(), FRAME_MIN);
    const double fh = std::max(view.height() / belt_height * field.height(), FRAME_MIN);
    QPointF a(field.left() + cx / belt_width * field.width() - fw / 2.0,
        field.top() + cy / belt_height * field.height() - fh / 2.0);
    // std::clamp needs its bounds in order, which a frame taller than the field could reverse, so
    // such a frame stays centred on the view.
    if (fh <= field.height())
        a.setY(std::clamp(a.y(), field.top(), field.bottom() + 1.0 - fh));
    const QRectF frame(a, QSizeF(fw, fh));
    // A frame across one side edge reappears at the other: on a field 200 wide starting at 0, a
    // frame at -10 gets a copy at 190. A copy wholly outside the field is dropped in `paint`.
    const double shift = a.x() < field.left() ? field.width() : -field.width();
    return {frame, frame.translated(shift, 0.0)};
}

void Minimap::paint(QPainter* painter)
{
    if (!_drawable())
        return;
    const QRect field = _field_of();
    if (!_picture.isNull())
        painter->drawImage(field, _picture);
    const MinimapLook* look = MinimapLook::shared();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(look->edge, UiKit::BORDER));
    const double half = UiKit::BORDER / 2.0;
    painter->drawRect(QRectF(field).adjusted(half, half, -half, -half));
    painter->setPen(QPen(look->frame, FRAME_STROKE));
    const Layer& layer = _game->layer();
    for (const QRectF& piece : frame_of(_map->view_rect(), layer.width, layer.height, QRectF(field))) {
        const QRectF seen = piece.intersected(QRectF(field));
        if (seen.width() > 0.0 && seen.height() > 0.0)
            painter->drawRect(seen.adjusted(FRAME_STROKE / 2, FRAME_STROKE / 2, -FRAME_STROKE / 2, -FRAME_STROKE / 2));
    }
}

// ---- picking ----

bool Minimap::_pick(QPointF local)
{
    if (!_map || !_game || !(_game->layer().width > 0.0))
        return false;
    const QRect field = _field_of();
    if (field.width() <= 0 || field.height() <= 0)
        return false;
    const Layer& layer = _game->layer();
    // On a field 200 wide over a belt of 5000, x = 50 gives 1250.
    emit picked(QPointF((local.x() - field.left()) / field.width() * layer.width,
        (local.y() - field.top()) / field.height() * layer.height));
    return true;
}

void Minimap::mousePressEvent(QMouseEvent* event)
{
    // An accepted press makes the item grab the mouse, which brings it the moves that follow. When
    // `_pick` fails, the press passes on to items below.
    event->setAccepted(_pick(event->position()));
}

void Minimap::mouseMoveEvent(QMouseEvent* event)
{
    event->setAccepted(_pick(event->position()));
}

void Minimap::touchEvent(QTouchEvent* event)
{
    bool taken = false;
    for (const QEventPoint& point : event->points()) {
        // `_pick` stands before the || so that every pressed or moved point is picked, even after
        // an earlier one was taken.
        if (point.state() == QEventPoint::Pressed || point.state() == QEventPoint::Updated)
            taken = _pick(point.position()) || taken;
    }
    event->setAccepted(taken);
}
