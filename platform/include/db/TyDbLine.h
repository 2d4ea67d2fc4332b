#pragma once
// A line entity: the straight segment from a start point to an end point. Its parameter runs
// from 0 at the start to 1 at the end, as that of the geometry library's line segment.
#include "TyHostExport.h"
#include "db/TyDbCurve.h"
#include "ge/TyGePoint3d.h"

class TYHOST_EXPORT TyDbLine : public TyDbCurve {
public:
    TYRX_DECLARE_MEMBERS(TyDbLine);
    // Both points at the origin.
    TyDbLine();
    TyDbLine(const TyGePoint3d& start, const TyGePoint3d& end);
    ~TyDbLine() override;

    TyGePoint3d startPoint() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setStartPoint(const TyGePoint3d& point);
    TyGePoint3d endPoint() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setEndPoint(const TyGePoint3d& point);

    // A line segment, of zero length too for a line whose points coincide.
    Tyrn::ErrorStatus getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol = TyGeContext::gTol) const override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

    // The entity's properties, then the line's geometry.
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;

protected:
    // Both points moved by the matrix (any matrix).
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;

private:
    Imp* mpImp;
};
