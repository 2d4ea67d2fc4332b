#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

#include "assoc/TyDbAssocEdgeActionParam.h"
#include "assoc/TyDbAssocMLeaderActionBody.h"
#include "assoc/TyDbAssocOsnapPointRefActionParam.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPointRef.h"
#include "output/TyDbViewRepOutput.h"
#include "viewutil/TyDbViewRepUtilEntityLookups.h"

#include <memory>
#include <new>

namespace {

// The leading integers of the identity data: edge index, feature id, upper and lower half of
// the body id.
enum IdentityValue { kEdgeValue, kFeatureValue, kUpperValue, kLowerValue, kIdentityValues };

// The identity data's values read in place: edge index, feature id, upper and lower half of the
// body id. Each field is written when its value was there, the body id once both halves are.
Tyrn::ErrorStatus readEdgePath(const TyDbEntity& entity, TyDbViewEdgePath& path)
{
    int32_t values[kIdentityValues] = {};
    const int count = entity.xDataIntegers(kTyViewEdgeIdAppName, values, kIdentityValues);
    if (count < 0)
        return Tyrn::eKeyNotFound;
    if (count <= kEdgeValue)
        return Tyrn::eIllegalEntityType;
    path.mEdgeIndex = values[kEdgeValue];
    if (count <= kFeatureValue)
        return Tyrn::eIllegalEntityType;
    path.mFeatureId = uint32_t(values[kFeatureValue]);
    if (count <= kLowerValue)
        return Tyrn::eIllegalEntityType;
    // Both halves are taken as unsigned: a lower half with its top bit set must not spill ones
    // into the upper half.
    path.mBodyId = uint64_t(uint32_t(values[kUpperValue])) << 32 | uint32_t(values[kLowerValue]);
    return Tyrn::eOk;
}

// The first of `curveIds` that shows the model edge the curve `oldCurveId` showed; null when the
// old curve shows no model edge above 0 (edge 0, a silhouette or no identity keep their curve) or
// no new curve shows it. Only the edge index is compared.
TyDbObjectId firstCurveShowingSameEdge(const TyDbObjectId& oldCurveId, const TyDbObjectIdArray& curveIds)
{
    int32_t edgeIndex = 0;
    if (TyDbViewRepUtil::getEdgeIndexFromObjectId(oldCurveId, edgeIndex) != Tyrn::eOk || edgeIndex <= 0)
        return TyDbObjectId();
    for (const TyDbObjectId& curveId : curveIds) {
        int32_t newIndex = 0;
        if (TyDbViewRepUtil::getEdgeIndexFromObjectId(curveId, newIndex) == Tyrn::eOk && newIndex == edgeIndex)
            return curveId;
    }
    return TyDbObjectId();
}

// The path with its curve (the last id, when the path runs through a block reference to it)
// replaced by the new curve showing the same edge, when there is one.
TyDbFullSubentPath repointedPath(const TyDbFullSubentPath& path, const TyDbObjectIdArray& curveIds)
{
    TyDbObjectIdArray ids = path.objectIds();
    if (ids.length() >= 2) {
        const TyDbObjectId newCurveId = firstCurveShowingSameEdge(ids.last(), curveIds);
        if (!newCurveId.isNull())
            ids.last() = newCurveId;
    }
    return TyDbFullSubentPath(ids, path.subentId());
}

// A copy of the point reference at `index` with both its paths re-pointed; null when the index
// holds no object-snap point reference, or when memory runs out while the copy is made (the
// association then keeps the point reference it holds).
std::unique_ptr<TyDbPointRef> repointedCopy(const TyDbDimAssoc& dimAssoc, int index,
                                            const TyDbObjectIdArray& curveIds)
{
    const TyDbOsnapPointRef* pPointRef = TyDbOsnapPointRef::cast(dimAssoc.pointRef(index));
    if (!pPointRef)
        return nullptr;
    try {
        std::unique_ptr<TyDbPointRef> pCopy(pPointRef->copy());
        TyDbOsnapPointRef* pOsnapCopy = TyDbOsnapPointRef::cast(pCopy.get());
        if (!pOsnapCopy)
            return nullptr;
        TyDbFullSubentPath idPath;
        TyDbFullSubentPath intIdPath;
        pPointRef->getIdPath(idPath);
        pPointRef->getIntIdPath(intIdPath);
        pOsnapCopy->setIdPath(repointedPath(idPath, curveIds));
        pOsnapCopy->setIntIdPath(repointedPath(intIdPath, curveIds));
        return pCopy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The first edge of the edge parameter that the multileader action's first point reference
// holds; false at any missing link.
bool leaderEdgeRef(const TyDbObjectId& actionBodyId, TyDbEdgeRef& edgeRef)
{
    TyDbObjectId pointRefId;
    {
        TyDbObjectPointer<TyDbAssocMLeaderActionBody> pBody(actionBodyId, TyDb::kForRead);
        if (pBody.openStatus() != Tyrn::eOk)
            return false;
        pointRefId = pBody->getPointRefActionParam(0, 0);
    }
    if (pointRefId.isNull())
        return false;
    TyDbObjectPointer<TyDbAssocOsnapPointRefActionParam> pPointRef(pointRefId, TyDb::kForRead);
    if (pPointRef.openStatus() != Tyrn::eOk)
        return false;
    TyDbObjectPointer<TyDbAssocEdgeActionParam> pEdge(pPointRef->paramAtIndex(0), TyDb::kForRead);
    if (pEdge.openStatus() != Tyrn::eOk)
        return false;
    TyArray<TyDbEdgeRef> edgeRefs;
    pEdge->getEdgeRef(edgeRefs);
    if (edgeRefs.isEmpty())
        return false;
    edgeRef = edgeRefs.first();
    return true;
}

// The object that the sub-entity id stands for in the projected-entity holder `holderId`, into
// `objectId`.
Tyrn::ErrorStatus holderSubEntityObject(const TyDbObjectId&, const TyDbSubentId&, TyDbObjectId&)
{
    // Not built yet: the projected-entity holder and its implementation's sub-entity lookup
    // (getSubEntityObject); until the holder class exists no holder opens, and the answer is
    // that of a holder that cannot be opened.
    return Tyrn::eNotThatKindOfClass;
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::getEdgePathFromObject(const TyDbEntity* pEntity, TyDbViewEdgePath& path)
{
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    return readEdgePath(*pEntity, path);
}

Tyrn::ErrorStatus TyDbViewRepUtil::getEdgePathFromObjectId(const TyDbObjectId& entityId, TyDbViewEdgePath& path)
{
    if (entityId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return pEntity.openStatus();
    return getEdgePathFromObject(pEntity.object(), path);
}

Tyrn::ErrorStatus TyDbViewRepUtil::getEdgeIndexFromObjectId(const TyDbObjectId& entityId, int32_t& edgeIndex)
{
    if (entityId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return pEntity.openStatus();
    const int count = pEntity->xDataIntegers(kTyViewEdgeIdAppName, &edgeIndex, 1);
    if (count < 0)
        return Tyrn::eKeyNotFound;
    return count == 1 ? Tyrn::eOk : Tyrn::eIllegalEntityType;
}

Tyrn::ErrorStatus TyDbViewRepUtil::reassociateDimAssocToViewCurves(const TyDbObjectId& dimAssocId,
                                                                   const TyDbObjectIdArray& curveIds)
{
    if (dimAssocId.isNull())
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(dimAssocId, TyDb::kForWrite);
    if (pDimAssoc.openStatus() != Tyrn::eOk)
        return pDimAssoc.openStatus();
    for (int index = 0; index < TyDbDimAssoc::kMaxPointRefs; ++index) {
        std::unique_ptr<TyDbPointRef> pCopy = repointedCopy(*pDimAssoc, index, curveIds);
        // The copy goes in whether or not a path changed; the association owns it once taken.
        if (pCopy && pDimAssoc->setPointRef(index, pCopy.get()) == Tyrn::eOk)
            pCopy.release();
    }
    return pDimAssoc->updateDimension(true, false);
}

bool TyDbViewRepUtil::getMLeaderAssocEdge(const TyDbObjectId& mleaderId, TyDbObjectId& curveId)
{
    TyDbObjectId actionBodyId;
    if (getActionBodyDependentOnObject(mleaderId, TyDbAssocMLeaderActionBody::desc(), actionBodyId) != Tyrn::eOk)
        return false;
    TyDbEdgeRef edgeRef;
    if (!leaderEdgeRef(actionBodyId, edgeRef))
        return false;
    return holderSubEntityObject(edgeRef.entity().leafId(), edgeRef.edgeSubentId(), curveId) == Tyrn::eOk;
}
