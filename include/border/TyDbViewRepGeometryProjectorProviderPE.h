#pragma once
// Internal to the module: shared between its folders, not exported.
// The protocol extension of drawing views that hands the host a view's geometry projector.
#include "db/TyDbGeometryProjector.h"

class TyDbViewRepGeometryProjectorProviderPE : public TyDbGeometryProjectorProviderPE {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepGeometryProjectorProviderPE);
    static TyDbViewRepGeometryProjectorProviderPE& instance();

    // The projector the view's implementation keeps, following the view; null for an object
    // that is not a drawing view with an implementation.
    TyDbGeometryProjector* getGeometryProjector(const TyDbObject* pObject) const override;
};
