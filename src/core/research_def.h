#pragma once

#include "core/quivern.h"
#include "core/research_unlock.h"

#include <QList>
#include <QObject>
#include <QString>

// The hand-authored definition of one research branch.
class ResearchDef : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString display_name MEMBER display_name)
    Q_PROPERTY(int branch READ branch_number WRITE set_branch_number)
    Q_PROPERTY(int max_level MEMBER max_level)
    Q_PROPERTY(QString per_level_text MEMBER per_level_text)
    Q_PROPERTY(QList<ResearchUnlock> unlocks MEMBER unlocks)
public:
    using QObject::QObject;

    QString id;
    QString display_name; // translation key
    Quivern::Branch branch = Quivern::INDUSTRY;
    int max_level = 0;
    QString per_level_text; // translation key, for levels without an unlock step
    QList<ResearchUnlock> unlocks;

    // The first unlock step at exactly `level`, or none.
    const ResearchUnlock* unlock_at(int level) const;

    int branch_number() const { return branch; }
    // A number outside the branches keeps INDUSTRY.
    void set_branch_number(int number);
};
