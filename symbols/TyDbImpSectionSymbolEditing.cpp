// The editing of a section line: its geometry from curves and as curves, its definition entity,
// extents, snaps, transforms, grips and their moves, and its listing.
#include "TyDbImpSectionSymbol.h"

#include "TyDbSymbolAssocEvaluationCallback.h"
#include "TyHvSymbolInteraction.h"
#include "TyHvSymbolSnaps.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbExtents.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeMatrix3d.h"
#include "md/TyDbSectionSymbolDrawContext.h"
#include "md/TyDbSectionViewStyle.h"
#include "rx/TyRxService.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbViewSymbolGeomChecker.h"
#include "symbols/TyGripViewSymbolAppData.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Largest distance at which two points count as the same, the limit included.
constexpr double kGeometryTolerance = 1e-6;
// Selection mark of segment 0; segment i carries mark i + 5.
constexpr int kFirstSegmentMarker = 5;
constexpr int kEndSnap = 1;
constexpr int kMidSnap = 2;
constexpr uint32_t kStyleLabel = 603;

bool samePoint(const TyGePoint3d& a, const TyGePoint3d& b)
{
    return a.distanceTo(b) <= kGeometryTolerance;
}

// Whether `point` lies on the line through a and b between them.
bool liesBetween(const TyGePoint3d& point, const TyGePoint3d& a, const TyGePoint3d& b)
{
    // Projects the point onto a-b as fraction t and compares the foot with the point. For a (0,0)
    // and b (10,0), point (4,0) gives t = 0.4 and matches, while (4,1) has the same foot, one unit
    // away, and fails. Coincident a and b return false before the division.
    const TyGeVector3d along = b - a;
    const double lengthSqrd = along.dotProduct(along);
    if (lengthSqrd <= 0)
        return false;
    const double t = (point - a).dotProduct(along) / lengthSqrd;
    return t >= 0 && t <= 1 && samePoint(a + along * t, point);
}

}

// The checker joins the curves into one chain of points, which replaces the old points with
// straight segments. Any refusal comes before storePoints, so the symbol is then unchanged.
Tyrn::ErrorStatus TyDbImpSectionSymbol::setSymbolGeometry(const TyArray<TyDbObject*>& curves)
{
    if (curves.isEmpty())
        return Tyrn::eInvalidInput;
    TyDbViewSymbolGeomChecker checker(false);
    for (const TyDbObject* pObject : curves) {
        if (checker.addSegment(pObject) != TyRxSketchObject::kSketchValid)
            return Tyrn::eInvalidInput;
    }
    TyArray<TyGePoint3d> chain;
    // A chain that ends where it began is refused: a section line needs two distinct ends.
    if (!checker.getPolyline(chain) || chain.length() < 2 || samePoint(chain.first(), chain.last()))
        return Tyrn::eInvalidInput;
    TyGePoint3dArray points;
    for (const TyGePoint3d& point : chain)
        points.append(point);
    storePoints(points, nullptr);
    // Needed when the new chain has as many points as the old one, as storePoints then does not
    // relabel.
    resetLabelOffsets(false, -1);
    return Tyrn::eOk;
}

// Builds one curve per segment and keeps no pointer to it. A segment that yields no curve is
// skipped, so a position in `curves` need not equal the segment index.
Tyrn::ErrorStatus TyDbImpSectionSymbol::getSymbolCurves(TyArray<TyGeCurve3d*>& curves) const
{
    for (int i = 0; i + 1 < mPoints.length(); ++i) {
        if (TyGeCurve3d* pCurve =
                TyDbDezirOzoSymbolDrawContext::getCurve(mPoints[i].mPosition, mPoints[i + 1].mPosition, mPoints[i].mBulge))
            curves.append(pCurve);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::createDefinition(TyRxSymbolSketch* pSketch)
{
    return addDefinitionEntity(pSketch, [this]() -> TyDbEntity* {
        auto* pPolyline = new TyDbPolyline;
        // Vertex i stands for point i and carries the bulge of the segment that starts there;
        // updateDefinition relies on this pairing.
        for (int i = 0; i < mPoints.length(); ++i)
            pPolyline->addVertexAt(unsigned(i), {mPoints[i].mPosition.x, mPoints[i].mPosition.y}, mPoints[i].mBulge,
                                   -1, -1);
        return pPolyline;
    });
}

// Edits the existing polyline instead of building a new one: first the vertex count is brought
// towards the point count, then positions and bulges are written by index, and last the polyline
// is taken back to sketch space.
Tyrn::ErrorStatus TyDbImpSectionSymbol::updateDefinition()
{
    TyDbObjectPointer<TyDbEntity> pDefinition;
    TyDbEntity* pEdited = nullptr;
    if (const Tyrn::ErrorStatus es = openDefinitionToEdit(pDefinition, pEdited); es != Tyrn::eOk)
        return es;
    TyDbPolyline* pPolyline = TyDbPolyline::cast(pEdited);
    if (!pPolyline)
        return Tyrn::eNullObjectPointer;
    TyGeMatrix3d sketchToPaper;
    {
        TyDbObjectPointer<TyDbViewRep> pView(owningViewRep(), TyDb::kForRead);
        if (pView.openStatus() == Tyrn::eOk)
            pView->sketchModelSpaceToPaperSpaceXform(sketchToPaper);
    }
    // The polyline lies in sketch space and the points in paper space, so a vertex is transformed
    // and flattened before it is compared.
    auto paperVertex = [&](unsigned index) {
        TyGePoint3d vertex;
        pPolyline->getPointAt(index, vertex);
        return flat(vertex.transformBy(sketchToPaper));
    };
    const int n = mPoints.length();
    const int k = int(pPolyline->numVerts());
    if (n >= k) {
        // The number of vertices that may still be inserted. Points A, B, C, D against vertices A,
        // C, D give 1: at i = 1 C differs from B, so a vertex goes in there, and C and D then line
        // up. Once it reaches 0, a difference is taken as a moved vertex and left to the final
        // write.
        int extra = n - k;
        for (int i = 0; i < n; ++i) {
            if (i >= int(pPolyline->numVerts())) {
                pPolyline->addVertexAt(unsigned(i), {0, 0}, 0.0, -1, -1);
            } else if (!samePoint(paperVertex(unsigned(i)), mPoints[i].mPosition) && extra >= 1) {
                // The zero position is a placeholder, overwritten by the setPointAt loop below.
                pPolyline->addVertexAt(unsigned(i), {0, 0}, 0.0, -1, -1);
                --extra;
            }
        }
    } else {
        // Each point can claim one vertex only, so two vertices at the same place are not both
        // kept for a single point.
        std::vector<bool> matched(size_t(n), false);
        // Runs from the end so that a removal does not shift the vertices still to be visited.
        for (int j = k - 1; j >= 0; --j) {
            const TyGePoint3d vertex = paperVertex(unsigned(j));
            bool found = false;
            for (int i = 0; i < n && !found; ++i) {
                if (!matched[size_t(i)] && samePoint(vertex, mPoints[i].mPosition))
                    matched[size_t(i)] = found = true;
            }
            if (!found)
                pPolyline->removeVertexAt(unsigned(j));
        }
    }
    owner()->assertWriteEnabled();
    for (int i = 1; i + 1 < mPoints.length();) {
        const TyGePoint3d& point = mPoints[i].mPosition;
        if (!samePoint(point, mPoints[i - 1].mPosition) && !samePoint(point, mPoints[i + 1].mPosition)
            && liesBetween(mPoints[i - 1].mPosition, point, mPoints[i + 1].mPosition)) {
            // The same index leaves both arrays to keep them paired. i is not advanced, because
            // the next point has moved into this slot and must be tested against its new
            // neighbours.
            mPoints.removeAt(i);
            pPolyline->removeVertexAt(unsigned(i));
            continue;
        }
        ++i;
    }
    // The vertices are written as plain x and y, so the polyline's plane is first set to z = 0
    // facing up.
    pPolyline->setNormal(TyGeVector3d::kZAxis);
    pPolyline->setElevation(0.0);
    for (int i = 0; i < mPoints.length() && i < int(pPolyline->numVerts()); ++i) {
        pPolyline->setPointAt(unsigned(i), {mPoints[i].mPosition.x, mPoints[i].mPosition.y});
        pPolyline->setBulgeAt(unsigned(i), mPoints[i].mBulge);
    }
    // Must come last: the loop above wrote paper coordinates, and converting earlier would mix the
    // two spaces.
    paperSpaceToSketchSpace(pPolyline);
    return Tyrn::eOk;
}

// Gathers the box of points and arcs first, then lets the draw context extend it with what it
// draws. If the style can't be opened, the box of the geometry alone is still a success.
Tyrn::ErrorStatus TyDbImpSectionSymbol::subGetGeomExtents(TyDbExtents& extents) const
{
    bool found = false;
    // The first box replaces whatever the caller passed in; later ones enlarge it.
    auto add = [&](const TyDbExtents& more) {
        if (found)
            extents.addExt(more);
        else
            extents = more;
        found = true;
    };
    const int n = mPoints.length();
    for (int i = 0; i < n; ++i) {
        const TyGePoint3d& point = mPoints[i].mPosition;
        // A straight segment needs only its start point, since its end is added by the next turn.
        // An arc can bulge beyond both ends, so its real extents are needed.
        if (i == n - 1 || isStraight(i)) {
            add(TyDbExtents(point, point));
            continue;
        }
        TyGePoint3d center;
        double radius = 0.0;
        double start = 0.0;
        double end = 0.0;
        bool counterClockwise = true;
        if (!TyDbDezirOzoSymbolDrawContext::getArcData(mPoints[i].mBulge, point, mPoints[i + 1].mPosition, center,
                                                       radius, start, end, counterClockwise))
            continue;
        // An arc entity runs counterclockwise from start to end, so a clockwise arc is the same
        // curve with its ends exchanged.
        if (!counterClockwise)
            std::swap(start, end);
        TyDbArc arc(center, TyGeVector3d::kZAxis, radius, start, end);
        TyDbExtents arcExtents;
        if (arc.getGeomExtents(arcExtents) == Tyrn::eOk)
            add(arcExtents);
    }
    TyDbObjectPointer<TyDbSectionViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    TyDbSectionSymbolDrawContext context(owner(), pStyle.object(), &extents);
    fillContext(context);
    // `found` tells the context whether the box already holds anything.
    context.computeGeomExtents(found);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::subGetOsnapPoints(int osnapMode, TyGsMarker gsSelectionMark,
                                                          const TyGePoint3d& pickPoint, const TyGePoint3d& lastPoint,
                                                          const TyGeMatrix3d& viewTransform,
                                                          TyGePoint3dArray& snapPoints, TyArray<int>&) const
{
    const int n = mPoints.length();
    int first = 0;
    int last = n - 1;
    // Mark 0 searches the whole line, another mark just one index. With three points the accepted
    // marks are 5 to 7, giving indices 0 to 2; index 2 is the last point, which starts no segment.
    // Other marks add no snaps and still succeed.
    if (gsSelectionMark != 0) {
        if (gsSelectionMark < kFirstSegmentMarker || gsSelectionMark >= n + kFirstSegmentMarker)
            return Tyrn::eOk;
        first = last = int(gsSelectionMark) - kFirstSegmentMarker;
    }
    for (int i = first; i <= last; ++i) {
        const TyGePoint3d& a = mPoints[i].mPosition;
        const bool hasNext = i < n - 1;
        if (osnapMode == kEndSnap) {
            // A marked segment must offer both its ends, so when the whole line is searched the
            // inner points are appended twice.
            snapPoints.append(a);
            if (hasNext)
                snapPoints.append(mPoints[i + 1].mPosition);
        } else if (osnapMode == kMidSnap) {
            TyGePoint3d mid;
            if (hasNext
                && TyDbDezirOzoSymbolDrawContext::getArcMidPoint(mPoints[i].mBulge, a, mPoints[i + 1].mPosition, mid)
                       == Tyrn::eOk)
                snapPoints.append(flat(mid));
        } else if (hasNext && isStraight(i)) {
            // The remaining modes are served for straight segments only; arcs add nothing here.
            tyhvAppendSegmentSnaps(osnapMode, a, mPoints[i + 1].mPosition, pickPoint, lastPoint, viewTransform,
                                   snapPoints);
        }
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::subTransformBy(const TyGeMatrix3d& transform)
{
    // The lambda holds the part particular to section lines: positions take the full transform,
    // label offsets all but its scale.
    return transformSymbolBy(transform, [&] {
        const double factor = transform.scale();
        for (TyDbSectionLineVertexData& point : mPoints) {
            point.mPosition = flat(TyGePoint3d(point.mPosition).transformBy(transform));
            TyGeVector3d offset = TyGeVector3d(point.mLabelOffset).transformBy(transform);
            // Dividing by the scale turns the offset but keeps its length: with scale 2, (3,0)
            // becomes (6,0) and then (3,0) again. A zero scale skips the division.
            if (factor != 0.0)
                offset = offset / factor;
            point.mLabelOffset = flat(offset);
        }
        // Runs after the loop because the context works from the whole line, which must be in its
        // new place.
        resetLabelOffsets(false, -1);
    });
}

// Offers grips for points, segment midpoints and labels. The index stored in each grip is the
// point or segment index that the vertex and label edits below read back.
Tyrn::ErrorStatus TyDbImpSectionSymbol::subGetGripPoints(TyDbGripDataPtrArray& grips, double, int,
                                                         const TyGeVector3d&, int)
{
    // No grips are offered without the user interface service or while the view is out of date.
    if (!tyrxServiceIsRegistered(kTyHvSymbolUserInterfaceService)
        || !TyDbViewRepUtil::isViewRepUptodate(owningViewRep()))
        return Tyrn::eOk;
    deleteGripData();
    const int n = mPoints.length();
    // Matches removeVertexAtGrip, which refuses to go below two points.
    const bool pointFlag = n > 2;
    std::vector<TyGePoint3d> used;
    for (int i = 0; i < n; ++i) {
        const TyGePoint3d& point = mPoints[i].mPosition;
        appendGripOnce(grips, used, point, kSectionPointGrip, uint32_t(i), pointFlag, TyGeVector3d::kXAxis);
        if (i >= n - 1)
            continue;
        const TyGePoint3d& next = mPoints[i + 1].mPosition;
        TyGePoint3d mid;
        if (TyDbDezirOzoSymbolDrawContext::getArcMidPoint(mPoints[i].mBulge, point, next, mid) != Tyrn::eOk)
            continue;
        // The kind matters later: a straight midpoint can split into two vertices in
        // insertVertexAtGrip, while an arc midpoint reshapes its arc in moveGripKeys.
        const TyHvSymbolGripKind kind = isStraight(i) ? kStraightSegmentMidpointGrip : kArcSegmentMidpointGrip;
        appendGripOnce(grips, used, flat(mid), kind, uint32_t(i), false, next - point);
    }
    if (n == 0)
        return Tyrn::eOk;
    appendGrip(grips, mPoints[0].mPosition + mPoints[0].mLabelOffset, kSectionLabelGrip, 0, false,
               TyGeVector3d::kXAxis);
    // Stays false if the style can't be opened. The inner scope closes the style before the label
    // grips are added.
    bool showAll = false;
    {
        TyDbObjectPointer<TyDbSectionViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
        showAll = pStyle.openStatus() == Tyrn::eOk && pStyle->showAllBendIndentifiers();
    }
    // Covers the inner points, 1 and 2 for a line of four. A label lying on a point or midpoint
    // grip gets none of its own, so the two do not compete for a pick.
    for (int k = 1; showAll && k + 1 < n; ++k) {
        const TyGePoint3d label = mPoints[k].mPosition + mPoints[k].mLabelOffset;
        if (!holdsGripAt(used, label))
            appendGrip(grips, label, kSectionLabelGrip, uint32_t(k), false, TyGeVector3d::kXAxis);
    }
    // A half section has no grip for its last label unless the style shows all of them. n > 1
    // avoids a second grip on the label of a lone point.
    if (n > 1 && (!(mFlags & kHalfSection) || showAll))
        appendGrip(grips, mPoints[n - 1].mPosition + mPoints[n - 1].mLabelOffset, kSectionLabelGrip, uint32_t(n - 1),
                   false, TyGeVector3d::kXAxis);
    return Tyrn::eOk;
}

// Works in two passes. Bulges come first, as they need the arc midpoints of the unmoved points;
// only then are the points and labels shifted. Moving points first would bend the arcs from the
// wrong base.
Tyrn::ErrorStatus TyDbImpSectionSymbol::moveGripKeys(const TyHvGripKeySet& keys, const TyGeVector3d& offset)
{
    owner()->assertWriteEnabled();
    const TyGeVector3d move = flat(offset);
    for (int i = 0; i + 1 < mPoints.length(); ++i) {
        if (isStraight(i))
            continue;
        const bool start = keys.contains({i, 0});
        const bool end = keys.contains({i + 1, 0});
        const bool middle = keys.contains({i, int32_t(kArcSegmentMidpointGrip)});
        const int held = int(start) + int(end) + int(middle);
        // With none of start, end and middle held, the arc stays put; with all three it moves as a
        // whole. Its shape is the same either way, so the bulge is kept.
        if (held == 0 || held == 3)
            continue;
        TyGePoint3d a = mPoints[i].mPosition;
        TyGePoint3d b = mPoints[i + 1].mPosition;
        TyGePoint3d m;
        if (TyDbDezirOzoSymbolDrawContext::getArcMidPoint(mPoints[i].mBulge, a, b, m) != Tyrn::eOk)
            continue;
        if (start)
            a += move;
        if (end)
            b += move;
        if (middle)
            m += move;
        double bulge = mPoints[i].mBulge;
        // The new arc passes through the three points, held ones moved and others not. If no bulge
        // can be found, the old one stays.
        if (TyDbDezirOzoSymbolDrawContext::getNewBulge(a, m, b, bulge) == Tyrn::eOk)
            mPoints[i].mBulge = bulge;
    }
    // Midpoint keys match neither branch: their effect on arcs was applied in the pass above.
    for (const TyHvGripKey& key : keys) {
        if (!isValidIndex(key.mIndex))
            continue;
        TyDbSectionLineVertexData& point = mPoints[key.mIndex];
        if (key.mKind == int32_t(kSectionPointGrip)) {
            point.mPosition = flat(point.mPosition + move);
        } else if (key.mKind == int32_t(kSectionLabelGrip)) {
            point.mLabelOffset = flat(point.mLabelOffset + move);
            // Must be set before resetLabelOffsets below, so that the context sees this label as
            // placed by the user.
            point.mFlags |= TyDbSectionLineVertexData::kLabelMovedByUser;
        }
    }
    // A moved point can make or break the right angle, and the context reads the resulting bit, so
    // this precedes the offsets.
    applyHalfSectionRule();
    resetLabelOffsets(false, -1);
    return Tyrn::eOk;
}

// Needs at least three points, so a line with one segment always remains.
Tyrn::ErrorStatus TyDbImpSectionSymbol::removeVertexAtGrip(const TyGripViewSymbolAppData* pGrip)
{
    if (!pGrip || mPoints.length() < 3 || pGrip->mKind != kSectionPointGrip || !isValidIndex(int(pGrip->mIndex)))
        return Tyrn::eInvalidInput;
    owner()->assertWriteEnabled();
    const int index = int(pGrip->mIndex);
    // The name and offset of the first label pass to the point that becomes first, which keeps the
    // symbol's identifier.
    if (index == 0) {
        mPoints[1].mLabelName = mPoints[0].mLabelName;
        mPoints[1].mLabelOffset = mPoints[0].mLabelOffset;
    }
    mPoints.removeAt(index);
    applyHalfSectionRule();
    relabel();
    return Tyrn::eOk;
}

// Places a new point at the grip's position plus `offset`, directly after the grip's index. With
// `shiftFollowing` the later points move along by the same offset. An offset that is zero once
// flattened is refused, as the new point would fall on its base.
Tyrn::ErrorStatus TyDbImpSectionSymbol::insertVertexAtGrip(const TyGripViewSymbolAppData* pGrip,
                                                           const TyGeVector3d& offset, bool shiftFollowing)
{
    if (!pGrip || mPoints.isEmpty() || flat(offset).isZeroLength())
        return Tyrn::eInvalidInput;
    const int index = int(pGrip->mIndex);
    if (!isValidIndex(index))
        return Tyrn::eInvalidInput;
    const int n = mPoints.length();
    TyDbSectionLineVertexData inserted;
    TyGePoint3d base;
    switch (pGrip->mKind) {
    case kSectionPointGrip:
        base = mPoints[index].mPosition;
        break;
    case kStraightSegmentMidpointGrip:
    case kArcSegmentMidpointGrip:
        // A midpoint needs a segment, so the last point is refused. A straight grip passes bulge 0
        // and gets the middle of the chord.
        if (index >= n - 1
            || TyDbDezirOzoSymbolDrawContext::getArcMidPoint(
                   pGrip->mKind == kArcSegmentMidpointGrip ? mPoints[index].mBulge : 0.0, mPoints[index].mPosition,
                   mPoints[index + 1].mPosition, base) != Tyrn::eOk)
            return Tyrn::eInvalidInput;
        // The new point starts the second part of the split arc, so it takes the bulge that the
        // first part keeps.
        if (pGrip->mKind == kArcSegmentMidpointGrip)
            inserted.mBulge = mPoints[index].mBulge;
        break;
    default:
        return Tyrn::eInvalidInput;
    }
    owner()->assertWriteEnabled();
    inserted.mPosition = flat(base + offset);
    // Only a point grip can get here with the last index; the line is then extended at its end.
    if (index >= n - 1) {
        mPoints.append(inserted);
    } else {
        if (shiftFollowing) {
            for (int i = index + 1; i < n; ++i)
                mPoints[i].mPosition = flat(mPoints[i].mPosition + offset);
        }
        // Splits the segment into a step: (0,0), (10,0) with offset (0,3) becomes (0,0), (5,0),
        // (5,3), (10,3). Without shifting, the same drag gives (0,0), (5,3), (10,0).
        if (pGrip->mKind == kStraightSegmentMidpointGrip && shiftFollowing) {
            TyDbSectionLineVertexData midpoint;
            midpoint.mPosition = flat(base);
            mPoints.insertAt(index + 1, midpoint);
            mPoints.insertAt(index + 2, inserted);
        } else {
            mPoints.insertAt(index + 1, inserted);
        }
    }
    // The half-section bit is settled first because relabel recomputes the offsets from mFlags.
    // relabel also names the inserted points.
    applyHalfSectionRule();
    relabel();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::resetLabelOffsetAtGrip(const TyGripViewSymbolAppData* pGrip)
{
    if (!pGrip || mPoints.isEmpty() || !isValidIndex(int(pGrip->mIndex)))
        return Tyrn::eInvalidInput;
    // Names a single label, where the other callers pass false and -1 to refresh the whole line.
    resetLabelOffsets(true, int(pGrip->mIndex));
    return Tyrn::eOk;
}

void TyDbImpSectionSymbol::subList() const
{
    TyDbImpViewSymbol::subList();
    listStyleAndIdentifier(kStyleLabel);
}
