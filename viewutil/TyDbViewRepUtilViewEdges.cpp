// View edge ids and the lookups from a view curve to its view and from an edge to the curves that
// show it.
#include "viewutil/TyDbViewRepUtilViewEdges.h"

#include "TyDbViewRepUtilViewOfViewport.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "perssubent/TyDbSourceEdgeRef.h"
#include "rx/TyRxClass.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepBodyManager.h"
#include "output/TyDbViewRepLogical.h"
#include "output/TyDbViewRepOutput.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilBodyReps.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

namespace {

// The packing keeps the silhouette index in the low 11 bits of the complemented value.
constexpr int kSilhouetteBits = 11;
// Eleven one bits, 2047.
constexpr uint32_t kSilhouetteMask = (1u << kSilhouetteBits) - 1;

}

// The id is minus (face index * 2048 + silhouette index + 1), so it is negative: face 3 and
// silhouette 5 give -6150, and 0 and 0 give -1. The pair can be read back for silhouette indexes
// up to 2046 and face indexes up to 1048575; a silhouette index of 2047 would carry into the
// face's bits.
Tyrn::ErrorStatus TyDbViewRepUtil::getViewEdgeId(int32_t faceIndex, int32_t silhouetteIndex, int32_t& id)
{
    if (faceIndex < 0 || silhouetteIndex < 0)
        return Tyrn::eInvalidInput;
    // The arithmetic is done unsigned, where shifting and wrapping are well defined.
    const uint32_t shifted = static_cast<uint32_t>(faceIndex) << kSilhouetteBits;
    id = static_cast<int32_t>(~shifted - static_cast<uint32_t>(silhouetteIndex));
    return Tyrn::eOk;
}

// Undoes getViewEdgeId. Only negative ids come from that packing, so zero and above are refused
// and both indexes set to -1.
Tyrn::ErrorStatus TyDbViewRepUtil::getSilhouetteEdgeId(int32_t id, int32_t& faceIndex, int32_t& silhouetteIndex)
{
    if (id >= 0) {
        faceIndex = -1;
        silhouetteIndex = -1;
        return Tyrn::eInvalidInput;
    }
    // For -6150 this is 6150: shifted right by 11 bits it gives face 3, and its low bits are 6,
    // less the added 1 silhouette 5. Subtracting from an unsigned zero avoids the signed overflow
    // that negating the smallest int32_t would cause.
    const uint32_t negated = 0u - static_cast<uint32_t>(id);
    faceIndex = static_cast<int32_t>(negated) >> kSilhouetteBits;
    silhouetteIndex = static_cast<int32_t>(negated & kSilhouetteMask) - 1;
    return Tyrn::eOk;
}

// Only the presence of data under the application name counts; its content is not looked at. The
// chain that xData returns is released here.
bool TyDbViewRepUtil::isViewRepCurveEntityByCheckxData(const TyDbEntity& entity)
{
    resbuf* pXData = entity.xData(kTyViewEdgeIdAppName);
    tyutRelRb(pXData);
    return pXData != nullptr;
}

bool TyDbViewRepUtil::isSupportedViewRepCurveEntity(const TyDbEntity* pEntity)
{
    // The presence test comes before the edge path is read, so that entities without the data are
    // turned away early.
    if (!pEntity || !pEntity->database() || !isViewRepCurveEntityByCheckxData(*pEntity))
        return false;
    TyDbViewEdgePath path;
    return getEdgePathFromObject(pEntity, path) == Tyrn::eOk;
}

// The entity must not be null; getViewRepId checks that before calling. The way goes from the
// entity to its owning block and on to the references of that block, and blockReferenceId is
// written only on success.
Tyrn::ErrorStatus TyDbViewRepUtil::getViewRepBlockReferenceId(const TyDbEntity* pEntity,
                                                              TyDbObjectId& blockReferenceId)
{
    const TyDbObjectId ownerId = pEntity->ownerId();
    if (ownerId.isNull())
        return Tyrn::eNullBlockName;
    if (ownerId.isErased())
        return Tyrn::eWasErased;
    // The class is asked of the id, so an owner that is no block table record is refused without
    // being opened.
    const TyRxClass* pOwnerClass = ownerId.objectClass();
    if (!pOwnerClass || !pOwnerClass->isDerivedFrom(TyDbBlockTableRecord::desc()))
        return Tyrn::eNullBlockName;
    // A block being generated is open for write: it is read as it is.
    accessTyDbObjectForRead<TyDbBlockTableRecord> pBlock(ownerId);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    TyDbObjectIdArray referenceIds;
    if (const Tyrn::ErrorStatus es = pBlock->getBlockReferenceIds(referenceIds, true, false); es != Tyrn::eOk)
        return es;
    // The first reference of the view block reference class wins; plain references to the same
    // block are passed over.
    for (const TyDbObjectId& referenceId : referenceIds) {
        if (!referenceId.isNull() && IsDerivedFromViewRepBlockReference(referenceId.objectClass())) {
            blockReferenceId = referenceId;
            return Tyrn::eOk;
        }
    }
    return Tyrn::eNullBlockName;
}

// Follows the chain from curve to owning block, block reference, viewport and view; a break at any
// link ends it with that link's status.
Tyrn::ErrorStatus TyDbViewRepUtil::getViewRepId(const TyDbEntity* pEntity, TyDbObjectId& viewId)
{
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    TyDbObjectId referenceId;
    if (const Tyrn::ErrorStatus es = getViewRepBlockReferenceId(pEntity, referenceId); es != Tyrn::eOk)
        return es;
    TyDbObjectId viewportId;
    {
        accessTyDbObjectForRead<TyDbViewRepBlockReference> pReference(referenceId);
        if (pReference.openStatus() != Tyrn::eOk)
            return pReference.openStatus();
        viewportId = pReference->ownerViewportId();
    }
    if (viewportId.isNull())
        return Tyrn::eNotApplicable;
    return tyhvViewOfViewport(viewportId, viewId);
}

// Adds to paths without clearing it, so that a caller can gather the segments of several edges in
// one array.
Tyrn::ErrorStatus TyDbViewRepUtil::getViewEdgeSegments(const TyDbObjectId& viewId, const TyDbViewEdgePath& edgePath,
                                                       TyArray<TyDbFullSubentPath>& paths)
{
    accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    const TyDbViewRepLogical* pLogical = pImp ? pImp->logical() : nullptr;
    const TyDbEdgeRep* pEdge = pLogical ? pLogical->getEdgeRep(edgePath) : nullptr;
    // A view without an implementation or logical data ends here too, as does an edge path the
    // view does not know.
    if (!pEdge)
        return Tyrn::eNoGeometry;
    TyDbObjectIdArray prefix;
    // The edge was reached through pImp, so pImp is not null from here on. Each path lists the
    // outer block reference first, then the view's block reference, then the curve.
    prefix.append(pImp->blockReference());
    prefix.append(pImp->viewBlockReference());
    TyDbEdgeSegmentArray segments;
    pEdge->edgeSegments(segments);
    for (const TyDbEdgeSegment& segment : segments) {
        TyDbObjectIdArray objectIds = prefix;
        objectIds.append(segment.first);
        paths.append(TyDbFullSubentPath(objectIds, TyDbSubentId()));
    }
    return Tyrn::eOk;
}

namespace {

// Curves of this view edge kind get no projected-entity holder.
constexpr uint32_t kEdgeTypeWithoutHolder = 2048;

// The view's body manager, or eNullObjectId when the view has no implementation or manager.
Tyrn::ErrorStatus bodyManagerOf(const TyDbViewRep* pView, TyDbViewRepBodyManager*& pManager)
{
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    pManager = pImp ? pImp->bodyManager() : nullptr;
    return pManager ? Tyrn::eOk : Tyrn::eNullObjectId;
}

// The body manager of the view a pointer or guard opened (for read or for write); its open status
// when it did not open.
template <class ViewAccess>
Tyrn::ErrorStatus bodyManagerOfOpened(const ViewAccess& pView, TyDbViewRepBodyManager*& pManager)
{
    // Works on the object pointer as well as on the read guard, since both offer openStatus and
    // object. The callers use the manager only while their guard still holds the view open.
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    return bodyManagerOf(pView.object(), pManager);
}

// The view a curve of it shows and the curve's edge path.
Tyrn::ErrorStatus viewAndEdgePathOf(const TyDbEntity* pEntity, TyDbObjectId& viewId, TyDbViewEdgePath& path)
{
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getViewRepId(pEntity, viewId); es != Tyrn::eOk)
        return es;
    return TyDbViewRepUtil::getEdgePathFromObject(pEntity, path);
}

// The holder the view's body manager keeps for the body, made when `create` asks for it; the
// view is opened for write only when a holder is to be made.
Tyrn::ErrorStatus holderOfBody(const TyDbObjectId& viewId, uint64_t bodyId, TyDbObjectId& holderId, bool create)
{
    // holderId must come in null: after the lookup, an id that is not null is what tells that a
    // holder exists.
    Tyrn::ErrorStatus found = Tyrn::eOk;
    {
        accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
        TyDbViewRepBodyManager* pManager = nullptr;
        if (const Tyrn::ErrorStatus es = bodyManagerOfOpened(pView, pManager); es != Tyrn::eOk)
            return es;
        found = pManager->projectedHolderId(bodyId, holderId);
    }
    // Without create the lookup's own status is the answer. With create and no holder that status
    // is dropped, and the second pass decides.
    if (!create || !holderId.isNull())
        return found;
    // The read guard's scope has ended by now, so it no longer holds the view when it is opened
    // for write.
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
    TyDbViewRepBodyManager* pManager = nullptr;
    if (const Tyrn::ErrorStatus es = bodyManagerOfOpened(pView, pManager); es != Tyrn::eOk)
        return es;
    return pManager->projectedHolderId(bodyId, holderId, true, true);
}

// Not built yet: the projected-entity holder class, its current 3D source and its edge reps;
// no object opens as a holder, so the route ends as for a holder that cannot be opened.
Tyrn::ErrorStatus sourceEdgeRefThroughHolder(const TyDbObjectId&, TyDbViewRep::SourceType, const TyDbViewEdgePath&,
                                             TyDbSourceEdgeRef&)
{
    return Tyrn::eNotThatKindOfClass;
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::getHolderFromViewRepCurveEntity(const TyDbEntity* pEntity, TyDbObjectId& holderId,
                                                                   bool create)
{
    // Cleared first, so that an early return leaves no old id behind and holderOfBody starts from
    // null.
    holderId.setNull();
    TyDbObjectId viewId;
    TyDbViewEdgePath path;
    if (const Tyrn::ErrorStatus es = viewAndEdgePathOf(pEntity, viewId, path); es != Tyrn::eOk)
        return es;
    const TyDbEdgeRep* pEdge = getEdgeRep(viewId, path.mBodyId, path.mEdgeIndex);
    // Only an edge known to be of that kind is refused; when no edge rep is found the search for a
    // holder goes on.
    if (pEdge && pEdge->edgeType() == kEdgeTypeWithoutHolder)
        return Tyrn::eNotApplicable;
    return holderOfBody(viewId, path.mBodyId, holderId, create);
}

Tyrn::ErrorStatus TyDbViewRepUtil::createProjectHoldersForView(const TyDbObjectId& viewId,
                                                               const std::vector<TyDbObjectId>& curveIds)
{
    // One opening for write serves the whole list, instead of one for each curve as with
    // getHolderFromViewRepCurveEntity.
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
    TyDbViewRepBodyManager* pManager = nullptr;
    if (const Tyrn::ErrorStatus es = bodyManagerOfOpened(pView, pManager); es != Tyrn::eOk)
        return es;
    Tyrn::ErrorStatus last = Tyrn::eOk;
    for (const TyDbObjectId& curveId : curveIds) {
        TyDbViewEdgePath path;
        last = getEdgePathFromObjectId(curveId, path);
        // A curve without a readable edge path is skipped and the rest are still handled. The
        // status returned is that of the last curve, and an empty list gives eOk.
        if (last != Tyrn::eOk)
            continue;
        TyDbObjectId holderId;
        last = pManager->projectedHolderId(path.mBodyId, holderId, true, true);
    }
    return last;
}

Tyrn::ErrorStatus TyDbViewRepUtil::getSourceEdgeRefFromViewRepCurveEntity(const TyDbEntity* pEntity,
                                                                          TyDbSourceEdgeRef& sourceEdgeRef)
{
    // Reset before anything can fail, so that the caller never sees a reference from an earlier
    // call.
    sourceEdgeRef.reset();
    TyDbObjectId viewId;
    TyDbViewEdgePath path;
    if (const Tyrn::ErrorStatus es = viewAndEdgePathOf(pEntity, viewId, path); es != Tyrn::eOk)
        return es;
    TyDbViewRep::SourceType sourceType = TyDbViewRep::kSourceNotDefined;
    TyDbObjectId holderId;
    {
        accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
        TyDbViewRepBodyManager* pManager = nullptr;
        if (const Tyrn::ErrorStatus es = bodyManagerOfOpened(pView, pManager); es != Tyrn::eOk)
            return es;
        // The implementation needs no null test here: bodyManagerOfOpened answers eOk only when
        // there is one.
        sourceType = TyDbImpViewRep::of(pView.object())->sourceType();
        // Asked without the creation arguments, as the view is open only for read; an error here
        // ends the call.
        if (const Tyrn::ErrorStatus es = pManager->projectedHolderId(path.mBodyId, holderId); es != Tyrn::eOk)
            return es;
    }
    return sourceEdgeRefThroughHolder(holderId, sourceType, path, sourceEdgeRef);
}

Tyrn::ErrorStatus TyDbViewRepUtil::getViewEdgeSegmentsOfEntity(const TyDbObjectId& entityId,
                                                               TyArray<TyDbFullSubentPath>& paths)
{
    TyDbObjectId viewId;
    TyDbViewEdgePath path;
    {
        // The guard's scope ends before getViewEdgeSegments opens the view, so the entity is not
        // held open longer than its path and view id take to read.
        accessTyDbObjectForRead<TyDbEntity> pEntity(entityId);
        if (pEntity.openStatus() != Tyrn::eOk)
            return pEntity.openStatus();
        // The path is read first, so an entity that is no view curve is refused before the walk
        // through its block and viewport.
        if (const Tyrn::ErrorStatus es = getEdgePathFromObject(pEntity.object(), path); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = getViewRepId(pEntity.object(), viewId); es != Tyrn::eOk)
            return es;
    }
    return getViewEdgeSegments(viewId, path, paths);
}
