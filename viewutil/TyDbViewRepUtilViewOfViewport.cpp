#include "TyDbViewRepUtilViewOfViewport.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

Tyrn::ErrorStatus tyhvViewOfViewport(const TyDbObjectId& viewportId, TyDbObjectId& viewId)
{
    TyDbObjectId layoutBlockId;
    {
        accessTyDbObjectForRead<TyDbViewport> pViewport(viewportId);
        if (pViewport.openStatus() != Tyrn::eOk)
            return pViewport.openStatus();
        layoutBlockId = pViewport->ownerId();
    }
    viewId.setNull();
    TyDbObjectIdArray viewIds;
    TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(layoutBlockId, viewIds);
    for (const TyDbObjectId& candidateId : viewIds) {
        // A view being generated or edited is open for write: it is read as it is.
        accessTyDbObjectForRead<TyDbViewRep> pView(candidateId);
        if (pView.openStatus() != Tyrn::eOk)
            continue;
        const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
        if (pImp->viewportId() == viewportId || pImp->getImageViewportId() == viewportId) {
            viewId = candidateId;
            return Tyrn::eOk;
        }
    }
    return Tyrn::eOk;
}
