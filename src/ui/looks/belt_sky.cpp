#include "ui/looks/belt_sky.h"

#include "core/data_paths.h"
#include "planetgen/noise_image.h"
#include "planetgen/simplex_noise.h"
#include "ui/looks/frame_encoding.h"
#include "ui/looks/look_file.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QQuick3DTextureData>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* MODULE_URL = "qrc:/Quivern/Looks/";
constexpr const char* SKY_SHADER = "belt_sky.qml";
constexpr const char* SKY_DOME = "belt_sky_dome.qml";
constexpr const char* FRAME_PASSES = "belt_frame.qml";

// Sets an enum property by its key, so the numbering of Qt's private enums never matters here.
void set_enum(QObject* object, const char* name, const char* key)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return;
    const QMetaProperty property = meta->property(index);
    bool ok = false;
    const int value = property.enumerator().keyToValue(key, &ok);
    if (ok)
        property.write(object, value);
}

QObject* environment_of(QQuickItem* view)
{
    return view ? view->property("environment").value<QObject*>() : nullptr;
}

// Takes one effect out of an environment's list, keeping the others in their order.
void unlist(QObject* environment, QObject* effect)
{
    if (!environment || !effect)
        return;
    QQmlListReference effects(environment, "effects");
    QList<QObject*> kept;
    for (qsizetype i = 0; i < effects.count(); ++i) {
        if (effects.at(i) != effect)
            kept.append(effects.at(i));
    }
    if (kept.size() == effects.count())
        return;
    effects.clear();
    for (QObject* other : kept)
        effects.append(other);
}

// floor modulo: from 0 up to, not including, span
double fposmod(double x, double span)
{
    const double r = x - span * std::floor(x / span);
    return r >= span ? 0.0 : r;
}

} // namespace

BeltSky::BeltSky(QObject* parent) : QObject(parent)
{
    connect(this, &BeltSky::shader_field_changed, this, &BeltSky::_on_shader_field);
    connect(this, &BeltSky::noise_field_changed, this, &BeltSky::_on_noise_field);
    connect(this, &BeltSky::frame_field_changed, this, &BeltSky::_on_frame_field);
}

BeltSky::~BeltSky()
{
    // Passes that go with this look no longer encode any view.
    _prune();
    if (!_dressed.empty() && _frame_passes())
        FrameEncoding::set_linear(false);
    // What this look made goes before the engine it was made with.
    for (Dressed& dressed : _dressed) {
        unlist(environment_of(dressed.view), dressed.frame);
        delete dressed.dome;
        delete dressed.frame;
    }
    delete _material;
    delete _cloud_map;
    delete _engine;
}

QString BeltSky::path()
{
    return DataPaths::data_file(QLatin1String(FILE_NAME));
}

BeltSky* BeltSky::shared()
{
    static QPointer<BeltSky> sky;
    if (!sky) {
        sky = new BeltSky(QCoreApplication::instance());
        if (!sky->read(path()))
            qCritical().noquote() << QStringLiteral("belt_sky: %1 cannot be read, the backdrop runs on the script's defaults").arg(path());
    }
    return sky;
}

bool BeltSky::read(const QString& path)
{
    // The fields arrive one by one; the material takes them, and the cloud map is baked, once. The
    // labs write a sky back into the file it came from, which the reading notes.
    ++_batch;
    const bool read = LookFile::read(this, path, TAG) == LookFile::READ;
    --_batch;
    if (read && _material)
        _push();
    return read;
}

void BeltSky::_on_shader_field()
{
    if (_material && _batch == 0)
        _push();
    emit changed();
}

void BeltSky::_on_noise_field()
{
    _stale = true;
    if (_material && _batch == 0)
        _push();
    emit changed();
}

void BeltSky::_on_frame_field()
{
    if (_material)
        _material->setProperty("encode_srgb", !_frame_passes());
    _prune();
    if (!_dressed.empty())
        FrameEncoding::set_linear(_frame_passes());
    for (Dressed& dressed : _dressed)
        _dress(dressed);
    emit changed();
}

void BeltSky::_prune()
{
    _dressed.erase(std::remove_if(_dressed.begin(), _dressed.end(), [](const Dressed& d) { return d.view.isNull(); }),
                   _dressed.end());
}

int BeltSky::dressed_count()
{
    _prune();
    return int(_dressed.size());
}

std::vector<float> BeltSky::cloud_values(int seed, double features, int octaves, double gain, double lacunarity)
{
    NoiseSettings settings;
    settings.seed = seed;
    settings.frequency = features / CLOUD_MAP_SIZE;
    settings.octaves = octaves;
    settings.gain = gain;
    settings.lacunarity = lacunarity;
    settings.fractal = NoiseSettings::FBM;
    return NoiseImage::tileable(SimplexNoise(settings), CLOUD_MAP_SIZE, CLOUD_MAP_SIZE, CLOUD_MAP_SKIRT);
}

QByteArray BeltSky::cloud_bytes(const std::vector<float>& values)
{
    QByteArray out(qsizetype(values.size()), Qt::Uninitialized);
    char* at = out.data();
    for (const float v : values)
        *at++ = char(quint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
    return out;
}

std::tuple<int, double, int, double, double> BeltSky::_recipe() const
{
    return {_cloud_seed, _cloud_features, _cloud_octaves, _cloud_gain, _cloud_lacunarity};
}

void BeltSky::bake_ahead()
{
    if (_ahead.valid() || (_cloud_map && !_stale))
        return;
    _ahead_for = _recipe();
    _ahead = std::async(std::launch::async, [recipe = _ahead_for] {
        return cloud_bytes(std::apply(&BeltSky::cloud_values, recipe));
    });
}

void BeltSky::_bake()
{
    QByteArray bytes;
    if (_ahead.valid()) {
        // Waits for a bake still under way; it serves only the fields it was started with.
        QByteArray made = _ahead.get();
        if (_ahead_for == _recipe())
            bytes = std::move(made);
    }
    if (bytes.isEmpty())
        bytes = cloud_bytes(std::apply(&BeltSky::cloud_values, _recipe()));
    if (!_cloud_map) {
        _cloud_map = new QQuick3DTextureData();
        _cloud_map->setParent(this);
        _cloud_map->setSize(QSize(CLOUD_MAP_SIZE, CLOUD_MAP_SIZE));
        _cloud_map->setFormat(QQuick3DTextureData::R8);
    }
    _cloud_map->setTextureData(bytes);
    _stale = false;
    ++_bakes;
}

void BeltSky::_renew_cloud_map()
{
    // The renderer of the window the map was first drawn in kept it as its own and went with
    // that window: the next window would draw the sky without its clouds. It gets the same bytes
    // in a map of its own (a bake that is due lands in the new one); the old one stays with this
    // look until it goes, as it always did, so that nothing the gone renderer knew is torn down
    // under it.
    if (!_cloud_map)
        return;
    auto* fresh = new QQuick3DTextureData();
    fresh->setParent(this);
    fresh->setSize(_cloud_map->size());
    fresh->setFormat(_cloud_map->format());
    fresh->setTextureData(_cloud_map->textureData());
    _cloud_map = fresh;
    if (_material)
        _material->setProperty("cloud_data", QVariant::fromValue<QQuick3DTextureData*>(_cloud_map));
}

QQuick3DTextureData* BeltSky::cloud_map()
{
    if (!_cloud_map || _stale)
        _bake();
    return _cloud_map;
}

void BeltSky::_push()
{
    if (!_material)
        return;
    if (_stale)
        _bake();
    const QMetaObject* meta = metaObject();
    const QMetaMethod shader_signal = QMetaMethod::fromSignal(&BeltSky::shader_field_changed);
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // `laps` only shapes the scrolling.
        if (property.notifySignal() != shader_signal || qstrcmp(property.name(), "laps") == 0)
            continue;
        _material->setProperty(property.name(), property.read(this));
    }
    _material->setProperty("cloud_data", QVariant::fromValue<QQuick3DTextureData*>(_cloud_map));
    _material->setProperty("encode_srgb", !_frame_passes());
}

bool BeltSky::_frame_passes() const
{
    return _tone_enabled || _glow_enabled || _debanding;
}

QQmlEngine* BeltSky::_engine_for_make()
{
    if (!_engine)
        _engine = new QQmlEngine();
    return _engine;
}

QObject* BeltSky::_make(const char* file, QObject* parent)
{
    QQmlComponent component(_engine_for_make(), QUrl(QLatin1String(MODULE_URL) + QLatin1String(file)));
    QObject* made = component.create();
    if (!made) {
        qCritical().noquote() << QStringLiteral("belt_sky: %1 cannot be made: %2").arg(QLatin1String(file), component.errorString());
        return nullptr;
    }
    made->setParent(parent);
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    return made;
}

QQuick3DObject* BeltSky::material()
{
    if (!_material) {
        QObject* made = _make(SKY_SHADER, this);
        _material = qobject_cast<QQuick3DObject*>(made);
        if (!_material) {
            delete made;
            return nullptr;
        }
        _push();
        _material->setProperty("drift", _drift);
        _material->setProperty("time", _time);
    }
    return _material;
}

void BeltSky::set_time(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    _time = seconds;
    if (_material)
        _material->setProperty("time", _time);
}

void BeltSky::follow(QVector2D focus, double belt_length)
{
    if (!(belt_length > 0.0) || !std::isfinite(belt_length) || !std::isfinite(focus.x()) || !std::isfinite(focus.y()))
        return;
    const double turns = _laps * _pattern_span / belt_length;
    _drift = QVector2D(float(fposmod(double(focus.x()) * turns, _pattern_span)), float(double(focus.y()) * turns));
    if (_material)
        _material->setProperty("drift", _drift);
}

void BeltSky::apply(QQuickItem* view)
{
    QObject* environment = environment_of(view);
    if (!environment)
        return;
    QQuick3DObject* sky = material();
    if (!sky)
        return;
    _prune();
    if (_dressed.empty() && _map_shown)
        _renew_cloud_map();
    _map_shown = true;
    auto found = std::find_if(_dressed.begin(), _dressed.end(), [view](const Dressed& d) { return d.view == view; });
    if (found == _dressed.end()) {
        _dressed.push_back(Dressed {view, nullptr, nullptr});
        found = _dressed.end() - 1;
    }
    if (!found->dome) {
        auto* scene = qobject_cast<QQuick3DObject*>(view->property("scene").value<QObject*>());
        auto* dome = qobject_cast<QQuick3DObject*>(_make(SKY_DOME, view));
        if (dome && scene) {
            dome->setParentItem(scene);
            QQmlListReference(dome, "materials").append(sky);
            found->dome = dome;
        } else {
            delete dome;
        }
    }
    // The dome covers the whole background; the clear colour only shows before its first frame.
    set_enum(environment, "backgroundMode", "Color");
    environment->setProperty("clearColor", QColor::fromRgbF(_deep_color.x(), _deep_color.y(), _deep_color.z()));
    // The bodies in the view hand our passes linear light, or encode it themselves without them.
    FrameEncoding::set_linear(_frame_passes());
    _dress(*found);
}

void BeltSky::_dress(Dressed& dressed)
{
    QObject* environment = environment_of(dressed.view);
    if (!environment)
        return;
    const bool passes = _frame_passes();
    // With our passes the scene stays linear until the last one maps and encodes it.
    set_enum(environment, "tonemapMode", passes ? "TonemapModeNone" : "TonemapModeLinear");
    QQmlListReference effects(environment, "effects");
    if (!passes) {
        unlist(environment, dressed.frame);
        return;
    }
    // The renderer takes an effect's passes when the effect is first listed and misses a later
    // change of the list, so a frame whose glow is switched is replaced by a new one.
    if (dressed.frame && dressed.frame->property("glow_on").toBool() != _glow_enabled) {
        unlist(environment, dressed.frame);
        dressed.frame->deleteLater();
        dressed.frame = nullptr;
    }
    if (!dressed.frame)
        dressed.frame = _make(FRAME_PASSES, dressed.view);
    QObject* frame = dressed.frame;
    if (!frame)
        return;
    frame->setProperty("tonemap", _tone_enabled ? _tonemap : 0);
    frame->setProperty("exposure", _tone_enabled ? _exposure : 1.0);
    frame->setProperty("white", _tone_enabled ? _white : 1.0);
    frame->setProperty("glow_on", _glow_enabled);
    if (_glow_enabled) {
        frame->setProperty("glow_from", _glow_from);
        frame->setProperty("glow_strength", _glow_strength);
        frame->setProperty("glow_intensity", _glow_intensity);
        frame->setProperty("glow_bloom", _glow_bloom);
        frame->setProperty("glow_blend", _glow_blend);
    }
    frame->setProperty("deband", _debanding);
    bool listed = false;
    for (qsizetype i = 0; i < effects.count(); ++i)
        listed = listed || effects.at(i) == frame;
    if (!listed)
        effects.append(frame);
}

QObject* BeltSky::frame_of(QQuickItem* view) const
{
    for (const Dressed& dressed : _dressed) {
        if (dressed.view == view)
            return dressed.frame;
    }
    return nullptr;
}

QObject* BeltSky::dome_of(QQuickItem* view) const
{
    for (const Dressed& dressed : _dressed) {
        if (dressed.view == view)
            return dressed.dome;
    }
    return nullptr;
}
