/*
 * Keeps the map's bar, minimaps, info card, plates and badges in step with the camera.
 * componentComplete finds the layout's items, bind ties them to one map screen, and frame_step
 * then does the recurring work in a fixed order: strips, marker layer, card, badges, plates. The
 * order matters, since the card's leader line and the plates live on the layer that _make_markers
 * creates. World positions become pixels through the map screen, and an item whose point is not
 * visible is hidden. Opening the wide map swaps the bar and strips for one large minimap.
 */
#include "ui/map/map_hud.h"

#include "core/empire_state.h"
#include "core/mission.h"
#include "core/text_tables.h"
#include "net/layer.h"
#include "net/planet.h"
#include "singletons/game.h"
#include "singletons/sfx.h"
#include "ui/map/card_reveal.h"
#include "ui/map/card_veil.h"
#include "ui/map/map_info.h"
#include "ui/map/map_leader.h"
#include "ui/map/map_screen.h"
#include "ui/map/march_strip.h"
#include "ui/map/minimap.h"
#include "ui/map/send_panel.h"
#include "ui/map/plate_pool.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"

#include <QQmlContext>
#include <cmath>

namespace {
bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

void play(SfxSet::Event event)
{
    if (Sfx* sfx = Sfx::instance())
        sfx->play(event);
}

void fit_content(QQuickItem* item)
{
    item->setSize(QSizeF(item->implicitWidth(), item->implicitHeight()));
}
}

// The pools get only their QML file here. Their parent layer and QML context come with the first
// frame, in _make_markers, which has to run before a plate is asked for.
MapHud::MapHud(QQuickItem* parent)
    : QQuickItem(parent)
    , _badges(std::make_unique<PlatePool>(QString::fromLatin1(FLEET_BADGE)))
    , _base_plates(std::make_unique<PlatePool>(QString::fromLatin1(BASE_PLATE)))
    , _name_plates(std::make_unique<PlatePool>(QString::fromLatin1(NAME_PLATE)))
    , _held_plates(std::make_unique<PlatePool>(QString::fromLatin1(HELD_PLATE)))
{
}

// Defaulted here and not in the header, which only forward-declares PlatePool: unique_ptr needs
// the complete type to delete it.
MapHud::~MapHud() = default;

void MapHud::componentComplete()
{
    QQuickItem::componentComplete();
    _top = LayoutNodes::find(this, QStringLiteral("Top"));
    if (_top)
        _spacing = _top->metaObject()->property(_top->metaObject()->indexOfProperty("spacing"));
    _address = LayoutNodes::find(this, QStringLiteral("Top/Address"));
    _back = LayoutNodes::find(this, QStringLiteral("Top/Back"));
    _caption = LayoutNodes::find_optional(this, QStringLiteral("Top/Address/Row/Caption"));
    _value = LayoutNodes::find(this, QStringLiteral("Top/Address/Row/Value"));
    _expand = LayoutNodes::find_optional(this, QStringLiteral("Expand"));
    _marches = qobject_cast<MarchStrip*>(LayoutNodes::find_optional(this, QStringLiteral("Marches")));
    if (_marches)
        connect(_marches, &MarchStrip::place_requested, this, &MapHud::place_requested);
    _minimap = qobject_cast<Minimap*>(LayoutNodes::find_optional(this, QStringLiteral("Minimap")));
    _wide = qobject_cast<Minimap*>(LayoutNodes::find_optional(this, QStringLiteral("WideMap")));
    _info = qobject_cast<MapInfo*>(LayoutNodes::find_optional(this, QStringLiteral("Info")));
    _send = qobject_cast<SendPanel*>(LayoutNodes::find_optional(this, QStringLiteral("Send")));
    if (_info) {
        connect(_info, &MapInfo::report_requested, this, &MapHud::report_requested);
        connect(_info, &MapInfo::place_requested, this, &MapHud::place_requested);
        _info->setVisible(false);
    }
    if (_wide)
        _wide->setVisible(false);
    // The overlay spans the whole map: its plates and bars must not swallow the map's gestures
    // and taps; the buttons keep theirs.
    UiKit::pass_touches(this);
    // The minimaps take their presses and drags: they fly the map.
    for (Minimap* mini : {_minimap.data(), _wide.data()}) {
        if (mini) {
            mini->setAcceptedMouseButtons(Qt::LeftButton);
            mini->setAcceptTouchEvents(true);
        }
    }
    _retitle();
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &MapHud::_retitle);
}

// Expects componentComplete to have looked up the items it wires. An object that is no MapScreen
// is refused without marking the overlay bound, so a later call with a proper one still takes
// effect.
void MapHud::bind(QObject* map)
{
    auto* screen = qobject_cast<MapScreen*>(map);
    if (_map || !screen)
        return;
    _map = screen;
    // The text is in place before the icon, so that the button's width counts both.
    UiKit::mark(_back, UiKit::icon(UiKit::ICON_BACK));
    if (_back)
        connect(_back, SIGNAL(clicked()), this, SIGNAL(closed()));
    if (_expand) {
        UiKit::mark(_expand, UiKit::icon(UiKit::ICON_EXPAND));
        // The opening sound stands for the press.
        Sfx::speaks_for_itself(_expand);
        connect(_expand, SIGNAL(clicked()), this, SLOT(open_wide()));
    }
    if (_value)
        _value->setProperty("text", QString::number(Layer::INDEX));
    // Either minimap frames the map's view; a pick puts the camera there at once.
    for (Minimap* mini : {_minimap.data(), _wide.data()}) {
        if (!mini)
            continue;
        mini->bind(map);
        connect(mini, &Minimap::picked, this, &MapHud::_travel);
    }
    if (_send)
        _send->bind(map);
    if (_info)
        _info->bind(screen);
    // In place from the start, before the first frame: nothing stands where it does not belong.
    _fit();
}

void MapHud::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry)
{
    QQuickItem::geometryChange(new_geometry, old_geometry);
    if (_map && new_geometry.size() != old_geometry.size())
        _fit();
}

void MapHud::_fit()
{
    if (wide_shown()) {
        _fit_wide();
    } else {
        _fit_strip();
        _fit_marches();
    }
}

void MapHud::set_processing(bool on)
{
    FrameDriver* driver = FrameDriver::instance();
    if (!driver)
        return;
    if (on)
        driver->add(FrameDriver::HUD, this, [this](double delta) { frame_step(delta); });
    else
        driver->remove(FrameDriver::HUD, this);
}

// Also drops the cached base numbers, which hold text of the previous language; _place_plates
// fills them again as it meets unnamed bases.
void MapHud::_retitle()
{
    _base_numbers.clear();
    if (_back)
        _back->setProperty("text", UiKit::text(QStringLiteral("MAP_BACK")));
    if (_caption)
        _caption->setProperty("text", UiKit::text(QStringLiteral("MAP_BELT")));
}

// A point picked on either minimap arrives here. The selection is dropped first, so the card does
// not hold on to a body the camera is leaving.
void MapHud::_travel(QPointF at)
{
    if (!_map)
        return;
    _map->deselect();
    _map->focus_on(at.x(), at.y());
}

// ---- orders ----


void MapHud::compose(int ask)
{
    if (_send) {
        _send->open(ask);
        return;
    }
    emit compose_requested(ask);
}

bool MapHud::can_compose(int ask) const
{
    if (_send)
        return _send->can_send(ask);
    return _map && _map->could_send(ask);
}

// ---- wide map ----

bool MapHud::wide_shown() const
{
    return _wide && _wide->isVisible();
}

void MapHud::open_wide()
{
    if (!_wide || wide_shown())
        return;
    if (_map)
        _map->deselect();
    for (QQuickItem* item : {_top.data(), static_cast<QQuickItem*>(_minimap.data()), _expand.data()}) {
        if (item)
            item->setVisible(false);
    }
    if (_marches)
        _marches->put_away(true);
    _wide->setVisible(true);
    play(SfxSet::WIDE_OPEN);
    // _fit passes over the wide map while it is hidden, so its size may be out of date; fitting
    // here spares it a frame in the wrong place.
    _fit_wide();
}

void MapHud::close_wide()
{
    if (!wide_shown())
        return;
    _wide->setVisible(false);
    for (QQuickItem* item : {_top.data(), static_cast<QQuickItem*>(_minimap.data()), _expand.data()}) {
        if (item)
            item->setVisible(true);
    }
    if (_marches)
        _marches->put_away(false);
    play(SfxSet::WIDE_CLOSE);
}

// One call closes one thing, the send panel before the wide map, so with both open it takes two
// calls to clear the screen.
bool MapHud::cancel()
{
    if (_send && _send->isVisible()) {
        _send->close();
        return true;
    }
    if (!wide_shown())
        return false;
    close_wide();
    return true;
}

// ---- hit tests ----

QPointF MapHud::_local(QPointF at) const
{
    return parentItem() ? mapFromItem(parentItem(), at) : at;
}

bool MapHud::info_at(QPointF at) const
{
    if (!_info || !_info->isVisible())
        return false;
    QQuickItem* background = _info->background();
    // The card takes taps only while its background is more than half opaque; at 0.5 or less they
    // go through to the map.
    if (!background || background->opacity() <= 0.5)
        return false;
    return QRectF(_info->position(), _info->size()).contains(_local(at));
}

int MapHud::march_at(QPointF at) const
{
    if (!_marches || !_marches->parentItem())
        return -1;
    return _marches->mission_at(_marches->parentItem()->mapFromItem(parentItem(), at));
}

bool MapHud::marches_at(QPointF at) const
{
    if (!_marches || !_marches->parentItem())
        return false;
    return _marches->covers(_marches->parentItem()->mapFromItem(parentItem(), at));
}

// Plate i belongs to base i, as _place_plates keeps the indices in line, so the result is a base
// index or -1. Where two plates overlap the lower index wins. Before the first frame there is no
// marker layer and so no hit.
int MapHud::base_plate_at(QPointF at) const
{
    if (!_markers)
        return -1;
    const QPointF point = _markers->mapFromItem(parentItem(), at);
    for (int i = 0; i < _base_plates->size(); ++i) {
        if (_base_plates->shown(i) && _base_plates->rect_of(i).contains(point))
            return i;
    }
    return -1;
}

bool MapHud::bound() const
{
    return _map != nullptr;
}

SendPanel* MapHud::send_panel() const
{
    return _send;
}

MapInfo* MapHud::info() const
{
    return _info;
}

CardVeil* MapHud::veil() const
{
    return _veil;
}

MapLeader* MapHud::leader() const
{
    return _leader;
}

int MapHud::plates_made() const
{
    return _badges->made() + _base_plates->made() + _name_plates->made() + _held_plates->made();
}

// ---- frame ----

void MapHud::frame_step(double delta)
{
    // A NaN or infinite delta skips the whole frame; a negative one still places everything but
    // lets the veil step by 0.
    if (!_map || !std::isfinite(delta))
        return;
    _fit();
    _make_markers();
    _place_card();
    if (_veil)
        _veil->step(std::max(delta, 0.0));
    _place_badges();
    _place_plates();
}

double MapHud::_gap() const
{
    // Read every frame: the property is looked up once.
    return _top && _spacing.isValid() ? _spacing.read(_top).toDouble() : 0.0;
}

void MapHud::_fit_strip()
{
    if (!_minimap || !_top)
        return;
    const double tall = _top->height();
    const double longest = _minimap->length_for(tall);
    if (!(longest > 0.0))
        return;
    const double gap = _gap();
    const double button = _expand ? _expand->implicitWidth() : 0.0;
    const double left = _top->x() + (_address ? _address->implicitWidth() : 0.0) + gap + button + gap;
    const double right = _top->x() + _top->width() - (_back ? _back->implicitWidth() : 0.0) - gap;
    const double centre = width() / 2.0;
    // The shorter side counts twice to keep the strip centred in the overlay. With width 1000,
    // left 230 and right 850 the centre is 500, the sides leave 270 and 350, and the room is 540,
    // even though 620 lie between the two edges.
    const double room = 2.0 * std::min(centre - left, right - centre);
    const QSizeF size(std::max(std::min(room, longest), 0.0), tall);
    if (_minimap->size() != size)
        _minimap->setSize(size);
    _minimap->setPosition(QPointF(centre - size.width() / 2.0, _top->y()));
    if (_expand) {
        _expand->setPosition(QPointF(centre - size.width() / 2.0 - gap - button, _top->y()));
        _expand->setSize(QSizeF(button, tall));
    }
}

void MapHud::_fit_marches()
{
    if (!_marches || !_top || !(_top->height() > 0.0))
        return;
    const double gap = _gap();
    const double top = _top->y() + _top->height() + gap;
    _marches->setPosition(QPointF(_top->x(), top));
    // One gap is kept free above the strip and one below it: a bar at 16, 56 tall, with a gap of 8
    // puts the strip at 80 and leaves it 632 in an overlay 720 high.
    _marches->fit_room(height() - top - gap);
}

void MapHud::_fit_wide()
{
    if (!_wide)
        return;
    const double shape = _wide->length_for(1.0);
    if (!(shape > 0.0))
        return;
    const double inset = _top ? _top->x() : 0.0;
    const QSizeF room(width() - 2.0 * inset, height() - 2.0 * inset);
    if (room.width() <= 0.0 || room.height() <= 0.0)
        return;
    // The largest size of that shape that fits the room. A room of 1160 by 560 with shape 4 gives
    // min(1160, 2240) = 1160 along and 290 down; in an overlay of 1200 by 600 it stands at 20,
    // 155.
    const double along = std::min(room.width(), room.height() * shape);
    const QSizeF size(std::floor(along), std::floor(along / shape));
    if (_wide->size() != size)
        _wide->setSize(size);
    _wide->setPosition(QPointF(std::floor((width() - size.width()) / 2.0), std::floor((height() - size.height()) / 2.0)));
}

void MapHud::_make_markers()
{
    if (!_markers) {
        _markers = new QQuickItem(this);
        _markers->setObjectName(QStringLiteral("Markers"));
        _markers->setAcceptedMouseButtons(Qt::NoButton);
        _markers->setAcceptTouchEvents(false);
        // Beneath the bar, the minimaps, the strip, the panel and the card.
        const QList<QQuickItem*> children = childItems();
        if (!children.isEmpty() && children.first() != _markers)
            _markers->stackBefore(children.first());
        _leader = new MapLeader(_markers);
        _leader->setObjectName(QStringLiteral("Leader"));
        QQmlContext* context = qmlContext(this);
        for (PlatePool* pool : {_badges.get(), _base_plates.get(), _name_plates.get(), _held_plates.get()})
            pool->set_layer(_markers, context);
    }
    _markers->setSize(size());
    _leader->setSize(size());
}

void MapHud::_place_card()
{
    if (!_info)
        return;
    if (!_veil) {
        _veil = new CardVeil(this);
        _veil->setObjectName(QStringLiteral("CardVeil"));
        _veil->stackAfter(_info);
        _veil->bind(_info, _info->box(), CardReveal::shared());
        _veil->settle(false);
    }
    const std::shared_ptr<Mine> mine = _map->selected_mine();
    const std::shared_ptr<Planet> planet = _map->selected();
    // An asteroid and a planet may share a number, so their ids sit in different halves of the
    // key: asteroid 7 is (-1, 7), planet 7 is (7, -1), and no selection is (-1, -1).
    const QPair<int, int> key = mine ? qMakePair(-1, mine->id) : qMakePair(planet ? planet->id : -1, -1);
    // The card is wanted while MapInfo has an anchor and that point is in view, so panning the
    // body off the screen closes the card though nothing here drops the selection.
    const std::optional<QPointF> centre = _info->has_anchor() ? _map->screen_point_if_visible(_info->anchor()) : std::nullopt;
    const bool wanted = centre.has_value();
    if (wanted != _card_up) {
        _card_up = wanted;
        _card_key = key;
        if (wanted) {
            _info->setVisible(true);
            _veil->play_in();
        } else {
            _veil->play_out();
            _leader->clear();
        }
    } else if (wanted && key != _card_key) {
        // Another body while the card stands: the new card enters from the start.
        _card_key = key;
        _veil->settle(false);
        _veil->play_in();
    }
    if (!wanted) {
        // The card must stay visible until the veil has finished, or its way out would not be
        // seen. Meanwhile it is no longer moved and keeps its last place.
        if (!_veil->is_playing())
            _info->setVisible(false);
        return;
    }
    fit_content(_info);
    const double edge = _map->ring_edge_x(_info->anchor(), _info->anchor_radius());
    // Level with the body, beside its ring; near the screen's edge it stands partly beyond it.
    _info->setPosition(QPointF(edge + INFO_GAP, centre->y() - _info->height() / 2.0));
    // The line is level and spans the gap: with the ring's edge at 640, the body at y 360 and a
    // card 200 tall, the card goes to 664, 260 and the line runs from 640 to 664 at 360.
    _leader->aim(QPointF(edge, centre->y()), QPointF(edge + INFO_GAP, centre->y()), _map->selected_role());
}

void MapHud::_place_badges()
{
    Game* game = _map->game();
    if (!game)
        return;
    const double now = game->now();
    const auto& missions = game->empire().missions;
    int used = 0;
    // Badge i stays with mission i. A mission that is null, has no finite point or is out of view
    // hides its badge but keeps its index, so the counts remembered in _badge_counts still match.
    for (int i = 0; i < missions.size(); ++i) {
        const Mission* mission = missions[i].get();
        used = i + 1;
        if (!_badges->plate(i))
            return;
        const QPointF point = mission ? _map->mission_point(*mission, now) : QPointF(NAN, NAN);
        const std::optional<QPointF> at = finite(point) ? _map->screen_point_if_visible(point) : std::nullopt;
        if (!at) {
            _badges->hide(i);
            continue;
        }
        QQuickItem* badge = _badges->plate(i);
        // The text and the size change only with the count.
        if (_badge_counts.size() <= i)
            _badge_counts.resize(i + 1, -1);
        if (const int count = mission->ship_count(); _badge_counts[i] != count) {
            _badge_counts[i] = count;
            _badges->set_title(i, QString::number(count));
        }
        _badges->tint(i, UiKit::march_color(int(mission->march_kind(now))));
        // The badge is centred over the squad and stacked upwards: a squad at y 300 reaching 20
        // pixels up, with a badge 16 tall, puts the badge's top at 300 - 20 - 16 - 8 = 256.
        _badges->place(i, QPointF(at->x() - badge->width() / 2.0,
            at->y() - _map->fleet_squad_pixels(*mission) - badge->height() - COUNT_LIFT));
    }
    _badges->hide_from(used);
}

void MapHud::_put_plate(PlatePool& pool, int index, QPointF world, double radius, const QString& title, bool gives_way)
{
    QQuickItem* plate = pool.plate(index);
    if (!plate)
        return;
    pool.set_title(index, title);
    // A still camera over a still planet leaves its plate where it stands.
    const quint64 view = _map->camera_revision();
    // Distance in pixels from the body's centre up to the plate's bottom. A radius of 3 at 10
    // pixels per unit gives 30 + 14 = 44, so a plate 20 tall over a centre at y 400 has its top at
    // 336.
    const double lift = radius * _pixels_per_unit + LABEL_GAP;
    const bool still = pool.still(index, world, view, lift);
    QRectF rect = still ? pool.rect_of(index) : QRectF();
    if (!still) {
        const std::optional<QPointF> at = _map->screen_point_if_visible(world);
        if (!at) {
            pool.hide(index);
            return;
        }
        rect = QRectF(QPointF(at->x() - plate->width() / 2.0, at->y() - plate->height() - lift), plate->size());
    }
    // Names thin out where planets crowd, the nearest keeping theirs, rather than pile up unread;
    // one off the screen is hidden rather than moved there.
    if (gives_way && !(_room.seen(rect) && _room.free(rect))) {
        pool.hide(index);
        return;
    }
    if (!still) {
        pool.place(index, rect.topLeft());
        pool.remember(index, world, view, lift);
    }
    // Plates that do not give way claim their space too, so names placed later keep clear of them.
    // Such plates are not tested themselves and may overlap one another.
    _room.take(rect);
}

// Order is rank: own bases first, then planets held by others, then names, which yield to the
// plates before them. _taken keeps a planet that is in several of the lists from getting a second
// plate.
void MapHud::_place_plates()
{
    Game* game = _map->game();
    if (!game)
        return;
    const Layer& layer = game->layer();
    _taken.clear();
    _room.clear(size());
    // One scale for the frame's plates: the camera holds still while they are placed.
    _pixels_per_unit = _map->screen_radius(1.0);
    const QVector<std::shared_ptr<Planet>>& bases = _map->occupied_planets();
    for (int i = 0; i < bases.size(); ++i) {
        const Planet* planet = bases[i].get();
        if (!planet) {
            if (_base_plates->plate(i))
                _base_plates->hide(i);
            continue;
        }
        _taken.insert(planet->id);
        // An unnamed base's number is translated once per language, not once per frame.
        if (planet->name.isEmpty() && _base_numbers.size() <= i) {
            // Fills up to i, not just i, because named bases before it were passed over: if 0 and
            // 1 have names and 2 has none, the first use appends 0, 1 and 2.
            for (int n = int(_base_numbers.size()); n <= i; ++n)
                _base_numbers.append(UiKit::base_number(n));
        }
        const QString& title = planet->name.isEmpty() ? _base_numbers[i] : planet->name;
        _put_plate(*_base_plates, i, {planet->x, planet->y}, layer.planet_radius(planet->size), title);
    }
    _base_plates->hide_from(bases.size());

    int held = 0;
    for (const std::shared_ptr<Planet>& planet : _map->held_planets()) {
        if (!planet || _taken.contains(planet->id))
            continue;
        _taken.insert(planet->id);
        // A holder of whom nothing is known counts as idle for 0 seconds and so as active. An idle
        // time of 3 hours, 10800 seconds, is under the 28800 of HELD_ACTIVE_WITHIN, and 9 hours
        // are not.
        const bool active = MapInfo::holder_idle(*game, planet->id) < HELD_ACTIVE_WITHIN;
        if (_held_plates->plate(held))
            _held_plates->set_variation(held, active ? HELD_ACTIVE : HELD_IDLE);
        _put_plate(*_held_plates, held, {planet->x, planet->y}, layer.planet_radius(planet->size),
            planet->name.isEmpty() ? planet->address() : planet->name);
        ++held;
    }
    _held_plates->hide_from(held);

    int named = 0;
    for (const std::shared_ptr<Planet>& planet : _map->named_planets()) {
        if (!planet || planet->name.isEmpty() || _taken.contains(planet->id))
            continue;
        _put_plate(*_name_plates, named, {planet->x, planet->y}, layer.planet_radius(planet->size), planet->name, true);
        ++named;
    }
    _name_plates->hide_from(named);
}
