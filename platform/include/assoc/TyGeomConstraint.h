#pragma once
// A geometric constraint that a 2D constraint group records: its kind, the constrained
// geometry it ties (sub-entities by their full paths, in the order given) and, for a
// horizontal constraint, the coordinate system it is horizontal in. An explicit constraint
// also carries a value (a distance or an angle the user gave).
#include "TyHostExport.h"
#include "db/TyDbSubentId.h"
#include "ge/TyGeMatrix3d.h"
#include "pal/TyArray.h"
#include "rx/TyRxObject.h"

class TYHOST_EXPORT TyGeomConstraint : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyGeomConstraint);

    enum GeomConstraintType : int {
        kPerpendicular = 1,
        kParallel = 2,
        kHorizontal = 3,
        kCoincident = 4,
        kTangent = 5,
        // The kind of an explicit constraint: a distance the user gave.
        kDistance = 6,
    };

    TyGeomConstraint();
    TyGeomConstraint(GeomConstraintType type, const TyArray<TyDbFullSubentPath>& geometry,
                     const TyGeMatrix3d& coordSystem);
    ~TyGeomConstraint() override;

    GeomConstraintType constraintType() const { return mType; }
    const TyArray<TyDbFullSubentPath>& geometry() const { return mGeometry; }
    const TyGeMatrix3d& coordSystem() const { return mCoordSystem; }
    // Whether this constraint ties the same kind over the same geometry (in any order).
    bool isSameAs(GeomConstraintType type, const TyArray<TyDbFullSubentPath>& geometry) const;

private:
    GeomConstraintType mType = kPerpendicular;
    TyArray<TyDbFullSubentPath> mGeometry;
    TyGeMatrix3d mCoordSystem;
};

class TYHOST_EXPORT TyExplicitConstraint : public TyGeomConstraint {
public:
    TYRX_DECLARE_MEMBERS(TyExplicitConstraint);
    TyExplicitConstraint();
    TyExplicitConstraint(const TyArray<TyDbFullSubentPath>& geometry, double value);

    double value() const { return mValue; }

private:
    double mValue = 0.0;
};
