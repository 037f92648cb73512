#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVector2D>
#include <QVector3D>

#include <future>
#include <memory>
#include <tuple>
#include <vector>

class QQmlEngine;
class QQuick3DObject;
class QQuick3DTextureData;
class QQuickItem;

// The look of the procedural sky behind the belt map and the battle replay: three twinkling star
// layers, tiling clouds and nebula, the arm (band, halo, core) and dust, drawn by the sky
// material from these fields, and the frame settings of the views it dresses (tone mapping,
// glow, debanding). Its hand-set values live in data/belt_sky.json; sky presets in data/skies
// hold the same fields. Every field but the Frame ones, `laps` and the five cloud-noise fields
// is also a parameter of the sky material under its own name.
//
// Qt Quick 3D has no custom sky, so a view gets a camera-centred sphere drawn by the sky
// material behind everything else, and the frame settings become our own post-process passes.
// One material and one cloud map serve every view an instance dresses. Main thread only.
class BeltSky : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVector3D deep_color MEMBER _deep_color NOTIFY shader_field_changed)
    Q_PROPERTY(int laps MEMBER _laps NOTIFY shader_field_changed)
    Q_PROPERTY(double pattern_span MEMBER _pattern_span NOTIFY shader_field_changed)
    Q_PROPERTY(int cells_fine MEMBER _cells_fine NOTIFY shader_field_changed)
    Q_PROPERTY(int cells_mid MEMBER _cells_mid NOTIFY shader_field_changed)
    Q_PROPERTY(int cells_coarse MEMBER _cells_coarse NOTIFY shader_field_changed)
    Q_PROPERTY(double fill_fine MEMBER _fill_fine NOTIFY shader_field_changed)
    Q_PROPERTY(double fill_mid MEMBER _fill_mid NOTIFY shader_field_changed)
    Q_PROPERTY(double fill_coarse MEMBER _fill_coarse NOTIFY shader_field_changed)
    Q_PROPERTY(double star_radius MEMBER _star_radius NOTIFY shader_field_changed)
    Q_PROPERTY(double star_spread MEMBER _star_spread NOTIFY shader_field_changed)
    Q_PROPERTY(double twinkle_speed MEMBER _twinkle_speed NOTIFY shader_field_changed)
    Q_PROPERTY(double twinkle_depth MEMBER _twinkle_depth NOTIFY shader_field_changed)
    Q_PROPERTY(double twinkle_accel MEMBER _twinkle_accel NOTIFY shader_field_changed)
    Q_PROPERTY(double star_gain MEMBER _star_gain NOTIFY shader_field_changed)
    Q_PROPERTY(QVector3D star_cool MEMBER _star_cool NOTIFY shader_field_changed)
    Q_PROPERTY(QVector3D star_warm MEMBER _star_warm NOTIFY shader_field_changed)
    Q_PROPERTY(int cloud_seed MEMBER _cloud_seed NOTIFY noise_field_changed)
    Q_PROPERTY(double cloud_features MEMBER _cloud_features NOTIFY noise_field_changed)
    Q_PROPERTY(int cloud_octaves MEMBER _cloud_octaves NOTIFY noise_field_changed)
    Q_PROPERTY(double cloud_gain MEMBER _cloud_gain NOTIFY noise_field_changed)
    Q_PROPERTY(double cloud_lacunarity MEMBER _cloud_lacunarity NOTIFY noise_field_changed)
    Q_PROPERTY(int cloud_tiles MEMBER _cloud_tiles NOTIFY shader_field_changed)
    Q_PROPERTY(double cloud_base MEMBER _cloud_base NOTIFY shader_field_changed)
    Q_PROPERTY(double cloud_detail MEMBER _cloud_detail NOTIFY shader_field_changed)
    Q_PROPERTY(double cloud_contrast MEMBER _cloud_contrast NOTIFY shader_field_changed)
    Q_PROPERTY(double cloud_floor MEMBER _cloud_floor NOTIFY shader_field_changed)
    Q_PROPERTY(double cloud_edge MEMBER _cloud_edge NOTIFY shader_field_changed)
    Q_PROPERTY(double nebula_stretch MEMBER _nebula_stretch NOTIFY shader_field_changed)
    Q_PROPERTY(double nebula_gain MEMBER _nebula_gain NOTIFY shader_field_changed)
    Q_PROPERTY(QVector3D nebula_near MEMBER _nebula_near NOTIFY shader_field_changed)
    Q_PROPERTY(QVector3D nebula_far MEMBER _nebula_far NOTIFY shader_field_changed)
    Q_PROPERTY(QVector3D nebula_shift MEMBER _nebula_shift NOTIFY shader_field_changed)
    Q_PROPERTY(int hue_turns MEMBER _hue_turns NOTIFY shader_field_changed)
    Q_PROPERTY(double warp_gain MEMBER _warp_gain NOTIFY shader_field_changed)
    Q_PROPERTY(int warp_tiles MEMBER _warp_tiles NOTIFY shader_field_changed)
    Q_PROPERTY(double band_center MEMBER _band_center NOTIFY shader_field_changed)
    Q_PROPERTY(double band_width MEMBER _band_width NOTIFY shader_field_changed)
    Q_PROPERTY(double band_floor MEMBER _band_floor NOTIFY shader_field_changed)
    Q_PROPERTY(double halo_width MEMBER _halo_width NOTIFY shader_field_changed)
    Q_PROPERTY(double band_wander MEMBER _band_wander NOTIFY shader_field_changed)
    Q_PROPERTY(double halo_gain MEMBER _halo_gain NOTIFY shader_field_changed)
    Q_PROPERTY(QVector3D halo_color MEMBER _halo_color NOTIFY shader_field_changed)
    Q_PROPERTY(double band_follow MEMBER _band_follow NOTIFY shader_field_changed)
    Q_PROPERTY(double core_at MEMBER _core_at NOTIFY shader_field_changed)
    Q_PROPERTY(double core_size MEMBER _core_size NOTIFY shader_field_changed)
    Q_PROPERTY(double core_flat MEMBER _core_flat NOTIFY shader_field_changed)
    Q_PROPERTY(double core_gain MEMBER _core_gain NOTIFY shader_field_changed)
    Q_PROPERTY(double core_bloom MEMBER _core_bloom NOTIFY shader_field_changed)
    Q_PROPERTY(double core_lift MEMBER _core_lift NOTIFY shader_field_changed)
    Q_PROPERTY(QVector3D core_color MEMBER _core_color NOTIFY shader_field_changed)
    Q_PROPERTY(double dust_gain MEMBER _dust_gain NOTIFY shader_field_changed)
    Q_PROPERTY(int dust_tiles MEMBER _dust_tiles NOTIFY shader_field_changed)
    Q_PROPERTY(double dust_floor MEMBER _dust_floor NOTIFY shader_field_changed)
    Q_PROPERTY(double dust_edge MEMBER _dust_edge NOTIFY shader_field_changed)
    Q_PROPERTY(double star_wash MEMBER _star_wash NOTIFY shader_field_changed)
    Q_PROPERTY(double dither MEMBER _dither NOTIFY shader_field_changed)
    Q_PROPERTY(bool tone_enabled MEMBER _tone_enabled NOTIFY frame_field_changed)
    Q_PROPERTY(int tonemap MEMBER _tonemap NOTIFY frame_field_changed)
    Q_PROPERTY(double exposure MEMBER _exposure NOTIFY frame_field_changed)
    Q_PROPERTY(double white MEMBER _white NOTIFY frame_field_changed)
    Q_PROPERTY(bool glow_enabled MEMBER _glow_enabled NOTIFY frame_field_changed)
    Q_PROPERTY(double glow_from MEMBER _glow_from NOTIFY frame_field_changed)
    Q_PROPERTY(double glow_strength MEMBER _glow_strength NOTIFY frame_field_changed)
    Q_PROPERTY(double glow_intensity MEMBER _glow_intensity NOTIFY frame_field_changed)
    Q_PROPERTY(double glow_bloom MEMBER _glow_bloom NOTIFY frame_field_changed)
    Q_PROPERTY(int glow_blend MEMBER _glow_blend NOTIFY frame_field_changed)
    Q_PROPERTY(bool debanding MEMBER _debanding NOTIFY frame_field_changed)

    Q_CLASSINFO("laps", "range=1,32,1")
    Q_CLASSINFO("pattern_span", "range=0.5,40.0,0.5")
    Q_CLASSINFO("cells_fine", "group=Stars; range=64,4096,1")
    Q_CLASSINFO("cells_mid", "group=Stars; range=32,2048,1")
    Q_CLASSINFO("cells_coarse", "group=Stars; range=16,1024,1")
    Q_CLASSINFO("fill_fine", "group=Stars; range=0.0,1.0,0.005")
    Q_CLASSINFO("fill_mid", "group=Stars; range=0.0,1.0,0.005")
    Q_CLASSINFO("fill_coarse", "group=Stars; range=0.0,1.0,0.005")
    Q_CLASSINFO("star_radius", "group=Stars; range=0.01,0.45,0.005")
    Q_CLASSINFO("star_spread", "group=Stars; range=0.0,0.9,0.01")
    Q_CLASSINFO("twinkle_speed", "group=Stars; range=0.0,4.0,0.01")
    Q_CLASSINFO("twinkle_depth", "group=Stars; range=0.0,1.0,0.01")
    Q_CLASSINFO("twinkle_accel", "group=Stars; range=1.0,16.0,0.1")
    Q_CLASSINFO("star_gain", "group=Stars; range=0.0,4.0,0.01")
    Q_CLASSINFO("star_cool", "group=Stars")
    Q_CLASSINFO("star_warm", "group=Stars")
    Q_CLASSINFO("cloud_seed", "group=Cloud; range=0,9999,1")
    Q_CLASSINFO("cloud_features", "group=Cloud; range=1.0,16.0,0.5")
    Q_CLASSINFO("cloud_octaves", "group=Cloud; range=1,9,1")
    Q_CLASSINFO("cloud_gain", "group=Cloud; range=0.2,0.8,0.01")
    Q_CLASSINFO("cloud_lacunarity", "group=Cloud; range=1.5,3.0,0.05")
    Q_CLASSINFO("cloud_tiles", "group=Cloud; range=1,64,1")
    Q_CLASSINFO("cloud_base", "group=Cloud; range=0.0,1.0,0.01")
    Q_CLASSINFO("cloud_detail", "group=Cloud; range=0.0,1.0,0.01")
    Q_CLASSINFO("cloud_contrast", "group=Cloud; range=0.5,4.0,0.05")
    Q_CLASSINFO("cloud_floor", "group=Cloud; range=0.0,1.0,0.01")
    Q_CLASSINFO("cloud_edge", "group=Cloud; range=0.02,1.0,0.01")
    Q_CLASSINFO("nebula_stretch", "group=Cloud; range=1.0,24.0,0.1")
    Q_CLASSINFO("nebula_gain", "group=Cloud; range=0.0,8.0,0.005")
    Q_CLASSINFO("nebula_near", "group=Cloud")
    Q_CLASSINFO("nebula_far", "group=Cloud")
    Q_CLASSINFO("nebula_shift", "group=Cloud")
    Q_CLASSINFO("hue_turns", "group=Cloud; range=0,32,1")
    Q_CLASSINFO("warp_gain", "group=Cloud; range=0.0,2.0,0.01")
    Q_CLASSINFO("warp_tiles", "group=Cloud; range=1,64,1")
    Q_CLASSINFO("band_center", "group=Arm; range=-1.0,1.0,0.005")
    Q_CLASSINFO("band_width", "group=Arm; range=0.005,0.6,0.005")
    Q_CLASSINFO("band_floor", "group=Arm; range=0.0,1.0,0.005")
    Q_CLASSINFO("halo_width", "group=Arm; range=0.01,1.5,0.005")
    Q_CLASSINFO("band_wander", "group=Arm; range=0.0,0.4,0.005")
    Q_CLASSINFO("halo_gain", "group=Arm; range=0.0,4.0,0.005")
    Q_CLASSINFO("halo_color", "group=Arm")
    Q_CLASSINFO("band_follow", "group=Arm; range=0.0,1.0,0.01")
    Q_CLASSINFO("core_at", "group=Arm; range=0.0,40.0,0.05")
    Q_CLASSINFO("core_size", "group=Arm; range=0.02,4.0,0.01")
    Q_CLASSINFO("core_flat", "group=Arm; range=0.05,1.0,0.01")
    Q_CLASSINFO("core_gain", "group=Arm; range=0.0,8.0,0.01")
    Q_CLASSINFO("core_bloom", "group=Arm; range=0.0,1.0,0.01")
    Q_CLASSINFO("core_lift", "group=Arm; range=0.0,8.0,0.05")
    Q_CLASSINFO("core_color", "group=Arm")
    Q_CLASSINFO("dust_gain", "group=Arm; range=0.0,1.0,0.01")
    Q_CLASSINFO("dust_tiles", "group=Arm; range=1,96,1")
    Q_CLASSINFO("dust_floor", "group=Arm; range=0.0,1.0,0.01")
    Q_CLASSINFO("dust_edge", "group=Arm; range=0.02,1.0,0.01")
    Q_CLASSINFO("star_wash", "group=Arm; range=0.0,1.0,0.01")
    Q_CLASSINFO("dither", "group=Arm; range=0.0,0.02,0.0005")
    Q_CLASSINFO("tone_enabled", "group=Frame")
    Q_CLASSINFO("tonemap", "group=Frame; range=0,4,1; choices=linear,Reinhard,filmic,ACES,AgX")
    Q_CLASSINFO("exposure", "group=Frame; range=0.1,4.0,0.01")
    Q_CLASSINFO("white", "group=Frame; range=0.1,8.0,0.05")
    Q_CLASSINFO("glow_enabled", "group=Frame")
    Q_CLASSINFO("glow_from", "group=Frame; range=0.0,4.0,0.05")
    Q_CLASSINFO("glow_strength", "group=Frame; range=0.0,4.0,0.05")
    Q_CLASSINFO("glow_intensity", "group=Frame; range=0.0,8.0,0.05")
    Q_CLASSINFO("glow_bloom", "group=Frame; range=0.0,1.0,0.01")
    Q_CLASSINFO("glow_blend", "group=Frame; range=0,4,1; choices=additive,screen,soft light,replace,mix")
    Q_CLASSINFO("debanding", "group=Frame")
    Q_CLASSINFO("tone_enabled", "group=Frame")
    Q_CLASSINFO("glow_enabled", "group=Frame")
    Q_CLASSINFO("debanding", "group=Frame")
public:
    static constexpr int CLOUD_MAP_SIZE = 512;
    static constexpr double CLOUD_MAP_SKIRT = 0.1;
    static constexpr const char* FILE_NAME = "belt_sky.json";
    static constexpr const char* TAG = "belt_sky";

    explicit BeltSky(QObject* parent = nullptr);
    ~BeltSky() override;

    // The game's sky, read from the data folder's look file on the first call and kept for the run.
    static BeltSky* shared();
    static QString path();

    // Reads a sky look file over the current values; false when it cannot be read (the fields
    // stay as they are and the caller words the line).
    bool read(const QString& path);

    // Puts the sky behind a View3D and dresses its frame; the view is remembered, so later
    // changes reach it. Nothing for a null view or a view without an environment.
    void apply(QQuickItem* view);
    // Scrolls the pattern to the view's centre on the belt (belt x and y), so that it repeats
    // `laps` whole times per lap of a belt `belt_length` long. Nothing for a length of 0 or less.
    void follow(QVector2D focus, double belt_length);
    // The sky material, made on first use with every parameter pushed (baking the cloud map).
    QQuick3DObject* material();
    // The baked cloud map as the GPU takes it (one byte a pixel, mipmapped by the texture).
    QQuick3DTextureData* cloud_map();
    // Starts baking the cloud map on a worker thread of its own, so that a view dressed later
    // finds it made instead of baking it there. A bake whose noise fields changed meanwhile is
    // dropped and made afresh. Nothing while a bake is under way or the map is current.
    void bake_ahead();
    // The run-relative seconds the stars twinkle by; the frame driver sets it.
    void set_time(double seconds);

    QVector2D drift() const { return _drift; }
    // How many cloud maps this instance has baked.
    int bakes() const { return _bakes; }
    // The views dressed so far that still exist.
    int dressed_count();
    // The sky sphere and the frame passes put into a view, or null.
    QObject* dome_of(QQuickItem* view) const;
    QObject* frame_of(QQuickItem* view) const;

    // The tileable cloud image of these noise settings, normalised to exactly 0..1, row by row.
    static std::vector<float> cloud_values(int seed, double features, int octaves, double gain, double lacunarity);
    // The same as bytes, 0 to 255.
    static QByteArray cloud_bytes(const std::vector<float>& values);

signals:
    // The look's change notice: any field set, after the change has reached the material and views.
    void changed();
    void shader_field_changed();
    void noise_field_changed();
    void frame_field_changed();

private:
    struct Dressed {
        QPointer<QQuickItem> view;
        QPointer<QObject> dome;
        QPointer<QObject> frame;
    };

    void _on_shader_field();
    void _on_noise_field();
    void _on_frame_field();
    void _bake();
    void _push();
    // The noise fields, in cloud_values' order.
    std::tuple<int, double, int, double, double> _recipe() const;
    void _dress(Dressed& dressed);
    void _prune();
    void _renew_cloud_map();
    bool _frame_passes() const;
    QObject* _make(const char* file, QObject* parent);
    QQmlEngine* _engine_for_make();

    QVector3D _deep_color = QVector3D(0.039f, 0.055f, 0.11f);
    int _laps = 1;
    double _pattern_span = 6.0;
    int _cells_fine = 1400;
    int _cells_mid = 640;
    int _cells_coarse = 260;
    double _fill_fine = 0.06;
    double _fill_mid = 0.03;
    double _fill_coarse = 0.015;
    double _star_radius = 0.08;
    double _star_spread = 0.7;
    double _twinkle_speed = 0.45;
    double _twinkle_depth = 0.55;
    double _twinkle_accel = 6.0;
    double _star_gain = 0.7;
    QVector3D _star_cool = QVector3D(0.62f, 0.74f, 1.0f);
    QVector3D _star_warm = QVector3D(1.0f, 0.86f, 0.68f);
    int _cloud_seed = 7;
    double _cloud_features = 2.5;
    int _cloud_octaves = 6;
    double _cloud_gain = 0.55;
    double _cloud_lacunarity = 2.0;
    int _cloud_tiles = 12;
    double _cloud_base = 0.22;
    double _cloud_detail = 0.35;
    double _cloud_contrast = 1.8;
    double _cloud_floor = 0.12;
    double _cloud_edge = 0.3;
    double _nebula_stretch = 1.4;
    double _nebula_gain = 1.6;
    QVector3D _nebula_near = QVector3D(0.55f, 0.42f, 0.3f);
    QVector3D _nebula_far = QVector3D(0.12f, 0.2f, 0.36f);
    QVector3D _nebula_shift = QVector3D(0.22f, 0.42f, 0.44f);
    int _hue_turns = 5;
    double _warp_gain = 0.4;
    int _warp_tiles = 5;
    double _band_center = -0.32;
    double _band_width = 0.075;
    double _band_floor = 0.2;
    double _halo_width = 0.16;
    double _band_wander = 0.08;
    double _halo_gain = 0.8;
    QVector3D _halo_color = QVector3D(0.12f, 0.16f, 0.3f);
    double _band_follow = 0.3;
    double _core_at = 3.0;
    double _core_size = 0.04;
    double _core_flat = 0.4;
    double _core_gain = 0.5;
    double _core_bloom = 0.5;
    double _core_lift = 4.0;
    QVector3D _core_color = QVector3D(0.98f, 0.88f, 0.7f);
    double _dust_gain = 0.35;
    int _dust_tiles = 24;
    double _dust_floor = 0.35;
    double _dust_edge = 0.5;
    double _star_wash = 0.7;
    double _dither = 0.0015;
    bool _tone_enabled = false;
    int _tonemap = 3;
    double _exposure = 1.0;
    double _white = 1.0;
    bool _glow_enabled = false;
    double _glow_from = 1.0;
    double _glow_strength = 0.9;
    double _glow_intensity = 0.8;
    double _glow_bloom = 0.0;
    int _glow_blend = 1;
    bool _debanding = false;

    QVector2D _drift;
    double _time = 0.0;
    bool _stale = true;
    int _bakes = 0;
    std::future<QByteArray> _ahead;
    std::tuple<int, double, int, double, double> _ahead_for;
    int _batch = 0;
    QQmlEngine* _engine = nullptr;
    QPointer<QQuick3DObject> _material;
    QPointer<QQuick3DTextureData> _cloud_map;
    // A view has been dressed with the cloud map.
    bool _map_shown = false;
    std::vector<Dressed> _dressed;
};
