/*
 * Works out positions on the sheet for views that depend on others: a view's center carried
 * through its parent, and the place of a section view along the normal of its section line. For
 * the latter, the section symbol's end segment gives a normal, and the projection angle, the
 * viewing direction and the chosen end decide its sign. Objects are opened for read in short
 * scopes and closed before the next step.
 */
#include "viewutil/TyDbViewRepUtilViewFollowing.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbObjectPointer.h"
#include "symbols/TyDbSectionSymbol.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"

// The center goes from paper space into the view's model space and from there to paper space
// through the parent's transform. An unreadable view yields the origin, which callers cannot tell
// from a real result.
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

bool TyDbViewRepUtil::getSectionSymbolEndNormalLine(const TyGePoint2d& point, const TyDbObjectId& symbolId,
                                                    bool firstSegment, TyGeLine2d& line)
{
    TyGePoint3dArray points;
    {
        TyDbObjectPointer<TyDbSectionSymbol> pSymbol(symbolId, TyDb::kForRead);
        if (pSymbol.openStatus() != Tyrn::eOk)
            return false;
        pSymbol->getSectionPoints(points);
    }
    const int n = points.length();
    if (n == 0)
        return false;
    // A line of one point has its end segment running from the origin.
    const TyGePoint3d end = firstSegment ? points[0] : points[n - 1];
    const TyGePoint3d inner = n == 1 ? TyGePoint3d::kOrigin : firstSegment ? points[1] : points[n - 2];
    // Points outwards, from the neighbouring vertex to the chosen end.
    const TyGeVector3d along = end - inner;
    if (along.isZeroLength())
        return false;
    // A clockwise quarter turn of the segment. For points (0,0) and (10,0) the last end gives
    // (0,-10) and the first end (0,10).
    line.set(point, TyGeVector2d(along.y, -along.x));
    return true;
}

bool TyDbViewRepUtil::getSectionViewMoveLine(const TyDbObjectId& viewId, const TyDbObjectId& borderId,
                                             const TyDbObjectId& symbolId, const TyGePoint2d& basePoint,
                                             double distance, TyGePoint2d& position)
{
    double side = 1.0;
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
        TyDbObjectPointer<TyDbSectionSymbol> pSymbol(symbolId, TyDb::kForRead);
        if (pBorder.openStatus() != Tyrn::eOk || pSymbol.openStatus() != Tyrn::eOk)
            return false;
        // The two flags cancel out: the side flips only when exactly one of them is set.
        if (pBorder->isFirstAngleProjection() != pSymbol->isViewDirectionLeft())
            side = -1.0;
    }
    bool firstSegment = true;
    if (TyDbAssocViewRepActionBodyUtil::getWhichSegmentSectionViewConstrainedTo(viewId, firstSegment) != Tyrn::eOk)
        return false;
    // The normal at the last end points the other way round the line's turn.
    if (!firstSegment)
        side = -side;
    TyGeLine2d normalLine;
    if (!getSectionSymbolEndNormalLine(basePoint, symbolId, firstSegment, normalLine))
        return false;
    // Normalising makes the distance independent of the segment's length. With the line (0,0) to
    // (10,0), both flags equal and distance 5, either end moves the base point by (0,5).
    position = basePoint + normalLine.direction().normal() * (side * distance);
    return true;
}
