#pragma once
// The overrule kind that takes over an entity's intersections (TyDbEntity::intersectWith).
#include "TyHostExport.h"
#include "ge/TyGeArrays.h"
#include "gi/TyGiHighlight.h"
#include "rx/TyRxOverrule.h"

class TyDbEntity;
class TyGePlane;

namespace TyDb {
enum Intersect : int;
}

class TYHOST_EXPORT TyDbGeometryOverrule : public TyRxOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyDbGeometryOverrule);
    ~TyDbGeometryOverrule() override;

    // By default the next geometry overrule of the subject's chain answers, after the last the
    // entity's own operation.
    virtual Tyrn::ErrorStatus intersectWith(const TyDbEntity* pSubject, const TyDbEntity* pEntity,
                                            TyDb::Intersect intType, TyGePoint3dArray& points,
                                            TyGsMarker thisGsMarker, TyGsMarker otherGsMarker) const;
    virtual Tyrn::ErrorStatus intersectWith(const TyDbEntity* pSubject, const TyDbEntity* pEntity,
                                            TyDb::Intersect intType, const TyGePlane& projPlane,
                                            TyGePoint3dArray& points, TyGsMarker thisGsMarker,
                                            TyGsMarker otherGsMarker) const;
};
