#pragma once

#include "core/quivern.h"

#include <QMap>
#include <QStringList>
#include <QVector>
#include <boost/json/fwd.hpp>
#include <memory>

// One scouting report on a planet. How well the planet was scouted decides how deep its fleet
// and its works are told: only a grade of the whole, what is there without numbers, or counted.
class PlanetReport {
public:
    enum Depth { GRADE = 0, NAMED = 1, COUNTED = 2 };

    using List = QVector<std::shared_ptr<PlanetReport>>;
    using ByPlanet = QMap<int, List>;

    int planet = -1;
    int user = 0; // 0: nobody holds it
    double at = 0.0;
    double sun = 0.0;
    ResList drills = Quivern::zero_res();
    ResList stocks = Quivern::zero_res();
    IdCounts modules;
    IdCounts ships;
    bool counted_works = false;
    bool counted_fleet = false;
    QStringList built;
    bool listed_works = false;
    IdCounts ship_grades;
    bool graded_fleet = false;
    IdCounts research;
    bool read_research = false;
    int fleet_grade = 0;
    int works_grade = 0;
    bool starred = false;

    Depth fleet_depth() const;
    Depth works_depth() const;
    double age(double now) const;
    int fleet_size() const;
    bool held() const { return user != 0; }

    // Null for a row without a planet of 0 or more.
    static std::shared_ptr<PlanetReport> from_wire(const boost::json::object& row);
    // The newest reports of walks and pushes: each planet the rows name gets exactly the rows'
    // reports, newest first; other planets keep theirs.
    static void fold(ByPlanet& into, const boost::json::value* rows);
    // An older page: a report with the same time as a held one replaces it, others join.
    static void add_page(ByPlanet& into, int planet, const boost::json::value* rows);
    static void sort_newest_first(List& reports);
};
