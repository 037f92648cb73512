#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

// The portrait's lighting: a key, a fill and a rim lamp and the room's ambient light, kept in
// the look file data/ship_studio.json. Angles in degrees (a pitch below 0 points the lamp down);
// colours as linear red, green and blue.
class ShipStudio : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the studio look is read from its file")
    Q_CLASSINFO("key_pitch", "group=Key;range=-90,90,1")
    Q_CLASSINFO("key_yaw", "group=Key;range=-180,180,1")
    Q_CLASSINFO("key_energy", "group=Key;range=0,8,0.05")
    Q_CLASSINFO("key_color", "group=Key")
    Q_CLASSINFO("key_shadow", "group=Key")
    Q_CLASSINFO("fill_pitch", "group=Fill;range=-90,90,1")
    Q_CLASSINFO("fill_yaw", "group=Fill;range=-180,180,1")
    Q_CLASSINFO("fill_energy", "group=Fill;range=0,8,0.05")
    Q_CLASSINFO("fill_color", "group=Fill")
    Q_CLASSINFO("rim_pitch", "group=Rim;range=-90,90,1")
    Q_CLASSINFO("rim_yaw", "group=Rim;range=-180,180,1")
    Q_CLASSINFO("rim_energy", "group=Rim;range=0,8,0.05")
    Q_CLASSINFO("rim_color", "group=Rim")
    Q_CLASSINFO("ambient_color", "group=Room")
    Q_CLASSINFO("ambient_energy", "group=Room;range=0,2,0.01")
    Q_CLASSINFO("ground_color", "group=Room")
    Q_PROPERTY(double key_pitch MEMBER key_pitch NOTIFY changed)
    Q_PROPERTY(double key_yaw MEMBER key_yaw NOTIFY changed)
    Q_PROPERTY(double key_energy MEMBER key_energy NOTIFY changed)
    Q_PROPERTY(QVector3D key_color MEMBER key_color NOTIFY changed)
    Q_PROPERTY(bool key_shadow MEMBER key_shadow NOTIFY changed)
    Q_PROPERTY(double fill_pitch MEMBER fill_pitch NOTIFY changed)
    Q_PROPERTY(double fill_yaw MEMBER fill_yaw NOTIFY changed)
    Q_PROPERTY(double fill_energy MEMBER fill_energy NOTIFY changed)
    Q_PROPERTY(QVector3D fill_color MEMBER fill_color NOTIFY changed)
    Q_PROPERTY(double rim_pitch MEMBER rim_pitch NOTIFY changed)
    Q_PROPERTY(double rim_yaw MEMBER rim_yaw NOTIFY changed)
    Q_PROPERTY(double rim_energy MEMBER rim_energy NOTIFY changed)
    Q_PROPERTY(QVector3D rim_color MEMBER rim_color NOTIFY changed)
    Q_PROPERTY(QVector3D ambient_color MEMBER ambient_color NOTIFY changed)
    Q_PROPERTY(double ambient_energy MEMBER ambient_energy NOTIFY changed)
    Q_PROPERTY(QVector3D ground_color MEMBER ground_color NOTIFY changed)
public:
    using QObject::QObject;

    static constexpr int LAMP_COUNT = 3;

    double key_pitch = -38.0;
    double key_yaw = -50.0;
    double key_energy = 1.35;
    QVector3D key_color{1.0f, 0.97f, 0.92f};
    bool key_shadow = true;
    double fill_pitch = -12.0;
    double fill_yaw = 125.0;
    double fill_energy = 0.45;
    QVector3D fill_color{0.8f, 0.87f, 1.0f};
    double rim_pitch = -58.0;
    double rim_yaw = -170.0;
    double rim_energy = 0.75;
    QVector3D rim_color{0.92f, 0.95f, 1.0f};
    QVector3D ambient_color{0.55f, 0.6f, 0.68f};
    double ambient_energy = 0.18;
    QVector3D ground_color{0.09f, 0.1f, 0.12f};

    // The studio look from data/ship_studio.json, looked at on every call and read again when
    // the file changed; the process-wide default when the file cannot be read (silently: a
    // build without the file simply uses the defaults).
    static ShipStudio* studio();
    // The same from another file (the labs, tests).
    static ShipStudio* studio_at(const QString& path);
    // The process-wide default instance.
    static ShipStudio* fallback();

    // Sets up to three directional lamps (key, fill, rim in order; null entries are skipped)
    // and, when `world` is given, the room's ambient light. Only the key lamp may cast a shadow,
    // when both `with_shadows` and `key_shadow` say so. Qt's scene environment has no ambient
    // light of its own, so the first lamp carries it as its ambient colour (what exceeds 1
    // spills onto the next lamps). Qt reads light colours as sRGB, so each colour is handed
    // over encoded such that the light Qt computes is the look's linear colour times its energy.
    void apply(const QList<QObject*>& lamps, QObject* world, bool with_shadows) const;
    // The room's background becomes the ground colour (the ship benches).
    void apply_ground(QObject* world) const;

signals:
    void changed();
};
