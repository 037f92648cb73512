#pragma once

#include <QColor>
#include <QList>
#include <QObject>

// The look of the minimap (data/minimap_look) and the alliance borders that the minimap and the
// map's territory plane both draw. Its fields have no setters: whoever edits one emits `changed`
// afterwards, and the users take the new values then (or at their next bake or refresh).
class MinimapLook : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor ground MEMBER ground)
    Q_PROPERTY(QColor edge MEMBER edge)
    Q_PROPERTY(QColor frame MEMBER frame)
    Q_PROPERTY(QColor planet MEMBER planet)
    Q_PROPERTY(QColor asteroid MEMBER asteroid)
    Q_PROPERTY(QColor own MEMBER own)
    Q_PROPERTY(QColor foreign MEMBER foreign)
    Q_PROPERTY(QColor hostile MEMBER hostile)
    // A list of colours is read by the look itself (the look file reader takes single values).
    Q_PROPERTY(QList<QColor> ore READ ore_colors)
    Q_PROPERTY(int border_reach MEMBER border_reach)
    Q_PROPERTY(QColor border_own MEMBER border_own)
    Q_PROPERTY(QColor border_foreign MEMBER border_foreign)
    Q_PROPERTY(double border_fill_alpha MEMBER border_fill_alpha)
    Q_PROPERTY(double border_edge_alpha MEMBER border_edge_alpha)
    Q_PROPERTY(double belt_fill_alpha MEMBER belt_fill_alpha)
    Q_PROPERTY(double belt_edge_alpha MEMBER belt_edge_alpha)
    Q_PROPERTY(double belt_line_pixels MEMBER belt_line_pixels)
    Q_PROPERTY(double mark_share MEMBER mark_share)
    Q_PROPERTY(double dust_share MEMBER dust_share)
    Q_PROPERTY(int mark_floor MEMBER mark_floor)
    Q_PROPERTY(int dust_floor MEMBER dust_floor)
    Q_CLASSINFO("ground", "group The ground; colour")
    Q_CLASSINFO("edge", "group The ground; colour")
    Q_CLASSINFO("frame", "group The ground; colour")
    Q_CLASSINFO("planet", "group The dust — the world; colour")
    Q_CLASSINFO("asteroid", "group The dust — the world; colour")
    Q_CLASSINFO("own", "group The marks — what the player knows; colour")
    Q_CLASSINFO("foreign", "group The marks — what the player knows; colour")
    Q_CLASSINFO("hostile", "group The marks — what the player knows; colour")
    Q_CLASSINFO("ore", "group The marks — what the player knows; colour")
    Q_CLASSINFO("border_reach", "group Alliance borders; range 1 12 1")
    Q_CLASSINFO("border_own", "group Alliance borders; colour")
    Q_CLASSINFO("border_foreign", "group Alliance borders; colour")
    Q_CLASSINFO("border_fill_alpha", "group Alliance borders; range 0 1 0.01")
    Q_CLASSINFO("border_edge_alpha", "group Alliance borders; range 0 1 0.01")
    Q_CLASSINFO("belt_fill_alpha", "group Alliance borders; range 0 1 0.005")
    Q_CLASSINFO("belt_edge_alpha", "group Alliance borders; range 0 1 0.01")
    Q_CLASSINFO("belt_line_pixels", "group Alliance borders; range 0.5 8 0.25; suffix px")
    Q_CLASSINFO("mark_share", "group How big a square is; range 0.1 2 0.05")
    Q_CLASSINFO("dust_share", "group How big a square is; range 0.05 1 0.05")
    Q_CLASSINFO("mark_floor", "group How big a square is; range 1 8 1; suffix px")
    Q_CLASSINFO("dust_floor", "group How big a square is; range 1 8 1; suffix px")
public:
    static constexpr const char* PATH = "data/minimap_look";
    static constexpr const char* FILE = "minimap_look.json";

    explicit MinimapLook(QObject* parent = nullptr);

    // The look of the run, loaded on the first call; an unreadable file logs one error and the
    // defaults serve every caller for the rest of the run.
    static MinimapLook* shared();
    // Reads a look file into this look (fields the file lacks keep their values); false when the
    // file cannot be read.
    bool read(const QString& path);

    QList<QColor> ore_colors() const { return ore; }
    // The ore mark of a resource: its entry of `ore`, else the resource's own colour.
    QColor ore_of(int res) const;
    // A colour as the text that the territory's keys hash.
    static QString key_text(const QColor& colour);

    QColor ground;
    QColor edge;
    QColor frame;
    QColor planet;
    QColor asteroid;
    QColor own;
    QColor foreign;
    QColor hostile;
    QList<QColor> ore;
    int border_reach = 4;
    QColor border_own;
    QColor border_foreign;
    double border_fill_alpha = 0.12;
    double border_edge_alpha = 0.45;
    double belt_fill_alpha = 0.02;
    double belt_edge_alpha = 0.7;
    double belt_line_pixels = 1.5;
    double mark_share = 0.8;
    double dust_share = 0.4;
    int mark_floor = 2;
    int dust_floor = 1;

signals:
    void changed();
};
