#pragma once
// The section-hatch manager of a drawing view: the compound parameter of the view's action that
// owns the view's section hatches and turns the section fills of each projection result into
// them.
#include "assoc/TyDbAssocCompoundActionParam.h"

class TyDbImpViewRep;
class TyDbSectionViewStyle;

namespace tybr::DVO {
struct BodyHatch;
}

class TyDbAssocViewRepHatchManager : public TyDbAssocCompoundActionParam {
public:
    // Turns the section fills of one body into the view's hatches, styled by the closest
    // section view style of the view and its ancestors. The record stays the caller's.
    void outputBodyHatch(const tybr::DVO::BodyHatch& hatch, TyDbImpViewRep* pImpViewRep,
                         const TyDbSectionViewStyle* pSectionStyle);
};
