/*
 * Sets the side colours and makes the shared look, which LookFile fills from the data file.
 */
#include "ui/battle/battle_look.h"

#include "core/data_paths.h"
#include "ui/looks/look_file.h"
#include "ui/shell/ui_kit.h"

BattleLook::BattleLook(QObject* parent)
    : QObject(parent)
    , side_ours(UiKit::DATA)
    , side_theirs(UiKit::DANGER)
{
}

BattleLook* BattleLook::shared()
{
    // Built on the first call and kept for the rest of the run.
    static BattleLook* kept = [] {
        auto* look = new BattleLook;
        LookFile::read_kept(look, DataPaths::data_file(QString::fromLatin1(FILE)), "battle_look",
            "battle_look: %s cannot be read, the fight runs on the script's defaults");
        return look;
    }();
    return kept;
}
