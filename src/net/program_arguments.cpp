/*
 * Each query asks all() afresh, and all() prefers a stored override to Qt's own list, so a changed
 * override shows at the next call.
 */
#include "net/program_arguments.h"

#include <QCoreApplication>

namespace {
std::optional<QStringList>& override_list()
{
    static std::optional<QStringList> arguments;
    return arguments;
}

const QString SEPARATOR = QStringLiteral("--");
}

QStringList ProgramArguments::all()
{
    // An override holding an empty list still counts as set and hides the real arguments.
    if (override_list())
        return *override_list();
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::arguments().mid(1);
}

QStringList ProgramArguments::runtime()
{
    const QStringList arguments = all();
    const qsizetype split = arguments.indexOf(SEPARATOR);
    return split < 0 ? QStringList() : arguments.mid(0, split);
}

QStringList ProgramArguments::user()
{
    const QStringList arguments = all();
    const qsizetype split = arguments.indexOf(SEPARATOR);
    // Only the first separator splits: "a -- b -- c" gives "b", "--", "c".
    return split < 0 ? arguments : arguments.mid(split + 1);
}

bool ProgramArguments::offline()
{
    return user().contains(QStringLiteral("--offline"));
}

void ProgramArguments::set_override(std::optional<QStringList> arguments)
{
    override_list() = std::move(arguments);
}
