#pragma once

#include <QString>

// The account token of the chosen server. It is the only key to the player's account, so it
// is kept where the user alone can read it and never written to a log.
class Account {
public:
    Account() = delete;

    static constexpr const char* LEGACY_TOKEN = "account.token";
    static constexpr const char* FILE_NAME = "account.token";

    // ServerProfile::path("account.token").
    static QString path();
    // The token held for this server, empty when none.
    static QString token();
    // Stores a new token; true when it was written down. A token that cannot be written is
    // still held for the rest of the run.
    static bool keep(const QString& value);
    // Forgets a token held only in memory (tests).
    static void forget_unsaved();
};
