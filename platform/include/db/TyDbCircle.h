#pragma once
// A circle entity: centre, unit normal and radius. Its parameter is the angle about the normal,
// from 0 to 2 pi, measured from the x axis of the circle's frame: z the normal, x the unit part
// of the normal's perpendicular vector (TyGeVector3d::perpVector), y = z x x.
#include "TyHostExport.h"
#include "db/TyDbCurve.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyDbCircle : public TyDbCurve {
public:
    TYRX_DECLARE_MEMBERS(TyDbCircle);
    // The unit circle about the origin in the xy plane.
    TyDbCircle();
    // A zero normal is taken as the z axis; another is made unit. A radius that is not above 0
    // is taken as 1.
    TyDbCircle(const TyGePoint3d& center, const TyGeVector3d& normal, double radius);
    ~TyDbCircle() override;

    TyGePoint3d center() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setCenter(const TyGePoint3d& center);
    TyGeVector3d normal() const;
    // eInvalidInput for the zero vector; another length is made unit. Needs write-enabled.
    Tyrn::ErrorStatus setNormal(const TyGeVector3d& normal);
    double radius() const;
    // eInvalidInput for a radius that is not above 0. Needs write-enabled.
    Tyrn::ErrorStatus setRadius(double radius);

    // Always closed.
    bool isClosed() const override;
    // A full circular arc whose reference direction is the frame's x axis.
    Tyrn::ErrorStatus getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol = TyGeContext::gTol) const override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

    // The entity's properties, then the circle's geometry.
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;

protected:
    // Rigid motions, mirrors and uniform scalings; eInvalidInput for any other matrix (the
    // circle would become an ellipse), which leaves the circle unchanged.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;

private:
    Imp* mpImp;
};
