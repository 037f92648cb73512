#pragma once

#include <QMetaType>
#include <QString>

// One level of a research branch that unlocks something.
class ResearchUnlock {
    Q_GADGET
    Q_PROPERTY(int level MEMBER level)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(bool pending MEMBER pending)
public:
    int level = 0;
    QString title;       // translation key
    QString description; // translation key
    bool pending = false; // announced but not yet given

    bool operator==(const ResearchUnlock&) const = default;
};

Q_DECLARE_METATYPE(ResearchUnlock)
