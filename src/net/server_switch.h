#pragma once

#include <QString>

// The development switch between the local and the live server: "editor_server.cfg" at the
// top of the user data folder, section "server", key "live".
class ServerSwitch {
public:
    ServerSwitch() = delete;

    static constexpr const char* PATH = "editor_server.cfg";
    static constexpr const char* LIVE_SETTING = "quivern/server_url.template";

    static QString file_path();
    // The switch file's server/live flag; false when the file cannot be read.
    static bool live();
    // Rewrites the whole switch file with server/live = on.
    static void set_live(bool on);
    // The live address for a development run (debug build, debugger attached, switch on), or "".
    static QString url();
    // Whether a debugger is attached to this process.
    static bool debugger_attached();
};
