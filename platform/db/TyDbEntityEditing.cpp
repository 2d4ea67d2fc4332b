// The editing entry points of an entity (snap points, grips, class id, listing, drawing for an
// older save), each passing to the class's own part.
#include "db/TyDbCommandLine.h"
#include "db/TyDbEntity.h"
#include "rx/TyRxClass.h"

Tyrn::ErrorStatus TyDbEntity::getOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                             const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                             TyGePoint3dArray& snapPoints, TyArray<int>& geomIds) const
{
    assertReadEnabled();
    return subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints, geomIds);
}

Tyrn::ErrorStatus TyDbEntity::getGripPoints(TyDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                            const TyGeVector3d& curViewDir, int bitflags) const
{
    assertReadEnabled();
    return subGetGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
}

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

void TyDbEntity::saveAs(TyGiWorldDraw* pWorldDraw, int)
{
    if (pWorldDraw)
        worldDraw(pWorldDraw);
}

Tyrn::ErrorStatus TyDbEntity::subGetOsnapPoints(int, TyGsMarker, const TyGePoint3d&, const TyGePoint3d&,
                                                const TyGeMatrix3d&, TyGePoint3dArray&, TyArray<int>&) const
{
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbEntity::subGetGripPoints(TyDbGripDataPtrArray&, double, int, const TyGeVector3d&, int) const
{
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbEntity::subMoveGripPointsAt(const TyDbVoidPtrArray&, const TyGeVector3d&, int)
{
    return Tyrn::eNotApplicable;
}

void TyDbEntity::subGripStatus(TyDb::GripStat) {}

Tyrn::ErrorStatus TyDbEntity::subGetClassID(GUID&) const
{
    return Tyrn::eNotApplicable;
}

void TyDbEntity::subList() const
{
    tyutPrintf(u"\n%ls  Layer: \"%ls\"", isA()->name(), layer().kwszPtr());
}

void TyDbEntity::subSetDatabaseDefaults(TyDbDatabase*) {}
