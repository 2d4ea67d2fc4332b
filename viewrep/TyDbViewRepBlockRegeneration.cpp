#include "viewrep/TyDbViewRepBlockRegeneration.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepOutput.h"
#include "output/TyHvResultReader.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"

namespace {

// The sink files the curves in drawing units and measures them in the frame of the engine's
// camera scaled alike: the same turn, the offset scaled by the unit factor.
TyGeMatrix3d blockToViewTransform(const TyGeMatrix3d& worldToView, const TyDbDatabase* pDatabase)
{
    TyGeMatrix3d transform = worldToView;
    transform.setTranslation(worldToView.translation() * TyDbViewRepUtil::getUnitConversionFactor(pDatabase));
    return transform;
}

}

Tyrn::ErrorStatus tyhviRegenerateViewBlock(TyDbViewRep* pView, const TyDbObjectId& viewBlockId,
                                           const TyDbViewRepHiddenLineData& result,
                                           TyHvViewBlockRegeneration& regeneration)
{
    if (!pView)
        return Tyrn::eNullObjectPointer;
    pView->assertWriteEnabled();
    TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    pImp->_logical();
    TyDbBlockTableRecord* pBlock = nullptr;
    if (Tyrn::ErrorStatus es = tydbOpenObject(pBlock, viewBlockId, TyDb::kForWrite); es != Tyrn::eOk)
        return es;
    // The sink erases what was not reused when it goes, after the block was closed.
    TyDbViewRepOutput sink(pImp, nullptr, pBlock);
    sink.setReferenceLineType(pImp->referenceEdgeLineType());
    tybr::DVO::ResultReader reader(result.buffer(), result.bufferSize(), &sink);
    const TyGeMatrix3d worldToView =
        TyDbViewRepUtil::viewModelSpaceToViewSpaceXform(reader.eye(), reader.target(), reader.upVector());
    sink.setViewTransform(worldToView);
    reader.readAll();
    sink.applyDrawOrder();
    regeneration.blockToViewTransform = blockToViewTransform(worldToView, pView->database());
    regeneration.minPoint = sink.minPoint();
    regeneration.maxPoint = sink.maxPoint();
    regeneration.extentsEmpty = sink.isExtentsEmpty();
    pBlock->close();
    return reader.status();
}
