#pragma once
// A 2D constraint group: an association action on a work plane that records which
// sub-entities are constrained (each by its full sub-entity path) and the geometric
// constraints between them. The stand-in records constraints and does not solve them:
// evaluating the group changes no geometry. Each entity whose geometry the group holds gets
// a read and write dependency of the group, so that the group is found from the entity.
#include "TyHostExport.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyGeomConstraint.h"
#include "ge/TyGePlane.h"

class TYHOST_EXPORT TyDbAssoc2dConstraintGroup : public TyDbAssocAction {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssoc2dConstraintGroup);

    // On the xy plane through the origin.
    TyDbAssoc2dConstraintGroup();
    explicit TyDbAssoc2dConstraintGroup(const TyGePlane& workPlane);
    ~TyDbAssoc2dConstraintGroup() override;

    TyGePlane getWorkPlane() const;
    // Needs write-enabled. eInvalidInput for an invalid plane.
    Tyrn::ErrorStatus setWorkPlane(const TyGePlane& workPlane);

    // Records the sub-entity as constrained geometry. eAlreadyInGroup when it is recorded
    // already; eInvalidInput for a path without entity or sub-entity; the group must be in a
    // database and open for write (its dependency on the entity is made there).
    Tyrn::ErrorStatus addConstrainedGeometry(const TyDbFullSubentPath& path);
    TyArray<TyDbFullSubentPath> constrainedGeometry() const;
    // Records a constraint over geometry the group holds (the paths in order; one path for a
    // horizontal constraint, whose coordinate system is `coordSystem`, two for the others).
    // eAlreadyInGroup when the same constraint is recorded; eConstraintAlreadyHolds when the
    // geometry already holds it through another one (a parallel constraint between two
    // sub-entities that are each perpendicular to one and the same third one);
    // eInvalidInput for geometry not in the group or a wrong number of paths.
    Tyrn::ErrorStatus addGeometricalConstraint(TyGeomConstraint::GeomConstraintType type,
                                               const TyArray<TyDbFullSubentPath>& geometry,
                                               const TyGeMatrix3d& coordSystem = TyGeMatrix3d());
    // Records an explicit constraint with its value over geometry the group holds.
    Tyrn::ErrorStatus addExplicitConstraint(const TyArray<TyDbFullSubentPath>& geometry, double value);
    // The constraints in the order they were added; owned by the group.
    Tyrn::ErrorStatus getConstraints(TyArray<TyGeomConstraint*>& constraints) const;
    // Removes and deletes one of the group's constraints. eNotInList for another.
    Tyrn::ErrorStatus deleteConstraint(TyGeomConstraint* pConstraint);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

private:
    Imp* mpImp;
};
