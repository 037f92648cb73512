#pragma once

#include "net/alliance_borders.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuick3DObject>
#include <QQuick3DTextureData>
#include <QSize>
#include <QVector>

class Layer;

// The alliances' territory on the 3D map: one translucent plane "AllianceBorders" in the belt
// plane, two belt widths long and centred on the camera's focus, whose shader reads each
// sector's owner from a texture of one texel a sector. Drawn beneath the rings and routes.
// The territory is claimed and encoded again only when its key (seats, alliance, grid and
// colours) changes; the map's many rebuilds cost a hash.
class BeltBorders : public QObject {
    Q_OBJECT
public:
    static constexpr const char* MATERIAL = "AllianceBorderMaterial";
    // Sorted as if much farther than anything on the belt, so the blended plane goes down first.
    static constexpr double DEPTH_BIAS = 1e9;

    explicit BeltBorders(QQuick3DObject* under);
    ~BeltBorders() override;

    // Draws the territory of the seats; mine is the player's alliance id (0 when none).
    void show(const QVector<AllianceBorders::Seat>& seats, qint64 mine, const Layer* layer);
    // Moves the plane to the camera's focus.
    void follow(double focus_x, double height);

    // The owners texture's texels (8-bit RGBA): the owner's colour (own or foreign) and its slot,
    // the alliances on the grid numbered 1, 2, ... in ascending id, at most 255; nobody is zero.
    static QByteArray encode(const AllianceBorders::Owners& owners, int width, int height, qint64 mine,
        const QColor& own, const QColor& foreign);

    QQuick3DObject* plane() const { return _plane; }
    QQuick3DObject* material() const { return _material; }
    const QByteArray& texels() const { return _texels; }
    QSize texture_size() const { return _texture_size; }
    quint64 key() const { return _key; }
    int paints() const { return _paints; }

private:
    void _push_look();
    void _put_texture(int width, int height);

    QPointer<QQuick3DObject> _plane;
    QPointer<QQuick3DObject> _material;
    QPointer<QQuick3DTextureData> _texture;
    QByteArray _texels;
    QSize _texture_size;
    quint64 _key = 0;
    int _paints = 0;
};
