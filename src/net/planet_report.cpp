/*
 * Reads scouting reports from JSON rows and keeps them in lists per planet, newest first.
 * from_wire builds one report and notes which sections the row carried; the depth methods later
 * judge from those flags, not from the contents. fold replaces the lists of the planets it meets,
 * while add_page merges rows into the list of one planet, and both sort once after their last row.
 */
#include "net/planet_report.h"

#include "core/wire_read.h"

#include <QSet>
#include <algorithm>
#include <boost/json.hpp>

PlanetReport::Depth PlanetReport::fleet_depth() const
{
    // The deepest knowledge wins, so counts outrank grades when a row carries both.
    if (counted_fleet)
        return COUNTED;
    return graded_fleet ? NAMED : GRADE;
}

PlanetReport::Depth PlanetReport::works_depth() const
{
    if (counted_works)
        return COUNTED;
    return listed_works ? NAMED : GRADE;
}

double PlanetReport::age(double now) const
{
    // A report stamped later than now has age 0, not a negative one.
    return std::max(0.0, now - at);
}

int PlanetReport::fleet_size() const
{
    // Summed in 64 bits, so large counts cannot overflow before the clamp to int.
    qint64 sum = 0;
    for (int count : ships)
        sum += count;
    return WireRead::clamp_int(double(sum));
}

std::shared_ptr<PlanetReport> PlanetReport::from_wire(const boost::json::object& row)
{
    // The default of -1 makes a row without a planet fail the check below, while planet 0 stays
    // valid.
    const int planet = WireRead::int_at(row, "planet", -1);
    if (planet < 0)
        return nullptr;
    auto report = std::make_shared<PlanetReport>();
    report->planet = planet;
    report->user = WireRead::int_at(row, "user");
    report->at = WireRead::real_at(row, "at");
    report->sun = WireRead::real_at(row, "sun");
    report->drills = WireRead::res_list(WireRead::at(row, "drills"), Quivern::zero_res());
    report->stocks = WireRead::res_list(WireRead::at(row, "stocks"), Quivern::zero_res());
    const boost::json::value* modules = WireRead::at(row, "modules");
    report->counted_works = WireRead::object_of(modules) != nullptr;
    report->modules = WireRead::counts(modules, WireRead::Keep::ALL);
    const boost::json::value* ships = WireRead::at(row, "ships");
    // The flag records that an object was sent, even an empty one: a fleet counted as zero ships
    // stays distinct from a fleet that was not counted.
    report->counted_fleet = WireRead::object_of(ships) != nullptr;
    report->ships = WireRead::counts(ships, WireRead::Keep::ALL);
    const boost::json::value* built = WireRead::at(row, "built");
    report->listed_works = WireRead::list_of(built) != nullptr;
    report->built = WireRead::texts(built);
    const boost::json::value* grades = WireRead::at(row, "ship_grades");
    report->graded_fleet = WireRead::object_of(grades) != nullptr;
    report->ship_grades = WireRead::counts(grades, WireRead::Keep::ALL);
    const boost::json::value* research = WireRead::at(row, "research");
    report->read_research = WireRead::object_of(research) != nullptr;
    report->research = WireRead::counts(research, WireRead::Keep::ALL);
    report->fleet_grade = WireRead::int_at(row, "fleet_grade");
    report->works_grade = WireRead::int_at(row, "works_grade");
    report->starred = WireRead::flag_at(row, "star");
    return report;
}

void PlanetReport::sort_newest_first(List& reports)
{
    // Stable, so reports with equal times keep the order in which they were added.
    std::stable_sort(reports.begin(), reports.end(),
        [](const std::shared_ptr<PlanetReport>& a, const std::shared_ptr<PlanetReport>& b) { return a->at > b->at; });
}

void PlanetReport::fold(ByPlanet& into, const boost::json::value* rows)
{
    QSet<int> touched;
    WireRead::each_row(rows, [&](const boost::json::object& row) {
        auto report = from_wire(row);
        if (!report)
            return;
        // Only the first valid row of a planet clears its old list. Rows for planets 7, 9 and 7
        // leave two reports under 7 and one under 9.
        if (!touched.contains(report->planet)) {
            touched.insert(report->planet);
            into[report->planet].clear();
        }
        into[report->planet].append(std::move(report));
    });
    for (int planet : touched)
        sort_newest_first(into[planet]);
}

void PlanetReport::add_page(ByPlanet& into, int planet, const boost::json::value* rows)
{
    if (planet < 0)
        return;
    // Works on a copy, empty for a planet not yet held, which is stored back once merged and
    // sorted.
    List reports = into.value(planet);
    WireRead::each_row(rows, [&](const boost::json::object& row) {
        auto report = from_wire(row);
        if (!report)
            return;
        for (auto& held : reports) {
            // Rows added earlier from this same page are compared too, so of two new rows with one
            // time the later stays.
            if (held->at == report->at) {
                held = std::move(report);
                return;
            }
        }
        reports.append(std::move(report));
    });
    sort_newest_first(reports);
    into[planet] = reports;
}
