// TyHostUi.pmod, the scenario's stand-in of the user-interface module. It plays the side that
// runs the projection engine: it hands each projection result to a new drawing view on the sheet
// (a viewport on the layout, and the view's geometry block shown in that viewport by its view
// block reference in model space) and has the module regenerate the view's geometry block through
// its result reader and output sink. It reaches the module only through what the module exports,
// linked against TyDezirOzoObj.omod as the real one is.
#include "TyHostUi.h"

#include "TyHostExport.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxEntryPoint.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepBlockRegeneration.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> readResult(const char16_t* resultPath)
{
    std::ifstream file(tyToPosixPath(TyString(resultPath)), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Tyrn::ErrorStatus appendTo(const TyDbObjectId& blockId, TyDbEntity* pEntity, TyDbObjectId& entityId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    if (pBlock.openStatus() != Tyrn::eOk) {
        delete pEntity;
        return pBlock.openStatus();
    }
    if (Tyrn::ErrorStatus es = pBlock->appendTyDbEntity(entityId, pEntity); es != Tyrn::eOk) {
        delete pEntity;
        return es;
    }
    return pEntity->close();
}

// A new block of the drawing that will hold one view's curves.
Tyrn::ErrorStatus addGeometryBlock(TyDbDatabase& database, TyDbObjectId& blockId)
{
    TyDbObjectPointer<TyDbBlockTable> pBlocks(database.blockTableId(), TyDb::kForWrite);
    if (pBlocks.openStatus() != Tyrn::eOk)
        return pBlocks.openStatus();
    auto* pBlock = new TyDbBlockTableRecord;
    pBlock->setName(u"*U");
    if (Tyrn::ErrorStatus es = pBlocks->add(blockId, pBlock); es != Tyrn::eOk) {
        delete pBlock;
        return es;
    }
    return pBlock->close();
}

Tyrn::ErrorStatus addViewport(TyDbDatabase& database, const TyHostUi::Placement& placement, TyDbObjectId& viewportId)
{
    auto* pViewport = new TyDbViewport;
    pViewport->setCenterPoint(TyGePoint3d(placement.sheetX, placement.sheetY, 0.0));
    pViewport->setWidth(placement.width);
    pViewport->setHeight(placement.height);
    pViewport->setOn();
    return appendTo(database.paperSpaceId(), pViewport, viewportId);
}

// The view block reference stands at the view's place in model space and turns the view block
// into the view's frame, so that the viewport, looking down on model space, sees the view.
Tyrn::ErrorStatus addViewBlockReference(TyDbDatabase& database, const TyHostUi::Placement& placement,
                                        const TyDbObjectId& blockId, const TyDbObjectId& viewportId,
                                        const TyHvViewBlockRegeneration& regeneration)
{
    auto* pReference = new TyDbViewRepBlockReference(TyGePoint3d::kOrigin, blockId);
    const TyGeMatrix3d placed = TyGeMatrix3d::translation(TyGeVector3d(placement.modelX, placement.modelY, 0.0))
        * regeneration.blockToViewTransform;
    if (Tyrn::ErrorStatus es = pReference->setBlockTransform(placed); es != Tyrn::eOk) {
        delete pReference;
        return es;
    }
    pReference->setOwnerViewportId(viewportId);
    TyDbObjectId referenceId;
    return appendTo(database.modelSpaceId(), pReference, referenceId);
}

// Looks at the middle of the view at the view's scale.
Tyrn::ErrorStatus frameView(const TyDbObjectId& viewportId, const TyHostUi::Placement& placement,
                            const TyHvViewBlockRegeneration& regeneration)
{
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
    if (pViewport.openStatus() != Tyrn::eOk)
        return pViewport.openStatus();
    if (Tyrn::ErrorStatus es = pViewport->setCustomScale(placement.scale); es != Tyrn::eOk)
        return es;
    const TyGePoint3d& low = regeneration.minPoint;
    const TyGePoint3d& high = regeneration.maxPoint;
    return pViewport->setViewCenter(
        TyGePoint2d(placement.modelX + (low.x + high.x) / 2, placement.modelY + (low.y + high.y) / 2));
}

int32_t curvesOf(const TyDbObjectId& blockId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return 0;
    const TyDbObjectIdArray entityIds = pBlock->entityIds();
    return int32_t(std::count_if(entityIds.begin(), entityIds.end(), [](const TyDbObjectId& id) {
        return !id.isErased() && id.objectClass() && id.objectClass()->isDerivedFrom(TyDbCurve::desc());
    }));
}

// A new view, its geometry block regenerated from the result, placed on the sheet.
Tyrn::ErrorStatus makeView(TyDbDatabase& database, const std::vector<uint8_t>& result,
                           const TyHostUi::Placement& placement, int32_t& curves)
{
    TyDbObjectId blockId;
    if (Tyrn::ErrorStatus es = addGeometryBlock(database, blockId); es != Tyrn::eOk)
        return es;
    auto* pView = new TyDbViewRep;
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = database.addTyDbObject(viewId, pView); es != Tyrn::eOk) {
        delete pView;
        return es;
    }
    pView->setViewType(TyDbViewRep::kBaseView);
    TyHvViewBlockRegeneration regeneration;
    const Tyrn::ErrorStatus regenerated = tyhviRegenerateViewBlock(
        pView, blockId, TyDbViewRepHiddenLineData(result.data(), result.size()), regeneration);
    pView->close();
    if (regenerated != Tyrn::eOk)
        return regenerated;
    TyDbObjectId viewportId;
    if (Tyrn::ErrorStatus es = addViewport(database, placement, viewportId); es != Tyrn::eOk)
        return es;
    if (Tyrn::ErrorStatus es = addViewBlockReference(database, placement, blockId, viewportId, regeneration);
        es != Tyrn::eOk)
        return es;
    if (Tyrn::ErrorStatus es = frameView(viewportId, placement, regeneration); es != Tyrn::eOk)
        return es;
    curves = curvesOf(blockId);
    return Tyrn::eOk;
}

}

extern "C" TYHOST_EXPORT int32_t tyrxEntryPoint(int32_t, void*)
{
    return TyRx::kRetOK;
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiMakeView(TyDbDatabase* pDatabase, const char16_t* resultPath,
                                                            const TyHostUi::Placement* pPlacement, int32_t* pCurves)
{
    if (!pDatabase || !resultPath || !pPlacement || !pCurves)
        return Tyrn::eInvalidInput;
    const std::vector<uint8_t> result = readResult(resultPath);
    if (result.empty())
        return Tyrn::eFileNotFound;
    return makeView(*pDatabase, result, *pPlacement, *pCurves);
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiCountViewCurves(TyDbDatabase* pDatabase, int32_t index,
                                                                   int32_t* pCurves)
{
    if (!pDatabase || !pCurves)
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(pDatabase->modelSpaceId(), TyDb::kForRead);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return pModelSpace.openStatus();
    int32_t found = 0;
    for (const TyDbObjectId& entityId : pModelSpace->entityIds()) {
        TyDbObjectPointer<TyDbViewRepBlockReference> pReference(entityId, TyDb::kForRead);
        if (pReference.openStatus() != Tyrn::eOk || found++ != index)
            continue;
        if (pReference->ownerViewportId().isNull() || pReference->blockTableRecord().isNull())
            return Tyrn::eNullObjectId;
        *pCurves = curvesOf(pReference->blockTableRecord());
        return Tyrn::eOk;
    }
    return Tyrn::eNotApplicable;
}
