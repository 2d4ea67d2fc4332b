#pragma once
// What changed between the snapshot the views were generated from and the current one, and the
// occurrence information the projection engine is given for it.
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "sources/TyHvExchangeRecords.h"

#include <map>
#include <set>
#include <vector>

class TyDbDatabase;

// The occurrences are those of the two snapshots compared (removed ones of the stored, the others
// of the current one), which outlive the diff: a comparison of many occurrences copies none.
using OccurrenceRefs = std::vector<const TyDbViewRepModelSpaceOccurrence*>;
struct OccurrenceSnapshotDiff {
    OccurrenceRefs added;
    OccurrenceRefs removed;
    OccurrenceRefs changed;
    OccurrenceRefs unchanged;
    TyDbViewRepModelSpaceBodyRecordList bodyRecords;
};

// Sorts the occurrences of `current` against those of `stored`: an occurrence is the same when
// its path and body are; the same one changed when its transform moved or its body changed
// (another revision GUID or material, or for a body of an external reference without GUID
// another version of a reference on its way). Each body is compared once.
void compareSnapshots(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& stored,
                      const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& current, OccurrenceSnapshotDiff& diff);

// The occurrence information of a diff: removed occurrences (from the stored records), added,
// changed, then the unchanged ones of a forced dump or of the named bodies; and the records of
// every body listed with code 1, 2 or 4, by ascending index into `currentRecords`, which
// `bodyIndices` receives. eInvalidInput without database.
Tyrn::ErrorStatus buildOccurrenceInfo(const OccurrenceSnapshotDiff& diff, TyDbDatabase* pDb,
                                      const TyDbViewRepModelSpaceBodyRecordList& currentRecords,
                                      const TyDbViewRepModelSpaceBodyRecordList& storedRecords, bool force,
                                      const TyDbObjectIdArray& bodyIds, tybr::DWGOccurrenceInfo& info,
                                      std::set<int32_t>& bodyIndices);

// Stable GUIDs for bodies that have none (the null GUID or the placeholder), so that their body
// files keep one name from dump to dump.
class TyDbViewRepModelSpaceNullGuidBodyMgr {
public:
    // The GUID kept for the record's body, a new one the first time.
    GUID getGuid(const TyDbViewRepModelSpaceBodyRecord& record);
    // Forgets the bodies no record names any more, and those whose record has a GUID now.
    void purge(const TyDbViewRepModelSpaceBodyRecordList& records);

private:
    std::map<TyDbObjectId, GUID> mGuids;
};

// The null GUID or the placeholder {00000001-0000-0000-0000-000000000000}.
bool isMissingGuid(const GUID& guid);
