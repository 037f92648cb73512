#pragma once

#include <QStringList>
#include <optional>

// The program's arguments without the program name. Arguments before a lone "--" belong to
// the runtime, those after it to the game; without "--" they are all the game's.
class ProgramArguments {
public:
    ProgramArguments() = delete;

    static QStringList all();
    static QStringList runtime();
    static QStringList user();
    // The user arguments hold "--offline": the link is not opened by itself.
    static bool offline();
    // Replaces QCoreApplication::arguments() (program name left out); nullopt restores it.
    static void set_override(std::optional<QStringList> arguments);
};
