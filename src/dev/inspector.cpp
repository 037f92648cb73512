/*
 * Flattens a bench's buttons and knobs into one list of variant maps that QML can show row by row,
 * and relays reads and edits by name. Rows carry the layout and the hints but no current values;
 * those are fetched through value() and text(). An edit goes to the bench, whose knobs_changed
 * signal raises the revision, and bindings that pass the revision then read again. A sheet_changed
 * signal also rebuilds the rows first.
 */
#include "dev/inspector.h"

#include "dev/bench.h"
#include "dev/lab_files.h"
#include "dev/project_root.h"

#include <QColor>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {
// These words travel in each knob row as "type", so the QML that tells rows apart by them depends
// on their spelling.
const char* kind_name(BenchKnob::Kind kind)
{
    switch (kind) {
    case BenchKnob::REAL: return "real";
    case BenchKnob::INTEGER: return "integer";
    case BenchKnob::BOOLEAN: return "boolean";
    case BenchKnob::COLOUR: return "colour";
    case BenchKnob::CHOICE: return "choice";
    case BenchKnob::TEXT: return "text";
    case BenchKnob::SLOT: return "slot";
    }
    return "text";
}
}

Inspector::Inspector(Bench* bench, QObject* parent) : QObject(parent), _bench(bench)
{
    _build();
    // The rows are rebuilt before the revision goes up, so a binding that reads again finds the
    // new steps and positions.
    connect(bench, &Bench::sheet_changed, this, [this] {
        _build();
        ++_revision;
        emit values_changed();
    });
    connect(bench, &Bench::knobs_changed, this, [this] {
        ++_revision;
        emit values_changed();
    });
}

// The order of appending is the order on the sheet. For a knob in "Preset/Terrain" it adds the
// heading "Preset" at depth 0, that group's buttons at depth 1, the heading "Terrain" at depth 1,
// then Terrain's buttons and knobs at depth 2.
void Inspector::_build()
{
    _rows.clear();
    if (!_bench)
        return;
    const QList<BenchButton> buttons = _bench->buttons();
    QStringList groups_seen;
    const auto buttons_of = [&](const QString& group) {
        for (const BenchButton& button : buttons) {
            if (button.group == group)
                _rows.append(QVariantMap {{"kind", "button"}, {"name", button.label}, {"label", button.label},
                                          {"icon", button.icon}, {"depth", group.isEmpty() ? 0 : int(group.count(QLatin1Char('/')) + 1)}});
        }
    };
    // A heading for each level of the group not shown yet, each followed by its own buttons.
    const auto enter = [&](const QString& group) {
        // The top of the sheet has no heading, but it is still marked as seen so that its buttons
        // are added once.
        if (group.isEmpty()) {
            if (!groups_seen.contains(group)) {
                groups_seen.append(group);
                buttons_of(group);
            }
            return;
        }
        const QStringList parts = group.split(QLatin1Char('/'));
        for (int depth = 0; depth < parts.size(); ++depth) {
            // For "Preset/Terrain" the paths are "Preset" and then "Preset/Terrain". The full path
            // is remembered, not the bare part, so two groups may each have a subgroup of the same
            // name.
            const QString path = parts.mid(0, depth + 1).join(QLatin1Char('/'));
            if (groups_seen.contains(path))
                continue;
            groups_seen.append(path);
            _rows.append(QVariantMap {{"kind", "heading"}, {"label", parts[depth]}, {"depth", depth}});
            buttons_of(path);
        }
    };
    // Knobs gathered by group, the groups in the bench's order.
    const QList<BenchKnob> knobs = _bench->knobs();
    // group_order() should name a group once: the gathering loop below goes through this list, and
    // a repeated name would add its knobs a second time.
    QStringList order = _bench->group_order();
    for (const BenchKnob& knob : knobs) {
        if (!order.contains(knob.group))
            order.append(knob.group);
    }
    for (const BenchButton& button : buttons) {
        if (!order.contains(button.group))
            order.append(button.group);
    }
    QList<BenchKnob> sorted;
    for (const QString& group : order) {
        for (const BenchKnob& knob : knobs) {
            if (knob.group == group)
                sorted.append(knob);
        }
    }
    // Buttons without a group are placed before any heading, even if the bench has no ungrouped
    // knobs.
    enter(QString());
    for (const BenchKnob& knob : sorted) {
        enter(knob.group);
        QVariantList values = knob.values;
        // Without explicit values an entry stands for its position: three labels give 0, 1 and 2.
        if (values.isEmpty()) {
            for (int i = 0; i < knob.labels.size(); ++i)
                values.append(i);
        }
        _rows.append(QVariantMap {{"kind", "knob"}, {"name", knob.name}, {"label", knob.name},
                                  {"type", kind_name(knob.kind)}, {"min", knob.min}, {"max", knob.max},
                                  {"step", knob.step}, {"ranged", knob.ranged}, {"suffix", knob.suffix},
                                  {"multiline", knob.multiline},
                                  {"labels", knob.labels}, {"values", values}, {"stored", knob.stored},
                                  {"depth", int(knob.group.isEmpty() ? 0 : knob.group.count(QLatin1Char('/')) + 1)}});
    }
    // Reaches groups that have no knobs, such as one holding only buttons or one named just in
    // group_order(). Groups already shown add nothing.
    for (const QString& group : order)
        enter(group);
    emit rows_changed();
}

// Headings carry no name and are skipped. A button is found by its label, and the first match wins
// if a knob shares it.
int Inspector::row_of(const QString& name) const
{
    for (int i = 0; i < _rows.size(); ++i) {
        const QVariantMap row = _rows[i].toMap();
        if (row.value(QStringLiteral("kind")) != QLatin1String("heading") && row.value(QStringLiteral("name")) == name)
            return i;
    }
    return -1;
}

QVariant Inspector::value(const QString& name, int) const
{
    if (!_bench)
        return {};
    const QVariant v = _bench->knob(name);
    if (v.typeId() == QMetaType::QColor)
        return v.value<QColor>().name(QColor::HexRgb).toUpper();
    if (v.typeId() == QMetaType::QObjectStar) {
        const QString path = LabFiles::path_of(v.value<QObject*>());
        // Three cases are told apart: a look with a file shows its project-relative path, one
        // without a file is called a copy, and a null pointer is empty.
        return v.value<QObject*>() ? (path.isEmpty() ? QStringLiteral("a copy, in no file") : ProjectRoot::relative(path))
                                   : QStringLiteral("empty");
    }
    return v;
}

QString Inspector::text(const QString& name, int seen) const
{
    const QVariant v = value(name, seen);
    if (v.typeId() == QMetaType::Double) {
        // As many decimals as the knob's step has.
        const QVariantMap row = _rows.value(row_of(name)).toMap();
        const double step = row.value(QStringLiteral("step"), 0.001).toDouble();
        // A step of 0.01 gives 2 decimals, 0.05 also gives 2, and 1 or more gives 0; the limit is
        // 4. The small 1e-9 keeps a logarithm that lands just above a whole number from being
        // rounded up to one decimal more. A step of zero or less falls back to 3.
        const int decimals = step > 0.0 ? std::clamp(int(std::ceil(-std::log10(step) - 1e-9)), 0, 4) : 3;
        return QString::number(v.toDouble(), 'f', decimals);
    }
    return v.toString();
}

// Returns false once the bench is gone or when it refuses the value. Nothing is refreshed here;
// that follows from the bench's signal.
bool Inspector::set(const QString& name, const QVariant& value)
{
    return _bench && _bench->set_knob(name, value);
}

bool Inspector::press(const QString& label)
{
    return _bench && _bench->press(label);
}
