// Plotting a layout: its entities in block order; a viewport as its frame, then model space
// through it.
#include "TyPlotDraw.h"
#include "plot/TyPlotSheet.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeVector3d.h"

#include <numbers>

namespace {

void addFrame(TyPlotSheet& sheet, const TyDbViewport& viewport, int viewportNumber)
{
    const TyPlotBox box = typlotViewportBox(viewport);
    TyPlotPath frame;
    frame.kind = TyPlotPath::kViewportFrame;
    frame.viewport = viewportNumber;
    frame.points = {box.min, TyGePoint2d(box.max.x, box.min.y), box.max, TyGePoint2d(box.min.x, box.max.y), box.min};
    sheet.paths.push_back(std::move(frame));
}

void plotModelSpace(TyPlotSheet& sheet, const TyDbViewport& viewport, int viewportNumber)
{
    const TyDbDatabase* pDatabase = viewport.database();
    if (!pDatabase)
        return;
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(pDatabase->modelSpaceId(), TyDb::kForRead);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return;
    TyPlotDraw draw(sheet, viewport, viewportNumber);
    for (const TyDbObjectId& entityId : pModelSpace->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        if (pEntity.openStatus() == Tyrn::eOk)
            draw.draw(pEntity.object());
    }
}

}

namespace {

// The frame of the view's plane in model space and the turn of the view in it: the viewport's
// coordinate system when its z axis (x cross y) points along the view direction, else the plane
// through the target normal to the direction with the direction's perpendicular vector as x.
TyGeMatrix3d viewPlaneToModel(const TyDbViewport& viewport, double& turn)
{
    const TyGeVector3d zAxis = viewport.viewDirection().normal();
    const TyGeVector3d perpendicular = zAxis.perpVector().normal();
    TyGePoint3d origin;
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    turn = viewport.twistAngle();
    if (viewport.getUcs(origin, xAxis, yAxis) == Tyrn::eOk && xAxis.crossProduct(yAxis).isCodirectionalTo(zAxis)) {
        // The twist is measured from the perpendicular vector; the x axis may stand off it.
        double offset = xAxis.angleTo(perpendicular, zAxis);
        if (std::abs(offset - 2 * std::numbers::pi) < 1e-6)
            offset = 0.0;
        turn -= offset;
        return TyGeMatrix3d().setCoordSystem(origin, xAxis, zAxis.crossProduct(xAxis), zAxis);
    }
    return TyGeMatrix3d().setCoordSystem(viewport.viewTarget(), perpendicular, zAxis.crossProduct(perpendicular),
                                         zAxis);
}

}

TyGeMatrix3d typlotModelToPaperTransform(const TyDbViewport& viewport)
{
    double turn = 0.0;
    const TyGeMatrix3d modelToView = viewPlaneToModel(viewport, turn).inverse();
    const TyGePoint2d viewCenter = viewport.viewCenter();
    const TyGePoint3d center = viewport.centerPoint();
    return TyGeMatrix3d::translation(center - TyGePoint3d::kOrigin) * TyGeMatrix3d::scaling(viewport.customScale())
        * TyGeMatrix3d::translation(TyGeVector3d(-viewCenter.x, -viewCenter.y, 0.0))
        * TyGeMatrix3d::rotation(turn, TyGeVector3d::kZAxis) * modelToView;
}

Tyrn::ErrorStatus typlotLayout(const TyDbObjectId& layoutBlockId, TyPlotSheet& sheet)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pLayoutBlock(layoutBlockId, TyDb::kForRead);
    if (pLayoutBlock.openStatus() != Tyrn::eOk)
        return pLayoutBlock.openStatus();
    TyPlotDraw paperDraw(sheet, pLayoutBlock->database());
    int viewportNumber = 0;
    for (const TyDbObjectId& entityId : pLayoutBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        const TyDbViewport* pViewport = TyDbViewport::cast(pEntity.object());
        if (!pViewport) {
            paperDraw.draw(pEntity.object());
            continue;
        }
        ++viewportNumber;
        // A viewport made invisible hides its frame, not what it shows.
        if (pViewport->visibility() == TyDb::kVisible)
            addFrame(sheet, *pViewport, viewportNumber);
        if (pViewport->isOn())
            plotModelSpace(sheet, *pViewport, viewportNumber);
    }
    return Tyrn::eOk;
}
