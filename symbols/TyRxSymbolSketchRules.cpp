// The pieces the section and detail sketch rules share.
#include "TyRxSymbolSketchRules.h"

#include "assoc/TyDbAssocPersSubentIdPE.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCompositeCurve3d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeTol.h"

#include <cmath>
#include <memory>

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
    // The segments are taken from the polyline's own curve, in the polyline's plane: a sketch
    // lies in its view's plane of the sketch block, which for a view seen from the front is not
    // the x-y plane the symbols' draw context makes its curves in.
    TyGeCurve3d* pWhole = nullptr;
    if (polyline.numVerts() < 2 || polyline.getGeCurve(pWhole) != Tyrn::eOk)
        return;
    const std::unique_ptr<TyGeCurve3d> pOwned(pWhole);
    const auto* pComposite = static_cast<const TyGeCompositeCurve3d*>(pWhole);
    for (unsigned int i = 0; i + 1 < polyline.numVerts(); ++i) {
        TyGePoint2d start, end;
        if (polyline.getPointAt(i, start) != Tyrn::eOk || polyline.getPointAt(i + 1, end) != Tyrn::eOk
            || start.isEqualTo(end, TyGeTol()))
            continue;
        curves.append(static_cast<TyGeCurve3d*>(pComposite->curveList()[int(i)]->copy()));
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
