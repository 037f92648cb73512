/*
 * Keeps a translucent plane on the belt and the texture of sector owners that its material reads.
 * The constructor sets both up with a blank 1 by 1 texture. After that, show reduces its input to
 * a key and, when the key differs from the last one, claims the sectors, encodes them into _texels
 * and uploads them, while follow only moves the plane. A change of the look pushes new uniforms at
 * once and resets _key, so the next show paints again. Plane and material may be null, so their
 * uses are guarded.
 */
#include "ui/map/belt_borders.h"

#include "net/layer.h"
#include "ui/looks/shader_materials.h"
#include "ui/map/minimap_look.h"

#include <QHash>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QQuick3DTextureData>
#include <QStringList>
#include <QVector2D>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Qt's built-in rectangle: 100 units a side in its xy plane, facing +z.
constexpr double RECTANGLE_SIDE = 100.0;

}

BeltBorders::BeltBorders(QQuick3DObject* under)
{
    _material = ShaderMaterials::material(MATERIAL);
    _plane = ShaderMaterials::node("Model");
    if (_plane) {
        _plane->setObjectName(QStringLiteral("AllianceBorders"));
        if (under) {
            // setParent settles who deletes the node, setParentItem where it hangs in the scene;
            // an object made in code needs both.
            _plane->setParent(under);
            _plane->setParentItem(under);
        }
        _plane->setProperty("source", QUrl(QStringLiteral("#Rectangle")));
        _plane->setProperty("castsShadows", false);
        _plane->setProperty("receivesShadows", false);
        _plane->setProperty("pickable", false);
        _plane->setProperty("depthBias", DEPTH_BIAS);
        _plane->setProperty("visible", false);
        // Facing up: the rectangle's +z turned onto the belt's up axis.
        _plane->setProperty("eulerRotation", QVector3D(-90.0f, 0.0f, 0.0f));
        if (_material) {
            _material->setParent(_plane);
            _material->setParentItem(_plane);
            QQmlListReference materials(_plane, "materials");
            materials.append(_material);
        }
    }
    // Zeros until the first territory.
    _texels = QByteArray(4, '\0');
    _put_texture(1, 1);
    _push_look();
    connect(MinimapLook::shared(), &MinimapLook::changed, this, [this] {
        _push_look();
        // show turns a hash of 0 into 1, so 0 matches no key and the next show encodes again with
        // the new colours and reach.
        _key = 0;
    });
}

BeltBorders::~BeltBorders()
{
    // The parent item does not own the texture, so it is deleted here; the pointer is null if it
    // has already gone.
    delete _texture.data();
}

void BeltBorders::_push_look()
{
    if (!_material)
        return;
    const MinimapLook* look = MinimapLook::shared();
    _material->setProperty("fill_alpha", look->belt_fill_alpha);
    _material->setProperty("edge_alpha", look->belt_edge_alpha);
    _material->setProperty("line_pixels", look->belt_line_pixels);
}

QByteArray BeltBorders::encode(const AllianceBorders::Owners& owners, int width, int height, qint64 mine,
    const QColor& own, const QColor& foreign)
{
    if (width <= 0 || height <= 0)
        return {};
    // Widened before the multiplication, so a large grid does not overflow int.
    const qsizetype cells = qsizetype(width) * height;
    QByteArray texels(cells * 4, '\0');
    // Too few owners for the grid gives a blank texture of the full size, so the upload still
    // matches its dimensions.
    if (owners.size() < cells)
        return texels;
    // An ordered map, so slots follow the ids and not the cells: owners 30, 10, 30, nobody give 10
    // slot 1 and 30 slot 2, and the alphas 2, 1, 2, 0.
    std::map<qint64, int> slot_of;
    for (qsizetype i = 0; i < cells; ++i) {
        if (owners[i] != AllianceBorders::NOBODY)
            slot_of.emplace(owners[i], 0);
    }
    int next = 0;
    // The slot must fit one byte: with 300 alliances, the 255th and all after it share slot 255.
    for (auto& [side, slot] : slot_of)
        slot = std::min(++next, 255);
    const quint8 own_rgb[3] {AllianceBorders::byte_of(own.redF()), AllianceBorders::byte_of(own.greenF()),
        AllianceBorders::byte_of(own.blueF())};
    const quint8 foreign_rgb[3] {AllianceBorders::byte_of(foreign.redF()), AllianceBorders::byte_of(foreign.greenF()),
        AllianceBorders::byte_of(foreign.blueF())};
    uchar* out = reinterpret_cast<uchar*>(texels.data());
    for (qsizetype i = 0; i < cells; ++i) {
        const qint64 side = owners[i];
        if (side == AllianceBorders::NOBODY)
            continue;
        // A player without an alliance has mine 0, which must not match an owner; every territory
        // is then foreign.
        const quint8* rgb = side == mine && mine != 0 ? own_rgb : foreign_rgb;
        uchar* texel = out + i * 4;
        texel[0] = rgb[0];
        texel[1] = rgb[1];
        texel[2] = rgb[2];
        texel[3] = quint8(slot_of[side]);
    }
    return texels;
}

void BeltBorders::show(const QVector<AllianceBorders::Seat>& seats, qint64 mine, const Layer* layer)
{
    // Set before the early return, so an empty list of seats hides the plane; the last texture and
    // key stay, and the same seats later show again without a repaint.
    if (_plane)
        _plane->setProperty("visible", !seats.isEmpty());
    if (seats.isEmpty() || !layer || layer->sectors_x <= 0 || layer->sectors_y <= 0)
        return;
    const MinimapLook* look = MinimapLook::shared();
    const QString text = QStringList {QString::number(AllianceBorders::key_of(seats, look->border_reach)),
        QString::number(mine), QString::number(layer->sectors_x), QString::number(layer->sectors_y),
        MinimapLook::key_text(look->border_own), MinimapLook::key_text(look->border_foreign)}
                             .join(QLatin1Char('|'));
    quint64 key = quint64(qHash(text, size_t(0x2d0a7c11)));
    if (key == 0)
        key = 1;
    if (key != _key) {
        _key = key;
        const AllianceBorders::Owners owners
            = AllianceBorders::claim(seats, layer->sectors_x, layer->sectors_y, look->border_reach);
        _texels = encode(owners, layer->sectors_x, layer->sectors_y, mine, look->border_own, look->border_foreign);
        // Uploads _texels, which must therefore be encoded first.
        _put_texture(layer->sectors_x, layer->sectors_y);
        ++_paints;
        if (_material) {
            _material->setProperty("sectors", QVector2D(float(layer->sectors_x), float(layer->sectors_y)));
            _material->setProperty("belt_size", QVector2D(float(layer->width), float(layer->height)));
        }
    }
    // Outside the key test because the key holds the grid but not the belt's size. A belt 3000
    // wide and 1000 high gives scales 60 and 10, so the 100-unit rectangle becomes 6000 by 1000.
    if (_plane && std::isfinite(layer->width) && std::isfinite(layer->height)) {
        _plane->setProperty("scale",
            QVector3D(float(2.0 * layer->width / RECTANGLE_SIDE), float(layer->height / RECTANGLE_SIDE), 1.0f));
    }
}

void BeltBorders::_put_texture(int width, int height)
{
    const QSize size(width, height);
    // The texture is made again only when the grid's size changes; otherwise its bytes change.
    if (!_texture || _texture_size != size) {
        delete _texture.data();
        _texture = new QQuick3DTextureData();
        if (_plane)
            _texture->setParentItem(_plane);
        _texture->setSize(size);
        _texture->setFormat(QQuick3DTextureData::RGBA8);
        _texture_size = size;
    }
    _texture->setTextureData(_texels);
    if (_material)
        _material->setProperty("owners_data", QVariant::fromValue<QQuick3DTextureData*>(_texture));
}

// Only x follows the camera. Belt y runs from 0 to height, so a plane of that height centred on
// height / 2 covers it exactly.
void BeltBorders::follow(double focus_x, double height)
{
    if (!_plane || !std::isfinite(focus_x) || !std::isfinite(height))
        return;
    _plane->setProperty("position", QVector3D(float(focus_x), 0.0f, float(height / 2.0)));
}
