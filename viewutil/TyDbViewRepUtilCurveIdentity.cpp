#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "output/TyDbViewRepOutput.h"

#include <memory>

namespace {

struct ChainRelease {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainRelease>;

// The item after `pItem` in the identity data when it is a 32-bit integer; null when the data
// ends there or holds a value of another kind.
const resbuf* integerAfter(const resbuf* pItem)
{
    const resbuf* pNext = pItem ? pItem->rbnext : nullptr;
    return pNext && pNext->restype == TyDb::kDxfXdInteger32 ? pNext : nullptr;
}

// The values after the application name: edge index, feature id, upper and lower half of the
// body id. Each field is written as soon as its value is read, the body id once both halves are.
Tyrn::ErrorStatus readEdgePath(const resbuf* pAppName, TyDbViewEdgePath& path)
{
    const resbuf* pEdge = integerAfter(pAppName);
    if (!pEdge)
        return Tyrn::eIllegalEntityType;
    path.mEdgeIndex = pEdge->resval.rlong;
    const resbuf* pFeature = integerAfter(pEdge);
    if (!pFeature)
        return Tyrn::eIllegalEntityType;
    path.mFeatureId = uint32_t(pFeature->resval.rlong);
    const resbuf* pUpper = integerAfter(pFeature);
    const resbuf* pLower = integerAfter(pUpper);
    if (!pLower)
        return Tyrn::eIllegalEntityType;
    // Both halves are taken as unsigned: a lower half with its top bit set must not spill ones
    // into the upper half.
    path.mBodyId = uint64_t(uint32_t(pUpper->resval.rlong)) << 32 | uint32_t(pLower->resval.rlong);
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbViewRepUtil::getEdgePathFromObject(const TyDbEntity* pEntity, TyDbViewEdgePath& path)
{
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    const Chain pData(pEntity->xData(kTyViewEdgeIdAppName));
    if (!pData)
        return Tyrn::eKeyNotFound;
    return readEdgePath(pData.get(), path);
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

Tyrn::ErrorStatus TyDbViewRepUtil::reassociateDimAssocToViewCurves(const TyDbObjectId& dimAssocId,
                                                                   const TyDbObjectIdArray&)
{
    if (dimAssocId.isNull())
        return Tyrn::eInvalidInput;
    // Not built yet: the dimension association (the stand-in host has none): no object opens as
    // one.
    return Tyrn::eNotThatKindOfClass;
}
