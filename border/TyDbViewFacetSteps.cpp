// The steps the drawing-view properties share: the view behind a border, the edit lock, the
// source's capabilities, and the view record fetched from and handed back to the user-interface
// side through the events interface.
#include "TyDbViewFacetAccess.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxService.h"
#include "sources/TyDbViewRepSource.h"
#include "symbols/TyDbViewSymbol.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace TyHvViewFacetAccess {

namespace {
// A border is resolved to its view through its viewport id, and the view is then checked against
// an optional source capability and view type. Only after that is the events interface asked to
// fill a new view record, which the caller owns. An edited record goes back through the same
// interface while the edited object is temporarily lowered from write to read. The edit lock uses
// the same lookup and treats an unresolved view as locked.
constexpr uint32_t kNoSourceRequirement = 1;

// The capability bits a property may ask a mechanical-design source about.
bool isAskableSourceFlag(uint32_t flag)
{
    // The value is compared whole, not bit by bit, so a combined mask passes only if it equals one
    // of these constants.
    switch (flag) {
    case TyDbViewRepBrontuleSource::kPart:
    case TyDbViewRepBrontuleSource::kAssembly:
    case TyDbViewRepBrontuleSource::kPresentation:
    case TyDbViewRepBrontuleSource::kSheetMetal:
    case TyDbViewRepBrontuleSource::kWeldment:
    case TyDbViewRepBrontuleSource::kOstrel:
    case TyDbViewRepBrontuleSource::kVannick:
        return true;
    default:
        return false;
    }
}

// The view of the object whose edit lock is asked: a border's, a symbol's owning view.
TyDbObjectId viewIdForLock(const TyRxObject* pObject)
{
    TyDbObjectId viewId;
    if (TyDbViewBorder::cast(pObject)) {
        // The status is ignored on purpose of the null id: a failed lookup or a border without a
        // viewport leads isViewPropertyEditLocked to report locked.
        viewRepIdFromViewBorder(pObject, viewId);
        return viewId;
    }
    if (const TyDbViewSymbol* pSymbol = TyDbViewSymbol::cast(pObject))
        return pSymbol->owningViewRep();
    return viewId;
}

bool hasRequiredViewType(const TyDbObjectId& viewId, int32_t requiredViewType)
{
    // Zero accepts any view type and avoids opening the view.
    if (requiredViewType == 0)
        return true;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    return pView.openStatus() == Tyrn::eOk && int32_t(pView->viewType()) == requiredViewType;
}
}

// Success does not guarantee a view: a border without a viewport returns eOk and leaves viewId as
// passed in. Callers therefore start with a null id and test it as well as the status.
Tyrn::ErrorStatus viewRepIdFromViewBorder(const TyRxObject* pObject, TyDbObjectId& viewId)
{
    const TyDbViewBorder* pBorder = TyDbViewBorder::cast(pObject);
    if (!pBorder)
        return Tyrn::eWrongObjectType;
    if (pBorder->viewportId().isNull())
        return Tyrn::eOk;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(pBorder->viewportId(), viewId) != Tyrn::eOk
        || viewId.isNull())
        return Tyrn::eNotApplicable;
    return Tyrn::eOk;
}

// Answers locked whenever editing cannot be confirmed: service not registered, no view found, or
// no events interface. Otherwise a busy view, a pending update or an empty view each lock it.
bool isViewPropertyEditLocked(const TyRxObject* pObject)
{
    if (!tyrxServiceIsRegistered(u"TYHALVORNUI"))
        return true;
    const TyDbObjectId viewId = viewIdForLock(pObject);
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (viewId.isNull() || !pEvents)
        return true;
    return pEvents->isViewRepBusy(viewId) || pEvents->isViewRepUpdatePending(viewId)
        || TyDbViewRepUtil::isViewRepEmpty(viewId);
}

bool brontuleSourceHasFlag(const TyDbObjectId& viewId, uint32_t flag)
{
    // Flags outside the list are answered with false before any object is opened.
    if (!isAskableSourceFlag(flag))
        return false;
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    // The source type is checked before the id is opened as a mechanical-design source, since
    // other views have sources of another kind.
    if (pImp->sourceType() != TyDbViewRep::kBrontuleSource || pImp->getSourceId().isNull())
        return false;
    TyDbObjectPointer<TyDbViewRepBrontuleSource> pSource(pImp->getSourceId(), TyDb::kForRead);
    return pSource.openStatus() == Tyrn::eOk && (pSource->brontuleSourceFlags() & flag) != 0;
}

Tyrn::ErrorStatus fetchViewRepInfoOfView(const TyDbObjectId& viewId, std::unique_ptr<TyDbViewRepInfo>& pInfo,
                                         uint32_t requiredSourceFlag, int32_t requiredViewType)
{
    // Cleared first, so that every failure below leaves the caller with a null pointer rather than
    // an earlier record.
    pInfo.reset();
    // The value 1 means no requirement and skips the source test, so views from other sources pass
    // too.
    if (requiredSourceFlag != kNoSourceRequirement && !brontuleSourceHasFlag(viewId, requiredSourceFlag))
        return Tyrn::eNotApplicable;
    if (!hasRequiredViewType(viewId, requiredViewType))
        return Tyrn::eNotApplicable;
    ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor();
    if (!pEvents)
        return Tyrn::eNotApplicable;
    // Filled in a local pointer and moved out only on success, so a partly filled record never
    // reaches the caller.
    auto pFetched = std::make_unique<TyDbViewRepInfo>();
    if (pEvents->getViewRepInfo(viewId, pFetched.get()) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    pInfo = std::move(pFetched);
    return Tyrn::eOk;
}

// Callers need to test both the status and the pointer, because a border without a viewport gives
// eOk with a null pInfo.
Tyrn::ErrorStatus fetchViewRepInfo(const TyRxObject* pObject, std::unique_ptr<TyDbViewRepInfo>& pInfo,
                                   uint32_t requiredSourceFlag, int32_t requiredViewType)
{
    pInfo.reset();
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = viewRepIdFromViewBorder(pObject, viewId); es != Tyrn::eOk || viewId.isNull())
        return es;
    return fetchViewRepInfoOfView(viewId, pInfo, requiredSourceFlag, requiredViewType);
}

// No source capability is required, but a view of any other type gives eNotApplicable and a null
// pInfo.
Tyrn::ErrorStatus fetchDetailViewRepInfo(const TyDbObjectId& viewId, std::unique_ptr<TyDbViewRepInfo>& pInfo)
{
    return fetchViewRepInfoOfView(viewId, pInfo, kNoSourceRequirement, TyDbViewRep::kDetailView);
}

// Takes ownership of the record, which is freed on return, and expects it to be non-null. The
// guard keeps the object readable for the whole setViewRepInfo call and restores write access when
// it goes out of scope.
void handBackViewRepInfo(TyRxObject* pObject, std::unique_ptr<TyDbViewRepInfo> pInfo)
{
    const EditedObjectReadable readable(pObject);
    if (ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor())
        pEvents->setViewRepInfo(pInfo->viewRepId(), pInfo.get());
}

EditedObjectReadable::EditedObjectReadable(TyRxObject* pObject)
{
    auto* pEdited = TyDbObject::cast(pObject);
    // Objects that are not open for write are left alone, and nothing is recorded for the
    // destructor to undo.
    if (!pEdited || !pEdited->isWriteEnabled())
        return;
    pEdited->downgradeOpen();
    mpDowngraded = pEdited;
}

EditedObjectReadable::~EditedObjectReadable()
{
    // Returns the object to write mode, so the caller can go on editing it after the hand-back.
    if (mpDowngraded)
        mpDowngraded->upgradeOpen();
}

}
