/*
 * Points the process-wide user folder at a temporary one, which is deleted once the caller lets go
 * of the returned pointer.
 */
#include "user_home.h"

#include "core/data_paths.h"
#include "core/settings.h"
#include "net/account.h"
#include "net/program_arguments.h"
#include "net/server_profile.h"

#include <QStringList>

std::unique_ptr<QTemporaryDir> UserHome::fresh()
{
    auto home = std::make_unique<QTemporaryDir>();
    // Without a usable folder nothing is reset, and the caller can tell by isValid().
    if (!home->isValid())
        return home;
    DataPaths::set_user_dir(home->path());
    ServerProfile::reset();
    Settings::forget();
    Account::forget_unsaved();
    ProgramArguments::set_override(QStringList{});
    return home;
}
