#include "TyHvOccurrenceSnapshotDiff.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbRevisionGuid.h"
#include "ge/TyGeTol.h"

#include <algorithm>
#include <cstring>

namespace {

bool sameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

bool isNullGuid(const GUID& guid)
{
    return sameGuid(guid, GUID{});
}

const TyGeTol& transformTolerance()
{
    static const TyGeTol tolerance = [] {
        TyGeTol tol;
        tol.setEqualPoint(1e-7);
        tol.setEqualVector(1e-9);
        return tol;
    }();
    return tolerance;
}

const TyDbViewRepModelSpaceBodyRecord* recordOfBody(const TyDbViewRepModelSpaceBodyRecordList& records,
                                                    const TyDbObjectId& bodyId)
{
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const TyDbViewRepModelSpaceBodyRecord& r) { return r.bodyObjId() == bodyId; });
    return found == records.end() ? nullptr : &*found;
}

const TyDbViewRepModelSpaceBodyRecord* recordAt(const TyDbViewRepModelSpaceBodyRecordList& records, int32_t index)
{
    return index >= 0 && size_t(index) < records.size() ? &records[size_t(index)] : nullptr;
}

// Whether two external-reference blocks were snapshotted from the same version of their file;
// a block either snapshot has no file record of agrees.
bool sameXrefVersion(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& stored, const TyDbObjectId& storedBlock,
                     const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& current, const TyDbObjectId& currentBlock)
{
    const auto fileOf = [](const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& s, const TyDbObjectId& blockId) {
        const auto& files = s.getXRefFiles();
        const auto found = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.xrefBlockId == blockId; });
        return found == files.end() ? nullptr : &*found;
    };
    const TyDbViewRepModelSpaceXRefFileRecord* pStored = fileOf(stored, storedBlock);
    const TyDbViewRepModelSpaceXRefFileRecord* pCurrent = fileOf(current, currentBlock);
    return !pStored || !pCurrent || sameGuid(pStored->versionGuid, pCurrent->versionGuid);
}

bool unchangedAcrossXrefs(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& stored,
                          const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& current,
                          const TyDbViewRepModelSpaceOccurrence& occurrence)
{
    const TyDbObjectId bodyId = occurrence.bodyObjId();
    const TyDbViewRepModelSpaceBodyRecord* pNew = recordOfBody(current.getBodyRecords(), bodyId);
    const TyDbViewRepModelSpaceBodyRecord* pOld = recordOfBody(stored.getBodyRecords(), bodyId);
    if (!pNew || !pOld)
        return false;
    if (pNew->isXRef() != pOld->isXRef())
        return false;
    if (!pNew->isXRef())
        return true;
    if (!sameXrefVersion(stored, pOld->blockDefObjId(), current, pNew->blockDefObjId()))
        return false;
    const TyDbViewRepModelSpaceOccurrence* pStoredOccurrence = stored.findOccurrence(occurrence.bodyPath(), bodyId);
    const TyDbViewRepModelSpaceOccurrence* pCurrentOccurrence = current.findOccurrence(occurrence.bodyPath(), bodyId);
    if (!pStoredOccurrence || !pCurrentOccurrence)
        return true;
    const auto& oldPath = pStoredOccurrence->bodyPath();
    const auto& newPath = pCurrentOccurrence->bodyPath();
    for (size_t i = std::min(oldPath.size(), newPath.size()); i-- > 0;) {
        if (!oldPath[i].hasContext() || !newPath[i].hasContext())
            continue;
        if (!sameXrefVersion(stored, oldPath[i].contextObjectId(), current, newPath[i].contextObjectId()))
            return false;
    }
    return true;
}

// Whether the body of an occurrence found in both snapshots changed.
bool bodyChanged(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& stored,
                 const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& current,
                 const TyDbViewRepModelSpaceOccurrence& now, const TyDbViewRepModelSpaceOccurrence& before)
{
    const TyDbViewRepModelSpaceBodyRecord* pOld = recordAt(stored.getBodyRecords(), before.bodyRecordIndex());
    if (!pOld)
        return false;
    const TyDbViewRepModelSpaceBodyRecord* pNew = recordAt(current.getBodyRecords(), now.bodyRecordIndex());
    if (!pNew)
        return true;
    if (!sameGuid(pNew->bodyVerGuid(), pOld->bodyVerGuid()) || !(pNew->visualMaterialID() == pOld->visualMaterialID()))
        return true;
    if (!pNew->isXRef() || !isNullGuid(pNew->bodyVerGuid()))
        return false;
    return !unchangedAcrossXrefs(stored, current, now);
}

// Orders occurrences by body and path, so that the stored ones are found in logarithmic time.
struct OccurrenceKeyLess {
    static bool segmentLess(const TyDbViewRepModelSpaceBodyPathSegment& a, const TyDbViewRepModelSpaceBodyPathSegment& b)
    {
        if (a.objectId != b.objectId)
            return a.objectId < b.objectId;
        if (a.handle.value() != b.handle.value())
            return a.handle.value() < b.handle.value();
        return a.contextId < b.contextId;
    }
    bool operator()(const TyDbViewRepModelSpaceOccurrence* a, const TyDbViewRepModelSpaceOccurrence* b) const
    {
        if (a->bodyObjId() != b->bodyObjId())
            return a->bodyObjId() < b->bodyObjId();
        return std::lexicographical_compare(a->bodyPath().begin(), a->bodyPath().end(), b->bodyPath().begin(),
                                            b->bodyPath().end(), segmentLess);
    }
};

// The stored occurrences by body and path, the first of each kept; the flag says whether the
// current snapshot has it too.
using StoredIndex = std::map<const TyDbViewRepModelSpaceOccurrence*, bool, OccurrenceKeyLess>;

StoredIndex indexOf(const TyDbViewRepModelSpaceOccurrenceList& occurrences)
{
    StoredIndex index;
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : occurrences)
        index.emplace(&occurrence, false);
    return index;
}

void appendConverted(const TyDbViewRepModelSpaceOccurrenceList& occurrences,
                     const TyDbViewRepModelSpaceBodyRecordList& records, uint32_t code, bool removed,
                     tybr::DWGOccurrenceInfo& info, std::set<int32_t>* pBodyIndices)
{
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : occurrences) {
        tybr::DWGBodyOccurrence record;
        occurrence.transfer2DWGOccurrence(records, &record, removed);
        record.changeCode = code;
        info.occurrences.append(std::move(record));
        if (pBodyIndices)
            pBodyIndices->insert(occurrence.bodyRecordIndex());
    }
}

// The unchanged occurrences whose bodies the caller names.
TyDbViewRepModelSpaceOccurrenceList namedUnchanged(const OccurrenceSnapshotDiff& diff,
                                                    const TyDbViewRepModelSpaceBodyRecordList& records,
                                                    const TyDbObjectIdArray& bodyIds)
{
    TyDbViewRepModelSpaceOccurrenceList named;
    for (const TyDbObjectId& bodyId : bodyIds) {
        for (size_t index = 0; index < records.size(); ++index) {
            if (records[index].bodyObjId() != bodyId)
                continue;
            for (const TyDbViewRepModelSpaceOccurrence& occurrence : diff.unchanged) {
                if (occurrence.bodyRecordIndex() == int32_t(index))
                    named.push_back(occurrence);
            }
        }
    }
    return named;
}

}

bool isMissingGuid(const GUID& guid)
{
    const GUID placeholder{1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    return isNullGuid(guid) || sameGuid(guid, placeholder);
}

void compareSnapshots(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& stored,
                      const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& current, OccurrenceSnapshotDiff& diff)
{
    diff = OccurrenceSnapshotDiff();
    StoredIndex storedIndex = indexOf(stored.getOccurrences());
    std::map<TyDbObjectId, bool> changedBodies;
    for (const TyDbViewRepModelSpaceOccurrence& now : current.getOccurrences()) {
        const auto found = storedIndex.find(&now);
        if (found == storedIndex.end()) {
            diff.added.push_back(now);
            continue;
        }
        found->second = true;
        const TyDbViewRepModelSpaceOccurrence& before = *found->first;
        if (!before.transform().isEqualTo(now.transform(), transformTolerance())) {
            diff.changed.push_back(now);
            continue;
        }
        bool changed = false;
        if (const auto known = changedBodies.find(now.bodyObjId()); known != changedBodies.end()) {
            changed = known->second;
        } else {
            changed = bodyChanged(stored, current, now, before);
            if (!now.bodyObjId().isNull())
                changedBodies.emplace(now.bodyObjId(), changed);
        }
        (changed ? diff.changed : diff.unchanged).push_back(now);
    }
    // Removed: every stored occurrence the current snapshot does not have, in stored order.
    for (const TyDbViewRepModelSpaceOccurrence& before : stored.getOccurrences()) {
        const auto found = storedIndex.find(&before);
        if (found->first != &before || !found->second)
            diff.removed.push_back(before);
    }
    diff.bodyRecords = current.getBodyRecords();
}

Tyrn::ErrorStatus buildOccurrenceInfo(const OccurrenceSnapshotDiff& diff, TyDbDatabase* pDb,
                                      const TyDbViewRepModelSpaceBodyRecordList& currentRecords,
                                      const TyDbViewRepModelSpaceBodyRecordList& storedRecords, bool force,
                                      const TyDbObjectIdArray& bodyIds, tybr::DWGOccurrenceInfo& info,
                                      std::set<int32_t>& bodyIndices)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    info = tybr::DWGOccurrenceInfo();
    info.unitFlag = pDb->measurement() == TyDb::kMetric ? 1 : 0;
    bodyIndices.clear();
    appendConverted(diff.removed, storedRecords, tybr::kOccurrenceRemoved, true, info, nullptr);
    appendConverted(diff.added, currentRecords, tybr::kOccurrenceAdded, false, info, &bodyIndices);
    appendConverted(diff.changed, currentRecords, tybr::kOccurrenceChanged, false, info, &bodyIndices);
    const TyDbViewRepModelSpaceOccurrenceList resent =
        force ? diff.unchanged : namedUnchanged(diff, currentRecords, bodyIds);
    appendConverted(resent, currentRecords, tybr::kOccurrenceUnchanged, false, info, &bodyIndices);
    for (const int32_t index : bodyIndices) {
        const TyDbViewRepModelSpaceBodyRecord* pRecord = recordAt(currentRecords, index);
        if (!pRecord)
            continue;
        tybr::DWGBodyRecord record;
        pRecord->transfer2DWGBodyRecord(&record);
        info.bodies.append(record);
    }
    return Tyrn::eOk;
}

GUID TyDbViewRepModelSpaceNullGuidBodyMgr::getGuid(const TyDbViewRepModelSpaceBodyRecord& record)
{
    if (const auto found = mGuids.find(record.bodyObjId()); found != mGuids.end())
        return found->second;
    GUID guid{};
    tydbNewGuid(guid);
    mGuids.emplace(record.bodyObjId(), guid);
    return guid;
}

void TyDbViewRepModelSpaceNullGuidBodyMgr::purge(const TyDbViewRepModelSpaceBodyRecordList& records)
{
    for (auto entry = mGuids.begin(); entry != mGuids.end();) {
        const TyDbViewRepModelSpaceBodyRecord* pRecord = recordOfBody(records, entry->first);
        const bool keep = pRecord && isMissingGuid(pRecord->bodyVerGuid());
        entry = keep ? std::next(entry) : mGuids.erase(entry);
    }
}
