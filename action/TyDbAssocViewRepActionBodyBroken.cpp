// What a view's action does, before each evaluation, about objects it depends on that are gone:
// it erases itself, and so its view, when the view cannot live without them, and otherwise drops
// the parameters that lost their objects.
#include "action/TyDbAssocViewRepActionBody.h"

#include "action/TyDbAssocViewBorderActionParam.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "action/TyDbAssocViewSymbolActionParam.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDependency.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <optional>

namespace {

bool isCutView(TyDbViewRep::ViewType type)
{
    return type == TyDbViewRep::kSectionView || type == TyDbViewRep::kDetailView;
}

// The dependency is gone, erased, or leads to an object that is gone. An object already open (the
// parent's action in a nested evaluation) is still there.
bool isDependencyBroken(const TyDbObjectId& dependencyId)
{
    TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
    if (pDependency.openStatus() != Tyrn::eOk || pDependency->status() == kErasedAssocStatus)
        return true;
    const TyDbObjectId objectId = pDependency->dependentOnObject();
    if (objectId.isErased())
        return true;
    accessTyDbObjectForRead<TyDbObject> object(objectId);
    return object.openStatus() != Tyrn::eOk;
}

// Parameters whose loss the evaluation handles on its own terms: the border and the parent
// decide whether the view stays, the hatch manager mends its own hatches.
bool isKeptWhenErased(const TyString& name)
{
    for (const char16_t* kept : {TyDbAssocViewRepActionBody::kCurrentViewBorderParamName,
                                 TyDbAssocViewRepActionBody::kViewRepParamName,
                                 TyDbAssocViewRepActionBody::kHatchManagerParamName}) {
        if (name == TyString(kept))
            return true;
    }
    return false;
}

// The view's kind; nothing when the view does not open.
std::optional<TyDbViewRep::ViewType> viewTypeOf(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return std::nullopt;
    return TyDbImpViewRep::of(pView)->viewType();
}

}

bool TyDbAssocViewRepActionBody::IsParentViewErased() const
{
    const TyDbObjectId paramId = paramAtName(kViewRepParamName);
    if (paramId.isNull())
        return false;
    TyDbObjectPointer<TyDbAssocViewRepActionParam> pParam(paramId, TyDb::kForRead);
    if (pParam.openStatus() != Tyrn::eOk)
        return true;
    TyDbObjectIdArray dependencyIds;
    pParam->getDependencies(true, true, dependencyIds);
    for (int i = dependencyIds.length() - 1; i >= 0; --i) {
        if (isDependencyBroken(dependencyIds[i]))
            return true;
    }
    return false;
}

bool TyDbAssocViewRepActionBody::processErasedOrBrokenDependencies()
{
    assertReadEnabled();
    bool eraseMe = false;
    if (IsParentViewErased()) {
        // A view without parent has no alignment to break or repair.
        setFlag(kNoAlignment);
        unsetFlag(kAlignmentBroken);
        removeParamsAtName(kViewRepParamName);
        const std::optional<TyDbViewRep::ViewType> type = viewTypeOf(mViewRepId);
        eraseMe = type && isCutView(*type);
    }
    if (!eraseMe && !canEraseMe()) {
        processErasedOrBrokenParameters();
        return false;
    }
    markErased();
    processErasedOrBrokenParameters();
    return true;
}

void TyDbAssocViewRepActionBody::markErased()
{
    assertWriteEnabled();
    {
        accessTyDbObjectForRead<TyDbAssocAction> action(parentAction());
        if (action.openStatus() == Tyrn::eOk)
            TyDbAssocAction::currentEvaluationCallback()->setActionEvaluationErrorStatus(
                action.object(), Tyrn::ErrorStatus(kViewActionErasedError));
    }
    setStatus(kErasedAssocStatus, true);
    const std::optional<TyDbViewRep::ViewType> type = viewTypeOf(mViewRepId);
    const TyDbObjectId parentParamId = paramAtName(kViewRepParamName);
    if (!type || !isCutView(*type) || parentParamId.isNull())
        return;
    // The parent keeps no section line or detail boundary of a view that is gone.
    TyDbObjectId parentBodyId;
    {
        TyDbObjectPointer<TyDbAssocViewRepActionParam> pParentParam(parentParamId, TyDb::kForRead);
        if (pParentParam.openStatus() == Tyrn::eOk)
            parentBodyId = pParentParam->actionBodyId();
    }
    if (parentBodyId.isNull() || parentBodyId.isErased())
        return;
    const TyDbObjectId symbolId = viewSymbol();
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pParentBody(parentBodyId, TyDb::kForWrite);
    if (pParentBody.openStatus() == Tyrn::eOk)
        pParentBody->removeViewSymbolParam(symbolId);
}

bool TyDbAssocViewRepActionBody::canEraseMe() const
{
    assertReadEnabled();
    if (isFlagOn(kNeedBeErased))
        return true;
    {
        TyDbObjectPointer<TyDbAssocViewBorderActionParam> pBorderParam(paramAtName(kCurrentViewBorderParamName),
                                                                       TyDb::kForRead);
        if (pBorderParam.openStatus() == Tyrn::eOk && pBorderParam->status() == kErasedAssocStatus)
            return true;
    }
    const std::optional<TyDbViewRep::ViewType> type = viewTypeOf(mViewRepId);
    if (!type)
        return false;
    if (isCutView(*type))
        return viewSymbol().isNull();
    const TyDbObjectId viewportId = currentViewport();
    return viewportId.isNull() || viewportId.isErased();
}

void TyDbAssocViewRepActionBody::processErasedOrBrokenParameters()
{
    assertReadEnabled();
    TyDbObjectIdArray paramIds;
    {
        accessTyDbObjectForRead<TyDbAssocAction> action(parentAction());
        if (action.openStatus() == Tyrn::eOk)
            paramIds = action->ownedParams();
    }
    for (const TyDbObjectId& paramId : paramIds) {
        TyString name;
        TyDbObjectId symbolId;
        {
            TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForRead);
            if (pParam.openStatus() != Tyrn::eOk || pParam->status() != kErasedAssocStatus)
                continue;
            name = pParam->name();
            if (const auto* pSymbolParam = TyDbAssocViewSymbolActionParam::cast(pParam.object());
                pSymbolParam && name == TyString(kViewSymbolParamName))
                symbolId = pSymbolParam->viewSymbolId();
        }
        if (!isKeptWhenErased(name))
            removeErasedParameter(paramId, name, symbolId);
    }
    TyDbObjectPointer<TyDbAssocViewRepHatchManager> pManager(paramAtName(kHatchManagerParamName), TyDb::kForWrite);
    if (pManager.openStatus() == Tyrn::eOk)
        pManager->processErasedOrBrokenViewRepHatches();
}

void TyDbAssocViewRepActionBody::removeErasedParameter(const TyDbObjectId& paramId, const TyString& name,
                                                       const TyDbObjectId& symbolId)
{
    assertWriteEnabled();
    if (name == TyString(kViewSymbolParamName) && !symbolId.isNull())
        removeViewSymbol(symbolId);
    if (name == TyString(kViewLabelParamName))
        setFlag(kShowLabelOverride);
    removeParam(paramId, true);
}
