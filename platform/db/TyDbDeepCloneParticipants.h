#pragma once
// The cloning's side of the deep-clone participants.
#include "db/TyDbObjectId.h"

class TyDbIdMapping;

// Every participant may append to the ids before any is cloned.
void tydbAskParticipantsForMoreObjects(TyDbIdMapping& idMap, TyDbObjectIdArray& ids);
// Every participant hears that the clones' ids are translated.
void tydbTellParticipantsIdsTranslated(TyDbIdMapping& idMap);
