#pragma once

#include <QString>

// The per-server folder "servers/<key>" inside the user data folder, fixed once a run from
// the address the link dials.
class ServerProfile {
public:
    ServerProfile() = delete;

    static constexpr const char* FOLDER = "servers";
    // The longest folder key: well inside what a file name may be on every file system.
    static constexpr int KEY_MAX = 96;

    // That file's path in the per-server folder; the folder is made on the first call.
    static QString path(const QString& file);
    // The folder key of an address: its authority reduced to a safe folder name, without
    // any user name or password it carries. A longer one keeps its start and ends in a short
    // hash of the whole, so that long addresses still get folders of their own.
    static QString key(const QString& url);
    // The folder of the run, "" until path() has been called.
    static QString folder();
    // Forgets the folder of the run so the next path() chooses it again (tests, and a switch
    // of the user data folder).
    static void reset();
};
