#pragma once
// A 3D solid body of the modeler. The stand-in keeps no modeler geometry: a body is the box its geometry
// fills, in world coordinates, and its revision GUID (the host's TyDbRevisionGuidPE is attached to
// the class); it ends a chain of nested block references in model space.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"

struct TyDbModelerBody;

class TYHOST_EXPORT TyDb3dSolid : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDb3dSolid);
    TyDb3dSolid();
    ~TyDb3dSolid() override;

    // The box of the body's geometry: eInvalidExtents (and nothing changed) when a coordinate of
    // minPoint lies above that of maxPoint. Needs write-enabled; a body that tracks its revisions
    // gets a new GUID, as it does when it is transformed.
    Tyrn::ErrorStatus setBodyBox(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    // The body's box; eInvalidExtents for a body without one.
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;

private:
    friend struct TyDbModelerBody;
    TyDbModelerBody* mpBody;
};
