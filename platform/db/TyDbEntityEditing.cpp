// The editing entry points of an entity (snap points, intersections, grips, class id, listing,
// drawing for an older save), each passing to the class's own part; snap points and
// intersections first to the overrules of the entity's class chain.
#include "db/TyDbCommandLine.h"
#include "db/TyDbEntity.h"
#include "db/TyDbGeometryOverrule.h"
#include "db/TyDbOsnapOverrule.h"
#include "rx/TyRxClass.h"

namespace {

// A null current overrule asks for the start of the chain. From there each overrule's default
// method finds the next one by passing itself as the current.
const TyDbOsnapOverrule* firstOsnapOverrule(const TyDbEntity* pEntity)
{
    return static_cast<const TyDbOsnapOverrule*>(TyRxOverrule::nextOverrule(pEntity, TyDbOsnapOverrule::desc(), nullptr));
}

const TyDbGeometryOverrule* firstGeometryOverrule(const TyDbEntity* pEntity)
{
    return static_cast<const TyDbGeometryOverrule*>(
        TyRxOverrule::nextOverrule(pEntity, TyDbGeometryOverrule::desc(), nullptr));
}

}

// The entity calls only the first overrule. That one decides whether the call goes further, and
// the last default method comes back to subGetOsnapPoints, so with overrules present the class's
// own part runs only if each of them passes the call on.
Tyrn::ErrorStatus TyDbEntity::getOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                             const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                             TyGePoint3dArray& snapPoints, TyArray<int>& geomIds) const
{
    assertReadEnabled();
    if (const TyDbOsnapOverrule* pOverrule = firstOsnapOverrule(this))
        return pOverrule->getOsnapPoints(this, osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform,
                                         snapPoints, geomIds);
    // Reached only when no overrule applies; the result is then the same as if a chain had passed
    // the call straight through.
    return subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints, geomIds);
}

// Works like the shorter form, but the insertion matrix goes along the chain, so an overrule can
// take it into account before the class's part sees it.
Tyrn::ErrorStatus TyDbEntity::getOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                             const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                             TyGePoint3dArray& snapPoints, TyArray<int>& geomIds,
                                             const TyGeMatrix3d& insertionMat) const
{
    assertReadEnabled();
    if (const TyDbOsnapOverrule* pOverrule = firstOsnapOverrule(this))
        return pOverrule->getOsnapPoints(this, osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform,
                                         snapPoints, geomIds, insertionMat);
    return subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints, geomIds,
                             insertionMat);
}

// Only overrules that apply to this entity are asked, not those of pEntity, so a.intersectWith(b)
// and b.intersectWith(a) can run different overrules. pEntity is not tested for null here.
Tyrn::ErrorStatus TyDbEntity::intersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType,
                                            TyGePoint3dArray& points, TyGsMarker thisGsMarker,
                                            TyGsMarker otherGsMarker) const
{
    assertReadEnabled();
    if (const TyDbGeometryOverrule* pOverrule = firstGeometryOverrule(this))
        return pOverrule->intersectWith(this, pEntity, intType, points, thisGsMarker, otherGsMarker);
    return subIntersectWith(pEntity, intType, points, thisGsMarker, otherGsMarker);
}

Tyrn::ErrorStatus TyDbEntity::intersectWith(const TyDbEntity* pEntity, TyDb::Intersect intType,
                                            const TyGePlane& projPlane, TyGePoint3dArray& points,
                                            TyGsMarker thisGsMarker, TyGsMarker otherGsMarker) const
{
    assertReadEnabled();
    if (const TyDbGeometryOverrule* pOverrule = firstGeometryOverrule(this))
        return pOverrule->intersectWith(this, pEntity, intType, projPlane, points, thisGsMarker, otherGsMarker);
    return subIntersectWith(pEntity, intType, projPlane, points, thisGsMarker, otherGsMarker);
}

// Grips do not go through an overrule chain in this method: the class's own part answers directly.
Tyrn::ErrorStatus TyDbEntity::getGripPoints(TyDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                            const TyGeVector3d& curViewDir, int bitflags) const
{
    assertReadEnabled();
    return subGetGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
}

// Moving grips changes the entity, yet no open check is made here. The class's subMoveGripPointsAt
// has to ask for write access itself, as subTransformBy does for transformBy.
Tyrn::ErrorStatus TyDbEntity::moveGripPointsAt(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset,
                                               int bitflags)
{
    return subMoveGripPointsAt(appData, offset, bitflags);
}

void TyDbEntity::gripStatus(TyDb::GripStat status)
{
    subGripStatus(status);
}

Tyrn::ErrorStatus TyDbEntity::getClassID(GUID& classId) const
{
    return subGetClassID(classId);
}

void TyDbEntity::list() const
{
    assertReadEnabled();
    subList();
}

// Draws the entity through worldDraw, and so with its read check and the class's normal graphics.
// The version argument makes no difference here, and a null drawing context makes the call do
// nothing.
void TyDbEntity::saveAs(TyGiWorldDraw* pWorldDraw, int)
{
    if (pWorldDraw)
        worldDraw(pWorldDraw);
}

// The base has no snap points. Both arrays stay as they came in, so points that a caller has
// already collected survive.
Tyrn::ErrorStatus TyDbEntity::subGetOsnapPoints(int, TyGsMarker, const TyGePoint3d&, const TyGePoint3d&,
                                                const TyGeMatrix3d&, TyGePoint3dArray&, TyArray<int>&) const
{
    return Tyrn::eNotApplicable;
}

// Drops the matrix and asks the shorter form, so a class that supplies only that one answers both
// calls. A class whose snap points depend on the insertion must replace this form too.
Tyrn::ErrorStatus TyDbEntity::subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                                const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                                TyGePoint3dArray& snapPoints, TyArray<int>& geomIds,
                                                const TyGeMatrix3d&) const
{
    return subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints, geomIds);
}

// Unlike the snap point pair, the two intersection forms do not fall back on each other. A class
// that supplies only one still answers eNotApplicable to the other.
Tyrn::ErrorStatus TyDbEntity::subIntersectWith(const TyDbEntity*, TyDb::Intersect, TyGePoint3dArray&, TyGsMarker,
                                               TyGsMarker) const
{
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbEntity::subIntersectWith(const TyDbEntity*, TyDb::Intersect, const TyGePlane&,
                                               TyGePoint3dArray&, TyGsMarker, TyGsMarker) const
{
    return Tyrn::eNotApplicable;
}

// A class that offers grips has to supply subMoveGripPointsAt as well, since its default refuses
// the move.
Tyrn::ErrorStatus TyDbEntity::subGetGripPoints(TyDbGripDataPtrArray&, double, int, const TyGeVector3d&, int) const
{
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbEntity::subMoveGripPointsAt(const TyDbVoidPtrArray&, const TyGeVector3d&, int)
{
    return Tyrn::eNotApplicable;
}

// Status notices are optional for a class, so the default ignores them instead of reporting an
// error.
void TyDbEntity::subGripStatus(TyDb::GripStat) {}

Tyrn::ErrorStatus TyDbEntity::subGetClassID(GUID&) const
{
    return Tyrn::eNotApplicable;
}

void TyDbEntity::subList() const
{
    // The line break comes first, so each entity starts on a new line and a class can add its own
    // text after this one. If the layer record cannot be opened, the quotes are empty.
    tyutPrintf(u"\n%ls  Layer: \"%ls\"", isA()->name(), layer().kwszPtr());
}

// A class that replaces this must expect a null pointer, which setDatabaseDefaults passes when it
// finds no database.
void TyDbEntity::subSetDatabaseDefaults(TyDbDatabase*) {}
