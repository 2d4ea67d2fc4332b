#pragma once
// A parameter that names edges of entities by edge references, as the point-reference
// parameter of an annotation action holds it for the edge its point lies on.
#include "TyHostExport.h"
#include "assoc/TyDbAssocActionParam.h"
#include "assoc/TyDbEdgeRef.h"
#include "pal/TyArray.h"

class TYHOST_EXPORT TyDbAssocEdgeActionParam : public TyDbAssocActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocEdgeActionParam);
    TyDbAssocEdgeActionParam();
    ~TyDbAssocEdgeActionParam() override;

    // Makes `edgeRef` the parameter's only edge; an empty reference leaves it without edge.
    // Needs write-enabled. eInvalidInput for an edge whose sub-entity is of no known kind or is
    // named by a class, which a drawing cannot hold; the edges kept are then unchanged.
    Tyrn::ErrorStatus setEdgeRef(const TyDbEdgeRef& edgeRef);
    // The parameter's edges in their order; the array is emptied first. eOk.
    Tyrn::ErrorStatus getEdgeRef(TyArray<TyDbEdgeRef>& edgeRefs) const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyArray<TyDbEdgeRef> mEdgeRefs;
};
