/*
 * Turns a model file and a folder of maps into the mesh, picture and material files of one ship
 * class, and records their paths and identifiers in the class's definition. load_class() fills
 * `ship`, whose hull length gives resolve() the scale for meshes, slots and flame axis; repack()
 * merges the maps into two pictures a part. bake() runs both again, checks the result, writes slot
 * by slot and saves the definition after them, so that it names files already written. _written
 * and _written_uids gather what one bake wrote, for the stop message and for the definition's
 * `uids`.
 */
#include "dev/ship_baker.h"

#include "dev/lab_files.h"
#include "dev/project_root.h"

#include "core/game_data.h"
#include "core/ini_file.h"
#include "core/json_printer.h"
#include "core/ship_def.h"
#include "ui/looks/look_file.h"

#include <boost/json.hpp>

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace bj = boost::json;

namespace {

constexpr const char* TAG = "ship_lab: ";

void fail(const QString& text) { qCritical().noquote() << TAG + text; }
void say(const QString& text) { qInfo().noquote() << TAG + text; }

QString full_path(const QString& path)
{
    return QDir::isAbsolutePath(path) ? path : ProjectRoot::file(path);
}

bj::string text_of(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return bj::string(bj::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Empty for a missing member as well as for a value that is no string, so the result of
// if_contains() can be passed straight in.
QString qt_text(const bj::value* value)
{
    if (!value || !value->is_string())
        return {};
    const bj::string& s = value->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bj::array four(const QVector4D& v) { return bj::array{double(v.x()), double(v.y()), double(v.z()), double(v.w())}; }

// The empty string fails the pattern too, so this one test also answers whether there is an
// identifier at all.
bool valid_uid(const QString& uid)
{
    static const QRegularExpression form(QStringLiteral("^uid://[a-z0-9]{1,32}$"));
    return form.match(uid).hasMatch();
}

// Twelve draws from 36 characters give about 4.7e18 possible identifiers; a new one is not
// compared with those in use. bounded(36) yields 0 to 35, which leaves out the array's closing
// zero.
QString fresh_uid()
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString uid = QStringLiteral("uid://");
    for (int i = 0; i < 12; ++i)
        uid += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return uid;
}

// Tells the `uids` entries the bake looks after from those it only carries along. The added slash
// keeps out a neighbouring folder whose name merely begins the same way.
bool in_asset_folders(const QString& path)
{
    return path.startsWith(QLatin1String(ShipBaker::MESH_DIR) + QLatin1Char('/'))
           || path.startsWith(QLatin1String(ShipBaker::MATERIAL_DIR) + QLatin1Char('/'));
}

// The "uid" a resource file carries; empty when it has none or cannot be read.
QString uid_in(const QString& path)
{
    bj::object file;
    if (!LabFiles::parse_object(LabFiles::read_text(full_path(path)), file))
        return {};
    const QString uid = qt_text(file.if_contains("uid"));
    return valid_uid(uid) ? uid : QString();
}

// Box of positions under a transform.
std::pair<QVector3D, QVector3D> placed_box(const ShipBaker::Mesh& mesh, const QMatrix4x4& to)
{
    QVector3D lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    bool any = false;
    for (const ShipScene::Surface& surface : mesh) {
        for (const QVector3D& p : surface.positions) {
            lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
            hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
            any = true;
        }
    }
    // A mesh without points gives a zero box at the origin; otherwise the inside-out start values
    // would go on into the corner step.
    if (!any)
        return {QVector3D(), QVector3D()};
    // The eight corners of the model's own box, carried over: what a bounding box is after a move.
    QVector3D out_lo(1e30f, 1e30f, 1e30f), out_hi(-1e30f, -1e30f, -1e30f);
    // Bits 0, 1 and 2 of i pick the high side in x, y and z. The result can be larger than the
    // tight box of the moved points: a ball of radius 1 has a box of -1 to 1, and after a 45
    // degree turn the corners reach 1.414.
    for (int i = 0; i < 8; ++i) {
        const QVector3D corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
        const QVector3D p = to.map(corner);
        out_lo = QVector3D(std::min(out_lo.x(), p.x()), std::min(out_lo.y(), p.y()), std::min(out_lo.z(), p.z()));
        out_hi = QVector3D(std::max(out_hi.x(), p.x()), std::max(out_hi.y(), p.y()), std::max(out_hi.z(), p.z()));
    }
    return {out_lo, out_hi};
}

// The centre is in the node's own space, before any placement; callers carry it over with
// _place().
QVector3D centre_of(const ShipScene::Node& node)
{
    const auto [lo, hi] = placed_box(node.surfaces, QMatrix4x4());
    return (lo + hi) * 0.5f;
}

// Goes depth first, a node before its children, and multiplies the local transforms on the way
// down, so `placement` leads from the child's space to that of `above`. The starting node itself
// is not visited.
template<typename Visit>
void each_below(const ShipScene::Node& node, const QMatrix4x4& above, Visit&& visit)
{
    for (const ShipScene::Node& child : node.children) {
        const QMatrix4x4 placement = above * child.local;
        visit(child, placement);
        each_below(child, placement, visit);
    }
}

// The first node of `name` in depth-first order, a node before its children.
bool find_first(const ShipScene::Node& node, const QMatrix4x4& above, const QString& name, const ShipScene::Node*& found,
                QMatrix4x4& placement)
{
    for (const ShipScene::Node& child : node.children) {
        const QMatrix4x4 here = above * child.local;
        // The outputs are set on a match alone. Where two nodes share a name, the first one met is
        // taken and the other is not looked at.
        if (child.name == name) {
            found = &child;
            placement = here;
            return true;
        }
        if (find_first(child, here, name, found, placement))
            return true;
    }
    return false;
}

} // namespace

bool ShipBaker::plain_id(const QString& id) { return GameData::is_file_id(id); }

QString ShipBaker::definition_path() const
{
    return QStringLiteral("%1/%2%3").arg(QLatin1String(SHIPS_DIR), settings.ship_class, QLatin1String(FILE_SUFFIX));
}

// The old ship goes first, so an empty id, a bad id or a missing file leaves the slot empty and
// bake() refuses to run. A missing file is passed over silently, while a bad id is reported.
void ShipBaker::load_class()
{
    ship.reset();
    const QString& id = settings.ship_class;
    if (id.isEmpty())
        return;
    // Checked before the path is built, because the id becomes part of file names here and in
    // every asset path; a slash or a dot in it would change which file is meant.
    if (!plain_id(id)) {
        fail(QStringLiteral("`%1` is no class id — only a to z, 0 to 9 and _ name a file, so no file is read or written for it").arg(id));
        return;
    }
    const QString path = ProjectRoot::file(definition_path());
    if (!QFileInfo::exists(path))
        return;
    ship = GameData::load_ship(path);
    if (ship)
        ship->setProperty(LookFile::PATH_PROPERTY, path);
}

QString ShipBaker::part_name(int slot) const
{
    switch (slot) {
    case HULL: return settings.part_hull;
    case FLAME: return settings.part_flame;
    case CRATE: return settings.part_crate;
    case ORE: return settings.part_ore;
    default: return {};
    }
}

// With the prefix "Crate" the names "Crate", "Crate3", "Crate.001" and "Crate_2" count, while
// "CrateLid" and "Crate." do not. One separator at most is taken off, and the rest must be a whole
// number, a sign allowed. An empty prefix matches nothing.
bool ShipBaker::is_slot_name(const QString& name) const
{
    const QString& prefix = settings.part_slots;
    if (prefix.isEmpty() || !name.startsWith(prefix))
        return false;
    QString rest = name.mid(prefix.size());
    if (rest.isEmpty())
        return true;
    if (rest.startsWith(QLatin1Char('.')) || rest.startsWith(QLatin1Char('_')))
        rest = rest.mid(1);
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    return number.match(rest).hasMatch();
}

std::optional<ShipBaker::Found> ShipBaker::_find(const ShipScene& scene, const QString& name) const
{
    Found found;
    // A blank setting means that the part is not wanted. Without this test an unnamed node in the
    // scene could be taken for it.
    if (name.isEmpty() || !find_first(scene.root, QMatrix4x4(), name, found.node, found.placement))
        return std::nullopt;
    return found;
}

// Placement in the scene comes first, then the yaw, then the even scale. Mesh points, crate slots
// and guns all go through here and so share one space; _turn and _factor must be set before the
// first call.
QVector3D ShipBaker::_place(const QMatrix4x4& placement, const QVector3D& p) const
{
    return float(_factor) * _turn.map(placement.map(p));
}

std::pair<QVector3D, QVector3D> ShipBaker::box_of(const Mesh& mesh) { return placed_box(mesh, QMatrix4x4()); }

ShipBaker::Mesh ShipBaker::_remade(const Found& part) const
{
    // Normals take the inverse transpose of the placement's linear part, so that a stretched
    // part keeps its normals square to its faces; a flattened part (no inverse) takes the part itself.
    const QMatrix4x4 square(part.placement(0, 0), part.placement(0, 1), part.placement(0, 2), 0.0f, part.placement(1, 0),
                            part.placement(1, 1), part.placement(1, 2), 0.0f, part.placement(2, 0), part.placement(2, 1),
                            part.placement(2, 2), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    bool invertible = false;
    const QMatrix4x4 inverse = square.inverted(&invertible);
    const QMatrix4x4 normals = invertible && std::abs(square.determinant()) > 0.0 ? inverse.transposed() : square;
    Mesh out;
    for (const ShipScene::Surface& surface : part.node->surfaces) {
        ShipScene::Surface made = surface;
        for (QVector3D& p : made.positions)
            p = _place(part.placement, p);
        // Example: a stretch of 2 along x turns a slope running (1, -1, 0) into (2, -1, 0), and
        // its normal (1, 1, 0) becomes (0.5, 1, 0), still at a right angle. _factor is left out,
        // since normalising would cancel an even scale anyway.
        for (QVector3D& n : made.normals)
            n = _turn.mapVector(normals.mapVector(n)).normalized();
        out.push_back(std::move(made));
    }
    return out;
}

// Slots are stored as offsets from the crate's own centre, so the crate itself gives a zero offset
// and there is at least one slot. A crate at x = 1 with others at 4 and -2 gives offsets of 3, 0
// and -3 in x, in that order.
void ShipBaker::_read_slots(const ShipScene& scene, const Found& crate)
{
    const QVector3D own = _place(crate.placement, centre_of(*crate.node));
    QList<QVector3D> points {own};
    each_below(scene.root, QMatrix4x4(), [&](const ShipScene::Node& node, const QMatrix4x4& placement) {
        // The crate's point is already in the list, and its name may match the slot pattern as
        // well, so it is left out here or it would count twice. Nodes without a mesh have no box
        // to take a centre from.
        if (&node != crate.node && node.has_mesh() && is_slot_name(node.name))
            points.append(_place(placement, centre_of(node)));
    });
    // High x comes first. The sort is stable, so slots at the same x keep the order of the scene,
    // with the crate itself ahead of them.
    std::stable_sort(points.begin(), points.end(), [](const QVector3D& a, const QVector3D& b) { return a.x() > b.x(); });
    for (const QVector3D& point : points)
        _crate_slots.append(point - own);
}

void ShipBaker::_read_guns(const ShipScene& scene)
{
    // Every string starts with the empty string, so a blank prefix would make a gun of each node
    // in the scene.
    if (settings.part_guns.isEmpty())
        return;
    each_below(scene.root, QMatrix4x4(), [&](const ShipScene::Node& node, const QMatrix4x4& placement) {
        // A bare marker node counts too and gives its origin, while a node with a mesh gives the
        // centre of its box. Unlike crate slots, these are places in the ship's space and not
        // offsets.
        if (node.name.startsWith(settings.part_guns))
            _gun_slots.append(_place(placement, node.has_mesh() ? centre_of(node) : QVector3D()));
    });
    std::stable_sort(_gun_slots.begin(), _gun_slots.end(), [](const QVector3D& a, const QVector3D& b) { return a.z() < b.z(); });
}

// The end of the flame nearer the hull's middle is its root, and the span is signed from root to
// tip. For a hull from -5 to 5 and a flame from -9 to -4.5 the root is -4.5 and the span -4.5, so
// the tip is at -9. The flame's mesh must be set when this is called.
void ShipBaker::_flame_axis_of()
{
    const auto [lo_box, hi_box] = box_of(*_meshes[FLAME]);
    const double lo = lo_box.x(), hi = hi_box.x();
    double centre = 0.0;
    if (_meshes[HULL]) {
        const auto [a, b] = box_of(*_meshes[HULL]);
        centre = 0.5 * (double(a.x()) + double(b.x()));
    }
    const bool root_lo = std::abs(lo - centre) < std::abs(hi - centre);
    const double span = root_lo ? hi - lo : lo - hi;
    // A flame of no length along x is given up: its slot is emptied and _flame_axis keeps its
    // defaults. A bake still goes on, and then clears the flame's paths in the definition.
    if (std::abs(span) < 1e-6) {
        fail(QStringLiteral("\"%1\" has no length along the hull's axis — it is not a flame, and the slot is left empty. "
                            "Check it is modelled along the hull, not across it")
                 .arg(settings.part_flame));
        _meshes[FLAME].reset();
        return;
    }
    _flame_axis = {root_lo ? lo : hi, span};
}

void ShipBaker::resolve()
{
    // Results of the last run go first, so that a failed read or a missing hull leaves empty slots
    // and not the parts of an earlier model.
    for (auto& mesh : _meshes)
        mesh.reset();
    _crate_slots.clear();
    _gun_slots.clear();
    _flame_axis = FlameAxis();
    _factor = 1.0;
    if (settings.source.isEmpty())
        return;
    QString why;
    const std::optional<ShipScene> scene = ShipScene::read(full_path(settings.source), &why);
    if (!scene) {
        fail(QStringLiteral("cannot read %1 (%2)").arg(settings.source, why));
        return;
    }
    // The hull's length is measured along x, and the yaw about y is what brings it there: 90
    // degrees carries a hull modelled along z onto x.
    _turn = QMatrix4x4();
    _turn.rotate(float(settings.yaw_degrees), 0.0f, 1.0f, 0.0f);
    const std::optional<Found> hull = _find(*scene, settings.part_hull);
    if (!hull || !hull->node->has_mesh()) {
        fail(QStringLiteral("the file has no hull called \"%1\" to take the scale from").arg(settings.part_hull));
        return;
    }
    // Without a class, or with a length that is zero, negative or not finite, the hull is scaled
    // to a length of 1.
    const double length = ship && std::isfinite(ship->hull_length) && ship->hull_length > 0.0 ? ship->hull_length : 1.0;
    // The turn is applied before measuring, the scale is what comes out: a hull 4 long in the file
    // with a hull_length of 12 gives a factor of 3, which then applies to every part. An extent of
    // zero keeps the factor at 1 and avoids the division.
    const auto [lo, hi] = placed_box(hull->node->surfaces, _turn * hull->placement);
    const double extent = double(hi.x()) - double(lo.x());
    _factor = extent > 0.0 ? length / extent : 1.0;
    std::optional<Found> crate;
    // A part that is not found, or is a node without a mesh, is no error here; its slot stays
    // empty. The crate's node is kept besides its mesh, because _read_slots() needs its placement
    // in the scene.
    for (Slot slot : ALL) {
        const std::optional<Found> part = _find(*scene, part_name(slot));
        if (part && part->node->has_mesh()) {
            _meshes[slot] = _remade(*part);
            if (slot == CRATE)
                crate = part;
        }
    }
    if (crate)
        _read_slots(*scene, *crate);
    _read_guns(*scene);
    // Done after the loop, so that the hull's mesh is in place for the comparison, whatever the
    // order of ALL.
    if (_meshes[FLAME])
        _flame_axis_of();
}

// Merges separate maps, named after the part and the channel, into two pictures: colour with paint
// in the alpha, and occlusion, roughness, metal and glow in the four bytes of the other. A missing
// map is filled with a flat value and noted in `found`. No map at all gives nothing, and so does
// one that cannot be read or differs in size.
std::optional<ShipBaker::Packed> ShipBaker::_read_sources(const QString& part) const
{
    if (settings.maps_dir.isEmpty())
        return std::nullopt;
    const QDir folder(full_path(settings.maps_dir));
    std::array<QImage, CHANNEL_COUNT> maps;
    // The first map found sets the size the others must have; -1 means none so far.
    int first = -1;
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        const QString path = folder.filePath(QStringLiteral("%1_%2.png").arg(part, QLatin1String(CHANNELS[c])));
        if (!QFileInfo::exists(path))
            continue;
        QImage picture;
        if (!picture.load(path) || picture.isNull()) {
            fail(QStringLiteral("cannot read %1").arg(ProjectRoot::relative(path)));
            return std::nullopt;
        }
        maps[c] = picture.convertToFormat(QImage::Format_RGBA8888);
        if (first < 0) {
            first = c;
        } else if (maps[c].size() != maps[first].size()) {
            fail(QStringLiteral("%1 is %2x%3 and %4 is %5x%6 — pack them at one size")
                     .arg(QLatin1String(CHANNELS[first])).arg(maps[first].width()).arg(maps[first].height())
                     .arg(QLatin1String(CHANNELS[c])).arg(maps[c].width()).arg(maps[c].height()));
            return std::nullopt;
        }
    }
    if (first < 0)
        return std::nullopt;
    const QSize size = maps[first].size();
    // Turns a share of 0 to 1 into a byte: 0.5 becomes 127.5 and rounds to 128, 1.7 is held at
    // 255. A value that is not finite counts as 0, since NaN would pass through the clamp.
    auto flat = [](double share) { return int(std::lround(std::clamp(std::isfinite(share) ? share : 0.0, 0.0, 1.0) * 255.0)); };
    const int rough = flat(settings.rough_flat), metal = flat(settings.metal_flat);
    Packed packed;
    // The alpha byte holds the paint map and not opacity. This format is not premultiplied, so
    // colour is kept where the paint is 0.
    packed.albedo = QImage(size, QImage::Format_RGBA8888);
    packed.orm = QImage(size, QImage::Format_RGBA8888);
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        packed.found[std::size_t(c)] = !maps[c].isNull();
    // Takes the first byte of a pixel, which in RGBA8888 is red on every platform. A grey map has
    // the same value in red, green and blue, so red is enough.
    auto red = [&](int c, int x, int y, int missing) {
        return maps[c].isNull() ? missing : int(maps[c].constScanLine(y)[x * 4]);
    };
    for (int y = 0; y < size.height(); ++y) {
        uchar* albedo = packed.albedo.scanLine(y);
        uchar* orm = packed.orm.scanLine(y);
        const uchar* colour = maps[COLOR].isNull() ? nullptr : maps[COLOR].constScanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            for (int k = 0; k < 3; ++k)
                albedo[x * 4 + k] = colour ? colour[x * 4 + k] : 0;
            albedo[x * 4 + 3] = uchar(red(PAINT, x, y, 0));
            orm[x * 4 + 0] = uchar(red(AO, x, y, NO_OCCLUSION));
            orm[x * 4 + 1] = uchar(red(ROUGH, x, y, rough));
            orm[x * 4 + 2] = uchar(red(METAL, x, y, metal));
            orm[x * 4 + 3] = uchar(red(GLOW, x, y, NO_GLOW));
        }
    }
    return packed;
}

// Only the hull and the crate have maps read for them; a part dressed by another finds its
// pictures through WEARS. The other entries stay empty.
void ShipBaker::repack()
{
    for (auto& packed : _packed)
        packed.reset();
    for (Slot slot : {HULL, CRATE})
        _packed[slot] = _read_sources(part_name(slot));
}

// Tells whether a channel was filled with a flat value. A slot without pictures answers false,
// since nothing was filled in for it.
bool ShipBaker::stands_in(Slot slot, int channel) const
{
    return _packed[slot] && channel >= 0 && channel < CHANNEL_COUNT && !_packed[slot]->found[std::size_t(channel)];
}

// Parts the model lacks are passed over, even if they have maps. The text starts with a line break
// because bake() hangs it on the end of its closing message.
QString ShipBaker::invented() const
{
    QStringList entries;
    for (Slot slot : {HULL, CRATE}) {
        if (!_meshes[slot])
            continue;
        for (int c = 0; c < CHANNEL_COUNT; ++c) {
            if (stands_in(slot, c))
                entries.append(QStringLiteral("%1/%2").arg(QLatin1String(SLOT_NAMES[slot]), QLatin1String(CHANNELS[c])));
        }
    }
    return entries.isEmpty() ? QString() : QStringLiteral("\n  stood in for: %1").arg(entries.join(QStringLiteral(", ")));
}

QString ShipBaker::mesh_path(Slot slot) const
{
    return QStringLiteral("%1/%2_%3%4").arg(QLatin1String(MESH_DIR), settings.ship_class, QLatin1String(SLOT_NAMES[slot]),
                                            QLatin1String(FILE_SUFFIX));
}

QString ShipBaker::picture_path(Slot slot, const char* kind) const
{
    return QStringLiteral("%1/%2_%3_%4.png").arg(QLatin1String(MESH_DIR), settings.ship_class, QLatin1String(SLOT_NAMES[slot]),
                                                 QLatin1String(kind));
}

QString ShipBaker::material_path(Slot slot) const
{
    return QStringLiteral("%1/ship_%2_%3%4").arg(QLatin1String(MATERIAL_DIR), settings.ship_class,
                                                 QLatin1String(SLOT_NAMES[slot]), QLatin1String(FILE_SUFFIX));
}

// Serves both a live preview and the saved file. With a preview, its tint, thrust and ore value go
// in and the map paths are left out; without one, the values are neutral (white, and no thrust)
// and the paths are those the bake writes. The flame's values need resolve() to have run.
bj::object ShipBaker::material(Slot slot, const Preview* preview) const
{
    bj::object out;
    const int worn = WEARS[slot];
    auto textures = [&]() {
        if (!preview && worn != NOTHING && _packed[worn]) {
            out["albedo_map"] = text_of(picture_path(Slot(worn), "albedo"));
            out["orm_map"] = text_of(picture_path(Slot(worn), "orm"));
        }
    };
    switch (slot) {
    case HULL:
    case CRATE: {
        out["type"] = HULL_SHADER;
        textures();
        out["paint_flat"] = settings.paint_flat;
        const QColor& c = settings.engine_color;
        out["engine_color"] = four(QVector4D(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())));
        out["engine_energy"] = settings.engine_energy;
        out["march_tint"] = four(preview ? preview->march_tint : QVector4D(1.0f, 1.0f, 1.0f, 1.0f));
        break;
    }
    case FLAME:
        out["type"] = FLAME_SHADER;
        out["root_x"] = _flame_axis.root_x;
        out["flame_span"] = _flame_axis.span;
        out["flame_ramp"] = settings.flame_gradient.value_or(FlameRamp::standard()).to_json();
        out["energy"] = settings.flame_energy;
        out["flicker"] = settings.flame_flicker;
        out["flicker_hz"] = settings.flame_flicker_hz;
        // A saved flame has no thrust of its own: the idle thrust goes into the definition as
        // flame_idle.
        out["thrust_flat"] = preview ? preview->thrust : 0.0;
        break;
    case ORE:
        out["type"] = ORE_SHADER;
        textures();
        out["ore_flat"] = four(preview ? preview->ore_flat : QVector4D(1.0f, 1.0f, 1.0f, 1.0f));
        break;
    }
    return out;
}

// ---- the bake ----

bool ShipBaker::bake()
{
    _written.clear();
    _written_uids.clear();
    if (!ship) {
        fail(QStringLiteral("no class in the slot — there is nothing to bake for"));
        return false;
    }
    if (LabFiles::path_of(ship.get()).isEmpty()) {
        fail(QStringLiteral("the slot holds a copy of ShipDef, not a file. Put %1 in it, or the bake writes into nothing")
                 .arg(definition_path()));
        return false;
    }
    if (!plain_id(settings.ship_class)) {
        fail(QStringLiteral("`%1` is no class id — only a to z, 0 to 9 and _ name a file").arg(settings.ship_class));
        return false;
    }
    if (settings.maps_dir.isEmpty()) {
        fail(QStringLiteral("`%1` has no maps folder — point `maps_dir` at its own one. Sharing a folder makes two "
                            "classes write the same body_*.png over each other")
                 .arg(settings.ship_class));
        return false;
    }
    // Model and maps are read afresh, so the bake does not depend on when they were last resolved.
    // No file is written until the checks below have passed, so a refusal by one of them leaves
    // the files alone.
    resolve();
    repack();
    if (!_meshes[HULL]) {
        fail(QStringLiteral("no hull — put the .glb in the slot and name the part it is called by"));
        return false;
    }
    for (Slot slot : ALL) {
        const int worn = WEARS[slot];
        if (!_meshes[slot] || worn == NOTHING)
            continue;
        if (!_packed[worn]) {
            fail(QStringLiteral("%1 has no maps in %2. A material saved with no texture draws black and nothing anywhere says why")
                     .arg(part_name(worn), settings.maps_dir));
            return false;
        }
        // A worn slot's pictures are written when that slot itself is baked. If it had no mesh it
        // would be skipped, and this part's material would name pictures that this bake does not
        // write.
        if (!_meshes[worn]) {
            fail(QStringLiteral("%1 is dressed by %2, and the model has no %3 to bake it from")
                     .arg(part_name(slot), QLatin1String(SLOT_NAMES[worn]), part_name(worn)));
            return false;
        }
    }
    for (const char* folder : {MESH_DIR, MATERIAL_DIR}) {
        if (!QDir().mkpath(ProjectRoot::file(QString::fromLatin1(folder)))) {
            fail(QStringLiteral("could not write %1").arg(QString::fromLatin1(folder)));
            return false;
        }
    }
    // Read before anything is written, since saving the definition replaces its `uids`. The old
    // list is needed both to give written files their identifiers and for the last step.
    const QHash<QString, QString> uids = _named_uids();
    QStringList baked;
    for (Slot slot : ALL) {
        if (!_meshes[slot]) {
            // A part the model no longer has loses its paths in the definition; files from an
            // earlier bake stay on disk.
            _put(slot, QString(), QString());
            continue;
        }
        if (!_bake_slot(slot, uids))
            return _stop();
        baked.append(QLatin1String(SLOT_NAMES[slot]));
    }
    ship->crate_slots = _meshes[CRATE] ? _crate_slots : QList<QVector3D>();
    ship->gun_slots = _gun_slots;
    ship->flame_idle = _meshes[FLAME] ? settings.thrust : 0.0;
    if (!_save_definition())
        return _stop();
    _keep_named_uids(uids);
    say(QStringLiteral("%1 baked — %2%3").arg(settings.ship_class, baked.join(QStringLiteral(", ")), invented()));
    return true;
}

// Returns false in every case, so that bake() can report and leave in one statement.
bool ShipBaker::_stop()
{
    if (_written.isEmpty())
        fail(QStringLiteral("the bake stopped before it wrote anything; every file is as it was"));
    else
        fail(QStringLiteral("the bake stopped after writing %1; every other file is as it was").arg(_written.join(QStringLiteral(", "))));
    return false;
}

// The slot's name is also the name of the ShipDef property, and the material goes to that name
// with "_material" added. setProperty() makes a dynamic property of a name it does not know, so
// SLOT_NAMES and the declared properties must be renamed together.
void ShipBaker::_put(Slot slot, const QString& mesh, const QString& material)
{
    const QByteArray field(SLOT_NAMES[slot]);
    ship->setProperty(field.constData(), mesh);
    ship->setProperty((field + "_material").constData(), material);
}

// Writes the pictures, then the material, then the mesh, and puts the paths into the ship last, so
// a slot that fails midway does not get its new paths.
bool ShipBaker::_bake_slot(Slot slot, const QHash<QString, QString>& uids)
{
    const bj::object recipe = material(slot);
    // Only a slot that wears its own pictures writes them. bake() has already refused if they are
    // missing, which is why they are used below without a test.
    if (WEARS[slot] == slot) {
        // The pictures are read by path as plain PNGs: nothing here compresses them for the GPU
        // or keeps an imported copy, so the "re-import" of a written picture is nothing to do.
        // The import settings still say how they are meant to be taken (mipmaps are honoured).
        if (!_write_picture(_packed[slot]->albedo, picture_path(slot, "albedo"), true)
            || !_write_picture(_packed[slot]->orm, picture_path(slot, "orm"), false))
            return false;
    }
    if (!_write_resource(material_path(slot), recipe, uids)) {
        fail(QStringLiteral("could not write %1").arg(material_path(slot)));
        return false;
    }
    // The mesh in our own format: points with their normals and texture coordinates, faces
    // wound clockwise seen from outside, one white paint; each surface's faces in a run.
    bj::object mesh;
    bj::array points, normals, uvs, faces, surfaces;
    // Each surface counts its indices from 0, but the file has one list of points. After a first
    // surface of 100 points, index 5 of the second becomes 105.
    std::size_t base = 0;
    for (const ShipScene::Surface& surface : *_meshes[slot]) {
        for (std::size_t i = 0; i < surface.positions.size(); ++i) {
            const QVector3D& p = surface.positions[i];
            points.insert(points.end(), {double(p.x()), double(p.y()), double(p.z())});
            // A surface may have fewer normals or texture coordinates than points. Zeros fill the
            // gap, so that the three lists stay in step, one entry for each point.
            const QVector3D n = i < surface.normals.size() ? surface.normals[i] : QVector3D();
            normals.insert(normals.end(), {double(n.x()), double(n.y()), double(n.z())});
            const QVector2D t = i < surface.uvs.size() ? surface.uvs[i] : QVector2D();
            uvs.insert(uvs.end(), {double(t.x()), double(t.y())});
        }
        // Swapping the last two corners reverses the winding: 0, 1, 2 is written as 0, 2, 1.
        // Leftover indices that make no full triangle are dropped, and the count below agrees: 7
        // indices give 2 faces both ways.
        for (std::size_t f = 0; f + 2 < surface.indices.size(); f += 3)
            faces.insert(faces.end(), {base + surface.indices[f], base + surface.indices[f + 2], base + surface.indices[f + 1], 0});
        surfaces.push_back(surface.indices.size() / 3);
        base += surface.positions.size();
    }
    mesh["palette"] = bj::array{bj::array{"#ffffff", 0.0}};
    mesh["points"] = std::move(points);
    mesh["normals"] = std::move(normals);
    mesh["uvs"] = std::move(uvs);
    mesh["faces"] = std::move(faces);
    mesh["surfaces"] = std::move(surfaces);
    if (!_write_resource(mesh_path(slot), std::move(mesh), uids)) {
        fail(QStringLiteral("could not write %1").arg(mesh_path(slot)));
        return false;
    }
    _put(slot, mesh_path(slot), material_path(slot));
    return true;
}

bool ShipBaker::_write_picture(const QImage& picture, const QString& path, bool albedo)
{
    QSaveFile file(full_path(path));
    QImageWriter writer(&file, "png");
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failure
    // at any of these steps leaves the old picture in place.
    if (!file.open(QIODevice::WriteOnly) || !writer.write(picture) || !file.commit()) {
        // The writer still reports UnknownError when it was the open or the commit that failed;
        // the file's own message is used then.
        const QString why = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
        fail(QStringLiteral("could not write %1 (%2)").arg(path, why));
        return false;
    }
    // Noted before the import settings are touched, so that a failure there still lists the
    // picture among the files written.
    _written.append(path);
    const QString side = path + QStringLiteral(".import");
    IniFile settings_file;
    const IniFile::Status read = settings_file.read(full_path(side));
    if (read == IniFile::Status::UNREADABLE || read == IniFile::Status::CORRUPT) {
        // Writing over a file that cannot be read would lose every key it holds.
        fail(QStringLiteral("could not write the import settings for %1 (%2)").arg(path, settings_file.error()));
        return false;
    }
    settings_file.set_text(QStringLiteral("remap"), QStringLiteral("importer"), QStringLiteral("texture"));
    settings_file.set_text(QStringLiteral("remap"), QStringLiteral("type"), QStringLiteral("Texture"));
    settings_file.set_text(QStringLiteral("deps"), QStringLiteral("source_file"), path);
    const QString params = QStringLiteral("params");
    settings_file.set_integer(params, QStringLiteral("compress/mode"), 2);
    settings_file.set_integer(params, QStringLiteral("compress/channel_pack"), albedo ? 0 : 1);
    settings_file.set_flag(params, QStringLiteral("mipmaps/generate"), true);
    settings_file.set_flag(params, QStringLiteral("process/fix_alpha_border"), false);
    settings_file.set_integer(params, QStringLiteral("detect_3d/compress_to"), 0);
    if (!settings_file.write(full_path(side))) {
        fail(QStringLiteral("could not write the import settings for %1 (%2)").arg(path, settings_file.error()));
        return false;
    }
    _written.append(side);
    return true;
}

bool ShipBaker::_write_resource(const QString& path, bj::object file, const QHash<QString, QString>& uids)
{
    // A file keeps its identifier: the one the definition names it by, else the one it carries.
    QString uid = uids.value(path);
    if (!valid_uid(uid))
        uid = uid_in(path);
    if (!valid_uid(uid))
        uid = fresh_uid();
    // The identifier is put in first, and a boost::json object keeps the order of insertion, so it
    // stands ahead of the resource's own members. `file` is taken by value because its members are
    // moved out.
    bj::object out;
    out["uid"] = text_of(uid);
    for (auto& member : file)
        out[member.key()] = std::move(member.value());
    if (!LabFiles::write_text(full_path(path), QByteArray::fromStdString(JsonPrinter::print(out)), nullptr))
        return false;
    _written.append(path);
    _written_uids.insert(path, uid);
    return true;
}

// Reads the definition on disk, not the ship in memory, and returns path to identifier for the two
// asset folders. An unreadable definition gives an empty result without a message; entries
// elsewhere or with a malformed identifier are left out.
QHash<QString, QString> ShipBaker::_named_uids() const
{
    QHash<QString, QString> out;
    bj::object file;
    if (!LabFiles::parse_object(LabFiles::read_text(LabFiles::path_of(ship.get())), file))
        return out;
    const bj::object* named = file.if_contains("uids") ? file.at("uids").if_object() : nullptr;
    if (!named)
        return out;
    for (const auto& member : *named) {
        const QString path = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
        const QString uid = qt_text(&member.value());
        if (in_asset_folders(path) && valid_uid(uid))
            out.insert(path, uid);
    }
    return out;
}

bool ShipBaker::_save_definition()
{
    const QString path = LabFiles::path_of(ship.get());
    const QByteArray old_text = LabFiles::read_text(path);
    bj::object file;
    // An empty text starts a new object. A text that does not parse stops the save, because
    // writing over it would lose what it holds.
    if (!old_text.isEmpty() && !LabFiles::parse_object(old_text, file)) {
        fail(QStringLiteral("could not write %1 (it holds no JSON object, its identifiers cannot be kept)").arg(definition_path()));
        return false;
    }
    // The ship's members are laid over those of the old file, so a key that the ship does not
    // write is kept.
    for (const auto& member : ship->to_json())
        file[member.key()] = member.value();
    // The definition names every asset it uses by path and by identifier, one to a line.
    bj::object named;
    // Entries outside the asset folders are carried over as they are. Those inside are dropped and
    // made again from the paths in use, so a file the class no longer uses loses its entry.
    if (const bj::object* old = file.if_contains("uids") ? file.at("uids").if_object() : nullptr) {
        for (const auto& member : *old) {
            if (!in_asset_folders(QString::fromUtf8(member.key().data(), qsizetype(member.key().size()))))
                named[member.key()] = member.value();
        }
    }
    for (Slot slot : ALL) {
        const QByteArray field(SLOT_NAMES[slot]);
        for (const QByteArray& name : {field, field + "_material"}) {
            const QString used = ship->property(name.constData()).toString();
            // What this bake wrote it knows; a part it left alone says its own.
            QString uid = _written_uids.value(used);
            if (uid.isEmpty() && !used.isEmpty())
                uid = uid_in(used);
            if (!uid.isEmpty())
                named[used.toStdString()] = text_of(uid);
        }
    }
    file["uids"] = std::move(named);
    QString why;
    if (!LabFiles::write_text(path, QByteArray::fromStdString(JsonPrinter::print(file)), &why)) {
        fail(QStringLiteral("could not write %1 (%2)").arg(definition_path(), why));
        return false;
    }
    _written.append(definition_path());
    say(QStringLiteral("saved → %1").arg(path));
    return true;
}

// Puts the identifiers from the old definition back on files that now carry another or none. This
// reaches files the bake did not write, such as those of a part that has left the model. A failure
// is reported and the loop goes on; the bake still counts as done.
void ShipBaker::_keep_named_uids(const QHash<QString, QString>& uids)
{
    int kept = 0;
    for (auto it = uids.cbegin(); it != uids.cend(); ++it) {
        // A file written by this bake normally got the named identifier already in
        // _write_resource(), so it need not be opened again.
        if (_written_uids.value(it.key()) == it.value()) {
            ++kept;
            continue;
        }
        const QString path = full_path(it.key());
        if (!QFileInfo::exists(path))
            continue;
        bj::object file;
        if (!LabFiles::parse_object(LabFiles::read_text(path), file)) {
            fail(QStringLiteral("could not put %1 back on %2 (it holds no JSON object)").arg(it.value(), it.key()));
            continue;
        }
        // A file that already carries the right identifier is counted but not rewritten.
        if (qt_text(file.if_contains("uid")) != it.value()) {
            file["uid"] = text_of(it.value());
            QString why;
            if (!LabFiles::write_text(path, QByteArray::fromStdString(JsonPrinter::print(file)), &why)) {
                fail(QStringLiteral("could not put %1 back on %2 (%3)").arg(it.value(), it.key(), why));
                continue;
            }
        }
        ++kept;
    }
    // Silent when every identifier was kept. A file that is gone counts as not kept, so with six
    // named and one deleted the message says 5 of 6.
    if (kept < uids.size())
        say(QStringLiteral("kept %1 of %2 uid(s)").arg(kept).arg(uids.size()));
}
