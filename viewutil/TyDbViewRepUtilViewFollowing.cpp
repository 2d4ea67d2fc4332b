#include "viewutil/TyDbViewRepUtilViewFollowing.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"

TyGePoint3d TyDbViewRepUtil::projectViewCenterThroughParent(const TyDbObjectId& viewId)
{
    TyGePoint3d center;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return TyGePoint3d::kOrigin;
        center = TyDbImpViewRep::of(pView.object())->center();
    }
    const TyDbObjectId parentId = TyDbAssocViewRepActionBodyUtil::parentViewRepId(viewId);
    center.transformBy(paperSpaceToViewModelSpaceXform(viewId));
    return center.transformBy(viewModelSpaceToPaperSpaceXform(parentId));
}

bool TyDbViewRepUtil::getSectionSymbolEndNormalLine(const TyGePoint2d&, const TyDbObjectId&, bool, TyGeLine2d&)
{
    // Not built yet: the section symbol class and its vertices; until it exists no symbol opens
    // as a section line.
    return false;
}

bool TyDbViewRepUtil::getSectionViewMoveLine(const TyDbObjectId&, const TyDbObjectId&, const TyDbObjectId&,
                                             const TyGePoint2d&, double, TyGePoint2d&)
{
    // Not built yet: the section symbol class; until it exists no symbol opens as a section line.
    return false;
}
