#include "TyPlotDraw.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbCurve.h"
#include "db/TyDbEntity.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeInterval.h"
#include "ge/TyGePolyline3d.h"

#include <memory>

namespace {

// Enough points that a quarter circle of the largest view reads as round.
constexpr int kCurveSamples = 97;

// The points that stand for a curve: the ends of a line, the vertices of a polyline, samples
// along anything else.
TyGePoint3dArray pointsOf(const TyGeCurve3d& curve)
{
    TyGePoint3dArray points;
    if (curve.isKindOf(TyGe::kPolyline3d))
        return static_cast<const TyGePolyline3d&>(curve).fitPoints();
    curve.getSamplePoints(curve.isKindOf(TyGe::kLinearEnt3d) ? 2 : kCurveSamples, points);
    return points;
}

// Liang-Barsky: the parameters in [0, 1] of the part of the segment from `a` to `b` inside the
// box; false when no part is.
bool clipSegment(const TyGePoint2d& a, const TyGePoint2d& b, const TyPlotBox& box, double& t0, double& t1)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.min.x, box.max.x - a.x, a.y - box.min.y, box.max.y - a.y};
    t0 = 0.0;
    t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0 && t > t0)
            t0 = t;
        if (p[i] > 0.0 && t < t1)
            t1 = t;
    }
    return t0 <= t1;
}

TyGePoint2d along(const TyGePoint2d& a, const TyGePoint2d& b, double t)
{
    return TyGePoint2d(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

int16_t layerColorIndex(const TyDbEntity& entity)
{
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(entity.layerId(), TyDb::kForRead);
    return pLayer.openStatus() == Tyrn::eOk ? pLayer->colorIndex() : int16_t(7);
}

}

TyPlotBox typlotViewportBox(const TyDbViewport& viewport)
{
    const TyGePoint3d center = viewport.centerPoint();
    const double halfWidth = viewport.width() / 2.0;
    const double halfHeight = viewport.height() / 2.0;
    return {TyGePoint2d(center.x - halfWidth, center.y - halfHeight),
            TyGePoint2d(center.x + halfWidth, center.y + halfHeight)};
}

TyPlotDraw::TyPlotDraw(TyPlotSheet& sheet) : mSheet(sheet), mTransforms{TyGeMatrix3d::kIdentity} {}

TyPlotDraw::TyPlotDraw(TyPlotSheet& sheet, const TyDbViewport& viewport, int viewportNumber)
    : mSheet(sheet),
      mpViewport(&viewport),
      mViewportId(viewport.objectId()),
      mViewportNumber(viewportNumber),
      mClip(typlotViewportBox(viewport)),
      mTransforms{typlotModelToPaperTransform(viewport)}
{
}

bool TyPlotDraw::isShown(const TyDbEntity& entity) const
{
    if (entity.visibility() != TyDb::kVisible)
        return false;
    if (mpViewport && mpViewport->isLayerFrozenInViewport(entity.layerId()))
        return false;
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(entity.layerId(), TyDb::kForRead);
    return pLayer.openStatus() != Tyrn::eOk || (!pLayer->isOff() && !pLayer->isFrozen());
}

bool TyPlotDraw::draw(TyDbEntity* pEntity)
{
    // Viewports are drawn by the layout's plot, never as content of a view.
    if (!pEntity || TyDbViewport::cast(pEntity) || !isShown(*pEntity))
        return true;
    const TyDbBlockReference* pReference = TyDbBlockReference::cast(pEntity);
    if (pReference)
        mTransforms.push_back(mTransforms.back() * pReference->blockTransform());
    if (!pEntity->worldDraw(this))
        pEntity->viewportDraw(this);
    if (pReference)
        mTransforms.pop_back();
    if (const TyDbCurve* pCurve = TyDbCurve::cast(pEntity))
        drawCurve(*pCurve);
    return true;
}

void TyPlotDraw::drawCurve(const TyDbCurve& curve)
{
    TyGeCurve3d* pGeCurve = nullptr;
    if (curve.getGeCurve(pGeCurve) != Tyrn::eOk || !pGeCurve)
        return;
    const std::unique_ptr<TyGeCurve3d> geCurve(pGeCurve);
    std::vector<TyGePoint2d> points;
    for (TyGePoint3d point : pointsOf(*geCurve)) {
        point.transformBy(mTransforms.back());
        points.emplace_back(point.x, point.y);
    }
    const int16_t colorIndex = layerColorIndex(curve);
    if (!mClip) {
        addPath(std::move(points), colorIndex);
        return;
    }
    addClipped(points, colorIndex);
}

void TyPlotDraw::addClipped(const std::vector<TyGePoint2d>& points, int16_t colorIndex)
{
    std::vector<TyGePoint2d> run;
    for (size_t i = 1; i < points.size(); ++i) {
        double t0 = 0.0;
        double t1 = 1.0;
        if (!clipSegment(points[i - 1], points[i], *mClip, t0, t1)) {
            addPath(std::move(run), colorIndex);
            run.clear();
            continue;
        }
        if (run.empty())
            run.push_back(along(points[i - 1], points[i], t0));
        run.push_back(along(points[i - 1], points[i], t1));
        // A segment that leaves the box ends the piece.
        if (t1 < 1.0) {
            addPath(std::move(run), colorIndex);
            run.clear();
        }
    }
    addPath(std::move(run), colorIndex);
}

void TyPlotDraw::addPath(std::vector<TyGePoint2d> points, int16_t colorIndex)
{
    if (points.size() < 2)
        return;
    TyPlotPath path;
    path.viewport = mViewportNumber;
    path.colorIndex = colorIndex;
    path.points = std::move(points);
    mSheet.paths.push_back(std::move(path));
}
