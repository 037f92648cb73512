#pragma once

#include "core/quivern.h"

#include <QObject>
#include <QString>

// The hand-authored definition of one module kind the server knows, keyed by its id.
class ModuleDef : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString display_name MEMBER display_name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(int kind READ kind_number WRITE set_kind_number)
    Q_PROPERTY(QString icon MEMBER icon)
public:
    using QObject::QObject;

    QString id;
    QString display_name; // translation key
    QString description;  // translation key
    Quivern::ModuleKind kind = Quivern::COMMAND;
    QString icon; // data-relative picture; empty for none

    int kind_number() const { return kind; }
    // A number outside the kinds keeps COMMAND.
    void set_kind_number(int number);
};
