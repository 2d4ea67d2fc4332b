// The body-occurrence snapshot as a value: its records, their order, comparisons, lookups, the
// ids found again inside external references and the exchange records made from it.
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"

#include "ge/TyGeTol.h"
#include "sources/TyDbViewRepModelSpaceTraversal.h"
#include "sources/TyHvExchangeRecords.h"
#include "win/TyWinCom.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Compares, repairs, searches and exports a snapshot whose occurrences point by index into a list
// of body records, with a third list giving the versions of external reference files. The
// model-space comparison pairs occurrences by position and needs live object ids, so fixObjId has
// to find ids again first and both sides must be in the same order. The Lumbra comparison sorts
// copies itself and relies on stored handles, versions and materials. The transfer methods copy
// records and occurrences into exchange form.
constexpr double kPointTolerance = 1e-7;
constexpr double kVectorTolerance = 1e-9;
constexpr uint32_t kUnknownBodySourceType = 0xFFFFFFFF;

const TyGeTol& transformTolerance()
{
    // Built on the first call and shared by both kinds of comparison, so they agree on when two
    // transforms are the same.
    static const TyGeTol tolerance = [] {
        TyGeTol made;
        made.setEqualPoint(kPointTolerance);
        made.setEqualVector(kVectorTolerance);
        return made;
    }();
    return tolerance;
}

// Neither null nor erased, and naming an object its database holds.
bool isLive(const TyDbObjectId& id)
{
    return !id.isNull() && id.isValid() && !id.isErased();
}

const TyDbViewRepModelSpaceBodyRecord* recordAt(const TyDbViewRepModelSpaceBodyRecordList& records, int32_t index)
{
    // With three records the indexes 0 to 2 are good, while -1 and 3 give null. Callers must test
    // the result, and it points into the list, so it holds only while the list is unchanged.
    if (index < 0 || size_t(index) >= records.size())
        return nullptr;
    return &records[size_t(index)];
}

bool sameGuid(const GUID& first, const GUID& second)
{
    return IsEqualGUID(first, second);
}

bool isNullGuid(const GUID& guid)
{
    return sameGuid(guid, GUID{});
}

// Equal unless both sides list the external reference and their versions differ.
bool sameXRefFile(const TyDbObjectId& blockId, const TyDbViewRepModelSpaceXRefFileList& files1,
                  const TyDbViewRepModelSpaceXRefFileList& files2)
{
    const auto ofBlock = [&blockId](const TyDbViewRepModelSpaceXRefFileRecord& file) { return file.xrefBlockId == blockId; };
    const auto first = std::find_if(files1.begin(), files1.end(), ofBlock);
    const auto second = std::find_if(files2.begin(), files2.end(), ofBlock);
    if (first == files1.end() || second == files2.end())
        return true;
    return sameGuid(first->versionGuid, second->versionGuid);
}

bool sameLiveObject(const TyDbObjectId& first, const TyDbObjectId& second)
{
    // Compares handles rather than ids, so two different ids with one handle match. Both must be
    // live: a body that has been erased is not even equal to itself, and a snapshot that names it
    // will compare as changed.
    return isLive(first) && isLive(second) && first.handle() == second.handle();
}

bool sameModelSpaceRecords(const TyDbViewRepModelSpaceBodyRecord& record1, const TyDbViewRepModelSpaceBodyRecord& record2,
                           const TyDbViewRepModelSpaceXRefFileList& files1, const TyDbViewRepModelSpaceXRefFileList& files2)
{
    if (!sameLiveObject(record1.bodyObjId(), record2.bodyObjId()))
        return false;
    if (!sameGuid(record1.bodyVerGuid(), record2.bodyVerGuid()))
        return false;
    if (record1.isXRef() != record2.isXRef())
        return false;
    // An external body without a version of its own is judged by the version of its file. Testing
    // one record is enough, since the checks above have already found both versions and both
    // isXRef answers equal.
    if (record1.isXRef() && isNullGuid(record1.bodyVerGuid()))
        return sameXRefFile(record1.blockDefObjId(), files1, files2);
    return true;
}

bool sameModelSpacePaths(const TyDbViewRepModelSpaceBodyPath& path1, const TyDbViewRepModelSpaceBodyPath& path2,
                         const TyDbViewRepModelSpaceXRefFileList& files1, const TyDbViewRepModelSpaceXRefFileList& files2)
{
    if (path1.size() != path2.size())
        return false;
    for (size_t i = 0; i < path1.size(); ++i) {
        const TyDbViewRepModelSpaceBodyPathSegment& segment1 = path1[i];
        const TyDbViewRepModelSpaceBodyPathSegment& segment2 = path2[i];
        if (!sameLiveObject(segment1.objectId, segment2.objectId))
            return false;
        // A segment inside an external reference never matches one outside. Without a context the
        // handle test above is all that is needed; with one, the file version must agree as well.
        if (segment1.hasContext() != segment2.hasContext())
            return false;
        if (!segment1.hasContext())
            continue;
        const TyDbObjectId context1 = segment1.contextObjectId();
        const TyDbObjectId context2 = segment2.contextObjectId();
        if (!isLive(context1) || !isLive(context2) || !sameXRefFile(context1, files1, files2))
            return false;
    }
    return true;
}

bool sameModelSpaceOccurrences(const TyDbViewRepModelSpaceOccurrence& occurrence1,
                               const TyDbViewRepModelSpaceBodyRecordList& records1,
                               const TyDbViewRepModelSpaceXRefFileList& files1,
                               const TyDbViewRepModelSpaceOccurrence& occurrence2,
                               const TyDbViewRepModelSpaceBodyRecordList& records2,
                               const TyDbViewRepModelSpaceXRefFileList& files2)
{
    // Rounding differences within the tolerance do not count as a change of placement.
    if (!occurrence1.transform().isEqualTo(occurrence2.transform(), transformTolerance()))
        return false;
    const TyDbViewRepModelSpaceBodyRecord* pRecord1 = recordAt(records1, occurrence1.bodyRecordIndex());
    const TyDbViewRepModelSpaceBodyRecord* pRecord2 = recordAt(records2, occurrence2.bodyRecordIndex());
    // An index outside its list makes the occurrences unequal, even when it is outside on both
    // sides.
    if (!pRecord1 || !pRecord2)
        return false;
    if (!sameModelSpaceRecords(*pRecord1, *pRecord2, files1, files2))
        return false;
    return sameModelSpacePaths(occurrence1.bodyPath(), occurrence2.bodyPath(), files1, files2);
}

bool sameLumbraOccurrences(const TyDbViewRepModelSpaceOccurrence& occurrence1,
                           const TyDbViewRepModelSpaceBodyRecordList& records1,
                           const TyDbViewRepModelSpaceOccurrence& occurrence2,
                           const TyDbViewRepModelSpaceBodyRecordList& records2)
{
    if (!occurrence1.transform().isEqualTo(occurrence2.transform(), transformTolerance()))
        return false;
    const TyDbViewRepModelSpaceBodyRecord* pRecord1 = recordAt(records1, occurrence1.bodyRecordIndex());
    const TyDbViewRepModelSpaceBodyRecord* pRecord2 = recordAt(records2, occurrence2.bodyRecordIndex());
    if (!pRecord1 || !pRecord2)
        return false;
    // No id has to be live here, unlike in sameModelSpaceRecords: stored handle, version and
    // material identify the body.
    if (pRecord1->bodyHandle() != pRecord2->bodyHandle() || !sameGuid(pRecord1->bodyVerGuid(), pRecord2->bodyVerGuid())
        || pRecord1->visualMaterialID() != pRecord2->visualMaterialID())
        return false;
    return occurrence1.bodyPath() == occurrence2.bodyPath();
}

// The path's order key: each segment's handle in decimal followed by "-", outermost first.
std::u16string orderKey(const TyDbViewRepModelSpaceBodyPath& path)
{
    // Handles 10 and 5 give "10-5-". The separator keeps 1, 23 apart from 12, 3, which would
    // otherwise both read "123". The order is that of text, not of numbers: "10-" comes before
    // "9-". A path sorts ahead of any longer path that begins with it, and an empty path comes
    // first.
    std::u16string key;
    for (const TyDbViewRepModelSpaceBodyPathSegment& segment : path) {
        for (const char digit : std::to_string(uint64_t(segment.handle)))
            key.push_back(char16_t(digit));
        key.push_back(u'-');
    }
    return key;
}

TyDbHandle currentHandleOr(const TyDbObjectId& id, const TyDbHandle& stored)
{
    // A valid id gives the handle its object has now; otherwise the handle kept in the segment
    // stands in.
    return id.isValid() ? id.handle() : stored;
}

}

// ----- Path segment

TyDbObjectId TyDbViewRepModelSpaceBodyPathSegment::contextObjectId() const
{
    // The context is kept as the integer form of a block id. This turns it back and is the inverse
    // of setContextObjectId, the casts between signed and unsigned leaving the bits alone.
    TyDbObjectId id;
    return id.setFromOldId(int64_t(contextId));
}

void TyDbViewRepModelSpaceBodyPathSegment::setContextObjectId(const TyDbObjectId& blockId)
{
    contextId = uint64_t(blockId.asOldId());
}

// ----- Body record

TyDbViewRepModelSpaceBodyRecord::TyDbViewRepModelSpaceBodyRecord(const TyDbObjectId& bodyId, const GUID& versionGuid)
    : mBodyObjId(bodyId), mBodyHandle(bodyId.handle()), mBodyVerGuid(versionGuid)
{
}

TyDbViewRepModelSpaceBodyRecord::TyDbViewRepModelSpaceBodyRecord(const TyDbObjectId& bodyId, const GUID& versionGuid,
                                                                 const TyDbObjectId& xrefBlockId)
    : mBodyObjId(bodyId), mBodyVerGuid(versionGuid), mBlockDefObjId(xrefBlockId)
{
}

void TyDbViewRepModelSpaceBodyRecord::boundingBox(TyGePoint3d& minPoint, TyGePoint3d& maxPoint) const
{
    minPoint = mMinPoint;
    maxPoint = mMaxPoint;
}

void TyDbViewRepModelSpaceBodyRecord::setBoundingBox(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint)
{
    mMinPoint = minPoint;
    mMaxPoint = maxPoint;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::fixObjId()
{
    // Without a block the body is not in an external reference, and its id needs no search.
    if (mBlockDefObjId.isNull())
        return Tyrn::eOk;
    TyDbObjectId found;
    // The stored handle is the key for the search in the block's database. When the search fails,
    // mBodyObjId keeps its old value.
    if (const Tyrn::ErrorStatus es = getObjectIdInBlockDatabase(mBlockDefObjId, found, mBodyHandle); es != Tyrn::eOk)
        return es;
    mBodyObjId = found;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyRecord::transfer2DWGBodyRecord(tybr::DWGBodyRecord* pOut) const
{
    if (!pOut)
        return Tyrn::eInvalidInput;
    pOut->guid = mBodyVerGuid;
    // The stored handle is exported, not the one of mBodyObjId, so the record can be transferred
    // before its id has been found again.
    pOut->handle = uint64_t(mBodyHandle);
    pOut->minPoint = mMinPoint;
    pOut->maxPoint = mMaxPoint;
    return Tyrn::eOk;
}

// ----- Occurrence

TyDbViewRepModelSpaceOccurrence::TyDbViewRepModelSpaceOccurrence(const TyDbViewRepModelSpaceBodyPath& path,
                                                                 const TyDbObjectId& bodyId, const TyGeMatrix3d& transform)
    : mBodyPath(path), mBodyObjId(bodyId), mTransform(transform)
{
}

// Names the body by record index only. The body id is filled in from that record by the snapshot's
// fixObjId.
TyDbViewRepModelSpaceOccurrence::TyDbViewRepModelSpaceOccurrence(const TyDbViewRepModelSpaceBodyPath& path,
                                                                 int32_t recordIndex, const TyGeMatrix3d& transform)
    : mBodyPath(path), mBodyRecordIndex(recordIndex), mTransform(transform)
{
}

TyDbObjectId TyDbViewRepModelSpaceOccurrence::topObjId() const
{
    // An empty path means the body is not nested in anything, so it is itself the top object.
    if (mBodyPath.empty())
        return mBodyObjId;
    return mBodyPath.front().objectId;
}

bool TyDbViewRepModelSpaceOccurrence::operator<(const TyDbViewRepModelSpaceOccurrence& other) const
{
    // Only the path decides. Occurrences with equal paths are equivalent whatever their bodies or
    // transforms, so a sort may leave them in either order.
    return orderKey(mBodyPath) < orderKey(other.mBodyPath);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceOccurrence::fixObjId()
{
    Tyrn::ErrorStatus last = Tyrn::eOk;
    for (TyDbViewRepModelSpaceBodyPathSegment& segment : mBodyPath) {
        // Only a segment inside an external reference whose id is still null is searched for, so a
        // second call leaves the ids already found alone.
        if (!segment.hasContext() || !segment.objectId.isNull())
            continue;
        TyDbObjectId found;
        const Tyrn::ErrorStatus es = getObjectIdInBlockDatabase(segment.contextObjectId(), found, segment.handle);
        // One failure does not stop the loop: the remaining segments are still tried, and the last
        // error is what the caller gets.
        if (es == Tyrn::eOk)
            segment.objectId = found;
        else
            last = es;
    }
    return last;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceOccurrence::transfer2DWGOccurrence(const TyDbViewRepModelSpaceBodyRecordList& records,
                                                                          tybr::DWGBodyOccurrence* pOut, bool storedForm) const
{
    if (!pOut)
        return Tyrn::eInvalidInput;
    // The target may have been used before, and append would otherwise add to its old path.
    pOut->path.removeAll();
    for (const TyDbViewRepModelSpaceBodyPathSegment& segment : mBodyPath)
        pOut->path.append(uint64_t(currentHandleOr(segment.objectId, segment.handle)));
    pOut->transform = mTransform;
    const TyDbViewRepModelSpaceBodyRecord* pRecord = recordAt(records, mBodyRecordIndex);
    // The stored form takes the body handle from the record alone and clears the version. It
    // leaves the source type and normal of the target untouched, and the body handle too when
    // there is no record.
    if (storedForm) {
        if (pRecord)
            pOut->bodyHandle = uint64_t(pRecord->bodyHandle());
        pOut->guid = GUID{};
        return Tyrn::eOk;
    }
    pOut->bodyHandle = uint64_t(mBodyObjId.handle());
    // Without a record only path, transform and body handle are set; version, source type and
    // normal keep what the target held.
    if (!pRecord)
        return Tyrn::eOk;
    // The occurrence's own id comes first; the record's handle serves only when that id is null.
    if (mBodyObjId.isNull())
        pOut->bodyHandle = uint64_t(pRecord->bodyHandle());
    pOut->guid = pRecord->bodyVerGuid();
    const uint32_t type = pRecord->getBodySourceType();
    // Types 0, 1 and 2 pass as they are. Any other, say 7, becomes 0xFFFFFFFF, which the signed
    // field holds as -1.
    pOut->bodySourceType = int32_t(type <= 2 ? type : kUnknownBodySourceType);
    pOut->normal = pRecord->getNormalNode();
    return Tyrn::eOk;
}

// ----- Snapshot

bool TyDbViewRepModelSpaceBodyOccurrenceSnapshot::isEqual(const TyDbViewRepModelSpaceOccurrenceList& occurrences1,
                                                          const TyDbViewRepModelSpaceBodyRecordList& records1,
                                                          const TyDbViewRepModelSpaceXRefFileList& files1,
                                                          const TyDbViewRepModelSpaceOccurrenceList& occurrences2,
                                                          const TyDbViewRepModelSpaceBodyRecordList& records2,
                                                          const TyDbViewRepModelSpaceXRefFileList& files2)
{
    // Two empty lists are equal. Beyond the count, occurrences are paired by position, so the same
    // ones in another order compare as different unless both lists were sorted first.
    if (occurrences1.size() != occurrences2.size())
        return false;
    for (size_t i = 0; i < occurrences1.size(); ++i)
        if (!sameModelSpaceOccurrences(occurrences1[i], records1, files1, occurrences2[i], records2, files2))
            return false;
    return true;
}

bool TyDbViewRepModelSpaceBodyOccurrenceSnapshot::isEqualTo(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& other) const
{
    return isEqual(mOccurrences, mBodyRecords, mXRefFiles, other.mOccurrences, other.mBodyRecords, other.mXRefFiles);
}

bool TyDbViewRepModelSpaceBodyOccurrenceSnapshot::isEqualTo(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& other,
                                                            const TyDbObjectIdArray& topIds) const
{
    TyDbViewRepModelSpaceOccurrenceList mine;
    TyDbViewRepModelSpaceOccurrenceList theirs;
    // The selected occurrences keep their order and their record indexes, so the full record lists
    // still go with them. With no top ids both selections are the whole lists, and the result is
    // that of the plain isEqualTo.
    getSubOccurrences(topIds, mine);
    other.getSubOccurrences(topIds, theirs);
    return isEqual(mine, mBodyRecords, mXRefFiles, theirs, other.mBodyRecords, other.mXRefFiles);
}

bool TyDbViewRepModelSpaceBodyOccurrenceSnapshot::isLumbraEqual(const TyDbViewRepModelSpaceOccurrenceList& occurrences1,
                                                                const TyDbViewRepModelSpaceBodyRecordList& records1,
                                                                const TyDbViewRepModelSpaceOccurrenceList& occurrences2,
                                                                const TyDbViewRepModelSpaceBodyRecordList& records2)
{
    if (occurrences1.size() != occurrences2.size())
        return false;
    // Sorting copies makes the order of the arguments irrelevant and leaves the callers' lists as
    // they were.
    TyDbViewRepModelSpaceOccurrenceList sorted1 = occurrences1;
    TyDbViewRepModelSpaceOccurrenceList sorted2 = occurrences2;
    std::sort(sorted1.begin(), sorted1.end());
    std::sort(sorted2.begin(), sorted2.end());
    for (size_t i = 0; i < sorted1.size(); ++i)
        if (!sameLumbraOccurrences(sorted1[i], records1, sorted2[i], records2))
            return false;
    return true;
}

bool TyDbViewRepModelSpaceBodyOccurrenceSnapshot::isLumbraEqualTo(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& other) const
{
    return isLumbraEqual(mOccurrences, mBodyRecords, other.mOccurrences, other.mBodyRecords);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyOccurrenceSnapshot::fixObjId()
{
    Tyrn::ErrorStatus last = Tyrn::eOk;
    // Records go first, because the occurrences below take their body ids from them. A failing
    // record does not stop the rest, and the last error met is returned.
    for (TyDbViewRepModelSpaceBodyRecord& record : mBodyRecords)
        if (const Tyrn::ErrorStatus es = record.fixObjId(); es != Tyrn::eOk)
            last = es;
    for (TyDbViewRepModelSpaceOccurrence& occurrence : mOccurrences) {
        if (const Tyrn::ErrorStatus es = occurrence.fixObjId(); es != Tyrn::eOk)
            last = es;
        const TyDbViewRepModelSpaceBodyRecord* pRecord = recordAt(mBodyRecords, occurrence.bodyRecordIndex());
        // Only a null body id is filled in. It stays null if the record's own id could not be
        // found either.
        if (occurrence.bodyObjId().isNull() && pRecord)
            occurrence.setBodyObjId(pRecord->bodyObjId());
    }
    return last;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceBodyOccurrenceSnapshot::getSubOccurrences(const TyDbObjectIdArray& topIds,
                                                                                 TyDbViewRepModelSpaceOccurrenceList& out) const
{
    // No top ids means no restriction, not an empty selection.
    if (topIds.isEmpty()) {
        out = mOccurrences;
        return Tyrn::eOk;
    }
    // Gathered aside and then swapped in, so out is replaced rather than added to, and is left
    // empty when nothing matches.
    TyDbViewRepModelSpaceOccurrenceList selected;
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : mOccurrences)
        if (topIds.contains(occurrence.topObjId()))
            selected.push_back(occurrence);
    out.swap(selected);
    return Tyrn::eOk;
}

const TyDbViewRepModelSpaceOccurrence* TyDbViewRepModelSpaceBodyOccurrenceSnapshot::findOccurrence(
    const TyDbViewRepModelSpaceBodyPath& path, const TyDbObjectId& bodyId) const
{
    // The first match in list order wins. The pointer refers into mOccurrences, so it must not be
    // kept across a sort or any change of that list.
    for (const TyDbViewRepModelSpaceOccurrence& occurrence : mOccurrences)
        if (occurrence.bodyObjId() == bodyId && occurrence.bodyPath() == path)
            return &occurrence;
    return nullptr;
}

void TyDbViewRepModelSpaceBodyOccurrenceSnapshot::sortOccurrences()
{
    // Moves occurrences but not body records, so record indexes remain right. Pointers from an
    // earlier findOccurrence may afterwards show a different occurrence.
    std::sort(mOccurrences.begin(), mOccurrences.end());
}
