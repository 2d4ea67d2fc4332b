// The snap and geometry overrule kinds, whose default operations pass the call along the
// subject's chain and finally to the entity itself, the geometry projector bases and the
// view-curve selectability extension's base.
#include "TyDbEditingOverrules.h"

#include "db/TyDbEntity.h"
#include "db/TyDbGeometryOverrule.h"
#include "db/TyDbGeometryProjector.h"
#include "db/TyDbOsnapOverrule.h"
#include "db/TyDbViewRepFeatureBasePE.h"
#include "rx/TyRxClass.h"

// Each class defined by these macros also has its rxInit call in tydbInitEditingOverrules. A new
// overrule kind needs both, because nextOf finds the overrules of a kind through its desc().
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbOsnapOverrule, TyRxOverrule)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbGeometryOverrule, TyRxOverrule)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbGeometryProjector, TyRxObject)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbGeometryProjectorProviderPE, TyRxObject)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewRepFeatureBasePE, TyRxObject)

namespace {

// Finds the overrule of the same kind that follows pCurrent for this subject. The static_cast
// makes no run-time check, so it relies on nextOverrule answering only with overrules of the class
// it was asked for.
template <class Overrule>
const Overrule* nextOf(const TyDbEntity* pSubject, const Overrule* pCurrent)
{
    return static_cast<const Overrule*>(TyRxOverrule::nextOverrule(pSubject, Overrule::desc(), pCurrent));
}

}

TyDbOsnapOverrule::~TyDbOsnapOverrule() = default;

// With overrules A and B on the subject, A's default finds B, and B's default finds none and asks
// the entity. An override that calls this base method lets the rest of the chain run, while one
// that does not ends the chain at itself.
Tyrn::ErrorStatus TyDbOsnapOverrule::getOsnapPoints(const TyDbEntity* pSubject, int osnapMode,
                                                    TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                                    const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                                    TyGePoint3dArray& snapPoints, TyArray<int>& geomIds) const
{
    if (!pSubject)
        return Tyrn::eInvalidInput;
    if (const TyDbOsnapOverrule* pNext = nextOf(pSubject, this))
        return pNext->getOsnapPoints(pSubject, osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform,
                                     snapPoints, geomIds);
    // The end of the chain calls the class's own part, not getOsnapPoints: the public method would
    // start again at the first overrule and never return.
    return pSubject->subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints,
                                       geomIds);
}

// The form with an insertion matrix walks the chain separately from the shorter one. An overrule
// that overrides just one of the two still passes calls of the other along unchanged.
Tyrn::ErrorStatus TyDbOsnapOverrule::getOsnapPoints(const TyDbEntity* pSubject, int osnapMode,
                                                    TyGsMarker gsSelectionMark, const TyGePoint3d& pickPoint,
                                                    const TyGePoint3d& lastPoint, const TyGeMatrix3d& viewTransform,
                                                    TyGePoint3dArray& snapPoints, TyArray<int>& geomIds,
                                                    const TyGeMatrix3d& insertionMat) const
{
    if (!pSubject)
        return Tyrn::eInvalidInput;
    if (const TyDbOsnapOverrule* pNext = nextOf(pSubject, this))
        return pNext->getOsnapPoints(pSubject, osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform,
                                     snapPoints, geomIds, insertionMat);
    return pSubject->subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewTransform, snapPoints,
                                       geomIds, insertionMat);
}

// The entity has no say here: when no overrule follows, or the subject is null, the answer is
// false. A true therefore comes from an overrule that overrides this method.
bool TyDbOsnapOverrule::isContentSnappable(const TyDbEntity* pSubject) const
{
    const TyDbOsnapOverrule* pNext = pSubject ? nextOf(pSubject, this) : nullptr;
    return pNext && pNext->isContentSnappable(pSubject);
}

TyDbGeometryOverrule::~TyDbGeometryOverrule() = default;

// The chain is that of pSubject alone, so overrules that apply to pEntity are not consulted. Only
// the subject is tested for null; pEntity is handed on as it came.
Tyrn::ErrorStatus TyDbGeometryOverrule::intersectWith(const TyDbEntity* pSubject, const TyDbEntity* pEntity,
                                                      TyDb::Intersect intType, TyGePoint3dArray& points,
                                                      TyGsMarker thisGsMarker, TyGsMarker otherGsMarker) const
{
    if (!pSubject)
        return Tyrn::eInvalidInput;
    if (const TyDbGeometryOverrule* pNext = nextOf(pSubject, this))
        return pNext->intersectWith(pSubject, pEntity, intType, points, thisGsMarker, otherGsMarker);
    return pSubject->subIntersectWith(pEntity, intType, points, thisGsMarker, otherGsMarker);
}

// The projection plane travels with the call to each next overrule and to the entity. An overrule
// that changes intersections has to override this form as well as the one without a plane.
Tyrn::ErrorStatus TyDbGeometryOverrule::intersectWith(const TyDbEntity* pSubject, const TyDbEntity* pEntity,
                                                      TyDb::Intersect intType, const TyGePlane& projPlane,
                                                      TyGePoint3dArray& points, TyGsMarker thisGsMarker,
                                                      TyGsMarker otherGsMarker) const
{
    if (!pSubject)
        return Tyrn::eInvalidInput;
    if (const TyDbGeometryOverrule* pNext = nextOf(pSubject, this))
        return pNext->intersectWith(pSubject, pEntity, intType, projPlane, points, thisGsMarker, otherGsMarker);
    return pSubject->subIntersectWith(pEntity, intType, projPlane, points, thisGsMarker, otherGsMarker);
}

TyDbGeometryProjector::TyDbGeometryProjector() = default;
TyDbGeometryProjector::~TyDbGeometryProjector() = default;

TyDbGeometryProjectorProviderPE::TyDbGeometryProjectorProviderPE() = default;
TyDbGeometryProjectorProviderPE::~TyDbGeometryProjectorProviderPE() = default;

TyDbViewRepFeatureBasePE::TyDbViewRepFeatureBasePE() = default;
TyDbViewRepFeatureBasePE::~TyDbViewRepFeatureBasePE() = default;

// The parents named in the macros above are not among these five classes, so no call here depends
// on another one before it.
void tydbInitEditingOverrules()
{
    TyDbOsnapOverrule::rxInit();
    TyDbGeometryOverrule::rxInit();
    TyDbGeometryProjector::rxInit();
    TyDbGeometryProjectorProviderPE::rxInit();
    TyDbViewRepFeatureBasePE::rxInit();
}
