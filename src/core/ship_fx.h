#pragma once

#include <QMetaType>

// Per-ship scaling of the battle replay's effects; every share is a factor, 1.0 leaving the
// effect as the replay makes it.
class ShipFx {
    Q_GADGET
    // The bolt it fires
    Q_PROPERTY(double bolt_long_share MEMBER bolt_long_share)
    Q_PROPERTY(double bolt_wide_share MEMBER bolt_wide_share)
    // The light it makes
    Q_PROPERTY(double muzzle_share MEMBER muzzle_share)
    Q_PROPERTY(double burst_share MEMBER burst_share)
    // What is left of it
    Q_PROPERTY(double debris_share MEMBER debris_share)
    Q_PROPERTY(double debris_reach_share MEMBER debris_reach_share)
    // The mark it stands on
    Q_PROPERTY(double mark_share MEMBER mark_share)
public:
    static constexpr double BOLT_MIN = 0.1;
    static constexpr double BOLT_MAX = 8.0;
    static constexpr double SHARE_MIN = 0.0;
    static constexpr double SHARE_MAX = 4.0;

    double bolt_long_share = 1.0;
    double bolt_wide_share = 1.0;
    double muzzle_share = 1.0;
    double burst_share = 1.0;
    double debris_share = 1.0; // 0 gives no debris
    double debris_reach_share = 1.0;
    double mark_share = 1.0;

    // The one set of plain shares that ships without their own scaling use.
    static const ShipFx& plain();
};

Q_DECLARE_METATYPE(ShipFx)
