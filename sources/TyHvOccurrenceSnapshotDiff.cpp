/*
 * Compares two snapshots of model-space body occurrences and turns the difference into exchange
 * records. compareSnapshots indexes the stored occurrences by key and looks up each current one
 * there, sorting it into added, changed or unchanged; stored ones left over are removed.
 * buildOccurrenceInfo then converts these groups with their change codes and adds the body records
 * they refer to. The diff holds pointers into both snapshots, so these must stay alive and
 * unaltered until the conversion is done. The GUID manager at the end keeps one generated GUID per
 * body between calls.
 */
#include "TyHvOccurrenceSnapshotDiff.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbRevisionGuid.h"
#include "ge/TyGeTol.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

bool sameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

bool isNullGuid(const GUID& guid)
{
    return sameGuid(guid, GUID{});
}

// Built once and reused for every comparison. The small tolerances keep rounding noise in a
// transform from being reported as a change.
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

// Linear search that returns the first record with this body id, or null. The pointer is into the
// list, so it holds only while the list is unaltered.
const TyDbViewRepModelSpaceBodyRecord* recordOfBody(const TyDbViewRepModelSpaceBodyRecordList& records,
                                                    const TyDbObjectId& bodyId)
{
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const TyDbViewRepModelSpaceBodyRecord& r) { return r.bodyObjId() == bodyId; });
    return found == records.end() ? nullptr : &*found;
}

// An index outside the list, -1 included, gives null, so callers can pass an occurrence's record
// index unchecked.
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

// Decides for an external-reference body without a version GUID, going by the versions of the
// files it came from. First the file of the body's own block is compared, then the files of the
// blocks along its path; one differing version is enough to answer false.
bool unchangedAcrossXrefs(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& stored,
                          const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& current,
                          const TyDbViewRepModelSpaceOccurrence& occurrence)
{
    const TyDbObjectId bodyId = occurrence.bodyObjId();
    const TyDbViewRepModelSpaceBodyRecord* pNew = recordOfBody(current.getBodyRecords(), bodyId);
    const TyDbViewRepModelSpaceBodyRecord* pOld = recordOfBody(stored.getBodyRecords(), bodyId);
    // A body missing from either snapshot cannot be shown to be the same, so it counts as changed.
    if (!pNew || !pOld)
        return false;
    if (pNew->isXRef() != pOld->isXRef())
        return false;
    // The file versions below say something only about external references; a body that is local
    // in both snapshots is accepted here.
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
    // Runs from the last shared segment down to the first: with lengths 3 and 3 it visits 2, 1, 0,
    // and with an empty path nothing. The decrement inside the condition keeps the unsigned index
    // from wrapping in the body.
    for (size_t i = std::min(oldPath.size(), newPath.size()); i-- > 0;) {
        // Only segments with a context on both sides name blocks whose versions can be compared.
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
    // Each index is looked up in the list of its own snapshot, since the same body may sit at
    // different positions in the two. Without an old record there is nothing to compare with and
    // the body counts as unchanged; without a new one it counts as changed.
    const TyDbViewRepModelSpaceBodyRecord* pOld = recordAt(stored.getBodyRecords(), before.bodyRecordIndex());
    if (!pOld)
        return false;
    const TyDbViewRepModelSpaceBodyRecord* pNew = recordAt(current.getBodyRecords(), now.bodyRecordIndex());
    if (!pNew)
        return true;
    if (!sameGuid(pNew->bodyVerGuid(), pOld->bodyVerGuid()) || !(pNew->visualMaterialID() == pOld->visualMaterialID()))
        return true;
    // Equal GUIDs settle the matter unless both are null on an external reference: two null GUIDs
    // match without proving anything, so the file versions have to decide.
    if (!pNew->isXRef() || !isNullGuid(pNew->bodyVerGuid()))
        return false;
    return !unchangedAcrossXrefs(stored, current, now);
}

// Occurrences are the same one when their bodies and paths are: every segment equal in object
// id, handle and context.
struct OccurrenceKeyHash {
    // Stub addresses and handles differ in few low bits: each value is stirred in whole.
    static uint64_t mixed(uint64_t hash, uint64_t value)
    {
        // Unsigned arithmetic wraps, which the mixing relies on. The running hash goes into every
        // round, so the same segments in another order generally give another hash.
        uint64_t x = hash ^ (value + 0x9E3779B97F4A7C15u);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
        return x ^ (x >> 31);
    }
    size_t operator()(const TyDbViewRepModelSpaceOccurrence* p) const
    {
        // The hash may use only what OccurrenceKeyEqual compares; a value added here but not there
        // would send equal occurrences to different slots and show them as removed and added.
        uint64_t hash = mixed(0, uint64_t(p->bodyObjId().asOldId()));
        for (const TyDbViewRepModelSpaceBodyPathSegment& segment : p->bodyPath()) {
            hash = mixed(hash, uint64_t(segment.objectId.asOldId()));
            hash = mixed(hash, segment.handle.value());
            hash = mixed(hash, segment.contextId);
        }
        return size_t(hash);
    }
};

struct OccurrenceKeyEqual {
    bool operator()(const TyDbViewRepModelSpaceOccurrence* a, const TyDbViewRepModelSpaceOccurrence* b) const
    {
        return a->bodyObjId() == b->bodyObjId() && a->bodyPath() == b->bodyPath();
    }
};

// The stored occurrences grouped by key, so that each current occurrence finds its stored one in
// constant time however many there are, in a flat table (no allocation per occurrence). A group
// knows its first occurrence (the one a current occurrence is compared with) and how many
// current occurrences took one of its members out of the removed ones; the members beyond that
// count stay removed.
class StoredIndex {
public:
    explicit StoredIndex(const TyDbViewRepModelSpaceOccurrenceList& stored) : mStored(stored)
    {
        // The table size is a power of two so that a mask can replace the division. For 20 stored
        // occurrences it grows 16, 32, 64 and stops, as 64 is at least 40; the mask is then 63. An
        // empty list still gets 16 slots, so a lookup always finds an empty one.
        size_t slots = 16;
        while (slots < 2 * stored.size())
            slots *= 2;
        mSlots.assign(slots, kEmpty);
        mMask = slots - 1;
        mGroupOf.reserve(stored.size());
        mRank.reserve(stored.size());
        for (const TyDbViewRepModelSpaceOccurrence& occurrence : stored) {
            // The reference stays valid because mSlots does not grow after assign; writing to it
            // claims the empty slot for the new group.
            uint32_t& slot = mSlots[slotOf(occurrence)];
            if (slot == kEmpty) {
                slot = uint32_t(mGroups.size());
                mGroups.push_back(Group{&occurrence});
            }
            // Taken only after the push_back above, which may move the groups in memory.
            Group& group = mGroups[slot];
            mGroupOf.push_back(slot);
            // The rank is the position within the group: three duplicates get 0, 1 and 2, and
            // members ends at 3.
            mRank.push_back(group.members++);
        }
    }

    // The stored occurrence `occurrence` is compared with, and one of its group taken out of the
    // removed ones; null when the stored snapshot has none of its key.
    const TyDbViewRepModelSpaceOccurrence* take(const TyDbViewRepModelSpaceOccurrence& occurrence)
    {
        // The lookup never inserts, so a key unknown to the stored snapshot leaves the table as it
        // was.
        const uint32_t slot = mSlots[slotOf(occurrence)];
        if (slot == kEmpty)
            return nullptr;
        Group& group = mGroups[slot];
        // Call this once per current occurrence, since each call counts. taken may pass members:
        // one stored and two current duplicates give 2 against 1, both are compared with the
        // stored one, and none is removed.
        ++group.taken;
        return group.pFirst;
    }

    // The stored occurrences no current one took out, in stored order.
    OccurrenceRefs removed() const
    {
        OccurrenceRefs left;
        for (size_t i = 0; i < mStored.size(); ++i) {
            // A group of three with taken at 1 loses rank 0 and leaves ranks 1 and 2 as removed.
            if (mRank[i] >= mGroups[mGroupOf[i]].taken)
                left.push_back(&mStored[i]);
        }
        return left;
    }

private:
    // Marks a free slot; any other value is an index into mGroups.
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Group {
        const TyDbViewRepModelSpaceOccurrence* pFirst;
        uint32_t members = 0;
        uint32_t taken = 0;
    };

    // The slot of the occurrence's group, or the empty one where it would go; the table is
    // never more than half full, so the probing ends.
    size_t slotOf(const TyDbViewRepModelSpaceOccurrence& occurrence) const
    {
        // Linear probing: on a collision the next slot is tried, wrapping to 0 after the last.
        // Nothing is ever deleted from the table, so an empty slot proves that the key is absent.
        size_t at = OccurrenceKeyHash()(&occurrence) & mMask;
        while (mSlots[at] != kEmpty && !OccurrenceKeyEqual()(mGroups[mSlots[at]].pFirst, &occurrence))
            at = (at + 1) & mMask;
        return at;
    }

    // Held by reference, and the groups point into it too, so the list must outlive the index and
    // keep its elements in place.
    const TyDbViewRepModelSpaceOccurrenceList& mStored;
    std::vector<uint32_t> mSlots;
    size_t mMask = 0;
    std::vector<Group> mGroups;
    // mGroupOf and mRank run parallel to mStored: entry i belongs to stored occurrence i.
    std::vector<uint32_t> mGroupOf;
    std::vector<uint32_t> mRank;
};

// records must be the list that the occurrences' record indices refer to: the stored one for
// removed occurrences, the current one for the rest. pBodyIndices collects the bodies in use and
// may be null.
void appendConverted(const OccurrenceRefs& occurrences,
                     const TyDbViewRepModelSpaceBodyRecordList& records, uint32_t code, bool removed,
                     tybr::DWGOccurrenceInfo& info, std::set<int32_t>* pBodyIndices)
{
    for (const TyDbViewRepModelSpaceOccurrence* pOccurrence : occurrences) {
        tybr::DWGBodyOccurrence record;
        pOccurrence->transfer2DWGOccurrence(records, &record, removed);
        // Set after the transfer, so that the code passed in is the one that stays in the record.
        record.changeCode = code;
        info.occurrences.append(std::move(record));
        if (pBodyIndices)
            pBodyIndices->insert(pOccurrence->bodyRecordIndex());
    }
}

// The unchanged occurrences whose bodies the caller names.
OccurrenceRefs namedUnchanged(const OccurrenceSnapshotDiff& diff, const TyDbViewRepModelSpaceBodyRecordList& records,
                              const TyDbObjectIdArray& bodyIds)
{
    // Only the unchanged occurrences are searched, because added and changed ones are sent anyway.
    // Every record with the body's id is tried, not just the first, and an id without a record
    // adds nothing.
    OccurrenceRefs named;
    for (const TyDbObjectId& bodyId : bodyIds) {
        for (size_t index = 0; index < records.size(); ++index) {
            if (records[index].bodyObjId() != bodyId)
                continue;
            for (const TyDbViewRepModelSpaceOccurrence* pOccurrence : diff.unchanged) {
                if (pOccurrence->bodyRecordIndex() == int32_t(index))
                    named.push_back(pOccurrence);
            }
        }
    }
    return named;
}

}

// Besides the null GUID, the one with Data1 equal to 1 and all else zero stands for a body without
// a version.
bool isMissingGuid(const GUID& guid)
{
    const GUID placeholder{1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    return isNullGuid(guid) || sameGuid(guid, placeholder);
}

void compareSnapshots(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& stored,
                      const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& current, OccurrenceSnapshotDiff& diff)
{
    diff = OccurrenceSnapshotDiff();
    StoredIndex storedIndex(stored.getOccurrences());
    // Remembers the verdict per body, so that a body placed many times is compared once; its first
    // occurrence to get this far decides for the later ones.
    std::map<TyDbObjectId, bool> changedBodies;
    for (const TyDbViewRepModelSpaceOccurrence& now : current.getOccurrences()) {
        const TyDbViewRepModelSpaceOccurrence* pBefore = storedIndex.take(now);
        if (!pBefore) {
            diff.added.push_back(&now);
            continue;
        }
        // A moved occurrence is changed whatever its body did, so the body comparison is skipped
        // and nothing is remembered for the body.
        if (!pBefore->transform().isEqualTo(now.transform(), transformTolerance())) {
            diff.changed.push_back(&now);
            continue;
        }
        bool changed = false;
        if (const auto known = changedBodies.find(now.bodyObjId()); known != changedBodies.end()) {
            changed = known->second;
        } else {
            changed = bodyChanged(stored, current, now, *pBefore);
            // Occurrences without a body id may belong to different bodies, so each of them is
            // compared by itself.
            if (!now.bodyObjId().isNull())
                changedBodies.emplace(now.bodyObjId(), changed);
        }
        (changed ? diff.changed : diff.unchanged).push_back(&now);
    }
    // Must follow the loop: before every current occurrence has been looked up, stored ones still
    // in use would be listed as removed.
    diff.removed = storedIndex.removed();
    diff.bodyRecords = current.getBodyRecords();
}

// Fills info with removed, added, changed and re-sent occurrences in that order, then with the
// current body records they need. Without a database it returns an error and leaves info and
// bodyIndices untouched.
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
    // Removed occurrences pass no index set: their indices refer to the stored records and would
    // pick wrong bodies from the current ones.
    appendConverted(diff.removed, storedRecords, tybr::kOccurrenceRemoved, true, info, nullptr);
    appendConverted(diff.added, currentRecords, tybr::kOccurrenceAdded, false, info, &bodyIndices);
    appendConverted(diff.changed, currentRecords, tybr::kOccurrenceChanged, false, info, &bodyIndices);
    // force sends all unchanged occurrences again, otherwise just those of the bodies in bodyIds;
    // both carry the unchanged code.
    const OccurrenceRefs resent =
        force ? diff.unchanged : namedUnchanged(diff, currentRecords, bodyIds);
    appendConverted(resent, currentRecords, tybr::kOccurrenceUnchanged, false, info, &bodyIndices);
    // The set holds each index once and in ascending order, so a body used by ten occurrences is
    // written once. An index without a record is passed over but stays in bodyIndices.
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

// The first request for a body creates its GUID; later ones return the same, until purge drops the
// entry. The record's own GUID is not looked at, so the caller decides when one is needed.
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
        // An entry is kept only while its body is still in the list and still lacks a version GUID
        // of its own.
        const bool keep = pRecord && isMissingGuid(pRecord->bodyVerGuid());
        // erase returns the entry after the erased one, which is why the loop header does not
        // advance the iterator.
        entry = keep ? std::next(entry) : mGuids.erase(entry);
    }
}
