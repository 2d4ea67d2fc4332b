// The border's frame, scale and viewport, and the queries it answers through its view.
#include "border/TyDbImpViewBorder.h"

#include "TyHvViewBorderMath.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewProp.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepLogical.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvScaleList.h"

#include <cmath>

namespace {

// Half the side of the square a view without bodies is hit in.
constexpr double kEmptyViewHalfSideMetric = 25.0;
// The metric half side of 25 mm in inches: 25 / 25.4 = 0.98425.
constexpr double kEmptyViewHalfSideImperial = 0.984251968503937;
constexpr uint32_t kDefaultShadedDpi = 300;

// A border's scale is the length of its direction vector, so zero, negative, infinite and NaN
// values are refused: a zero length would lose the direction that later scale changes normalise.
bool isUsableScale(double scale)
{
    return std::isfinite(scale) && scale > 0.0;
}

// Whether the view has free sketches, which its frame also encloses.
bool hasFreeSketches(const TyDbImpViewRep& view)
{
    const TyRxSketchManager* pManager = view.getSketchManager();
    // A view without a sketch manager counts as having no free sketches.
    return pManager && !pManager->getSketchObjects<TyRxFreeSketch>().isEmpty();
}

// The view record the events interface fills; without an installed interface the default
// record stands. False when the interface failed to fill it.
bool fillViewRepInfo(const TyDbObjectId& viewId, TyDbViewRepInfo& info)
{
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    return !pReactor || pReactor->getViewRepInfo(viewId, &info) == Tyrn::eOk;
}

}

TyDbImpViewBorder::TyDbImpViewBorder(TyDbViewBorder* pOwner) : mpOwner(pOwner) {}

TyDbImpViewBorder::~TyDbImpViewBorder() = default;

// Copies the border's state but not `mpOwner`, so this object goes on serving the border it was
// made for.
void TyDbImpViewBorder::copyFrom(const TyDbImpViewBorder& other)
{
    mOutline.copyFrom(&other.mOutline);
    mViewportId = other.mViewportId;
    mDirection = other.mDirection;
    mPosition = other.mPosition;
    mAccumulatedTransform = other.mAccumulatedTransform;
    mStandardScaleId = other.mStandardScaleId;
}

TyDbObjectId TyDbImpViewBorder::standardScaleId() const
{
    mpOwner->assertReadEnabled();
    return mStandardScaleId;
}

// A null id only clears the link to a standard scale: the direction keeps its length, so the scale
// itself stays. Otherwise the id and the factor it stands for are set together. A failed lookup or
// an unusable factor returns before anything is changed.
Tyrn::ErrorStatus TyDbImpViewBorder::setStandardScale(const TyDbObjectId& scaleId)
{
    if (scaleId.isNull()) {
        mpOwner->assertWriteEnabled();
        mStandardScaleId.setNull();
        return Tyrn::eOk;
    }
    double factor = 0.0;
    if (const Tyrn::ErrorStatus es = TyHvScaleList::getScale(factor, scaleId); es != Tyrn::eOk)
        return es;
    if (!isUsableScale(factor))
        return Tyrn::eInvalidInput;
    mpOwner->assertWriteEnabled();
    // The scale is stored as the vector's length: a direction of (0, 0, 2) given a factor of 0.5
    // becomes (0, 0, 0.5).
    mDirection = mDirection.normal() * factor;
    mStandardScaleId = scaleId;
    return Tyrn::eOk;
}

// Takes the scale and the scale id from the same view, so that the two agree; `setScale`, given a
// bare number, has to drop the id instead.
Tyrn::ErrorStatus TyDbImpViewBorder::setScaleFromViewRep(const TyDbImpViewRep* pView)
{
    if (!pView)
        return Tyrn::eInvalidInput;
    const double scale = pView->scale(true);
    if (!isUsableScale(scale))
        return Tyrn::eInvalidInput;
    mpOwner->assertWriteEnabled();
    mDirection = mDirection.normal() * scale;
    mStandardScaleId = pView->scaleId(true);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewBorder::setScale(double scale)
{
    if (!isUsableScale(scale))
        return Tyrn::eInvalidInput;
    mpOwner->assertWriteEnabled();
    mDirection = mDirection.normal() * scale;
    // A free number belongs to no entry of the scale list, so an id kept from before could
    // contradict the new length.
    mStandardScaleId.setNull();
    return Tyrn::eOk;
}

// Replaces the length along with the direction, and so the scale too; the standard scale id is
// left as it was.
void TyDbImpViewBorder::setDirection(const TyGeVector3d& direction)
{
    mpOwner->assertWriteEnabled();
    mDirection = direction;
}

Tyrn::ErrorStatus TyDbImpViewBorder::setViewportId(const TyDbObjectId& viewportId)
{
    if (viewportId.isNull() || viewportId.isErased())
        return Tyrn::eInvalidInput;
    // Opened only to prove that the id leads to a viewport; whatever the reason for a failure, the
    // caller gets eInvalidInput and the old id stays.
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    if (pViewport.openStatus() != Tyrn::eOk)
        return Tyrn::eInvalidInput;
    mpOwner->assertWriteEnabled();
    mViewportId = viewportId;
    return Tyrn::eOk;
}

// The frame is a rectangle exactly when the outline has four vertices. An outline with none has
// not been sized yet.
bool TyDbImpViewBorder::hasFrame() const
{
    return mOutline.numVerts() == 4;
}

// Lifts an outline vertex to the plane z = 0. The callers use 0 and 2, the opposite corners of the
// rectangle.
TyGePoint3d TyDbImpViewBorder::vertex(unsigned int index) const
{
    TyGePoint2d point;
    mOutline.getPointAt(index, point);
    return TyGePoint3d(point.x, point.y, 0.0);
}

// Without a frame both corners are left untouched.
Tyrn::ErrorStatus TyDbImpViewBorder::getSize(TyGePoint3d& corner1, TyGePoint3d& corner2) const
{
    mpOwner->assertReadEnabled();
    if (!hasFrame())
        return Tyrn::eNotApplicable;
    corner1 = vertex(0);
    corner2 = vertex(2);
    return Tyrn::eOk;
}

// Sizes an outline that is empty or already a rectangle; one with another number of vertices is
// refused unchanged. The position then follows the frame's centre: with vertices 0 and 2 at (0, 0)
// and (10, 6) it becomes (5, 3, 0).
Tyrn::ErrorStatus TyDbImpViewBorder::setSize(const TyGePoint3d& corner1, const TyGePoint3d& corner2)
{
    if (mOutline.numVerts() != 0 && !hasFrame())
        return Tyrn::eNotApplicable;
    mpOwner->assertWriteEnabled();
    tyhvSetRectangle(mOutline, corner1, corner2);
    const TyDbObjectId viewId = viewRepId();
    // The view may be open for write, as it is while it is generated: it is read as it is.
    accessTyDbObjectForRead<TyDbViewRep> pView(viewId);
    // A frame that also encloses free sketches need not be centred on the view, so the position is
    // kept. When the view cannot be opened, the position still moves to the centre.
    if (pView.openStatus() == Tyrn::eOk && hasFreeSketches(*TyDbImpViewRep::of(pView)))
        return Tyrn::eOk;
    const TyGePoint2d center = centerPoint(false);
    mPosition.set(center.x, center.y, 0.0);
    return Tyrn::eOk;
}

// Gives either the stored position or the middle of the frame. The two can differ, since `setSize`
// leaves the position alone for a view with free sketches. Without a frame the middle is the
// origin.
TyGePoint2d TyDbImpViewBorder::centerPoint(bool usePosition) const
{
    mpOwner->assertReadEnabled();
    if (usePosition)
        return TyGePoint2d(mPosition.x, mPosition.y);
    if (!hasFrame())
        return TyGePoint2d::kOrigin;
    const TyGePoint3d first = vertex(0);
    const TyGePoint3d opposite = vertex(2);
    return TyGePoint2d((first.x + opposite.x) / 2.0, (first.y + opposite.y) / 2.0);
}

double TyDbImpViewBorder::width() const
{
    mpOwner->assertReadEnabled();
    return hasFrame() ? vertex(2).x - vertex(0).x : 0.0;
}

double TyDbImpViewBorder::height() const
{
    mpOwner->assertReadEnabled();
    return hasFrame() ? vertex(2).y - vertex(0).y : 0.0;
}

// The border stores only its viewport's id, so the view is looked up from it at each call. A null
// viewport id gives a null view id, which the queries below answer with their defaults.
TyDbObjectId TyDbImpViewBorder::viewRepId() const
{
    TyDbObjectId viewId;
    if (mViewportId.isNull())
        return viewId;
    TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(mViewportId, viewId);
    return viewId;
}

TyDbObjectId TyDbImpViewBorder::layoutOfOwnerBlock() const
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mpOwner->ownerId(), TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return pBlock->getLayoutId();
}

// The offset is a setting of the layout that holds the border; a border whose block has no layout,
// or cannot be opened, gets the class's default.
double TyDbImpViewBorder::borderOffset() const
{
    const TyDbObjectId layoutId = layoutOfOwnerBlock();
    if (layoutId.isNull())
        return TyDbViewBorder::sViewBoderOffset;
    return TyDbViewRepUtil::getViewBorderOffset(layoutId);
}

// Tests only x and y, and strictly, so a point on the edge itself is a miss. Without a view, or
// without its logical part, nothing is hit.
bool TyDbImpViewBorder::hitTest(const TyGePoint3d& point) const
{
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId(), TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    const TyDbViewRepLogical* pLogical = TyDbImpViewRep::of(pView)->logical();
    if (!pLogical)
        return false;
    TyGePoint2d low;
    TyGePoint2d high;
    // One body instance is enough for the frame to be used. Its corners are sorted because vertex
    // 0 need not be the lower left one.
    if (pLogical->getBodyInstanceRepByIndex(0)) {
        const TyGePoint3d first = vertex(0);
        const TyGePoint3d opposite = vertex(2);
        low.set(std::fmin(first.x, opposite.x), std::fmin(first.y, opposite.y));
        high.set(std::fmax(first.x, opposite.x), std::fmax(first.y, opposite.y));
    } else {
        const TyDbDatabase* pDb = mpOwner->database();
        // A border outside a database is treated as imperial. In a metric drawing, an empty view
        // at (100, 100) is hit between 75 and 125 in both directions.
        const bool metric = pDb && pDb->measurement() == TyDb::kMetric;
        const double halfSide = metric ? kEmptyViewHalfSideMetric : kEmptyViewHalfSideImperial;
        low.set(mPosition.x - halfSide, mPosition.y - halfSide);
        high.set(mPosition.x + halfSide, mPosition.y + halfSide);
    }
    return point.x > low.x && point.x < high.x && point.y > low.y && point.y < high.y;
}

// Falls back to kFromBase when there is no view or its record could not be filled.
TyDbViewBorder::ViewStyleType TyDbImpViewBorder::viewStyleType() const
{
    const TyDbObjectId viewId = viewRepId();
    if (viewId.isNull())
        return TyDbViewBorder::kFromBase;
    TyDbViewRepInfo info;
    if (!fillViewRepInfo(viewId, info))
        return TyDbViewBorder::kFromBase;
    return TyDbViewBorder::ViewStyleType(TyDbViewProp::getViewStyleType(info));
}

TyDbViewBorder::SourceType TyDbImpViewBorder::sourceType() const
{
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId(), TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return TyDbViewBorder::kSourceNotDefined;
    // The cast passes the number through, so the border's and the view's source types must keep
    // equal values.
    return TyDbViewBorder::SourceType(TyDbImpViewRep::of(pView)->sourceType());
}

// Gives the file name only for a view whose record names that source type; for others the string
// is empty.
TyString TyDbImpViewBorder::brontuleFileReference() const
{
    const TyDbObjectId viewId = viewRepId();
    if (viewId.isNull())
        return TyString();
    TyDbViewRepInfo info;
    if (!fillViewRepInfo(viewId, info) || info.sourceType() != TyDbViewRep::kBrontuleSource)
        return TyString();
    return info.fullFileName();
}

bool TyDbImpViewBorder::isFirstAngleProjection() const
{
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId(), TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return false;
    return TyDbImpViewRep::of(pView)->projectionType() == TyDbViewRepStandard::kFirstAngleProjection;
}

uint32_t TyDbImpViewBorder::shadedDPI() const
{
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId(), TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return kDefaultShadedDpi;
    switch (const TyDbViewRepStandard::DpiResolutionType dpi = TyDbImpViewRep::of(pView)->dpiResolutionType()) {
    case TyDbViewRepStandard::kDPI_50:
    case TyDbViewRepStandard::kDPI_100:
    case TyDbViewRepStandard::kDPI_150:
    case TyDbViewRepStandard::kDPI_200:
        // The enumerator's own value is returned as the resolution, so a listed enumerator must be
        // numbered by its dots per inch. Values not listed get 300.
        return uint32_t(dpi);
    default:
        return kDefaultShadedDpi;
    }
}

// Sets the viewport's layer first, then the view's. If the view refuses, its error is returned but
// the viewport keeps the new layer.
Tyrn::ErrorStatus TyDbImpViewBorder::setLayerOfViewport(const TyDbObjectId& layerId, bool doSubents,
                                                        bool allowHiddenLayer)
{
    if (mViewportId.isNull())
        return Tyrn::eNotApplicable;
    {
        // The inner block closes the viewport before the view is looked up through it.
        TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForWrite);
        if (pViewport.openStatus() != Tyrn::eOk)
            return pViewport.openStatus();
        if (const Tyrn::ErrorStatus es = pViewport->setLayer(layerId, doSubents, allowHiddenLayer); es != Tyrn::eOk)
            return es;
    }
    TyDbObjectPointer<TyDbViewRep> pView(viewRepId(), TyDb::kForWrite);
    // The viewport's layer is already set, so a view that cannot be opened does not count as a
    // failure.
    if (pView.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    return TyDbImpViewRep::of(pView)->setLayer(layerId, doSubents, allowHiddenLayer);
}

// A border is nothing without its viewport, so the repair for a missing or erased one is to erase
// the border. This is done in the second pass only, and the error is counted even when fixing is
// off.
Tyrn::ErrorStatus TyDbImpViewBorder::audit(TyDbAuditInfo* pAuditInfo)
{
    if (pAuditInfo->auditPass() != 2)
        return Tyrn::eOk;
    if (mViewportId.isValid() && !mViewportId.isErased())
        return Tyrn::eOk;
    pAuditInfo->errorsFound(1);
    if (!pAuditInfo->fixErrors())
        return Tyrn::eAuditErrorsFound;
    mpOwner->erase();
    pAuditInfo->errorsFixed(1);
    return Tyrn::eAuditFixedAll;
}

// Offers one grip, the insertion point; a sub-selected border adds none and still returns eOk.
Tyrn::ErrorStatus TyDbImpViewBorder::getGripPoints(TyGePoint3dArray& gripPoints) const
{
    if (isBorderSubSelected(mpOwner))
        return Tyrn::eOk;
    gripPoints.append(insertionPoint());
    return Tyrn::eOk;
}

// The indices are ignored because there is a single grip: dragging it moves the whole border by
// the offset.
Tyrn::ErrorStatus TyDbImpViewBorder::moveGripPointsAt(const TyArray<int>&, const TyGeVector3d& offset)
{
    return mpOwner->transformBy(TyGeMatrix3d::translation(offset));
}
