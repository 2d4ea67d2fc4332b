/*
 * Routes snapping and intersection of drawn view curves to the orthogonally projected model edge
 * behind them rather than to their own geometry. isProjectedViewCurve is the shared gate: each
 * overrule's isApplicable ends in it, and only the geometry overrule also follows a drag copy back
 * to its source. The snap calls fetch the projection, own it for the length of the call and keep
 * the subject as current entity while the projection answers. Both intersectWith forms go through
 * prepareIntersection, which either yields two projected curves or settles the result early. The
 * query overrule only forwards to its base.
 */
#include "border/TyDbViewCurveOverrules.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocEvaluationCallback.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSpline.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbViewRepFeatureBasePE.h"
#include "ge/TyGeMatrix3d.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"
#include "viewutil/TyDbViewRepUtilSwitches.h"

#include <memory>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewCurveQueryXOverrule, TyRxQueryXOverrule)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewCurveOsnapOverrule, TyDbOsnapOverrule)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewCurveGeometryOverrule, TyDbGeometryOverrule)

namespace {

// Splines whose control points pass these counts are not intersected: their projections cost
// more than a snap may take.
constexpr int kHeavySplinePairControlPoints = 100;
// Applies when just one of the two curves is a spline; the lower limit above is for the sum of two
// splines.
constexpr int kHeavySplineControlPoints = 500;

// The cheap tests come first: an entity outside a database, or in one that tydbiHasDezirOzoViews
// turns down, is refused without an edge-path lookup.
bool carriesViewEdgePath(const TyDbEntity* pEntity)
{
    TyDbDatabase* pDatabase = pEntity->database();
    // Scratch output; the lookup's status alone decides the answer.
    TyDbViewEdgePath path;
    return pDatabase && tydbiHasDezirOzoViews(pDatabase)
        && TyDbViewRepUtil::getEdgePathFromObject(pEntity, path) == Tyrn::eOk;
}

// The entity a drag copy stands in for, and the drag's transform of it so far.
bool dragSource(const TyDbEntity* pCopy, TyDbObjectId& sourceId, TyGeMatrix3d& transform)
{
    // With no callback, no clone information for this entity or a null source id, the entity is
    // treated as standing for itself.
    const TyDbAssocEvaluationCallback* pCallback = TyDbAssocAction::currentEvaluationCallback();
    return pCallback && pCallback->getDragCloneInfo(pCopy, sourceId, transform) && !sourceId.isNull();
}

// False when the view-curve extension says the command in progress may not pick the entity.
bool isSelectable(const TyDbEntity* pEntity)
{
    const TyDbViewRepFeatureBasePE* pFeature =
        TyDbViewRepFeatureBasePE::cast(pEntity->queryX(TyDbViewRepFeatureBasePE::desc()));
    // An entity without the extension counts as selectable, so only an extension that is present
    // can exclude it.
    return !pFeature || pFeature->isSelectableForCurrentCommand(pEntity);
}

// The entity's id is the current entity while it lives.
class CurrentEntityScope {
public:
    // Setting the new id hands back the old one, which is kept for the destructor, so scopes can
    // nest and unwind in reverse order.
    explicit CurrentEntityScope(const TyDbObjectId& entityId) : mPrevious(TyDbViewRepUtil::setCurrentEntity(entityId))
    {
    }
    ~CurrentEntityScope() { TyDbViewRepUtil::setCurrentEntity(mPrevious); }
    // A copy would restore the previous id a second time, possibly over an id set since.
    CurrentEntityScope(const CurrentEntityScope&) = delete;
    CurrentEntityScope& operator=(const CurrentEntityScope&) = delete;

private:
    TyDbObjectId mPrevious;
};

// The orthogonally projected model edge of a view curve; for a drag copy, that of the entity it
// stands in for, moved by the drag. 3 for an entity that is not a host curve, 506 for a
// projection that answers no curve.
Tyrn::ErrorStatus projectedCurveOf(const TyDbEntity* pEntity, std::unique_ptr<TyDbCurve>& pProjected)
{
    // Points pass isProjectedViewCurve but stop here, so an intersection that involves one answers
    // eInvalidInput.
    if (!TyDbCurve::cast(pEntity))
        return Tyrn::eInvalidInput;
    TyDbObjectId sourceId;
    TyGeMatrix3d transform;
    TyDbCurve* pCurve = nullptr;
    if (dragSource(pEntity, sourceId, transform)) {
        TyDbObjectPointer<TyDbEntity> pSource(sourceId, TyDb::kForRead);
        if (pSource.openStatus() != Tyrn::eOk)
            return pSource.openStatus();
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getOrthoProjectedCurve(pSource, pCurve); es != Tyrn::eOk)
            return es;
        // The caller's pointer takes ownership before the transform. The drag moves this projected
        // curve, not the source entity, which is open for read only.
        pProjected.reset(pCurve);
        if (pProjected)
            pProjected->transformBy(transform);
    } else {
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getOrthoProjectedCurve(pEntity, pCurve); es != Tyrn::eOk)
            return es;
        pProjected.reset(pCurve);
    }
    return pProjected ? Tyrn::eOk : Tyrn::eNoGeometry;
}

// Answers -1 for a curve that is not a spline, a value below both limits and distinct from any
// real count.
int splineControlPoints(const TyDbCurve* pCurve)
{
    const TyDbSpline* pSpline = TyDbSpline::cast(pCurve);
    return pSpline ? pSpline->numControlPoints() : -1;
}

bool areHeavySplines(const TyDbCurve* pFirst, const TyDbCurve* pSecond)
{
    const int first = splineControlPoints(pFirst);
    const int second = splineControlPoints(pSecond);
    // Two splines are judged by their sum: 50 and 50 make 100 and still pass, 50 and 51 are too
    // heavy. A spline against another kind of curve is judged alone, so 500 passes and 501 does
    // not. Two non-splines give -1 twice and are never heavy.
    if (first >= 0 && second >= 0)
        return first + second > kHeavySplinePairControlPoints;
    return first > kHeavySplineControlPoints || second > kHeavySplineControlPoints;
}

// The two projected curves to intersect, or the answer when there is nothing to intersect.
struct IntersectionOperands {
    // The subject's projection goes here and receives the intersectWith call; the other goes in as
    // its argument. Swapping them would mismatch the two graphics markers.
    std::unique_ptr<TyDbCurve> pThis;
    std::unique_ptr<TyDbCurve> pOther;
};

// True means both operands are filled and ready to intersect. On false the caller must return
// answer as it stands and leave the operands alone, as one or both may be empty.
bool prepareIntersection(const TyDbEntity* pSubject, const TyDbEntity* pEntity, IntersectionOperands& operands,
                         Tyrn::ErrorStatus& answer)
{
    // Null input, an entity met with itself and an unselectable entity all leave with this eOk:
    // success with no points added.
    answer = Tyrn::eOk;
    if (!pSubject || !pEntity || pSubject == pEntity || !isSelectable(pSubject) || !isSelectable(pEntity))
        return false;
    answer = projectedCurveOf(pSubject, operands.pThis);
    if (answer != Tyrn::eOk)
        return false;
    answer = projectedCurveOf(pEntity, operands.pOther);
    if (answer != Tyrn::eOk)
        return false;
    // Answer is already eOk at this point, so a pair that is too heavy also reports success
    // without points rather than an error.
    return !areHeavySplines(operands.pThis.get(), operands.pOther.get());
}

}

// The common test behind the three overrules. Null, and anything that is neither curve nor point,
// is refused before a database is touched.
bool isProjectedViewCurve(const TyDbEntity* pEntity, bool followClone)
{
    if (!pEntity || (!TyDbCurve::cast(pEntity) && !TyDbPoint::cast(pEntity)))
        return false;
    TyDbObjectId sourceId;
    TyGeMatrix3d transform;
    // Only the source id matters here; the drag transform is fetched because dragSource delivers
    // both.
    if (followClone && dragSource(pEntity, sourceId, transform)) {
        TyDbObjectPointer<TyDbEntity> pSource(sourceId, TyDb::kForRead);
        if (pSource.openStatus() == Tyrn::eOk)
            return carriesViewEdgePath(pSource);
    }
    // Reached for an ordinary entity, and also for a drag copy whose source could not be opened,
    // which is then judged by its own edge path.
    return carriesViewEdgePath(pEntity);
}

// ----- query overrule

TyDbViewCurveQueryXOverrule& TyDbViewCurveQueryXOverrule::instance()
{
    static TyDbViewCurveQueryXOverrule sInstance;
    return sInstance;
}

// The undo test runs before the edge-path test, so while undo recording is not allowed for the
// object this overrule stays out of its queries altogether.
bool TyDbViewCurveQueryXOverrule::isApplicable(const TyRxObject* pOverruledSubject) const
{
    const TyDbObject* pObject = TyDbObject::cast(pOverruledSubject);
    return pObject && TyDbUndoController::isUndoRecordingForObjectAllowed(pObject)
        && isProjectedViewCurve(TyDbEntity::cast(pObject), false);
}

TyRxObject* TyDbViewCurveQueryXOverrule::queryX(const TyRxObject* pSubject, const TyRxClass* pProtocolClass) const
{
    // Not built yet: the projected-edge persistent sub-entity and dependency extensions of the
    // persistent-id subsystem, which would answer those protocols here; until they exist every
    // protocol goes to the host's lookup.
    return TyRxQueryXOverrule::queryX(pSubject, pProtocolClass);
}

// ----- snap overrule

TyDbViewCurveOsnapOverrule& TyDbViewCurveOsnapOverrule::instance()
{
    static TyDbViewCurveOsnapOverrule sInstance;
    return sInstance;
}

bool TyDbViewCurveOsnapOverrule::isApplicable(const TyRxObject* pOverruledSubject) const
{
    return isProjectedViewCurve(TyDbEntity::cast(pOverruledSubject), false);
}

Tyrn::ErrorStatus TyDbViewCurveOsnapOverrule::getOsnapPoints(const TyDbEntity* pSubject, int osnapMode,
                                                             TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                                             const TyGePoint3d& lastPoint,
                                                             const TyGeMatrix3d& viewTransform,
                                                             TyGePoint3dArray& snapPoints, TyArray<int>& geomIds) const
{
    // An unselectable entity yields eOk and no snap points, so it looks like a curve with nothing
    // to snap to, not like a failure.
    if (!pSubject || !isSelectable(pSubject))
        return Tyrn::eOk;
    TyDbCurve* pCurve = nullptr;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getOrthoProjectedCurve(pSubject, pCurve); es != Tyrn::eOk)
        return es;
    const std::unique_ptr<TyDbCurve> pProjected(pCurve);
    // Declared after the curve and alive until the return value has been computed, so the
    // projection's own snap code sees the subject as the current entity. The earlier id is back on
    // every way out.
    const CurrentEntityScope current(pSubject->objectId());
    return pProjected->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints,
                                      geomIds);
}

Tyrn::ErrorStatus TyDbViewCurveOsnapOverrule::getOsnapPoints(const TyDbEntity* pSubject, int osnapMode,
                                                             TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                                             const TyGePoint3d& lastPoint,
                                                             const TyGeMatrix3d& viewTransform,
                                                             TyGePoint3dArray& snapPoints, TyArray<int>& geomIds,
                                                             const TyGeMatrix3d& insertionMat) const
{
    // Same steps as the overload above; the insertion matrix is only passed through to the
    // projection.
    if (!pSubject || !isSelectable(pSubject))
        return Tyrn::eOk;
    TyDbCurve* pCurve = nullptr;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::getOrthoProjectedCurve(pSubject, pCurve); es != Tyrn::eOk)
        return es;
    const std::unique_ptr<TyDbCurve> pProjected(pCurve);
    const CurrentEntityScope current(pSubject->objectId());
    return pProjected->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints,
                                      geomIds, insertionMat);
}

// Refuses for every entity, without looking at the argument.
bool TyDbViewCurveOsnapOverrule::isContentSnappable(const TyDbEntity*) const
{
    return false;
}

// ----- geometry overrule

TyDbViewCurveGeometryOverrule& TyDbViewCurveGeometryOverrule::instance()
{
    static TyDbViewCurveGeometryOverrule sInstance;
    return sInstance;
}

// Passes true so that a copy being dragged is accepted through its source; projectedCurveOf then
// applies the matching drag transform.
bool TyDbViewCurveGeometryOverrule::isApplicable(const TyRxObject* pOverruledSubject) const
{
    return isProjectedViewCurve(TyDbEntity::cast(pOverruledSubject), true);
}

Tyrn::ErrorStatus TyDbViewCurveGeometryOverrule::intersectWith(const TyDbEntity* pSubject, const TyDbEntity* pEntity,
                                                               TyDb::Intersect intType, TyGePoint3dArray& points,
                                                               TyGsMarker thisGsMarker, TyGsMarker otherGsMarker) const
{
    IntersectionOperands operands;
    Tyrn::ErrorStatus answer = Tyrn::eOk;
    // Either a failed projection's status or eOk for a pair that is deliberately not intersected;
    // points is untouched in both cases.
    if (!prepareIntersection(pSubject, pEntity, operands, answer))
        return answer;
    return operands.pThis->intersectWith(operands.pOther.get(), intType, points, thisGsMarker, otherGsMarker);
}

Tyrn::ErrorStatus TyDbViewCurveGeometryOverrule::intersectWith(const TyDbEntity* pSubject, const TyDbEntity* pEntity,
                                                               TyDb::Intersect intType, const TyGePlane& projPlane,
                                                               TyGePoint3dArray& points, TyGsMarker thisGsMarker,
                                                               TyGsMarker otherGsMarker) const
{
    IntersectionOperands operands;
    Tyrn::ErrorStatus answer = Tyrn::eOk;
    if (!prepareIntersection(pSubject, pEntity, operands, answer))
        return answer;
    // The plane goes to the projected curves' own intersection unchanged; the two operands are
    // prepared just as without a plane.
    return operands.pThis->intersectWith(operands.pOther.get(), intType, projPlane, points, thisGsMarker,
                                         otherGsMarker);
}
