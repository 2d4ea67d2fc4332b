// The one-time migration of the drawing views of an older drawing: sketch block, annotation
// scale, section-hatch colours and the viewports fitted to the border rectangle.
#include "viewutil/TyHvMigration.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHatch.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHvScaleList.h"

#include <cmath>

namespace {

// Linear units whose scales are named with "=" (engineering and architectural).
bool namesScalesWithEquals(int16_t lunits)
{
    return lunits == 3 || lunits == 4;
}

bool isOnLockedLayer(const TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(pEntity->layerId(), TyDb::kForRead);
    return pLayer.openStatus() == Tyrn::eOk && pLayer->isLocked();
}

// Upgrades an entity held open for read to write, refusing one on a locked layer.
Tyrn::ErrorStatus upgradeNotOnLockedLayer(TyDbEntity* pEntity)
{
    if (isOnLockedLayer(pEntity))
        return Tyrn::eOnLockedLayer;
    return pEntity->upgradeOpen();
}

// The border rectangle: centre (z 0) and signed sizes from vertex 0 to vertex 2.
struct Rectangle {
    TyGePoint3d center;
    double width = 0.0;
    double height = 0.0;
};

bool readRectangle(const TyDbViewBorder* pBorder, Rectangle& rectangle)
{
    TyGePoint3d corner0;
    TyGePoint3d corner2;
    if (pBorder->getSize(corner0, corner2) != Tyrn::eOk)
        return false;
    rectangle.center.set((corner0.x + corner2.x) / 2.0, (corner0.y + corner2.y) / 2.0, 0.0);
    rectangle.width = corner2.x - corner0.x;
    rectangle.height = corner2.y - corner0.y;
    return true;
}

bool matches(const TyDbViewport* pViewport, const Rectangle& rectangle)
{
    constexpr double kSizeTolerance = 1e-6;
    return pViewport->centerPoint().isEqualTo(rectangle.center)
           && std::fabs(pViewport->width() - rectangle.width) < kSizeTolerance
           && std::fabs(pViewport->height() - rectangle.height) < kSizeTolerance;
}

// A viewport that already matches the rectangle is not opened for write.
void fitViewport(const TyDbObjectId& viewportId, const Rectangle& rectangle)
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk || matches(pViewport, rectangle))
        return;
    if (upgradeNotOnLockedLayer(pViewport) != Tyrn::eOk)
        return;
    pViewport->setCenterPoint(rectangle.center);
    pViewport->setWidth(rectangle.width);
    pViewport->setHeight(rectangle.height);
}

void migrateScale(TyDbViewBorder* pBorder, const TyHvScaleList& scales, int16_t lunits)
{
    TyDbImpViewBorder* pImp = TyDbImpViewBorder::of(pBorder);
    if (!pImp->standardScaleId().isNull())
        return;
    const TyDbObjectId scaleId = scales.findScaleId(pBorder->scale(), !namesScalesWithEquals(lunits));
    if (!scaleId.isNull())
        pImp->setStandardScale(scaleId);
}

// A hatch's colour set again, sub-entities included, also on a locked layer.
void reapplyHatchColours(const TyDbObjectId& viewId)
{
    TyDbObjectIdArray hatchIds;
    TyDbAssocViewRepActionBodyUtil::viewRepHatchesByViewRep(viewId, hatchIds);
    for (const TyDbObjectId& hatchId : hatchIds) {
        TyDbObjectPointer<TyDbHatch> pHatch(hatchId, TyDb::kForRead);
        if (pHatch.openStatus() != Tyrn::eOk || pHatch->upgradeOpen() != Tyrn::eOk)
            continue;
        pHatch->setColorIndex(pHatch->colorIndex(), true);
    }
}

// The view reopened for write when it has no sketch manager yet, and its sketch geometry moved
// into a sketch block. False when the view is to be skipped.
bool migrateSketchBlock(TyDbObjectPointer<TyDbViewRep>& pView, const TyDbObjectId& viewId)
{
    if (pView->getSketchManager())
        return true;
    pView.close();
    if (pView.open(viewId, TyDb::kForRead) != Tyrn::eOk)
        return false;
    if (pView->upgradeOpen() != Tyrn::eOk)
        return false;
    TyDbImpViewRep::of(pView)->migrateToSketchBlock();
    return true;
}

void migrateView(const TyDbObjectId& viewId, const TyHvScaleList& scales, int16_t lunits)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk || !migrateSketchBlock(pView, viewId))
        return;
    TyDbObjectPointer<TyDbViewBorder> pBorder(pView->viewBorderId(), TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk || upgradeNotOnLockedLayer(pBorder) != Tyrn::eOk)
        return;
    migrateScale(pBorder, scales, lunits);
    reapplyHatchColours(viewId);
    Rectangle rectangle;
    if (!readRectangle(pBorder, rectangle))
        return;
    fitViewport(pBorder->viewportId(), rectangle);
    fitViewport(TyDbImpViewRep::of(pView)->getImageViewportId(), rectangle);
}

}

void migrateOldDezirOzoViews(TyDbDatabase* pDb, int32_t fileVersion)
{
    if (!pDb || fileVersion > kTyHvLastMigratedFileVersion || !tydbiHasDezirOzoViews(pDb))
        return;
    TyDbObjectIdArray viewIds;
    TyDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(pDb, viewIds);
    TyHvScaleList scales;
    scales.init(pDb, nullptr, nullptr);
    const int16_t lunits = pDb->lunits();
    for (const TyDbObjectId& viewId : viewIds)
        migrateView(viewId, scales, lunits);
}
