#pragma once

#include <QTemporaryDir>

#include <memory>

// A new, empty user data folder for one test of the game object, with every memory that a run
// keeps between tests (the server folder, the settings, an unsaved token, the program's
// arguments) forgotten, so that no test sees what the one before it left.
class UserHome {
public:
    UserHome() = delete;

    static std::unique_ptr<QTemporaryDir> fresh();
};
