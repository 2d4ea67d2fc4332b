// The constraints a 2D constraint group records.
#include "assoc/TyGeomConstraint.h"

#include "rx/TyRxClass.h"

TYRX_CONS_DEFINE_MEMBERS(TyGeomConstraint, TyRxObject)
TYRX_CONS_DEFINE_MEMBERS(TyExplicitConstraint, TyGeomConstraint)

TyGeomConstraint::TyGeomConstraint() = default;

TyGeomConstraint::TyGeomConstraint(GeomConstraintType type, const TyArray<TyDbFullSubentPath>& geometry,
                                   const TyGeMatrix3d& coordSystem)
    : mType(type), mGeometry(geometry), mCoordSystem(coordSystem)
{
}

TyGeomConstraint::~TyGeomConstraint() = default;

// Order does not matter: geometry {a, b} matches a recorded {b, a}, because each path is looked up
// anywhere in mGeometry. The coordinate system is not compared, so two constraints that differ
// only there count as the same.
bool TyGeomConstraint::isSameAs(GeomConstraintType type, const TyArray<TyDbFullSubentPath>& geometry) const
{
    if (type != mType || geometry.length() != mGeometry.length())
        return false;
    for (int i = 0; i < geometry.length(); ++i) {
        if (!mGeometry.contains(geometry[i]))
            return false;
    }
    return true;
}

TyExplicitConstraint::TyExplicitConstraint() = default;

// The type is fixed at kDistance and the matrix is default-constructed, leaving callers to choose
// only geometry and value.
TyExplicitConstraint::TyExplicitConstraint(const TyArray<TyDbFullSubentPath>& geometry, double value)
    : TyGeomConstraint(kDistance, geometry, TyGeMatrix3d()), mValue(value)
{
}
