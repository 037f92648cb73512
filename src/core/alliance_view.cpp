/*
 * Answers membership by a linear search through the members and the right to kick by comparing
 * rank texts; an empty or unknown rank may kick nobody.
 */
#include "core/alliance_view.h"

bool AllianceView::has_member(int user) const
{
    for (const Member& member : members) {
        if (member.user == user)
            return true;
    }
    return false;
}

bool AllianceView::may_kick(const QString& target) const
{
    if (rank == LEADER)
        return target == OFFICER || target == MEMBER;
    if (rank == OFFICER)
        return target == MEMBER;
    return false;
}
