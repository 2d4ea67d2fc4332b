/*
 * Answers questions about drawing views and the objects tied to them, either from the objects
 * themselves or by passing the question to the event reactor. A border stands for the view behind
 * its viewport and resolves to that view's id, while other entities resolve to their own. The
 * search for an action body goes from an object to the actions that depend on it, and from each
 * action to its body.
 */
#include "viewutil/TyDbViewRepUtilEntityLookups.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "assoc/TyDbAssocAction.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

bool TyDbViewRepUtil::isSupportedAutomationEntity(const TyDbEntity* pEntity)
{
    return pEntity && pEntity->isKindOf(TyDbViewBorder::desc());
}

TyDbObjectId TyDbViewRepUtil::getTargetObjectId(const TyDbEntity* pEntity)
{
    if (!pEntity)
        return TyDbObjectId();
    const TyDbViewBorder* pBorder = TyDbViewBorder::cast(pEntity);
    if (!pBorder)
        return pEntity->objectId();
    TyDbObjectId viewId;
    TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(pBorder->viewportId(), viewId);
    return viewId;
}

TyString TyDbViewRepUtil::getCutBodiesJsonString(const TyDbObjectId& viewId)
{
    // With no reactor the answer is an empty string, which a caller cannot tell from a reactor
    // that returned empty text.
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    return pReactor ? pReactor->getCutBodiesJsonString(viewId) : TyString();
}

bool TyDbViewRepUtil::isDerivedFromCutView(const TyDbObjectId& viewId)
{
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    return pReactor && pReactor->isDerivedFromCutView(viewId);
}

Tyrn::ErrorStatus TyDbViewRepUtil::getActionBodyDependentOnObject(const TyDbObjectId& objectId,
                                                                  const TyRxClass* pBodyClass,
                                                                  TyDbObjectId& actionBodyId)
{
    // Cleared first, so the id is null on return unless a match is found.
    actionBodyId = TyDbObjectId();
    TyDbObjectIdArray actionIds;
    {
        // The inner scope closes the object before any action is opened; only the collected ids
        // are needed afterwards.
        TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForRead);
        if (pObject.openStatus() != Tyrn::eOk)
            return pObject.openStatus();
        if (const Tyrn::ErrorStatus es =
                TyDbAssocAction::getActionsDependentOnObject(pObject.object(), true, true, actionIds);
            es != Tyrn::eOk)
            return es;
    }
    for (const TyDbObjectId& actionId : actionIds) {
        TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
        if (pAction.openStatus() != Tyrn::eOk)
            continue;
        const TyDbObjectId bodyId = pAction->actionBody();
        // The class is read from the id, so the body itself is not opened here. The first body
        // whose class derives from pBodyClass wins, in the order the actions were collected.
        const TyRxClass* pClass = bodyId.objectClass();
        if (!bodyId.isNull() && pClass && pClass->isDerivedFrom(pBodyClass)) {
            actionBodyId = bodyId;
            return Tyrn::eOk;
        }
    }
    return Tyrn::eNotApplicable;
}
