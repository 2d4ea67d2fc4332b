/*
 * Follows the links from a view to its body, from an action to its body, and from an action to the
 * actions that depend on it. Each object is opened just for the one question and only ids are
 * handed back.
 */
#include "TyHvActionLinks.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocAction.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRep.h"

bool tyhvIsViewActionBody(const TyDbObjectId& bodyId)
{
    const TyRxClass* pClass = bodyId.objectClass();
    // The class comes from the id, so the object need not be opened. A null id class or an
    // unregistered body class answers false, and derived body classes count too.
    return pClass && TyDbAssocViewRepActionBody::desc() && pClass->isDerivedFrom(TyDbAssocViewRepActionBody::desc());
}

TyDbObjectId tyhvBodyOfAction(const TyDbObjectId& actionId)
{
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    return pAction.openStatus() == Tyrn::eOk ? pAction->actionBody() : TyDbObjectId();
}

Tyrn::ErrorStatus tyhvActionsDependentOnAction(const TyDbObjectId& actionId, bool readDependenciesWanted,
                                               bool writeDependenciesWanted, TyDbObjectIdArray& actionIds)
{
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForRead);
    // Only this one status is worth a second try; any other failure is returned as it stands.
    if (pAction.openStatus() == Tyrn::eWasOpenForWrite)
        pAction.open(actionId, TyDb::kForNotify);
    if (pAction.openStatus() != Tyrn::eOk)
        return pAction.openStatus();
    return TyDbAssocAction::getActionsDependentOnObject(pAction.object(), readDependenciesWanted,
                                                       writeDependenciesWanted, actionIds);
}

Tyrn::ErrorStatus tyhvBodyOfView(const TyDbObjectId& viewRepId, TyDbObjectId& bodyId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    // The owner is taken without checking its class, so a caller that needs a view action body
    // must ask tyhvIsViewActionBody as well. When the view does not open, bodyId keeps its former
    // value.
    bodyId = pView->ownerId();
    return bodyId.isNull() ? Tyrn::eNullBlockName : Tyrn::eOk;
}
