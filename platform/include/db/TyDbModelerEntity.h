#pragma once
// What the modeler's bodies (solids, surfaces, regions) share in the stand-in: no modeler
// geometry, only the box the body's geometry fills, in world coordinates, and its revision GUID
// (the host's TyDbRevisionGuidPE is attached to each body class). Each body class has its own
// run-time class; this base has none.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"

struct TyDbModelerBody;

class TYHOST_EXPORT TyDbModelerEntity : public TyDbEntity {
public:
    ~TyDbModelerEntity() override;

    // The box of the body's geometry: eInvalidExtents (and nothing changed) when a coordinate of
    // minPoint lies above that of maxPoint. Needs write-enabled; a body that tracks its revisions
    // gets a new GUID, as it does when it is transformed.
    Tyrn::ErrorStatus setBodyBox(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    // The text record's subclass marker is the body class's own name.
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    TyDbModelerEntity();
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    // The body's box; eInvalidExtents for a body without one.
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;

private:
    friend struct TyDbModelerBody;
    TyDbModelerBody* mpBody;
};
