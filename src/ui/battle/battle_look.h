/*
 * Holds the replay's tuning as plain public members, each matched by a Q_PROPERTY and a
 * Q_CLASSINFO of the same name. The property lets code reach a value by text, as
 * BattleLight::dial() does when it joins a layer's prefix to size, seconds, from or spread. The
 * class info is a string with a group and, for the numbers, a range; nothing in this class holds a
 * value to that range. Renaming a knob means changing the member, both macros and any string that
 * builds its name.
 */
#pragma once

#include <QColor>
#include <QObject>

// Every tuning value of the battle replay (data/battle_look.json). The look has no setters and
// sends no notices: the stage reads the current values whenever it stages, places or draws, so
// a bench that changes a field in place sees it on the next staging or frame. Reals marked
// "× lead" in their comments are multiplied by the replay's size unit, the longest lead hull.
class BattleLook : public QObject {
    Q_OBJECT
    Q_PROPERTY(int squad_max MEMBER squad_max)
    Q_PROPERTY(int line_width MEMBER line_width)
    Q_PROPERTY(double gap_across MEMBER gap_across)
    Q_PROPERTY(double gap_behind MEMBER gap_behind)
    Q_PROPERTY(double apart_first MEMBER apart_first)
    Q_PROPERTY(double apart_last MEMBER apart_last)
    Q_PROPERTY(double lead_in MEMBER lead_in)
    Q_PROPERTY(double round_seconds MEMBER round_seconds)
    Q_PROPERTY(double tail MEMBER tail)
    Q_PROPERTY(double volley_from MEMBER volley_from)
    Q_PROPERTY(double volley_to MEMBER volley_to)
    Q_PROPERTY(double volley_stagger MEMBER volley_stagger)
    Q_PROPERTY(int volley_max MEMBER volley_max)
    Q_PROPERTY(double bolt_length MEMBER bolt_length)
    Q_PROPERTY(double bolt_width MEMBER bolt_width)
    Q_PROPERTY(double aim_height MEMBER aim_height)
    Q_PROPERTY(double core_size MEMBER core_size)
    Q_PROPERTY(double core_seconds MEMBER core_seconds)
    Q_PROPERTY(double core_from MEMBER core_from)
    Q_PROPERTY(double core_spread MEMBER core_spread)
    Q_PROPERTY(double ring_size MEMBER ring_size)
    Q_PROPERTY(double ring_seconds MEMBER ring_seconds)
    Q_PROPERTY(double ring_from MEMBER ring_from)
    Q_PROPERTY(double ring_spread MEMBER ring_spread)
    Q_PROPERTY(double spark_size MEMBER spark_size)
    Q_PROPERTY(double spark_seconds MEMBER spark_seconds)
    Q_PROPERTY(double spark_from MEMBER spark_from)
    Q_PROPERTY(double spark_spread MEMBER spark_spread)
    Q_PROPERTY(double burst_white MEMBER burst_white)
    Q_PROPERTY(double muzzle_size MEMBER muzzle_size)
    Q_PROPERTY(double muzzle_seconds MEMBER muzzle_seconds)
    Q_PROPERTY(double muzzle_from MEMBER muzzle_from)
    Q_PROPERTY(double muzzle_spread MEMBER muzzle_spread)
    Q_PROPERTY(double muzzle_glow MEMBER muzzle_glow)
    Q_PROPERTY(double tick_size MEMBER tick_size)
    Q_PROPERTY(double tick_seconds MEMBER tick_seconds)
    Q_PROPERTY(double tick_from MEMBER tick_from)
    Q_PROPERTY(double tick_spread MEMBER tick_spread)
    Q_PROPERTY(int debris_count MEMBER debris_count)
    Q_PROPERTY(double debris_seconds MEMBER debris_seconds)
    Q_PROPERTY(double debris_reach MEMBER debris_reach)
    Q_PROPERTY(double debris_long MEMBER debris_long)
    Q_PROPERTY(double debris_wide MEMBER debris_wide)
    Q_PROPERTY(double debris_lift MEMBER debris_lift)
    Q_PROPERTY(double debris_slowest MEMBER debris_slowest)
    Q_PROPERTY(double smoke_size MEMBER smoke_size)
    Q_PROPERTY(double smoke_seconds MEMBER smoke_seconds)
    Q_PROPERTY(double smoke_from MEMBER smoke_from)
    Q_PROPERTY(double smoke_spread MEMBER smoke_spread)
    Q_PROPERTY(double death_seconds MEMBER death_seconds)
    Q_PROPERTY(double death_turns MEMBER death_turns)
    Q_PROPERTY(double death_drift MEMBER death_drift)
    Q_PROPERTY(double mark_size MEMBER mark_size)
    Q_PROPERTY(double mark_hole MEMBER mark_hole)
    Q_PROPERTY(double mark_lift MEMBER mark_lift)
    Q_PROPERTY(double mark_alpha MEMBER mark_alpha)
    Q_PROPERTY(QColor side_ours MEMBER side_ours)
    Q_PROPERTY(QColor side_theirs MEMBER side_theirs)
    Q_PROPERTY(double fov MEMBER fov)
    Q_PROPERTY(double frame_margin MEMBER frame_margin)
    Q_PROPERTY(double frame_pad MEMBER frame_pad)
    Q_PROPERTY(double frame_height MEMBER frame_height)
    Q_PROPERTY(double eye_pitch MEMBER eye_pitch)
    Q_PROPERTY(double eye_yaw MEMBER eye_yaw)
    Q_PROPERTY(double planet_behind MEMBER planet_behind)
    Q_PROPERTY(double planet_below MEMBER planet_below)
    Q_PROPERTY(double planet_radius MEMBER planet_radius)
    Q_PROPERTY(double asteroid_share MEMBER asteroid_share)
    Q_PROPERTY(double sun_turn MEMBER sun_turn)
    Q_PROPERTY(double flame_thrust MEMBER flame_thrust)

    Q_CLASSINFO("squad_max", "group=The two lines; range=1,24,1")
    Q_CLASSINFO("line_width", "group=The two lines; range=1,12,1")
    Q_CLASSINFO("gap_across", "group=The two lines; range=0.2,4.0,0.05")
    Q_CLASSINFO("gap_behind", "group=The two lines; range=0.2,4.0,0.05")
    Q_CLASSINFO("apart_first", "group=The two lines; range=1.0,20.0,0.1")
    Q_CLASSINFO("apart_last", "group=The two lines; range=1.0,20.0,0.1")
    Q_CLASSINFO("lead_in", "group=The clock; range=0.0,5.0,0.05")
    Q_CLASSINFO("round_seconds", "group=The clock; range=0.2,6.0,0.05")
    Q_CLASSINFO("tail", "group=The clock; range=0.0,5.0,0.05")
    Q_CLASSINFO("volley_from", "group=The clock; range=0.0,1.0,0.01")
    Q_CLASSINFO("volley_to", "group=The clock; range=0.0,1.0,0.01")
    Q_CLASSINFO("volley_stagger", "group=The clock; range=0.0,1.0,0.01")
    Q_CLASSINFO("volley_max", "group=Shots; range=1,48,1")
    Q_CLASSINFO("bolt_length", "group=Shots; range=0.05,4.0,0.01")
    Q_CLASSINFO("bolt_width", "group=Shots; range=0.005,0.4,0.001")
    Q_CLASSINFO("aim_height", "group=Shots; range=0.0,1.0,0.01")
    Q_CLASSINFO("core_size", "group=The burst where one lands; range=0.0,4.0,0.01")
    Q_CLASSINFO("core_seconds", "group=The burst where one lands; range=0.0,2.0,0.01")
    Q_CLASSINFO("core_from", "group=The burst where one lands; range=0.0,1.0,0.01")
    Q_CLASSINFO("core_spread", "group=The burst where one lands; range=0.0,3.0,0.01")
    Q_CLASSINFO("ring_size", "group=The burst where one lands; range=0.0,6.0,0.01")
    Q_CLASSINFO("ring_seconds", "group=The burst where one lands; range=0.0,2.0,0.01")
    Q_CLASSINFO("ring_from", "group=The burst where one lands; range=0.0,1.0,0.01")
    Q_CLASSINFO("ring_spread", "group=The burst where one lands; range=0.0,3.0,0.01")
    Q_CLASSINFO("spark_size", "group=The burst where one lands; range=0.0,6.0,0.01")
    Q_CLASSINFO("spark_seconds", "group=The burst where one lands; range=0.0,2.0,0.01")
    Q_CLASSINFO("spark_from", "group=The burst where one lands; range=0.0,1.0,0.01")
    Q_CLASSINFO("spark_spread", "group=The burst where one lands; range=0.0,3.0,0.01")
    Q_CLASSINFO("burst_white", "group=The burst where one lands; range=0.0,1.0,0.01")
    Q_CLASSINFO("muzzle_size", "group=The flash at the barrel; range=0.0,4.0,0.01")
    Q_CLASSINFO("muzzle_seconds", "group=The flash at the barrel; range=0.0,2.0,0.01")
    Q_CLASSINFO("muzzle_from", "group=The flash at the barrel; range=0.0,1.0,0.01")
    Q_CLASSINFO("muzzle_spread", "group=The flash at the barrel; range=0.0,3.0,0.01")
    Q_CLASSINFO("muzzle_glow", "group=The flash at the barrel; range=0.0,3.0,0.01")
    Q_CLASSINFO("tick_size", "group=The tick where one lands and takes nobody; range=0.0,4.0,0.01")
    Q_CLASSINFO("tick_seconds", "group=The tick where one lands and takes nobody; range=0.0,2.0,0.01")
    Q_CLASSINFO("tick_from", "group=The tick where one lands and takes nobody; range=0.0,1.0,0.01")
    Q_CLASSINFO("tick_spread", "group=The tick where one lands and takes nobody; range=0.0,3.0,0.01")
    Q_CLASSINFO("debris_count", "group=What is left of a hull; range=0,24,1")
    Q_CLASSINFO("debris_seconds", "group=What is left of a hull; range=0.0,4.0,0.01")
    Q_CLASSINFO("debris_reach", "group=What is left of a hull; range=0.0,8.0,0.01")
    Q_CLASSINFO("debris_long", "group=What is left of a hull; range=0.0,2.0,0.01")
    Q_CLASSINFO("debris_wide", "group=What is left of a hull; range=0.0,0.4,0.001")
    Q_CLASSINFO("debris_lift", "group=What is left of a hull; range=0.0,1.0,0.01")
    Q_CLASSINFO("debris_slowest", "group=What is left of a hull; range=0.05,1.0,0.01")
    Q_CLASSINFO("smoke_size", "group=What is left of a hull; range=0.0,6.0,0.01")
    Q_CLASSINFO("smoke_seconds", "group=What is left of a hull; range=0.0,4.0,0.01")
    Q_CLASSINFO("smoke_from", "group=What is left of a hull; range=0.0,1.0,0.01")
    Q_CLASSINFO("smoke_spread", "group=What is left of a hull; range=0.0,3.0,0.01")
    Q_CLASSINFO("death_seconds", "group=Leaving; range=0.05,3.0,0.01")
    Q_CLASSINFO("death_turns", "group=Leaving; range=0.0,3.0,0.01")
    Q_CLASSINFO("death_drift", "group=Leaving; range=0.0,3.0,0.01")
    Q_CLASSINFO("mark_size", "group=Rings; range=0.05,3.0,0.01")
    Q_CLASSINFO("mark_hole", "group=Rings; range=0.0,0.98,0.01")
    Q_CLASSINFO("mark_lift", "group=Rings; range=0.0,0.2,0.001")
    Q_CLASSINFO("mark_alpha", "group=Rings; range=0.0,1.0,0.01")
    Q_CLASSINFO("side_ours", "group=Rings")
    Q_CLASSINFO("side_theirs", "group=Rings")
    Q_CLASSINFO("fov", "group=The camera; range=10.0,90.0,0.5")
    Q_CLASSINFO("frame_margin", "group=The camera; range=1.0,1.6,0.01")
    Q_CLASSINFO("frame_pad", "group=The camera; range=0.0,2.0,0.01")
    Q_CLASSINFO("frame_height", "group=The camera; range=0.0,4.0,0.01")
    Q_CLASSINFO("eye_pitch", "group=The camera; range=2.0,80.0,0.5")
    Q_CLASSINFO("eye_yaw", "group=The camera; range=-45.0,45.0,0.5")
    Q_CLASSINFO("planet_behind", "group=The place behind; range=0.2,8.0,0.05")
    Q_CLASSINFO("planet_below", "group=The place behind; range=-2.0,2.0,0.01")
    Q_CLASSINFO("planet_radius", "group=The place behind; range=0.05,2.0,0.01")
    Q_CLASSINFO("asteroid_share", "group=The place behind; range=0.1,1.0,0.01")
    Q_CLASSINFO("sun_turn", "group=The place behind; range=0.0,360.0,1.0")
    Q_CLASSINFO("flame_thrust", "group=Engines; range=0.0,1.0,0.01")
public:
    // A bare file name; shared() has DataPaths turn it into the path to read.
    static constexpr const char* FILE = "battle_look.json";

    // Sets the two side colours, which have no default at their members; the other knobs start
    // from the values written beside them.
    explicit BattleLook(QObject* parent = nullptr);

    // The knobs of the run, read once; an unreadable file logs one error and serves the defaults.
    static BattleLook* shared();

    // The two lines (gaps and distances × lead)
    int squad_max = 12;
    int line_width = 6;
    // In lead units, so a lead hull 2 units long makes this gap 2.5 units.
    double gap_across = 1.25;
    double gap_behind = 1.6;
    double apart_first = 6.5;
    double apart_last = 4.0;
    // The clock
    double lead_in = 0.7;
    double round_seconds = 1.6;
    double tail = 1.2;
    double volley_from = 0.1;
    double volley_to = 0.55;
    double volley_stagger = 0.45;
    // Shots
    int volley_max = 14;
    double bolt_length = 0.9;
    double bolt_width = 0.09;
    double aim_height = 0.12;
    // The burst where one lands
    double core_size = 0.42;
    // Life of the layer, and the divisor that turns elapsed time into an age from 0 to 1. At 0 or
    // less BattleFlare::lit() refuses the layer before it divides.
    double core_seconds = 0.22;
    // Scale at birth, to which core_spread adds over the life: 0.35 grows to 1.25, so the
    // half-size goes from 0.147 to 0.525 lead.
    double core_from = 0.35;
    double core_spread = 0.9;
    // Half-size in lead units at scale 1. From 0.2 the ring grows by 0.8 to exactly 1, so it opens
    // from 0.1 to this full size. A size of 0 switches the layer off and takes it out of
    // BattleLight::burst_life.
    double ring_size = 0.5;
    // Level with spark_seconds as the longest layer aged from arrival, so by default these two set
    // burst_life.
    double ring_seconds = 0.26;
    double ring_from = 0.2;
    double ring_spread = 0.8;
    // Grows from 0.27 to 1.17 lead, the widest of the flare layers at these defaults.
    double spark_size = 0.9;
    double spark_seconds = 0.26;
    double spark_from = 0.3;
    double spark_spread = 1.0;
    // Applies to every flare layer, muzzle, tick and smoke included, since draw_flare() reads it
    // without asking which layer it draws. At 0 a sprite keeps its bolt's paint throughout; at 1
    // it is born pure white.
    double burst_white = 0.6;
    // The flash at the barrel
    double muzzle_size = 0.34;
    // Shared by the flash and the glow, which therefore start and end together. Both age from the
    // bolt's departure, so this has no part in burst_life.
    double muzzle_seconds = 0.16;
    // With the spread below, the flash grows from 0.187 to 0.425 lead in half-size.
    double muzzle_from = 0.55;
    double muzzle_spread = 0.7;
    // A factor on muzzle_size and not a size of its own: 0.34 * 0.5 gives the glow a half-size of
    // 0.17 at scale 1. At 0 the glow goes and the flash stays.
    double muzzle_glow = 0.5;
    // The tick where one lands and takes nobody
    double tick_size = 0.3;
    // Ticks age from arrival, so raising this above the core, ring and spark lives would lengthen
    // burst_life as well.
    double tick_seconds = 0.16;
    // Grows by tick_spread to 1.25, which takes the half-size from 0.135 to 0.375 lead.
    double tick_from = 0.45;
    double tick_spread = 0.8;
    // What is left of a hull
    int debris_count = 9;
    double debris_seconds = 0.85;
    double debris_reach = 2.0;
    double debris_long = 0.35;
    double debris_wide = 0.09;
    double debris_lift = 0.45;
    double debris_slowest = 0.55;
    // Half-size at scale 1, as for the flares above. Smoke sits at the start of its bolt, and its
    // knobs go through the same formula: 0.1925 lead at birth, 0.6875 at the end.
    double smoke_size = 0.55;
    // Counted from the bolt's departure and left out of burst_life, so smoke can still be showing
    // after burst_life has run out.
    double smoke_seconds = 0.9;
    double smoke_from = 0.35;
    double smoke_spread = 0.9;
    // Leaving
    double death_seconds = 0.45;
    double death_turns = 0.4;
    double death_drift = 0.35;
    // Rings
    double mark_size = 0.62;
    // A share of the outer radius. Given to BattleLight::ring_mesh(), 0.88 leaves a band 0.12 wide
    // on a radius of 1; a hole of 1 would leave no band, and the range stops short of it at 0.98.
    double mark_hole = 0.88;
    double mark_lift = 0.01;
    double mark_alpha = 0.5;
    // Filled by the constructor from the interface palette. Being colours, these two carry a group
    // in their class info but no range.
    QColor side_ours;
    QColor side_theirs;
    // The camera
    double fov = 32.0;
    double frame_margin = 1.02;
    double frame_pad = 0.55;
    double frame_height = 0.5;
    double eye_pitch = 17.0;
    double eye_yaw = 9.0;
    // The place behind
    double planet_behind = 2.1;
    double planet_below = 0.3;
    double planet_radius = 0.42;
    // BattleScreen multiplies the framed radius by this for an asteroid: a radius of 10 gives a
    // scale of 5.5. A planet takes the radius whole.
    double asteroid_share = 0.55;
    // Degrees about the vertical axis. BattleScreen turns its Sun node by this once on entry and
    // works out the light direction for a planet's body from it each time one is dressed, so a
    // change in place reaches the next body but not the node already turned.
    double sun_turn = 145.0;
    // Engines
    double flame_thrust = 0.75;
};
