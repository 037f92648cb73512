/*
 * Declares a set of shine values that can be edited as Qt properties, along with the two lists of
 * materials that follow them. Each property shares the one changed signal, so a listener learns
 * that something was edited but not which value. The class info strings give each property a group
 * and an editing hint, such as a range with its step, and the setters shown here take plain values
 * with no range in their signatures.
 */
#pragma once

#include "ui/looks/material_list.h"

#include <QObject>
#include <QUrl>
#include <QVector3D>

// The sun glint and fake reflection of asteroids. Materials dressed with the shine on get the
// glint and reflection; those dressed with it off keep only the reflection's base.
class AsteroidShine : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVector3D glint_color READ glint_color WRITE set_glint_color NOTIFY changed)
    Q_PROPERTY(float glint_sharpness READ glint_sharpness WRITE set_glint_sharpness NOTIFY changed)
    Q_PROPERTY(float glint_strength READ glint_strength WRITE set_glint_strength NOTIFY changed)
    Q_PROPERTY(QString environment_map READ environment_map WRITE set_environment_map NOTIFY changed)
    Q_PROPERTY(float reflection_strength READ reflection_strength WRITE set_reflection_strength NOTIFY changed)
    Q_PROPERTY(float reflection_base READ reflection_base WRITE set_reflection_base NOTIFY changed)
    Q_CLASSINFO("glint_color", "group Sun highlight; colour")
    Q_CLASSINFO("glint_sharpness", "group Sun highlight; range 4 512 1")
    Q_CLASSINFO("glint_strength", "group Sun highlight; range 0 8 0.05")
    Q_CLASSINFO("environment_map", "group Fake reflection; image")
    Q_CLASSINFO("reflection_strength", "group Fake reflection; range 0 4 0.01")
    Q_CLASSINFO("reflection_base", "group Fake reflection; range 0 1 0.01")
public:
    static constexpr const char* PATH = "data/asteroid_shine";
    static constexpr const char* FILE = "asteroid_shine.json";

    explicit AsteroidShine(QObject* parent = nullptr);

    // The one instance that shares the values read from FILE; an object built directly starts from
    // the defaults below.
    static AsteroidShine* shared();

    QVector3D glint_color() const { return _glint_color; }
    float glint_sharpness() const { return _glint_sharpness; }
    float glint_strength() const { return _glint_strength; }
    // A project-relative image path; empty for none.
    QString environment_map() const { return _environment_map; }
    float reflection_strength() const { return _reflection_strength; }
    float reflection_base() const { return _reflection_base; }
    void set_glint_color(const QVector3D& value);
    void set_glint_sharpness(float value);
    void set_glint_strength(float value);
    void set_environment_map(const QString& value);
    void set_reflection_strength(float value);
    void set_reflection_base(float value);

    // Dresses the material at once and again after every edit; null is ignored. Neither call takes
    // the material out of the other's list, so a material belongs in just one of them.
    void apply(QObject* material);
    void apply_off(QObject* material);

    const MaterialList& on_materials() const { return _on; }
    const MaterialList& off_materials() const { return _off; }

signals:
    void changed();

private:
    // Writes every value on each call, whichever one was edited.
    void _dress(QObject* material, bool on) const;
    void _edited();

    // These defaults hold until a setter or the data file replaces them.
    QVector3D _glint_color{1.0f, 0.98f, 0.92f};
    float _glint_sharpness = 20.0f;
    float _glint_strength = 0.9f;
    QString _environment_map;
    float _reflection_strength = 0.6f;
    float _reflection_base = 0.15f;
    // Kept apart because the list a material is in is the only record of whether its shine is on.
    MaterialList _on;
    MaterialList _off;
};
