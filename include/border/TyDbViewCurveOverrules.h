#pragma once
// Internal to the module: shared between its folders, not exported.
// The overrules that make host editing tools treat generated view curves as views of their
// model edges: associative annotations bind to the edge behind a curve, snaps and intersections
// use the exact projection of that edge instead of the curve as generated. One stateless
// instance of each, attached to the host curve classes at load.
#include "db/TyDbGeometryOverrule.h"
#include "db/TyDbOsnapOverrule.h"
#include "rx/TyRxQueryXOverrule.h"

class TyDbEntity;

// Whether the entity is a host curve or point of a drawing with views that carries a readable
// view-edge path. With `followClone`, a drag copy is judged by the entity it was copied from.
bool isProjectedViewCurve(const TyDbEntity* pEntity, bool followClone);

class TyDbViewCurveQueryXOverrule : public TyRxQueryXOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewCurveQueryXOverrule);
    static TyDbViewCurveQueryXOverrule& instance();

    // A database object whose undo the host records, that is a view curve.
    bool isApplicable(const TyRxObject* pOverruledSubject) const override;
    // The persistent sub-entity protocol and the dependency protocol of the model edge behind
    // the curve; any other protocol through the host's lookup.
    TyRxObject* queryX(const TyRxObject* pSubject, const TyRxClass* pProtocolClass) const override;
};

class TyDbViewCurveOsnapOverrule : public TyDbOsnapOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewCurveOsnapOverrule);
    static TyDbViewCurveOsnapOverrule& instance();

    bool isApplicable(const TyRxObject* pOverruledSubject) const override;
    // The snap points of the curve's projected model edge (none for a curve the current command
    // may not pick); the curve is the current entity meanwhile.
    Tyrn::ErrorStatus getOsnapPoints(const TyDbEntity* pSubject, int osnapMode, TyGsMarker gsSelectionMark,
                                     const TyGePoint3d& pickPoint, const TyGePoint3d& lastPoint,
                                     const TyGeMatrix3d& viewTransform, TyGePoint3dArray& snapPoints,
                                     TyArray<int>& geomIds) const override;
    Tyrn::ErrorStatus getOsnapPoints(const TyDbEntity* pSubject, int osnapMode, TyGsMarker gsSelectionMark,
                                     const TyGePoint3d& pickPoint, const TyGePoint3d& lastPoint,
                                     const TyGeMatrix3d& viewTransform, TyGePoint3dArray& snapPoints,
                                     TyArray<int>& geomIds, const TyGeMatrix3d& insertionMat) const override;
    // Answers false.
    bool isContentSnappable(const TyDbEntity* pSubject) const override;
};

class TyDbViewCurveGeometryOverrule : public TyDbGeometryOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewCurveGeometryOverrule);
    static TyDbViewCurveGeometryOverrule& instance();

    bool isApplicable(const TyRxObject* pOverruledSubject) const override;
    // The intersections of both curves' projected model edges; none for a curve with itself,
    // for a curve the current command may not pick, and for two heavy splines.
    Tyrn::ErrorStatus intersectWith(const TyDbEntity* pSubject, const TyDbEntity* pEntity, TyDb::Intersect intType,
                                    TyGePoint3dArray& points, TyGsMarker thisGsMarker,
                                    TyGsMarker otherGsMarker) const override;
    Tyrn::ErrorStatus intersectWith(const TyDbEntity* pSubject, const TyDbEntity* pEntity, TyDb::Intersect intType,
                                    const TyGePlane& projPlane, TyGePoint3dArray& points, TyGsMarker thisGsMarker,
                                    TyGsMarker otherGsMarker) const override;
};
