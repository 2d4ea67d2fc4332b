/*
 * Draws a detail symbol: a circular or rectangular boundary, its identifier text and, when
 * flagged, a frame around the matching area at the model edge with a connecting line. The half
 * sizes feed both the identifier offset and the frame. draw uses the stored identifier offset as
 * it stands, so resetIdentifierOffset has to run again after a change of size, boundary type or
 * placement if the text is to follow.
 */
#include "md/TyDbDetailSymbolDrawContext.h"

#include "db/TyDbExtents.h"
#include "gi/TyGiWorldDraw.h"
#include "md/TyDbDetailViewStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TyDbDetailSymbolDrawContext::TyDbDetailSymbolDrawContext(const TyDbEntity*, const TyDbDetailViewStyle*, TyDbExtents*)
{
}

double TyDbDetailSymbolDrawContext::radius() const
{
    // The larger side decides: width 4 and height 6 give a radius of 3.
    return std::max(mWidth, mHeight) / 2;
}

double TyDbDetailSymbolDrawContext::halfWidth() const
{
    return mBoundaryType == kCircularBoundary ? radius() : mWidth / 2;
}

double TyDbDetailSymbolDrawContext::halfHeight() const
{
    return mBoundaryType == kCircularBoundary ? radius() : mHeight / 2;
}

void TyDbDetailSymbolDrawContext::resetIdentifierOffset()
{
    const bool onBoundary = mIdentifierPlacement == TyDbDetailViewStyle::kOnBoundary
                            || mIdentifierPlacement == TyDbDetailViewStyle::kOnBoundaryWithBreak;
    if (onBoundary) {
        // Both on-boundary placements centre the text on the topmost point of the boundary.
        mIdentifierOffset.set(0.0, halfHeight(), 0.0);
        return;
    }
    if (mBoundaryType == kCircularBoundary) {
        // Dividing by the square root of two makes the diagonal offset exactly radius plus
        // identifier height long, at 45 degrees up and right.
        const double distance = (radius() + kIdentifierHeight) / std::numbers::sqrt2;
        mIdentifierOffset.set(distance, distance, 0.0);
        return;
    }
    mIdentifierOffset.set(mWidth / 2 + kIdentifierHeight / 2, mHeight / 2 + kIdentifierHeight / 2, 0.0);
}

Tyrn::ErrorStatus TyDbDetailSymbolDrawContext::modelEdgeBorderExtents(TyDbExtents& extents) const
{
    // Both flags are needed; otherwise extents is left untouched and draw skips the frame.
    if (!(mFlags & kModelEdgeOriginKnown) || !(mFlags & kModelEdgeBorder))
        return Tyrn::eNotApplicable;
    // The margin is added after scaling, so it stays the same at every ratio: half width 3 at
    // ratio 2 gives 6 plus the margin.
    const double x = halfWidth() * mScaleRatio + kModelEdgeMargin;
    const double y = halfHeight() * mScaleRatio + kModelEdgeMargin;
    return extents.set({mModelEdgeOrigin.x - x, mModelEdgeOrigin.y - y, 0.0},
                       {mModelEdgeOrigin.x + x, mModelEdgeOrigin.y + y, 0.0});
}

bool TyDbDetailSymbolDrawContext::draw(TyGiWorldDraw* pWorldDraw) const
{
    TyGiGeometry& geometry = pWorldDraw->geometry();
    if (mBoundaryType == kCircularBoundary) {
        geometry.circle(mOrigin, radius(), mNormal);
    } else if (mBoundaryType == kRectangularBoundary) {
        TyGeVector3d along(mDirection.x, mDirection.y, 0.0);
        // A direction without an xy part cannot be normalised, so the rectangle falls back to the
        // X axis.
        if (along.isZeroLength())
            along = TyGeVector3d::kXAxis;
        along.normalize();
        const TyGeVector3d across(-along.y, along.x, 0.0);
        const TyGeVector3d u = along * (mWidth / 2);
        const TyGeVector3d v = across * (mHeight / 2);
        // The first corner is repeated to close the outline.
        const TyGePoint3d corners[5] = {mOrigin - u - v, mOrigin + u - v, mOrigin + u + v, mOrigin - u + v,
                                        mOrigin - u - v};
        geometry.polyline(5, corners, &mNormal);
    } else {
        return true;
    }
    if (mDisplayIdentifier) {
        // The width is an estimate from the character count, used to centre the text on its offset
        // point.
        const double width = kIdentifierHeight * kIdentifierWidthRatio * mIdentifier.length();
        const TyGePoint3d center = mOrigin + mIdentifierOffset;
        geometry.text({center.x - width / 2, center.y + kIdentifierHeight / 2, 0.0}, mNormal, TyGeVector3d::kXAxis,
                      kIdentifierHeight, mIdentifier.kwszPtr());
    }
    TyDbExtents border;
    if (modelEdgeBorderExtents(border) != Tyrn::eOk)
        return true;
    const TyGePoint3d low = border.minPoint();
    const TyGePoint3d high = border.maxPoint();
    const TyGePoint3d frame[5] = {low, {high.x, low.y, 0.0}, high, {low.x, high.y, 0.0}, low};
    geometry.polyline(5, frame, &mNormal);
    if (mFlags & kModelEdgeConnectionLine) {
        const TyGePoint3d connection[2] = {mOrigin, mModelEdgeOrigin};
        geometry.polyline(2, connection, &mNormal);
    }
    return true;
}
