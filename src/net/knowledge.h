#pragma once

#include "net/planet.h"
#include "net/planet_report.h"
#include "net/tenant.h"

#include <QMap>
#include <QVector>
#include <boost/json/fwd.hpp>
#include <memory>
#include <optional>

class BeltCache;

// What the player has learnt of the rest of the belt: scans (written straight into the mines of
// the belt copy), the known holders of planets and the scouting reports, with the paging state
// of each planet's older reports.
class Knowledge {
public:
    // Writes each scan into its mine; true when a mine that was not known before was scanned.
    bool take_scans(const boost::json::value* rows, BeltCache& belt);
    void take_tenants(const boost::json::value* rows, double at);
    void clear_reports();
    void take_reports(const boost::json::value* rows, const BeltCache& belt);
    // Drops every report of the listed planets; true when any was dropped.
    bool forget(const boost::json::value* ids, const BeltCache& belt);
    void rebuild_held(const BeltCache& belt);

    std::shared_ptr<PlanetReport> report_of(int planet) const;
    PlanetReport::List reports_of(int planet) const;
    bool has_reports() const { return !_reports.isEmpty(); }
    const PlanetReport::ByPlanet& scouted() const { return _reports; }
    PlanetReport::List reports() const;
    int looks_count(int planet) const { return _looks.value(planet, 0); }

    bool more_looks(int planet) const;
    // Marks a page request as under way and gives the cursor to send (-1 before the first page).
    double hold_page(int planet);
    void release_page(int planet) { _asking.remove(planet); }
    bool asking(int planet) const { return _asking.contains(planet); }
    bool take_page(int planet, const boost::json::object& body);

    QVector<Tenant> tenants() const;
    std::optional<Tenant> tenant_of(int planet) const;
    const QVector<std::shared_ptr<Planet>>& held_planets() const { return _held; }

private:
    void _drop(int planet);

    PlanetReport::ByPlanet _reports;
    QVector<int> _first_reported; // planets with reports, in the order they were first reported
    QMap<int, int> _looks;
    QMap<int, double> _cursors;
    QMap<int, bool> _asking;
    QMap<int, Tenant> _tenants;
    QVector<std::shared_ptr<Planet>> _held;
};
