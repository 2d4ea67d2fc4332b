/*
 * Creates an associative action with a view action body for one drawing view and links them.
 * Action and body are posted to the database first; the body is then opened by its new id, told
 * its view, made that view's owner, and last given its viewports.
 */
#include "action/TyDbAssocViewRepActionFactory.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "assoc/TyDbAssocActionBody.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbViewRep.h"

TyDbAssocViewRepActionFactory* TyDbAssocViewRepActionFactory::instance()
{
    // The one instance is built on the first call and lives until the program ends, so callers
    // must not delete the pointer.
    static TyDbAssocViewRepActionFactory msFactory;
    return &msFactory;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionFactory::createViewRepActionBodyInstance(const TyDbObjectId& viewBorderId,
                                                                                 const TyDbObjectId& parentViewRepId,
                                                                                 const TyDbObjectId& viewRepId,
                                                                                 TyDbObjectId& bodyId,
                                                                                 TyDbObjectId& actionId) const
{
    // Cleared before anything can fail, so ids left over from a caller's earlier use do not
    // survive into this call.
    bodyId.setNull();
    actionId.setNull();
    if (const Tyrn::ErrorStatus es = TyDbAssocActionBody::createActionAndActionBodyAndPostToDatabase(
            TyDbAssocViewRepActionBody::desc(), viewBorderId, actionId, bodyId);
        es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(bodyId, TyDb::kForWrite);
    if (pBody.openStatus() != Tyrn::eOk)
        return pBody.openStatus();
    pBody->setViewRepId(viewRepId);
    // The body hard-owns the view: the view's owner is the body.
    {
        // This scope ends the write opening of the view before the viewports are set below.
        TyDbObjectPointer<TyDbViewRep> pView(viewRepId, TyDb::kForWrite);
        if (pView.openStatus() == Tyrn::eOk)
            pView->setOwnerId(bodyId);
    }
    return pBody->setCurrentAndParentViewport(viewBorderId, parentViewRepId);
}
