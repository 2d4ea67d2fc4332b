/*
 * Gives callers the geometry projector that a drawing view's implementation supplies, through one
 * shared provider object.
 */
#include "border/TyDbViewRepGeometryProjectorProviderPE.h"

#include "border/TyDbViewRepGeometryProjector.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewRepGeometryProjectorProviderPE, TyDbGeometryProjectorProviderPE)

TyDbViewRepGeometryProjectorProviderPE& TyDbViewRepGeometryProjectorProviderPE::instance()
{
    static TyDbViewRepGeometryProjectorProviderPE sInstance;
    return sInstance;
}

TyDbGeometryProjector* TyDbViewRepGeometryProjectorProviderPE::getGeometryProjector(const TyDbObject* pObject) const
{
    const TyDbViewRep* pView = TyDbViewRep::cast(pObject);
    const TyDbImpViewRep* pImp = pView ? TyDbImpViewRep::of(pView) : nullptr;
    // An object that isn't a view, or a view without an implementation, gives null, so callers
    // must be ready for it.
    return pImp ? pImp->projector() : nullptr;
}
