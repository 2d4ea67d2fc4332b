#pragma once
// A library above the database that takes part in every deep or wblock clone of a list of
// objects: once the listed objects are cloned (the map tells which) it may add ids to the list
// (cloned as the others, before any id is translated), and once the clones' ids are translated
// it may finish what the clones need. The participant stays its
// adder's; participants are asked in the order they were added.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"

class TyDbIdMapping;

class TYHOST_EXPORT TyDbDeepCloneParticipant {
public:
    TyDbDeepCloneParticipant();
    virtual ~TyDbDeepCloneParticipant();

    virtual void addMoreObjectsToClone(TyDbIdMapping& idMap, TyDbObjectIdArray& ids) = 0;
    // Also after a cloning that failed part way, so that what was begun can be finished.
    virtual void afterIdTranslation(TyDbIdMapping& idMap) = 0;
};

// Adding a participant again does nothing; removing one not added does nothing.
TYHOST_EXPORT void tydbAddDeepCloneParticipant(TyDbDeepCloneParticipant* pParticipant);
TYHOST_EXPORT void tydbRemoveDeepCloneParticipant(TyDbDeepCloneParticipant* pParticipant);
