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
    // Hexadecimal digits of the address's digest that end every key.
    static constexpr int DIGEST_CHARS = 16;

    // That file's path in the per-server folder; the folder is made on the first call, or
    // taken over from the legacy key's when only that one exists.
    static QString path(const QString& file);
    // The folder key of an address: its authority reduced to a safe folder name (cut to fit),
    // then "-" and a digest of the whole address, without any user name or password it
    // carries, so every distinct address gets a folder of its own. "default" for the empty text.
    static QString key(const QString& url);
    // The key older builds gave the address: the reduced authority alone, its digest taken over
    // that reduction when it was too long. Their folder is still found (see path()).
    static QString legacy_key(const QString& url);
    // The folder of the run, "" until path() has been called.
    static QString folder();
    // Forgets the folder of the run so the next path() chooses it again (tests, and a switch
    // of the user data folder).
    static void reset();
};
