// Writes the SVG of a small sheet that uses everything the plotter draws, for the check that
// reads it with an XML parser of its own (read_sheet.py): four lines of the sheet's own, a
// viewport showing a circle, a dashed line and a line that leaves its frame, and a turned viewport
// at half scale showing an arc and, exclusive to it, a raster with the line under it.
#include "PlotTestEntities.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExclusiveViewportPE.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "pal/TyPal.h"
#include "plot/TyPlotSheet.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"

#include <cstdio>
#include <numbers>

namespace {

TyDbObjectId append(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    if (pBlock.openStatus() != Tyrn::eOk || pBlock->appendTyDbEntity(id, pEntity) != Tyrn::eOk) {
        delete pEntity;
        return id;
    }
    pEntity->close();
    return id;
}

TyDbObjectId addViewport(TyDbDatabase& db, const TyGePoint3d& center, double scale, double twist)
{
    auto* pViewport = new TyDbViewport;
    pViewport->setCenterPoint(center);
    pViewport->setWidth(100);
    pViewport->setHeight(100);
    pViewport->setCustomScale(scale);
    pViewport->setTwistAngle(twist);
    pViewport->setOn();
    return append(db.paperSpaceId(), pViewport);
}

TyDbObjectId addDashedLayer(TyDbDatabase& db)
{
    TyDbObjectId linetypeId;
    {
        TyDbObjectPointer<TyDbLinetypeTable> pLinetypes(db.linetypeTableId(), TyDb::kForWrite);
        auto* pLinetype = new TyDbLinetypeTableRecord;
        pLinetype->setName(u"SAMPLE_DASHED");
        pLinetype->setNumDashes(2);
        pLinetype->setDashLengthAt(0, 3.0);
        pLinetype->setDashLengthAt(1, -1.5);
        pLinetypes->add(linetypeId, pLinetype);
        pLinetype->close();
    }
    TyDbObjectPointer<TyDbLayerTable> pLayers(db.layerTableId(), TyDb::kForWrite);
    auto* pLayer = new TyDbLayerTableRecord;
    pLayer->setName(u"SAMPLE_HIDDEN");
    pLayer->setColorIndex(5);
    pLayer->setLinetypeObjectId(linetypeId);
    TyDbObjectId layerId;
    pLayers->add(layerId, pLayer);
    pLayer->close();
    return layerId;
}

void makeExclusive(const TyDbObjectId& entityId, const TyDbObjectId& viewportId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
    if (auto* pExtension = TyDbEntityExclusiveViewportPE::cast(pEntity->queryX(TyDbEntityExclusiveViewportPE::desc())))
        pExtension->setOwnerViewport(pEntity.object(), viewportId);
}

Tyrn::ErrorStatus writeSample(const char* path)
{
    TyDbDatabase db;
    const TyGePoint3d corners[] = {{0, 0, 0}, {320, 0, 0}, {320, 160, 0}, {0, 160, 0}};
    for (int i = 0; i < 4; ++i)
        append(db.paperSpaceId(), new TyDbLine(corners[i], corners[(i + 1) % 4]));
    addViewport(db, TyGePoint3d(80, 80, 0), 1.0, 0.0);
    const TyDbObjectId turned = addViewport(db, TyGePoint3d(240, 80, 0), 0.5, std::numbers::pi / 6);

    append(db.modelSpaceId(), new TyDbCircle(TyGePoint3d(0, 0, 0), TyGeVector3d::kZAxis, 20));
    auto* pDashed = new TyDbLine(TyGePoint3d(-30, -30, 0), TyGePoint3d(30, -30, 0));
    pDashed->setDatabaseDefaults(&db);
    pDashed->setLayer(addDashedLayer(db));
    append(db.modelSpaceId(), pDashed);
    // Leaves the first viewport's frame on both sides; the turned one shows it whole at half scale.
    append(db.modelSpaceId(), new TyDbLine(TyGePoint3d(-90, 30, 0), TyGePoint3d(90, 30, 0)));
    makeExclusive(append(db.modelSpaceId(), new TyDbArc(TyGePoint3d(0, 0, 0), TyGeVector3d::kZAxis, 40, 0.0,
                                                        std::numbers::pi)),
                  turned);
    makeExclusive(append(db.modelSpaceId(), new RasterEntity), turned);
    auto* pText = new TextEntity;
    pText->mPosition = TyGePoint3d(-20, 50, 0);
    pText->mpText = u"R&D";
    append(db.modelSpaceId(), pText);

    TyPlotSheet sheet;
    if (Tyrn::ErrorStatus es = typlotLayout(db.paperSpaceId(), sheet); es != Tyrn::eOk)
        return es;
    return typlotWriteSvg(sheet, tyFromPosixPath(path));
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <sheet.svg>\n", argv[0]);
        return 2;
    }
    tyrxInitRuntime();
    tydbInitHost();
    OneViewportReference::rxInit();
    RasterEntity::rxInit();
    TextEntity::rxInit();
    tyrxBuildClassHierarchy();
    return writeSample(argv[1]) == Tyrn::eOk ? 0 : 1;
}
