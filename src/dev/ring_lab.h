#pragma once

#include "dev/bench.h"
#include "ui/map/card_veil.h"

#include <QPointer>

class QQuickItem;

// The ring lab: one planet as the belt map draws it at a chosen zoom, with the map's selection
// ring around it, the belt body look on it, a sky behind it and the map's info card beside it,
// revealed and hidden again in a loop. It saves the ring, body, sky and card looks it holds,
// each into its own file, and sends its card look into the map's own. Sizes are measured on a
// screen SCREEN_HEIGHT pixels high, so a pixel here is a pixel on the map.
class RingLab : public Bench {
    Q_OBJECT
    Q_PROPERTY(QObject* ring MEMBER ring STORED false)
    Q_PROPERTY(int role MEMBER role)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(QObject* body MEMBER body STORED false)
    Q_PROPERTY(QObject* sky MEMBER sky STORED false)
    Q_PROPERTY(QObject* card MEMBER card STORED false)
    Q_PROPERTY(int face MEMBER face)
    Q_PROPERTY(bool loop MEMBER loop)
    Q_PROPERTY(double loop_pause MEMBER loop_pause)
    Q_PROPERTY(int shown MEMBER shown)
    Q_PROPERTY(int ground MEMBER ground)
    Q_PROPERTY(double object_radius MEMBER object_radius)
    Q_PROPERTY(double zoom MEMBER zoom)
    Q_PROPERTY(bool spin MEMBER spin)
    Q_CLASSINFO("ring", "group Ring")
    Q_CLASSINFO("button _save_ring", "Save ring; icon save; group Ring")
    Q_CLASSINFO("role", "group Ring; choice")
    Q_CLASSINFO("weight", "group Ring; choice")
    Q_CLASSINFO("body", "group Body")
    Q_CLASSINFO("button _save_body", "Save body; icon save; group Body")
    Q_CLASSINFO("sky", "group Sky")
    Q_CLASSINFO("button _save_sky", "Save sky; icon save; group Sky")
    Q_CLASSINFO("card", "group Card")
    Q_CLASSINFO("button _save_card", "Save card; icon save; group Card")
    Q_CLASSINFO("button _send_card", "Send to game; icon forward; group Card")
    Q_CLASSINFO("face", "group Card; choice")
    Q_CLASSINFO("button _play_in", "Play in; icon play; group Card")
    Q_CLASSINFO("button _play_out", "Play out; icon stop; group Card")
    Q_CLASSINFO("loop", "group Card")
    Q_CLASSINFO("loop_pause", "group Card; range 0 3 0.1; suffix s")
    Q_CLASSINFO("shown", "group Scene; choice")
    Q_CLASSINFO("ground", "group Scene; choice")
    Q_CLASSINFO("object_radius", "group Scene; range 1 20 0.1")
    Q_CLASSINFO("zoom", "group Scene; range 60 1650 1")
    Q_CLASSINFO("spin", "group Scene")
public:
    enum Shown { NONE = 0, CHEAP = 1, DETAILED = 2 };
    enum Face { PLANET = 0, MINE = 1 };
    static constexpr double SCREEN_HEIGHT = 720.0;
    // The map's info card, and the sample card that stands in while a build has none.
    static constexpr const char* MAP_INFO = "qrc:/Quivern/Map/map/MapInfo.qml";
    static constexpr const char* SAMPLE_CARD = "qrc:/Quivern/Dev/dev/RingLabCard.qml";
    // The pixels the map keeps between a ring's edge and its card.
    static constexpr double INFO_GAP = 24.0;

    explicit RingLab(QObject* parent = nullptr);

    QString name() const override { return QStringLiteral("ring"); }
    QString scene() const override { return QStringLiteral("ring_lab.qml"); }
    QStringList group_order() const override { return {"Ring", "Body", "Sky", "Card", "Scene"}; }
    void frame(double seconds) override;
    bool moving() const override;

    QObject* ring = nullptr;
    int role = 0;
    int weight = 2;
    QObject* body = nullptr;
    QObject* sky = nullptr;
    QObject* card = nullptr;
    int face = PLANET;
    bool loop = true;
    double loop_pause = 0.9;
    int shown = DETAILED;
    int ground = 15;
    double object_radius = 9.0;
    double zoom = 165.0;
    bool spin = true;

    // World units of one screen pixel at the focus, on a screen SCREEN_HEIGHT pixels high.
    double world_per_pixel() const;
    double turn() const { return _turn; }
    double idle_time() const { return _pause; }
    CardVeil* veil() const { return _veil; }
    QQuickItem* card_item() const { return _card; }

    Q_INVOKABLE void _save_ring();
    Q_INVOKABLE void _save_body();
    Q_INVOKABLE void _save_sky();
    Q_INVOKABLE void _save_card();
    Q_INVOKABLE void _send_card();
    Q_INVOKABLE void _play_in();
    Q_INVOKABLE void _play_out();

public slots:
    void _rebuild();
    void _restyle();

protected:
    void adjust(BenchKnob& knob) const override;
    void knob_changed(const QString& name) override;
    void ready() override;

private:
    void _listen();
    void _light_and_aim();
    void _cheap_body();
    void _detailed_body();
    void _ring();
    void _card_build();
    void _place_card();
    QQuickItem* _view() const;

    QList<QPointer<QObject>> _listened;
    QPointer<QQuick3DObject> _body;
    QPointer<QQuick3DObject> _plate;
    QPointer<QQuickItem> _card;
    QPointer<CardVeil> _veil;
    double _turn = 0.0;
    double _pause = 0.0;
};
