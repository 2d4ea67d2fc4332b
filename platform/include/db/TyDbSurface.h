#pragma once
// A surface body of the modeler. The stand-in keeps no modeler geometry: the class stands for the
// bodies that end a chain of nested block references in model space.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"

class TYHOST_EXPORT TyDbSurface : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbSurface);
    TyDbSurface();
    ~TyDbSurface() override;
};
