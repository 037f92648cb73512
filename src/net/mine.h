#pragma once

#include <QString>
#include <boost/json/fwd.hpp>
#include <memory>

// One asteroid mine. The row gives its place and look; scans give its resource and capacity,
// and scans, the live amounts and pushes give what is left of it. Readings never go back in
// time: an older reading than the one held is ignored.
class Mine {
public:
    static constexpr int NO_RES = -1;

    int id = 0;
    int slot_id = 0;
    double x = 0.0;
    double y = 0.0;
    int cx = 0;
    int cy = 0;
    int res = NO_RES;
    int level = 0; // index into the layer's mine radii
    int shape = 0; // beside the other whole numbers, so a belt of mines packs tightly
    double capacity = 0.0;
    double left = 0.0;
    double left_at = 0.0;
    double drain = 0.0; // taken per second while fleets work it
    double spin_seconds = 0.0;
    double spin_lean = 0.0;
    double spin_yaw = 0.0;
    double scanned_at = -1.0;

    bool known() const { return scanned_at >= 0.0; }
    int shown_res() const { return known() ? res : NO_RES; }
    double remaining_at(double now) const;
    void take_stock(double amount, double at, double per_second);
    // A reading without drain (a scan): a live reading with a drain that is as new or newer
    // stands.
    void take_frozen(double amount, double at);
    QString address() const;

    static std::shared_ptr<Mine> from_row(const boost::json::object& row);
    // The row's fields into a record made before; the fields a row does not give are left.
    static void read_row(const boost::json::object& row, Mine& into);
};
