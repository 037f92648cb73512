/*
 * Range-checks branch numbers before the cast and searches the unlocks by level.
 */
#include "core/research_def.h"

void ResearchDef::set_branch_number(int number)
{
    branch = (number >= 0 && number < Quivern::BRANCH_COUNT) ? static_cast<Quivern::Branch>(number)
                                                              : Quivern::INDUSTRY;
}

const ResearchUnlock* ResearchDef::unlock_at(int level) const
{
    // The returned pointer aims into the list, so changing unlocks can invalidate it.
    for (const ResearchUnlock& unlock : unlocks) {
        if (unlock.level == level)
            return &unlock;
    }
    return nullptr;
}
