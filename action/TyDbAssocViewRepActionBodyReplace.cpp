// Carrying a view's section hatches and symbols along with the view: each keeps, as extended
// data, the placement of the view it was last placed for, and goes from there to the view's
// current placement.
#include "action/TyDbAssocViewRepActionBody.h"

#include "TyHvActionEvaluation.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbEntity.h"
#include "db/TyDbHatch.h"
#include "db/TyResbuf.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyDbViewRepUtilXformXData.h"

#include <memory>
#include <optional>

namespace {

constexpr int kWorldPositionGroup = 1011;
constexpr int kWorldDirectionGroup = 1013;

struct ChainRelease {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};

TyGeVector3d vectorOf(const resbuf& item)
{
    return TyGeVector3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
}

// The placement stored on the entity: the origin and the three axes after the application name,
// in that order; nothing when one of them is missing or out of order.
std::optional<TyGeMatrix3d> storedPlacement(const TyDbEntity& entity)
{
    const std::unique_ptr<resbuf, ChainRelease> pChain(entity.xData(TyDbViewRepUtil::kDezirOzoXformAppName));
    const resbuf* pItem = pChain ? pChain->rbnext : nullptr;
    if (!pItem || pItem->restype != kWorldPositionGroup)
        return std::nullopt;
    const TyGePoint3d origin(pItem->resval.rpoint[0], pItem->resval.rpoint[1], pItem->resval.rpoint[2]);
    TyGeVector3d axes[3];
    for (TyGeVector3d& axis : axes) {
        pItem = pItem->rbnext;
        if (!pItem || pItem->restype != kWorldDirectionGroup)
            return std::nullopt;
        axis = vectorOf(*pItem);
    }
    TyGeMatrix3d placement;
    placement.setCoordSystem(origin, axes[0], axes[1], axes[2]);
    return placement;
}

// A hatch moves with its boundary and keeps its pattern's size; its pattern lines are made again.
void transformHatch(TyDbHatch& hatch, const TyGeMatrix3d& transform)
{
    const double patternScale = hatch.patternScale();
    hatch.transformBy(transform);
    hatch.setPatternScale(patternScale);
    const TyDbHatch::HatchPatternType type = hatch.patternType();
    const TyString name = hatch.patternName();
    hatch.setPattern(type, type == TyDbHatch::kUserDefined ? u"" : name.constPtr());
    hatch.evaluateHatch(false);
}

}

void TyDbAssocViewRepActionBody::transformAssocEntities(TyDbAssocDraggingState state,
                                                        const TyDbObjectIdArray& entityIds)
{
    if (entityIds.isEmpty())
        return;
    const bool dragging = tyhvIsDraggingState(state);
    const bool borderInDrag = dragging && isCurrentBorderInDragging();
    const TyGeMatrix3d viewPlacement = TyDbViewRepUtil::viewModelSpaceToPaperSpaceXform(mViewRepId);
    std::optional<TyGeMatrix3d> dragTransform;
    {
        TyDbAssocObjectPointer<TyDbViewBorder> pBorder(currentViewBorder(), TyDb::kForRead);
        if (pBorder.openStatus() == Tyrn::eOk && pBorder.isSubstitute())
            dragTransform = tyhvBorderDragTransform(*pBorder);
    }
    for (const TyDbObjectId& entityId : entityIds) {
        if (entityId.isNull() || entityId.isErased())
            continue;
        {
            TyDbAssocObjectPointer<TyDbEntity> pRead(entityId, TyDb::kForRead);
            if (pRead.openStatus() != Tyrn::eOk || (dragging && !borderInDrag && !pRead.isSubstitute()))
                continue;
        }
        TyDbAssocObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        const std::optional<TyGeMatrix3d> placedFor = storedPlacement(*pEntity);
        if (!placedFor)
            continue;
        TyGeMatrix3d transform = viewPlacement * placedFor->inverse();
        if (dragTransform)
            transform = *dragTransform * transform;
        if (TyDbHatch* pHatch = TyDbHatch::cast(pEntity.object()))
            transformHatch(*pHatch, transform);
        else if (!tyhvIsViewSymbol(pEntity.object()))
            pEntity->transformBy(transform);
        else if (!isSymbolChangedDirectly(entityId) && pEntity.isSubstitute())
            pEntity->transformBy(transform);
        TyDbViewRepUtil::setDezirOzoXformXData(pEntity, viewPlacement);
    }
}
