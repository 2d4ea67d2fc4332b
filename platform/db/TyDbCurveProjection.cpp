// The orthogonal projection of a curve entity onto a plane, through the geometry library's
// projection of the entity's curve.
#include "db/TyDbCurve.h"

#include "ge/TyGeCurve3d.h"
#include "ge/TyGePlane.h"

#include <memory>

Tyrn::ErrorStatus TyDbCurve::getOrthoProjectedCurve(const TyGePlane& plane, TyDbCurve*& pProjected) const
{
    pProjected = nullptr;
    if (plane.normal().length() <= TyGeContext::gTol.equalVector())
        return Tyrn::eInvalidInput;
    TyGeCurve3d* pGeCurve = nullptr;
    if (const Tyrn::ErrorStatus es = getGeCurve(pGeCurve); es != Tyrn::eOk)
        return es;
    const std::unique_ptr<TyGeCurve3d> pOwned(pGeCurve);
    const std::unique_ptr<TyGeEntity3d> pFlat(pOwned->orthoProject(plane));
    if (!pFlat)
        return Tyrn::eNotApplicable;
    const TyGeVector3d normal = plane.normal().normal();
    return tydbConvertGelibCurveToTyDbCurve(static_cast<const TyGeCurve3d&>(*pFlat), pProjected, &normal);
}
