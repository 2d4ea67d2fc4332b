// Plotting a layout: its entities in block order; a viewport as its frame, then model space
// through it.
#include "TyPlotDraw.h"
#include "plot/TyPlotSheet.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeVector3d.h"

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

TyGeMatrix3d typlotModelToPaperTransform(const TyDbViewport& viewport)
{
    const TyGeVector3d zAxis = viewport.viewDirection().normal();
    const TyGeVector3d xAxis = zAxis.perpVector().normal();
    const TyGeVector3d yAxis = zAxis.crossProduct(xAxis);
    const TyGeMatrix3d worldToView =
        TyGeMatrix3d().setCoordSystem(viewport.viewTarget(), xAxis, yAxis, zAxis).inverse();
    const TyGePoint2d viewCenter = viewport.viewCenter();
    const TyGePoint3d center = viewport.centerPoint();
    return TyGeMatrix3d::translation(center - TyGePoint3d::kOrigin) * TyGeMatrix3d::scaling(viewport.customScale())
        * TyGeMatrix3d::translation(TyGeVector3d(-viewCenter.x, -viewCenter.y, 0.0))
        * TyGeMatrix3d::rotation(viewport.twistAngle(), TyGeVector3d::kZAxis) * worldToView;
}

Tyrn::ErrorStatus typlotLayout(const TyDbObjectId& layoutBlockId, TyPlotSheet& sheet)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pLayoutBlock(layoutBlockId, TyDb::kForRead);
    if (pLayoutBlock.openStatus() != Tyrn::eOk)
        return pLayoutBlock.openStatus();
    TyPlotDraw paperDraw(sheet);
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
        addFrame(sheet, *pViewport, ++viewportNumber);
        if (pViewport->isOn())
            plotModelSpace(sheet, *pViewport, viewportNumber);
    }
    return Tyrn::eOk;
}
