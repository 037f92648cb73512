/*
 * Turns bolts and a moment in time into camera-facing triangles. lay() sets up the flare layers
 * from the look's knobs, and draw_streaks() and draw_flare() then write what is visible at t into
 * a BattleMesh without changing the light itself. Both depend on the eye's place or axes, and
 * flares also on lead, so those members must be current before a draw. ring_mesh() stands apart
 * and needs no state.
 */
#include "ui/battle/battle_light.h"

#include "ui/battle/battle_look.h"

#include <QMetaProperty>
#include <algorithm>
#include <cmath>

namespace {
constexpr double TWO_PI = 6.283185307179586;
// Compared with squared lengths, so it cuts off vectors shorter than about 0.00003.
constexpr float TINY = 1e-9f;

QVector4D with_alpha(const QVector4D& colour, double alpha)
{
    return QVector4D(colour.x(), colour.y(), colour.z(), float(alpha));
}
}

BattleLight::BattleLight(QObject* parent)
    : QObject(parent)
{
}

BattleLook* BattleLight::look() const
{
    // The pointer clears itself when a look that was set is destroyed, and the shared look then
    // takes over again.
    return _look ? _look.data() : BattleLook::shared();
}

double BattleLight::dial(const QString& named, const QString& part) const
{
    const QString field = QStringLiteral("%1_%2").arg(named, part);
    const BattleLook* knobs = look();
    // The knob is found by its property name, "core" and "size" giving core_size, so a field
    // without a Q_PROPERTY cannot be reached.
    const int index = knobs->metaObject()->indexOfProperty(field.toLatin1().constData());
    if (index < 0) {
        qCritical("battle_light: the look has no knob called `%s`", qPrintable(field));
        return 0.0;
    }
    return knobs->metaObject()->property(index).read(knobs).toDouble();
}

BattleFlare BattleLight::flare(const QString& picture, const Bolts& over, bool head, BattleFlare::Turn turn,
    const QString& knobs, double scale) const
{
    const QString named = knobs.isEmpty() ? picture : knobs;
    BattleFlare layer;
    layer.material = picture;
    // Keeps the address of the caller's list, which must therefore outlive the layer; a temporary
    // list would leave it dangling.
    layer.over = &over;
    layer.head = head;
    layer.turn = turn;
    layer.size = dial(named, QStringLiteral("size")) * scale;
    layer.seconds = dial(named, QStringLiteral("seconds"));
    layer.from = dial(named, QStringLiteral("from"));
    layer.spread = dial(named, QStringLiteral("spread"));
    return layer;
}

void BattleLight::lay(const Bolts& bursts, const Bolts& ticks, const Bolts& muzzles, const Bolts& wrecks)
{
    // Layers hold copies of the knobs, so a changed size or life shows after the next lay(), while
    // burst_white is read afresh at each draw.
    flares.clear();
    const QString smoke = QStringLiteral("smoke");
    const QString muzzle = QStringLiteral("muzzle");
    flares.push_back(flare(QStringLiteral("burst_smoke"), wrecks, false, BattleFlare::SPUN, smoke));
    flares.push_back(flare(QStringLiteral("shot_glow"), muzzles, false, BattleFlare::FLAT, muzzle, look()->muzzle_glow));
    flares.push_back(flare(QStringLiteral("shot_muzzle"), muzzles, false, BattleFlare::AIMED, muzzle));
    flares.push_back(flare(QStringLiteral("shot_tick"), ticks, true, BattleFlare::FLAT, QStringLiteral("tick")));
    flares.push_back(flare(QStringLiteral("burst_core"), bursts, true, BattleFlare::FLAT, QStringLiteral("core")));
    flares.push_back(flare(QStringLiteral("burst_ring"), bursts, true, BattleFlare::FLAT, QStringLiteral("ring")));
    flares.push_back(flare(QStringLiteral("burst_spark"), bursts, true, BattleFlare::SPUN, QStringLiteral("spark")));
    burst_life = 0.0;
    for (const BattleFlare& layer : flares) {
        // Only layers aged from a bolt's arrival count, ticks included, and a layer of size 0 is
        // passed over. The default look gives 0.26, from ring and spark; smoke lasts 0.9 but ages
        // from the start.
        if (layer.head && layer.size > 0.0)
            burst_life = std::max(burst_life, layer.seconds);
    }
}

bool BattleLight::draw_streaks(BattleMesh& mesh, double t, const Bolts& bolts, bool dims, bool began) const
{
    const QVector3D up(0.0f, 1.0f, 0.0f);
    for (const BattleBolt& bolt : bolts) {
        const double span = bolt.until - bolt.at;
        if (!(span > 0.0))
            continue;
        // The share of the flight done: a bolt from 2.0 to 2.5 is at 0.5 when t is 2.25.
        const double u = (t - bolt.at) / span;
        if (!(u >= 0.0 && u <= 1.0))
            continue;
        const QVector3D way = bolt.to - bolt.from;
        const double reach = way.length();
        // Turns the streak's length into a share of the path: length 1 on a path of 4 at u 0.5
        // puts the tail at 0.25. The tail never falls behind the start. A bolt that goes nowhere
        // gets tail == u, which avoids dividing by zero and skips it below.
        const double tail = bolt.from == bolt.to ? u : std::max(u - bolt.length / reach, 0.0);
        if (tail >= u)
            continue;
        const QVector3D back = bolt.from + way * float(tail);
        const QVector3D head = bolt.from + way * float(u);
        const QVector3D along = head - back;
        if (along.lengthSquared() <= TINY)
            continue;
        const QVector3D dir = along.normalized();
        // Square to both the flight and the line of sight, so the flat strip turns its face to the
        // eye.
        QVector3D side = QVector3D::crossProduct(dir, (head - eye_at).normalized());
        // The cross product vanishes when the eye looks straight along the bolt. World up stands
        // in, and the x axis if the bolt is itself vertical.
        if (side.lengthSquared() <= TINY)
            side = QVector3D::crossProduct(dir, up);
        if (side.lengthSquared() <= TINY)
            side = QVector3D(1.0f, 0.0f, 0.0f);
        // The strip reaches this far to either side, so its full width is twice bolt.wide.
        side = side.normalized() * float(bolt.wide);
        // With dims the streak fades by the cube of what is left of its flight: halfway along it
        // is down to 0.125.
        const double fade = dims ? std::pow(1.0 - u, 3.0) : 1.0;
        // Opened at the first visible streak and left open on return, so passing the answer on
        // lets several lists share one surface. Closing it is the caller's part.
        if (!began) {
            mesh.begin(QString::fromLatin1(BEAM));
            began = true;
        }
        // The tail corners have no alpha, so the streak brightens from nothing towards its head.
        const QVector4D dark = with_alpha(bolt.paint, 0.0);
        const QVector4D lit = with_alpha(bolt.paint, fade);
        mesh.corner(dark, QVector2D(0, 0), back - side);
        mesh.corner(dark, QVector2D(0, 1), back + side);
        mesh.corner(lit, QVector2D(1, 1), head + side);
        mesh.corner(dark, QVector2D(0, 0), back - side);
        mesh.corner(lit, QVector2D(1, 1), head + side);
        mesh.corner(lit, QVector2D(1, 0), head - side);
    }
    return began;
}

void BattleLight::draw_flare(BattleMesh& mesh, double t, const BattleFlare& layer) const
{
    if (!layer.over)
        return;
    const QVector3D x = eye_basis.rotatedVector(QVector3D(1.0f, 0.0f, 0.0f));
    const QVector3D y = eye_basis.rotatedVector(QVector3D(0.0f, 1.0f, 0.0f));
    const QVector3D z = eye_basis.rotatedVector(QVector3D(0.0f, 0.0f, 1.0f));
    const double white = look()->burst_white;
    bool opened = false;
    for (const BattleBolt& bolt : *layer.over) {
        if (!layer.lit(bolt, t))
            continue;
        const double age = layer.alive(bolt, t);
        const double grow = layer.head ? bolt.grow_until : bolt.grow_at;
        // Half the sprite's side. A core at the default look and age 0.5 gets 0.42 * (0.35 + 0.45)
        // = 0.336, times lead and the bolt's own growth.
        const float reach = float(layer.size * lead * grow * (layer.from + age * layer.spread));
        // Whitening is strongest at birth and gone at the end of life: with white 0.6 a channel of
        // 0.2 starts at 0.68 and sinks back to 0.2.
        const double whiten = white * (1.0 - age);
        const QVector4D colour(float(bolt.paint.x() + (1.0 - bolt.paint.x()) * whiten),
            float(bolt.paint.y() + (1.0 - bolt.paint.y()) * whiten),
            float(bolt.paint.z() + (1.0 - bolt.paint.z()) * whiten), float(std::pow(1.0 - age, 3.0)));
        QVector3D right = x * reach;
        QVector3D upward = y * reach;
        if (layer.turn == BattleFlare::SPUN) {
            const float c = float(std::cos(bolt.spin));
            const float s = float(std::sin(bolt.spin));
            // Both axes turn by the same angle in radians, so the sprite stays square and in the
            // camera's plane.
            right = (x * c + y * s) * reach;
            upward = (y * c - x * s) * reach;
        } else if (layer.turn == BattleFlare::AIMED) {
            const QVector3D way = bolt.to - bolt.from;
            // Takes the depth part out of the flight, leaving its direction on the screen. A bolt
            // flying straight along the view axis has none, and the sprite keeps the upright axes
            // set above.
            const QVector3D flat = way - z * QVector3D::dotProduct(way, z);
            if (flat.lengthSquared() > TINY) {
                const QVector3D along = flat.normalized();
                right = along * reach;
                upward = QVector3D::crossProduct(z, along) * reach;
            }
        }
        // corner() writes to the surface begin() chose, so this must come before the first corner.
        if (!opened) {
            mesh.begin(layer.material);
            opened = true;
        }
        const QVector3D centre = layer.head ? bolt.to : bolt.from;
        const QVector3D a = centre - right - upward;
        const QVector3D b = centre + right - upward;
        const QVector3D c = centre + right + upward;
        const QVector3D d = centre - right + upward;
        // The picture's v runs downwards: the lower corners take 1 and the upper ones 0.
        mesh.corner(colour, QVector2D(0, 1), a);
        mesh.corner(colour, QVector2D(1, 1), b);
        mesh.corner(colour, QVector2D(1, 0), c);
        mesh.corner(colour, QVector2D(0, 1), a);
        mesh.corner(colour, QVector2D(1, 0), c);
        mesh.corner(colour, QVector2D(0, 0), d);
    }
    if (opened)
        mesh.end();
}

std::vector<QVector3D> BattleLight::ring_mesh(double hole)
{
    std::vector<QVector3D> out;
    out.reserve(MARK_SEGMENTS * 6);
    const float h = float(hole);
    // Each of the 24 segments spans 15 degrees and gives two triangles, 144 positions in total.
    // Both ends come from the same formula, so neighbours meet without a gap up to rounding.
    for (int i = 0; i < MARK_SEGMENTS; ++i) {
        const double a = TWO_PI * i / MARK_SEGMENTS;
        const double b = TWO_PI * (i + 1) / MARK_SEGMENTS;
        const QVector3D A(float(std::cos(a)), 0.0f, float(std::sin(a)));
        const QVector3D B(float(std::cos(b)), 0.0f, float(std::sin(b)));
        out.insert(out.end(), {A, B, B * h, A, B * h, A * h});
    }
    return out;
}
