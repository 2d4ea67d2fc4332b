#pragma once
// The overrule kind that takes over an entity's snap points (TyDbEntity::getOsnapPoints).
#include "TyHostExport.h"
#include "ge/TyGeArrays.h"
#include "gi/TyGiHighlight.h"
#include "rx/TyRxOverrule.h"

class TyDbEntity;
class TyGeMatrix3d;
class TyGePoint3d;

class TYHOST_EXPORT TyDbOsnapOverrule : public TyRxOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyDbOsnapOverrule);
    ~TyDbOsnapOverrule() override;

    // By default the next snap overrule of the subject's chain answers, after the last the
    // entity's own operation.
    virtual Tyrn::ErrorStatus getOsnapPoints(const TyDbEntity* pSubject, int osnapMode, TyGsMarker gsSelectionMark,
                                             const TyGePoint3d& pickPoint, const TyGePoint3d& lastPoint,
                                             const TyGeMatrix3d& viewTransform, TyGePoint3dArray& snapPoints,
                                             TyArray<int>& geomIds) const;
    virtual Tyrn::ErrorStatus getOsnapPoints(const TyDbEntity* pSubject, int osnapMode, TyGsMarker gsSelectionMark,
                                             const TyGePoint3d& pickPoint, const TyGePoint3d& lastPoint,
                                             const TyGeMatrix3d& viewTransform, TyGePoint3dArray& snapPoints,
                                             TyArray<int>& geomIds, const TyGeMatrix3d& insertionMat) const;
    // Whether the snap tool may look inside the subject (a block's content); by default the
    // next overrule's answer, after the last false.
    virtual bool isContentSnappable(const TyDbEntity* pSubject) const;
};
