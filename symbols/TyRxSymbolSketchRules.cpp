// The pieces the section and detail sketch rules share.
#include "TyRxSymbolSketchRules.h"

#include "assoc/TyDbAssocPersSubentIdPE.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCurve3d.h"
#include "md/TyDbDezirOzoSymbolDrawContext.h"
#include "ge/TyGeTol.h"

#include <cmath>

namespace {

constexpr double kCompareTolerance = 1e-6;

TyGeTol compareTolerance()
{
    TyGeTol tol;
    tol.setEqualPoint(kCompareTolerance);
    tol.setEqualVector(kCompareTolerance);
    return tol;
}

bool vertexDiffers(const TyDbPolyline& a, const TyDbPolyline& b, unsigned int i, const TyGeTol& tol)
{
    TyGePoint2d pa, pb;
    a.getPointAt(i, pa);
    b.getPointAt(i, pb);
    return !pa.isEqualTo(pb, tol);
}

}

void tyhvAppendSegmentCurves(const TyDbPolyline& polyline, TyArray<TyGeCurve3d*>& curves)
{
    for (unsigned int i = 0; i + 1 < polyline.numVerts(); ++i) {
        TyGePoint3d start, end;
        double bulge = 0.0;
        if (polyline.getPointAt(i, start) != Tyrn::eOk || polyline.getPointAt(i + 1, end) != Tyrn::eOk ||
            polyline.getBulgeAt(i, bulge) != Tyrn::eOk)
            continue;
        if (TyGeCurve3d* pCurve = TyDbDezirOzoSymbolDrawContext::getCurve(start, end, bulge))
            curves.append(pCurve);
    }
}

bool tyhvPolylinesDiffer(const TyDbPolyline& definition, const TyDbPolyline& copy)
{
    const TyGeTol tol = compareTolerance();
    const unsigned int n = definition.numVerts();
    if (n != copy.numVerts() || !definition.normal().isEqualTo(copy.normal(), tol))
        return true;
    for (unsigned int i = 0; i + 1 < n; ++i) {
        if (vertexDiffers(definition, copy, i, tol) || vertexDiffers(definition, copy, i + 1, tol))
            return true;
        double bulge = 0.0, copyBulge = 0.0;
        definition.getBulgeAt(i, bulge);
        copy.getBulgeAt(i, copyBulge);
        if (std::fabs(bulge - copyBulge) > kCompareTolerance)
            return true;
    }
    return false;
}

Tyrn::ErrorStatus tyhvDefinitionEdges(const TyDbEntity& entity, TyDbAssocPersSubentIdPE*& pProtocol,
                                      TyArray<TyDbSubentId>& edges)
{
    pProtocol = TyDbAssocPersSubentIdPE::cast(entity.queryX(TyDbAssocPersSubentIdPE::desc()));
    if (!pProtocol)
        return Tyrn::eNoGeometry;
    if (const Tyrn::ErrorStatus es = pProtocol->getAllSubentities(&entity, TyDb::kEdgeSubentType, edges);
        es != Tyrn::eOk)
        return es;
    return edges.isEmpty() ? Tyrn::eNotApplicable : Tyrn::eOk;
}
