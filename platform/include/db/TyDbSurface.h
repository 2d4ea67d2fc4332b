#pragma once
// A surface body of the modeler; it ends a chain of nested block references in model
// space. The stand-in keeps its box and revision GUID only (TyDbModelerEntity).
#include "TyHostExport.h"
#include "db/TyDbModelerEntity.h"

class TYHOST_EXPORT TyDbSurface : public TyDbModelerEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbSurface);
    TyDbSurface();
};
