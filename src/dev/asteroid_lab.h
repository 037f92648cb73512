#pragma once

#include "dev/bench.h"

#include <boost/json/object.hpp>

#include <QPointer>

#include <string_view>
#include <vector>

class PlanetBuilder;

// The asteroid lab: one asteroid look as the belt draws it at its three tiers (the info card's
// lit body, the map's cheap rock, the near detail's finer rock), at the mine sizes of the
// server's layer table, one level at a time or as a ladder of every level. Knobs over the
// look's shape, crater and prop numbers and each band's paint and glow edit a working copy;
// "Save look" writes back only what differs from the profile defaults.
class AsteroidLab : public Bench {
    Q_OBJECT
    Q_PROPERTY(int look MEMBER look)
    Q_PROPERTY(int level MEMBER level)
    Q_PROPERTY(bool ladder MEMBER ladder)
    Q_PROPERTY(int shown MEMBER shown)
    Q_PROPERTY(bool spinning MEMBER spinning)
    Q_PROPERTY(double spin_seconds MEMBER spin_seconds)
    Q_PROPERTY(double spin_lean MEMBER spin_lean)
    Q_PROPERTY(double spin_yaw MEMBER spin_yaw)
    Q_PROPERTY(int look_seed MEMBER look_seed)
    Q_PROPERTY(QObject* light MEMBER light STORED false)
    Q_PROPERTY(QObject* surface MEMBER surface STORED false)
    Q_PROPERTY(QObject* body MEMBER body STORED false)
    Q_PROPERTY(QObject* shine MEMBER shine STORED false)
    Q_CLASSINFO("look", "choice")
    Q_CLASSINFO("level", "range 1 12 1")
    Q_CLASSINFO("shown", "choice")
    Q_CLASSINFO("spin_seconds", "range 1 120 1")
    Q_CLASSINFO("spin_lean", "range 0 90 1")
    Q_CLASSINFO("spin_yaw", "range 0 359 1")
    Q_CLASSINFO("look_seed", "range 1 999999 1")
    Q_CLASSINFO("button _new_seed", "New seed; icon reload; group Look")
    Q_CLASSINFO("button _save", "Save look; icon save; group Look")
    Q_CLASSINFO("button _add", "Add look; icon add; group Look")
    Q_CLASSINFO("button _reset", "Reset look; icon reload; group Look")
    Q_CLASSINFO("light", "group Materials")
    Q_CLASSINFO("button _save_light", "Save light; icon save; group Materials")
    Q_CLASSINFO("surface", "group Materials")
    Q_CLASSINFO("button _save_surface", "Save surface; icon save; group Materials")
    Q_CLASSINFO("body", "group Materials")
    Q_CLASSINFO("button _save_body", "Save body; icon save; group Materials")
    Q_CLASSINFO("shine", "group Materials")
    Q_CLASSINFO("button _save_shine", "Save shine; icon save; group Materials")
public:
    static constexpr const char* BUILT = "Built";
    enum Shown { CARD, CHEAP, NEAR };
    static constexpr std::array<std::string_view, 3> SECTIONS {"shape", "craters", "props"};
    static constexpr const char* PAINT = "paint";
    static constexpr const char* EMISSION = "emission";

    explicit AsteroidLab(QObject* parent = nullptr);

    QString name() const override { return QStringLiteral("asteroid"); }
    QString scene() const override { return QStringLiteral("asteroid_lab.qml"); }
    void frame(double seconds) override;
    bool moving() const override { return spinning && shown == CARD && !_profile.empty(); }
    QStringList group_order() const override
    {
        return {QString(), "Look", "Look/shape", "Look/craters", "Look/props", "Look/bands", "Materials"};
    }

    int look = 1;
    int level = 5;
    bool ladder = false;
    int shown = CARD;
    bool spinning = true;
    double spin_seconds = 24.0;
    double spin_lean = 20.0;
    double spin_yaw = 0.0;
    int look_seed = 1;
    QObject* light = nullptr;
    QObject* surface = nullptr;
    QObject* body = nullptr;
    QObject* shine = nullptr;

    const boost::json::object& _working() const { return _profile; }
    double _radius_of(int level_number) const;
    int _level_max() const;
    std::vector<int> _levels() const;
    // The bodies on the bench, in ladder order.
    QList<QQuick3DObject*> _bodies() const;
    // The knob's [min, max], from RANGES; empty when the key has none.
    static std::vector<double> range_of(std::string_view section, std::string_view key);

    void _pull();
    void _rebuild();
    void _place();
    void _apply_light();
    void _apply_surface();
    Q_INVOKABLE void _new_seed();
    Q_INVOKABLE void _save();
    Q_INVOKABLE void _add();
    Q_INVOKABLE void _reset();
    Q_INVOKABLE void _save_light();
    Q_INVOKABLE void _save_surface();
    Q_INVOKABLE void _save_body();
    Q_INVOKABLE void _save_shine();

protected:
    QList<BenchKnob> generated_knobs() const override;
    QVariant read_generated(const QString& name) const override;
    bool write_generated(const QString& name, const QVariant& value) override;
    void adjust(BenchKnob& knob) const override;
    void knob_changed(const QString& name) override;
    void ready() override;

private:
    void _warn_copy(QObject* look_in_slot, const char* path) const;
    void _spin();
    int _band_at(const QString& id) const;

    boost::json::object _profile;
    bool _pulling = false;
    double _turn = 0.0;
    int _was_look = 1;
    bool _was_ladder = false;
    int _was_shown = CARD;
    QPointer<QObject> _listened;
};
