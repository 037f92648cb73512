#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// One row of a bench's inspector: a knob with its kind, its place in the sheet and its hints.
// Reflected knobs come from the bench's Q_PROPERTYs; generated ones from the bench at run time.
struct BenchKnob {
    enum Kind { REAL, INTEGER, BOOLEAN, COLOUR, CHOICE, TEXT, SLOT };

    QString name;
    Kind kind = REAL;
    // "Preset/Terrain": a group and its subgroup; empty for the top of the sheet.
    QString group;
    double min = 0.0;
    double max = 1.0;
    double step = 0.01;
    bool ranged = false;
    QString suffix;
    // A text of several lines, shown whole under its name.
    bool multiline = false;
    // Choice lists: what each entry shows, and the value it holds (its position when empty).
    QStringList labels;
    QVariantList values;
    // Kept in the bench's state file.
    bool stored = false;
    // A Q_PROPERTY of the bench, as opposed to a knob the bench generates.
    bool reflected = false;
};
