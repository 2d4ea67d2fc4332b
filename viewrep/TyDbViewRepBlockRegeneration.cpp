#include "viewrep/TyDbViewRepBlockRegeneration.h"

#include "output/TyHvResultReader.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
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
    const TyDbDatabase* pDatabase = pView->database();
    // The result's own camera: the view made here has no orientation object to keep it.
    const auto atHeader = [&](const tybr::DVO::ResultReader& reader, TyGeMatrix3d& worldToView) {
        worldToView = TyDbViewRepUtil::viewModelSpaceToViewSpaceXform(reader.eye(), reader.target(), reader.upVector());
        regeneration.blockToViewTransform = blockToViewTransform(worldToView, pDatabase);
        return Tyrn::eOk;
    };
    return TyDbImpViewRep::of(pView)->regenerateViewBlock(viewBlockId, result, nullptr, atHeader, regeneration);
}
