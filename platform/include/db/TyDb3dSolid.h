#pragma once
// A 3D solid body of the modeler. The stand-in keeps no modeler geometry: the class stands for the
// bodies that end a chain of nested block references in model space.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"

class TYHOST_EXPORT TyDb3dSolid : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDb3dSolid);
    TyDb3dSolid();
    ~TyDb3dSolid() override;
};
