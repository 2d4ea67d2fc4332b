#pragma once
// A 3D solid body of the modeler; it ends a chain of nested block references in model
// space. The stand-in keeps its box and revision GUID only (TyDbModelerEntity).
#include "TyHostExport.h"
#include "db/TyDbModelerEntity.h"

class TYHOST_EXPORT TyDb3dSolid : public TyDbModelerEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDb3dSolid);
    TyDb3dSolid();

protected:
    // A shaded rendering shows the twelve edges of the body's box. Other drawings (the sheet's
    // plot, standard regenerations) show nothing of the body: the drawing views show it through
    // their projected curves.
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;
};
