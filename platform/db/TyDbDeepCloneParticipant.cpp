/*
 * Keeps one process-wide list of participants: the add and remove functions edit it, and the two
 * broadcasting functions call a copy of it in the order of adding.
 */
#include "db/TyDbDeepCloneParticipant.h"

#include "TyDbDeepCloneParticipants.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TyDbDeepCloneParticipant*>& participants()
{
    // Built on first use, so a participant added from another file's static initialiser finds the
    // list ready.
    static std::vector<TyDbDeepCloneParticipant*> sParticipants;
    return sParticipants;
}

}

TyDbDeepCloneParticipant::TyDbDeepCloneParticipant() = default;

// The list holds bare pointers and is not touched here, so a participant has to be removed before
// it dies.
TyDbDeepCloneParticipant::~TyDbDeepCloneParticipant() = default;

void tydbAddDeepCloneParticipant(TyDbDeepCloneParticipant* pParticipant)
{
    if (!pParticipant || std::find(participants().begin(), participants().end(), pParticipant) != participants().end())
        return;
    participants().push_back(pParticipant);
}

void tydbRemoveDeepCloneParticipant(TyDbDeepCloneParticipant* pParticipant)
{
    std::erase(participants(), pParticipant);
}

// A participant may remove itself while it is asked: each call walks a snapshot.
void tydbAskParticipantsForMoreObjects(TyDbIdMapping& idMap, TyDbObjectIdArray& ids)
{
    const std::vector<TyDbDeepCloneParticipant*> snapshot = participants();
    for (TyDbDeepCloneParticipant* pParticipant : snapshot)
        pParticipant->addMoreObjectsToClone(idMap, ids);
}

void tydbTellParticipantsIdsTranslated(TyDbIdMapping& idMap)
{
    const std::vector<TyDbDeepCloneParticipant*> snapshot = participants();
    for (TyDbDeepCloneParticipant* pParticipant : snapshot)
        pParticipant->afterIdTranslation(idMap);
}
