/*
 * Turns a scouting report into lines of icon, name and value, and pours them into pooled rows of
 * the layout. show_report() and blank() store what is wanted in _pending; _apply() acts on it at
 * once if the component is complete, and otherwise componentComplete() calls it after finding the
 * nodes. _apply() decides which sections show and has _write() fill their lists from the static
 * line builders, which touch no items themselves. A change of language goes to _retitle(), which
 * covers the section titles and the "Empty" label.
 */
#include "ui/screens/report_doc.h"

#include "core/data_paths.h"
#include "core/game_data.h"
#include "core/module_def.h"
#include "core/research_def.h"
#include "core/text_tables.h"
#include "core/ship_def.h"
#include "singletons/game.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"

namespace {
// The values index the four name tables below, _sections, _lists and the `shown` array in
// _apply(), and the loops run from STORES to YIELD. A new or moved section must change all of
// these together, along with the two member arrays' size of 5.
enum Section { STORES, WORKS, FLEET, SCIENCE, YIELD };
const char* const SECTION_NAMES[] = {"SecStores", "SecWorks", "SecFleet", "SecScience", "SecYield"};
const char* const LIST_NAMES[] = {"StoreList", "WorksList", "FleetList", "ScienceList", "YieldList"};
const char* const TITLE_NAMES[] = {"StoresTitle", "WorksTitle", "FleetTitle", "ScienceTitle", "YieldTitle"};
const char* const TITLE_KEYS[] = {"Склад", "Строения", "Флот", "Наука", "Добыча"};

QString level_text(int level)
{
    return UiKit::text(QStringLiteral("ROW_LEVEL"), {QString::number(level)});
}

QUrl picture(const QString& data_relative)
{
    // An empty path must stay an empty URL, because _write() hides the icon by that; joined to the
    // project folder it would no longer be empty.
    return data_relative.isEmpty() ? QUrl() : QUrl::fromLocalFile(DataPaths::project_file(data_relative));
}

QString base_word()
{
    return UiKit::text(QStringLiteral("База"));
}

QString empty_word()
{
    return UiKit::text(QStringLiteral("пусто"));
}
}

ReportDoc::ReportDoc(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ReportDoc::componentComplete()
{
    QQuickItem::componentComplete();
    _empty = LayoutNodes::find(this, QStringLiteral("Empty"));
    for (int s = STORES; s <= YIELD; ++s) {
        _sections[s] = LayoutNodes::find(this, QLatin1String(SECTION_NAMES[s]));
        // The list is looked up by its path through the section, for example
        // "SecStores/StoreList".
        _lists[s] = LayoutNodes::find(this, QLatin1String(SECTION_NAMES[s]) + QLatin1Char('/') + QLatin1String(LIST_NAMES[s]));
        RowPool::drop_samples(_lists[s]);
    }
    connect(&TextTables::instance(), &TextTables::locale_changed, this, &ReportDoc::_retitle);
    _retitle();
    _apply();
}

void ReportDoc::_retitle()
{
    UiKit::show_plain(_empty, UiKit::text(QStringLiteral("Никто здесь не живёт")));
    for (int s = STORES; s <= YIELD; ++s) {
        if (_sections[s])
            UiKit::show_plain(LayoutNodes::find(_sections[s], QLatin1String(TITLE_NAMES[s])), UiKit::text(QString::fromUtf8(TITLE_KEYS[s])));
    }
}

void ReportDoc::show_report(std::shared_ptr<const PlanetReport> report)
{
    _pending = std::move(report);
    if (isComponentComplete())
        _apply();
}

void ReportDoc::blank()
{
    // This stores a null report in the optional, which _apply() treats like an optional that was
    // never set: everything is hidden.
    _pending = std::shared_ptr<const PlanetReport>();
    if (isComponentComplete())
        _apply();
}

void ReportDoc::_apply()
{
    const std::shared_ptr<const PlanetReport> report = _pending.value_or(nullptr);
    if (!report) {
        if (_empty)
            _empty->setVisible(false);
        for (const QPointer<QQuickItem>& section : _sections) {
            if (section)
                section->setVisible(false);
        }
        return;
    }
    // Without a running Game the builders get null data and fall back to generic words or to no
    // lines.
    const GameData* data = Game::instance() ? &Game::instance()->data() : nullptr;
    const bool held = report->held();
    if (_empty)
        _empty->setVisible(!held);
    // The entries follow the order of Section. Yield depends on sunlight alone, so a planet nobody
    // holds with a sun of 0.8 shows "Empty" together with the yield section, while science needs
    // both a holder and research that was read.
    const bool shown[] = {held, held, held, held && report->read_research, report->sun > 0.0};
    for (int s = STORES; s <= YIELD; ++s) {
        if (_sections[s])
            _sections[s]->setVisible(shown[s]);
    }
    // Sections that are hidden here may keep rows of an earlier report; a section is refilled in
    // the same pass that shows it again, so the old rows do not come into view.
    if (held) {
        _write(_lists[STORES], store_lines(*report));
        _write(_lists[WORKS], works_lines(*report, data));
        _write(_lists[FLEET], fleet_lines(*report, data));
        if (report->read_research)
            _write(_lists[SCIENCE], science_lines(*report, data));
    }
    _write(_lists[YIELD], yield_lines(*report));
}

void ReportDoc::_write(QQuickItem* list, const QVector<Line>& lines)
{
    _lines.fit(list, int(lines.size()));
    const QList<QQuickItem*> rows = RowPool::rows(list);
    // The loop stops at the shorter of the two, so a list that yields fewer rows than lines is not
    // read past its end.
    for (qsizetype i = 0; i < rows.size() && i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (QQuickItem* icon = LayoutNodes::find(rows[i], QStringLiteral("Icon"))) {
            // Visibility is set both ways because rows are reused: one that carried an icon for an
            // earlier line has to hide it for a line without one.
            icon->setVisible(!line.icon.isEmpty());
            icon->setProperty("source", line.icon);
        }
        UiKit::show_plain(LayoutNodes::find(rows[i], QStringLiteral("Name")), line.name);
        UiKit::show_plain(LayoutNodes::find(rows[i], QStringLiteral("Value")), line.value);
    }
}

QVector<ReportDoc::Line> ReportDoc::store_lines(const PlanetReport& report)
{
    QVector<Line> lines;
    for (int r = 0; r < Quivern::RES_COUNT; ++r)
        lines.append({UiKit::res_icon(r), UiKit::res_name(r), UiKit::amount(report.stocks[size_t(r)])});
    return lines;
}

QVector<ReportDoc::Line> ReportDoc::works_lines(const PlanetReport& report, const GameData* data)
{
    QVector<Line> lines;
    // With null data there are no definitions to walk, so the named and counted depths end in the
    // "База" and "пусто" line below.
    const auto modules = data ? data->modules : QVector<std::shared_ptr<ModuleDef>>{};
    switch (report.works_depth()) {
    case PlanetReport::GRADE: {
        const std::shared_ptr<ModuleDef> command = data ? data->module(QStringLiteral("command")) : nullptr;
        lines.append({{}, command ? UiKit::text(command->display_name) : base_word(), UiKit::grade(report.works_grade)});
        return lines;
    }
    case PlanetReport::NAMED:
        // Walking the definitions instead of the report's ids keeps the game data's order on every
        // report and passes over ids the data does not know.
        for (const auto& def : modules) {
            if (report.built.contains(def->id))
                lines.append({picture(def->icon), UiKit::text(def->display_name), UiKit::NONE});
        }
        break;
    case PlanetReport::COUNTED:
        for (const auto& def : modules) {
            // A module missing from the report counts as level 0 and gets no line.
            const int level = report.modules.value(def->id, 0);
            if (level > 0)
                lines.append({picture(def->icon), UiKit::text(def->display_name), level_text(level)});
        }
        break;
    }
    if (lines.isEmpty())
        lines.append({{}, base_word(), empty_word()});
    return lines;
}

QVector<ReportDoc::Line> ReportDoc::fleet_lines(const PlanetReport& report, const GameData* data)
{
    QVector<Line> lines;
    const auto ships = data ? data->ships : QVector<std::shared_ptr<ShipDef>>{};
    switch (report.fleet_depth()) {
    case PlanetReport::GRADE:
        lines.append({{}, QString(), UiKit::grade(report.fleet_grade)});
        return lines;
    case PlanetReport::NAMED:
        for (const auto& def : ships) {
            if (report.ship_grades.contains(def->id))
                lines.append({picture(def->icon), UiKit::text(def->display_name), UiKit::grade(report.ship_grades.value(def->id))});
        }
        // The total is added after at least one ship line; on its own it would keep the list from
        // being empty and so suppress the "пусто" line below.
        if (!lines.isEmpty())
            lines.append({{}, UiKit::text(QStringLiteral("Всего")), UiKit::grade(report.fleet_grade)});
        break;
    case PlanetReport::COUNTED:
        for (const auto& def : ships) {
            const int count = report.ships.value(def->id, 0);
            if (count > 0)
                lines.append({picture(def->icon), UiKit::text(def->display_name), QString::number(count)});
        }
        if (!lines.isEmpty())
            lines.append({{}, UiKit::text(QStringLiteral("Всего")), QString::number(report.fleet_size())});
        break;
    }
    if (lines.isEmpty())
        lines.append({{}, QString(), empty_word()});
    return lines;
}

QVector<ReportDoc::Line> ReportDoc::science_lines(const PlanetReport& report, const GameData* data)
{
    QVector<Line> lines;
    if (!data)
        return lines;
    // Unlike modules and ships, every branch gets a line, and one missing from the report reads as
    // level 0.
    for (const auto& def : data->research)
        lines.append({{}, UiKit::text(def->display_name), level_text(report.research.value(def->id, 0))});
    return lines;
}

QVector<ReportDoc::Line> ReportDoc::yield_lines(const PlanetReport& report)
{
    QVector<Line> lines;
    // The sun comes first and one drill multiplier per resource follows, so the list has RES_COUNT
    // + 1 lines.
    lines.append({UiKit::icon(UiKit::ICON_FACT_SUN), UiKit::text(QStringLiteral("Солнце")), UiKit::sunlight(report.sun)});
    for (int r = 0; r < Quivern::RES_COUNT; ++r)
        lines.append({UiKit::res_icon(r), UiKit::res_name(r), UiKit::multiplier(report.drills[size_t(r)])});
    return lines;
}
