/*
 * Draws a section line from its vertices: the path with straight or bulged segments, an arrow at
 * each end and a label at each vertex. The bulge stored at a vertex shapes the segment that starts
 * there. viewDirection is the basis for the arrows and the automatic label offsets, while draw and
 * computeGeomExtents use the stored offsets. resetAnnotOffsets therefore has to run after changes
 * to vertices, scale or view side if labels are to follow.
 */
#include "md/TyDbSectionSymbolDrawContext.h"

#include "db/TyDbExtents.h"
#include "ge/TyGeCurve3d.h"
#include "gi/TyGiWorldDraw.h"

#include <memory>
#include <vector>

namespace {

// Sample count requested for each segment, straight ones included.
constexpr int kArcSamples = 16;

TyGeVector3d inPlane(const TyGeVector3d& v)
{
    return {v.x, v.y, 0.0};
}

}

TyDbSectionSymbolDrawContext::TyDbSectionSymbolDrawContext(const TyDbEntity*, const TyDbSectionViewStyle*,
                                                           TyDbExtents* pExtents)
    : mpExtents(pExtents)
{
}

// segment must lie between 0 and the vertex count minus 2, as the next vertex is read too. The
// bulge is ignored: the result is perpendicular to the chord, or zero for a chord without length.
// From (0,0) to (4,0), left gives (0,1) and right (0,-1).
TyGeVector3d TyDbSectionSymbolDrawContext::viewDirection(int segment) const
{
    const TyGeVector3d chord = inPlane(mVertices[segment + 1].mPosition - mVertices[segment].mPosition);
    if (chord.isZeroLength())
        return TyGeVector3d();
    // normalize changes its object, hence the copy of the const chord.
    const TyGeVector3d unit = TyGeVector3d(chord).normalize();
    return (mFlags & kViewDirectionLeft) ? TyGeVector3d(-unit.y, unit.x, 0.0) : TyGeVector3d(unit.y, -unit.x, 0.0);
}

TyGePoint3d TyDbSectionSymbolDrawContext::arrowTip(bool atLastPoint) const
{
    const int n = mVertices.length();
    // One vertex has no direction, so its own position serves as the tip.
    if (n < 2)
        return n == 1 ? mVertices[0].mPosition : TyGePoint3d();
    const int point = atLastPoint ? n - 1 : 0;
    const int segment = atLastPoint ? n - 2 : 0;
    return mVertices[point].mPosition + viewDirection(segment) * (mScale * kArrowLength);
}

TyGeVector3d TyDbSectionSymbolDrawContext::resetOffsetAt(int index) const
{
    const int n = mVertices.length();
    if (n < 2)
        return TyGeVector3d();
    // End labels sit beyond the arrow tip by one label height.
    if (index == 0 || index == n - 1)
        return viewDirection(index == 0 ? 0 : n - 2) * (mScale * (kArrowLength + kLabelHeight));
    TyGeVector3d mean = viewDirection(index - 1) + viewDirection(index);
    // Opposite directions cancel where the line doubles back, so the following segment decides.
    if (mean.isZeroLength())
        mean = viewDirection(index);
    else
        mean.normalize();
    return mean * (mScale * kLabelHeight);
}

// A negative index covers every vertex, and one past the end matches none. Labels moved by the
// user are kept unless all is set.
void TyDbSectionSymbolDrawContext::resetAnnotOffsets(bool all, int index)
{
    for (int i = 0; i < mVertices.length(); ++i) {
        if (index >= 0 && i != index)
            continue;
        TyDbSectionLineVertexData& vertex = mVertices[i];
        if (!all && (vertex.mFlags & TyDbSectionLineVertexData::kLabelMovedByUser))
            continue;
        vertex.mLabelOffset = resetOffsetAt(i);
        // The label now counts as placed automatically, so later resets may move it again.
        vertex.mFlags &= uint8_t(~TyDbSectionLineVertexData::kLabelMovedByUser);
    }
}

bool TyDbSectionSymbolDrawContext::draw(TyGiWorldDraw* pWorldDraw) const
{
    const int n = mVertices.length();
    TyGiGeometry& geometry = pWorldDraw->geometry();
    std::vector<TyGePoint3d> line;
    for (int i = 0; i + 1 < n; ++i) {
        const std::unique_ptr<TyGeCurve3d> pCurve(
            getCurve(mVertices[i].mPosition, mVertices[i + 1].mPosition, mVertices[i].mBulge));
        // Coincident vertices give no curve; the segment is skipped and the path goes on.
        if (!pCurve)
            continue;
        TyGePoint3dArray samples;
        pCurve->getSamplePoints(kArcSamples, samples);
        for (const TyGePoint3d& point : samples)
            line.push_back(point);
    }
    if (line.size() > 1)
        geometry.polyline(uint32_t(line.size()), line.data(), &mNormal);
    for (const bool atLast : {false, true}) {
        // Arrows need a segment for their direction, but the labels below are drawn even for a
        // single vertex.
        if (n < 2)
            break;
        const TyGePoint3d base = mVertices[atLast ? n - 1 : 0].mPosition;
        const TyGePoint3d tip = arrowTip(atLast);
        const TyGeVector3d along = viewDirection(atLast ? n - 2 : 0);
        const TyGeVector3d across(-along.y, along.x, 0.0);
        const TyGePoint3d headBase = tip - along * (mScale * kArrowHeadLength);
        const TyGePoint3d shaft[2] = {base, tip};
        geometry.polyline(2, shaft, &mNormal);
        // The tip is repeated to close the triangle.
        const TyGePoint3d head[4] = {tip, headBase + across * (mScale * kArrowHeadWidth / 2),
                                     headBase - across * (mScale * kArrowHeadWidth / 2), tip};
        geometry.polyline(4, head, &mNormal);
    }
    const double height = mScale * kLabelHeight;
    for (const TyDbSectionLineVertexData& vertex : mVertices) {
        const double width = height * kLabelWidthRatio * vertex.mLabelName.length();
        const TyGePoint3d center = vertex.mPosition + vertex.mLabelOffset;
        const TyGePoint3d topLeft(center.x - width / 2, center.y + height / 2, 0.0);
        geometry.text(topLeft, mNormal, TyGeVector3d::kXAxis, height, vertex.mLabelName.kwszPtr());
    }
    return true;
}

void TyDbSectionSymbolDrawContext::computeGeomExtents(bool hasExtents)
{
    if (!mpExtents || mVertices.length() < 2)
        return;
    // Without earlier extents the first point replaces whatever mpExtents holds; later points
    // enlarge it.
    bool found = hasExtents;
    auto add = [&](const TyGePoint3d& point) {
        if (found)
            mpExtents->addPoint(point);
        else
            mpExtents->set(point, point);
        found = true;
    };
    add(arrowTip(false));
    add(arrowTip(true));
    const double height = mScale * kLabelHeight;
    for (const TyDbSectionLineVertexData& vertex : mVertices) {
        const double width = height * kLabelWidthRatio * vertex.mLabelName.length();
        const TyGePoint3d center = vertex.mPosition + vertex.mLabelOffset;
        // Two opposite corners are enough, because the label box is parallel to the axes.
        add({center.x - width / 2, center.y - height / 2, 0.0});
        add({center.x + width / 2, center.y + height / 2, 0.0});
    }
}
