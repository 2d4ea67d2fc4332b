// Whether a section line can cut its parent view: its points form one simple chain, and that
// chain, extended at both ends as deep as the section cuts, closes into a simple outline.
#include "viewutil/TyDbViewRepUtilSectionGeometry.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeTol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbViewSymbolGeomChecker.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

using Segment = TyDbViewSymbolGeomChecker::Segment;

TyGeTol chainTolerance()
{
    TyGeTol tol;
    tol.setEqualPoint(1e-6);
    tol.setEqualVector(1e-6);
    return tol;
}

// Where a chain walk begins: a segment with a free end, entered there; in a ring, the first
// segment when a ring may close, entered at its start; else none.
Segment* chainStart(const TyArray<Segment*>& segments, bool closingAllowed, bool& forward)
{
    for (Segment* pSegment : segments) {
        if (!pSegment->pStartLink || !pSegment->pEndLink) {
            forward = !pSegment->pStartLink;
            return pSegment;
        }
    }
    forward = true;
    return closingAllowed ? segments.first() : nullptr;
}

// Walks from the start segment along the links, collecting the chain's points, until the walk
// reaches a free end or comes back to where it began; the number of segments visited. The walk
// never visits more segments than there are, whatever the links.
int walkChain(const TyArray<Segment*>& segments, Segment* pStart, bool forward, const TyGeTol& tol,
              TyArray<TyGePoint3d>& chain)
{
    chain.append(forward ? pStart->startPoint : pStart->endPoint);
    int visited = 0;
    for (Segment* pSegment = pStart; pSegment && visited < segments.length();) {
        ++visited;
        const TyGePoint3d exit = forward ? pSegment->endPoint : pSegment->startPoint;
        chain.append(exit);
        Segment* pNext = forward ? pSegment->pEndLink : pSegment->pStartLink;
        if (pNext == pStart)
            break;
        if (pNext)
            forward = pNext->startPoint.isEqualTo(exit, tol);
        pSegment = pNext;
    }
    return visited;
}

// The section line's normals at its two ends, unit, on the side the section view looks to.
void endNormals(const TyGePoint3dArray& points, bool viewDirectionLeft, TyGeVector3d& firstNormal,
                TyGeVector3d& lastNormal)
{
    const int n = points.length();
    const TyGeVector3d first = (points[1] - points[0]).normal();
    const TyGeVector3d last = (points[n - 1] - points[n - 2]).normal();
    firstNormal.set(-first.y, first.x, 0.0);
    lastNormal.set(-last.y, last.x, 0.0);
    if (!viewDirectionLeft) {
        firstNormal.negate();
        lastNormal.negate();
    }
    firstNormal.normalize();
    lastNormal.normalize();
}

// A full-depth section reaches past the whole parent view: each end runs out as far as it lies
// from the view's centre, plus the diagonal of the view's border. False when the view or its
// border cannot be opened.
bool fullDepthExtensions(const TyDbSectionSymbol& symbol, const TyGePoint3dArray& points,
                         const TyGeVector3d& firstNormal, const TyGeVector3d& lastNormal, TyGePoint3d& firstEnd,
                         TyGePoint3d& lastEnd)
{
    TyDbObjectPointer<TyDbViewRep> pView(symbol.owningViewRep(), TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView.object());
    TyDbObjectPointer<TyDbViewBorder> pBorder(pImp->viewBorderId(), TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return false;
    const TyGePoint3d centre = pImp->center();
    TyGePoint3d corner;
    TyGePoint3d opposite;
    const double diagonal = pBorder->getSize(corner, opposite) == Tyrn::eOk ? corner.distanceTo(opposite) : 0.0;
    const TyGePoint3d& first = points.first();
    const TyGePoint3d& last = points.last();
    firstEnd = first + firstNormal * (first.distanceTo(centre) + diagonal);
    lastEnd = last + lastNormal * (last.distanceTo(centre) + diagonal);
    return true;
}

// A section of a given depth: both ends run out along the first normal to the plane that the
// deepest point of the line, moved by the depth, reaches.
void depthExtensions(const TyDbViewRepInfo& info, const TyGePoint3dArray& points, const TyGeVector3d& firstNormal,
                     TyGePoint3d& firstEnd, TyGePoint3d& lastEnd)
{
    const double depth =
        info.sectionDepth() * info.scale() * TyDbViewRepUtil::getUnitConversionFactor(info.database());
    const TyGePoint3d& first = points.first();
    const auto signedDistance = [&](const TyGePoint3d& point) { return (point - first).dotProduct(firstNormal); };
    double deepest = 0.0;
    for (const TyGePoint3d& point : points)
        deepest = std::max(deepest, signedDistance(point + firstNormal * depth));
    firstEnd = first + firstNormal * std::fabs(deepest);
    lastEnd = points.last() + firstNormal * std::fabs(deepest - signedDistance(points.last()));
}

// The point where the segments a0-a1 and b0-b1 cross in the drawing plane, if they do.
bool segmentsCross(const TyGePoint3d& a0, const TyGePoint3d& a1, const TyGePoint3d& b0, const TyGePoint3d& b1,
                   TyGePoint3d& crossing)
{
    const TyGeVector3d a = a1 - a0;
    const TyGeVector3d b = b1 - b0;
    const double denominator = a.x * b.y - a.y * b.x;
    if (std::fabs(denominator) <= TyGeContext::gTol.equalVector() * a.length() * b.length())
        return false;
    const TyGeVector3d fromA = b0 - a0;
    const double s = (fromA.x * b.y - fromA.y * b.x) / denominator;
    const double t = (fromA.x * a.y - fromA.y * a.x) / denominator;
    const double slack = 1e-12;
    if (s < -slack || s > 1.0 + slack || t < -slack || t > 1.0 + slack)
        return false;
    crossing = a0 + a * s;
    return true;
}

// The cut region's outline: the line closed through its two extension points, or through the
// point where the two extensions cross; ending where it began.
TyArray<TyGePoint3d> cutOutline(const TyGePoint3dArray& points, const TyGePoint3d& firstEnd,
                                const TyGePoint3d& lastEnd)
{
    TyArray<TyGePoint3d> outline;
    TyGePoint3d crossing;
    const bool cross = segmentsCross(firstEnd, points.first(), points.last(), lastEnd, crossing);
    if (!cross)
        outline.append(firstEnd);
    for (const TyGePoint3d& point : points)
        outline.append(point);
    outline.append(cross ? crossing : lastEnd);
    if (outline.first() != outline.last())
        outline.append(outline.first());
    return outline;
}

}

bool TyDbViewRepUtil::isInvalidSegmentChain(const TyArray<TyGePoint3d>& points, bool closingAllowed)
{
    TyDbViewSymbolGeomChecker checker(closingAllowed);
    if (!checker.addSegments(points) || checker.segments().isEmpty())
        return true;
    const TyArray<Segment*>& segments = checker.segments();
    bool forward = true;
    Segment* pStart = chainStart(segments, closingAllowed, forward);
    if (!pStart)
        return true;
    const TyGeTol tol = chainTolerance();
    TyArray<TyGePoint3d> chain;
    if (walkChain(segments, pStart, forward, tol, chain) != segments.length())
        return true;
    return !closingAllowed && chain.length() >= 2 && chain.first().isEqualTo(chain.last(), tol);
}

bool TyDbViewRepUtil::isValidSectionLine(const TyDbViewSymbol* pSymbol, const TyDbViewRepInfo* pInfo,
                                         bool skipDepthCheck)
{
    if (!pInfo)
        return true;
    TyDbObjectPointer<TyDbSectionSymbol> pOpened;
    const TyDbSectionSymbol* pSection = TyDbSectionSymbol::cast(pSymbol);
    if (!pSymbol) {
        pOpened.open(TyDbAssocViewRepActionBodyUtil::getViewSymbol(pInfo->viewRepId()), TyDb::kForRead);
        pSection = pOpened.object();
    }
    if (!pSection)
        return true;
    TyGePoint3dArray points;
    pSection->getSectionPoints(points);
    if (points.length() < 3)
        return true;
    TyGeVector3d firstNormal;
    TyGeVector3d lastNormal;
    endNormals(points, pSection->isViewDirectionLeft(), firstNormal, lastNormal);
    // An L-shaped line of a half section closes its region by itself.
    if (points.length() == 3 && firstNormal.isPerpendicularTo(lastNormal))
        return true;
    if (isInvalidSegmentChain(points, false))
        return false;
    if (skipDepthCheck)
        return true;
    TyGePoint3d firstEnd;
    TyGePoint3d lastEnd;
    if (!pInfo->sectionFullDepth())
        depthExtensions(*pInfo, points, firstNormal, firstEnd, lastEnd);
    else if (!fullDepthExtensions(*pSection, points, firstNormal, lastNormal, firstEnd, lastEnd))
        return false;
    return !isInvalidSegmentChain(cutOutline(points, firstEnd, lastEnd), true);
}
