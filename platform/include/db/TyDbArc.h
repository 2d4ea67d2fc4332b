#pragma once
// An arc entity: centre, unit normal, radius and start and end angles. The angles are measured
// counterclockwise about the normal in the arc's frame: z the normal, x the unit part of the
// normal's perpendicular vector (TyGeVector3d::perpVector), y = z x x; the point of angle a is
// centre + radius * (cos a * x + sin a * y). The arc runs counterclockwise from the start angle
// to the end angle (an end angle at or below the start angle is reached after whole turns). Its
// parameter is the angle: from the start angle to the end angle so reached.
#include "TyHostExport.h"
#include "db/TyDbCurve.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyDbArc : public TyDbCurve {
public:
    TYRX_DECLARE_MEMBERS(TyDbArc);
    // The half unit circle about the origin in the xy plane, from angle 0 to pi.
    TyDbArc();
    // A zero normal is taken as the z axis; another is made unit. A radius that is not above 0
    // is taken as 1. The angles are kept as given.
    TyDbArc(const TyGePoint3d& center, const TyGeVector3d& normal, double radius, double startAngle, double endAngle);
    ~TyDbArc() override;

    TyGePoint3d center() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setCenter(const TyGePoint3d& center);
    TyGeVector3d normal() const;
    // eInvalidInput for the zero vector; another length is made unit. The angles stay, so the
    // arc turns with its new frame. Needs write-enabled.
    Tyrn::ErrorStatus setNormal(const TyGeVector3d& normal);
    double radius() const;
    // eInvalidInput for a radius that is not above 0. Needs write-enabled.
    Tyrn::ErrorStatus setRadius(double radius);
    double startAngle() const;
    // Radians in the arc's frame, kept as given. Needs write-enabled.
    Tyrn::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    Tyrn::ErrorStatus setEndAngle(double angle);

    // A circular arc whose reference direction is the frame's x axis and whose angles are the
    // arc's, the end angle raised by whole turns above the start angle.
    Tyrn::ErrorStatus getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol = TyGeContext::gTol) const override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

    // The entity's properties, then the arc's geometry.
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;

protected:
    // Rigid motions, mirrors and uniform scalings, the angles measured again in the new frame;
    // eInvalidInput for any other matrix, which leaves the arc unchanged.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;

private:
    Imp* mpImp;
};
