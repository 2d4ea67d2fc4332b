// The user-interface stand-in's pick of a curve of the projected view and the edge path the
// module reads from it.
#include "TyHostUiCurveIdentity.h"

#include "TyHostExport.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

namespace {

// The engine's id of the projected view of the plate, which its result carries.
constexpr uint64_t kProjectedEngineViewId = 202;

// Finds the view by the engine id stored in it rather than by its position on the layout. The
// first match wins; a null id means that the layout did not open or that no view carries the id.
TyDbObjectId projectedViewOf(TyDbDatabase& database)
{
    TyDbObjectPointer<TyDbLayout> pLayout(tydbLayoutManager()->findLayoutNamed(u"Layout1", &database), TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectIdArray viewIds;
    TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(pLayout->getBlockTableRecordId(), viewIds);
    for (const TyDbObjectId& viewId : viewIds) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        // A view that cannot be opened is passed over, so it does not end the search for the
        // others.
        if (pView.openStatus() == Tyrn::eOk && pView->brontuleDrawingViewId() == kProjectedEngineViewId)
            return viewId;
    }
    return TyDbObjectId();
}

// The first circle or arc of the view's geometry block.
TyDbObjectId circleOf(const TyDbObjectId& viewId)
{
    // The curves are three steps away: the view names its block reference, the reference names its
    // block record, and the record lists the entities. Failing to open any of them gives a null
    // id, which the caller reports as eNotApplicable.
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbBlockReference> pViewBlock(pView->viewBlockReference(), TyDb::kForRead);
    if (pViewBlock.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pViewBlock->blockTableRecord(), TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        // The class is read from the id, so entities are sorted out without being opened. An id
        // without a class is skipped.
        const TyRxClass* pClass = entityId.objectClass();
        if (pClass && (pClass->isDerivedFrom(TyDbCircle::desc()) || pClass->isDerivedFrom(TyDbArc::desc())))
            return entityId;
    }
    return TyDbObjectId();
}

}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiPickProjectedViewCircle(TyDbDatabase* pDatabase,
                                                                          TyHostUi::PickedCurve* pPicked)
{
    if (!pDatabase || !pPicked)
        return Tyrn::eInvalidInput;
    // A missing view and a view without a circle both end as a null id here and share one status.
    const TyDbObjectId circleId = circleOf(projectedViewOf(*pDatabase));
    if (circleId.isNull())
        return Tyrn::eNotApplicable;
    // The curve stays open for reading until the function returns, because the reader below takes
    // the object itself and not its id.
    TyDbObjectPointer<TyDbEntity> pCircle(circleId, TyDb::kForRead);
    if (pCircle.openStatus() != Tyrn::eOk)
        return pCircle.openStatus();
    TyDbViewEdgePath path;
    // The caller's record is written only after this succeeds; on an error it keeps its former
    // contents.
    if (Tyrn::ErrorStatus es = TyDbViewRepUtil::getEdgePathFromObject(pCircle.object(), path); es != Tyrn::eOk)
        return es;
    *pPicked = TyHostUi::PickedCurve{path.mBodyId, path.mFeatureId, path.mEdgeIndex};
    return Tyrn::eOk;
}
