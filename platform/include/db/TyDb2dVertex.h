#pragma once
// A vertex of a 2D polyline: an entity the polyline owns, holding its position, the bulge of the
// segment to the next vertex (the tangent of a quarter of the arc's included angle, 0 for a
// straight segment) and its kind. It lives in the database with its polyline and is filed,
// cloned, erased and undone as its own object.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGePoint3d.h"

namespace TyDb {
// What a vertex is to its polyline.
enum Vertex2dType : int {
    k2dVertex = 0,
    k2dSplineCtlVertex = 1,
    k2dSplineFitVertex = 2,
    k2dCurveFitVertex = 3,
};
}

class TYHOST_EXPORT TyDb2dVertex : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDb2dVertex);
    // At the origin.
    TyDb2dVertex();
    explicit TyDb2dVertex(const TyGePoint3d& position, double bulge = 0.0);
    ~TyDb2dVertex() override;

    TyGePoint3d position() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setPosition(const TyGePoint3d& position);
    double bulge() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setBulge(double bulge);
    TyDb::Vertex2dType vertexType() const;
    // eInvalidInput for a value outside the enumeration. Needs write-enabled.
    Tyrn::ErrorStatus setVertexType(TyDb::Vertex2dType type);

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
