#pragma once
// An ellipse entity: centre, unit normal, major axis (its direction and length the major
// radius), the ratio of the minor radius to the major one and start and end angles. The minor
// axis is normal x majorAxis times the ratio. The angles are geometric: measured about the
// normal from the major axis to the ray through the point, counterclockwise, so the point of
// angle a lies on the ray of direction cos a * majorAxis + sin a * minorAxis (both unit).
// The ellipse runs counterclockwise from the start angle to the end angle; an end angle a full
// turn above the start angle gives the whole ellipse. Its parameter is that of the geometry
// library's elliptical arc: the point of parameter t is
// centre + cos t * majorAxis + sin t * minorAxis, and the angle a has the parameter
// atan2(sin a, ratio * cos a).
#include "TyHostExport.h"
#include "db/TyDbCurve.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyDbEllipse : public TyDbCurve {
public:
    TYRX_DECLARE_MEMBERS(TyDbEllipse);
    // The whole unit circle about the origin in the xy plane (major axis the x axis, ratio 1).
    TyDbEllipse();
    ~TyDbEllipse() override;

    // Sets every part at once. eInvalidInput for a zero major axis, a zero normal or one that
    // is not perpendicular to the major axis (beyond the default vector tolerance), or a ratio
    // outside (0, 1]; the ellipse is then unchanged. The normal is made unit; the angles are
    // kept as given. Needs write-enabled.
    Tyrn::ErrorStatus set(const TyGePoint3d& center, const TyGeVector3d& unitNormal, const TyGeVector3d& majorAxis,
                          double radiusRatio, double startAngle = 0.0, double endAngle = 6.283185307179586);

    TyGePoint3d center() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setCenter(const TyGePoint3d& center);
    TyGeVector3d normal() const;
    TyGeVector3d majorAxis() const;
    TyGeVector3d minorAxis() const;
    double radiusRatio() const;
    // eInvalidInput for a ratio outside (0, 1]. Needs write-enabled.
    Tyrn::ErrorStatus setRadiusRatio(double ratio);
    double startAngle() const;
    double endAngle() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setStartAngle(double angle);
    Tyrn::ErrorStatus setEndAngle(double angle);

    // Whether the ellipse is whole (its end angle a full turn, or more, above its start).
    bool isClosed() const override;
    // An elliptical arc over the parameters of the two angles, the end raised by whole turns
    // above the start.
    Tyrn::ErrorStatus getGeCurve(TyGeCurve3d*& pCurve, const TyGeTol& tol = TyGeContext::gTol) const override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

    // The entity's properties, then the ellipse's geometry.
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;

protected:
    // Rigid motions, mirrors and uniform scalings (a mirror reverses the normal and keeps the
    // points of the angles); eInvalidInput for any other matrix, which leaves the ellipse
    // unchanged.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;

private:
    Imp* mpImp;
};
