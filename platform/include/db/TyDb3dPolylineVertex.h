#pragma once
// A vertex of a 3D polyline: an entity the polyline owns, holding one position. It lives in the
// database with its polyline and is filed, cloned, erased and undone as its own object.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGePoint3d.h"

class TYHOST_EXPORT TyDb3dPolylineVertex : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDb3dPolylineVertex);
    // At the origin.
    TyDb3dPolylineVertex();
    explicit TyDb3dPolylineVertex(const TyGePoint3d& position);
    ~TyDb3dPolylineVertex() override;

    TyGePoint3d position() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setPosition(const TyGePoint3d& position);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

protected:
    // The position moved by the matrix (any matrix).
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;

private:
    Imp* mpImp;
};
