// The base view the sketch tests draw in.
#include "TyHvSketchFixture.h"

#include "TyHvHost.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbEntity.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbImpViewSymbol.h"
#include "symbols/TyDbViewSymbol.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

// The least view symbol: the sketch tests need a symbol to erase and to take a layer, nothing
// it draws or defines.
class TyHvImpSketchTestSymbol : public TyDbImpViewSymbol {
public:
    using TyDbImpViewSymbol::TyDbImpViewSymbol;
    Tyrn::ErrorStatus updateDefinition() override { return Tyrn::eOk; }
    Tyrn::ErrorStatus setSymbolGeometry(const TyArray<TyDbObject*>&) override { return Tyrn::eOk; }
    using TyDbImpViewSymbol::setSymbolGeometry;
    Tyrn::ErrorStatus getIdentifier(TyString& identifier) const override
    {
        identifier = u"A";
        return Tyrn::eOk;
    }
    Tyrn::ErrorStatus setIdentifier(const TyString&) override { return Tyrn::eOk; }
    bool subWorldDraw(TyGiWorldDraw*) override { return true; }
    void subSetDatabaseDefaults(TyDbDatabase*) override {}
    Tyrn::ErrorStatus subGetClassID(GUID&) const override { return Tyrn::eNotApplicable; }
    Tyrn::ErrorStatus getSymbolCurves(TyArray<TyGeCurve3d*>&) const override { return Tyrn::eOk; }
    Tyrn::ErrorStatus createDefinition(TyRxSymbolSketch*) override { return Tyrn::eOk; }
};

class TyHvSketchTestSymbol : public TyDbViewSymbol {
public:
    TYRX_DECLARE_MEMBERS(TyHvSketchTestSymbol);
    TyHvSketchTestSymbol() : TyDbViewSymbol(new TyHvImpSketchTestSymbol(this)) {}
};

TYRX_DXF_DEFINE_MEMBERS(TyHvSketchTestSymbol, TyDbViewSymbol, 33, 427, 0, u"TYSKETCHTESTSYMBOL", u"TyDezirOzoObj")

void TyHvSketchTest::SetUp()
{
    TyHvHost::start();
    TyHvSketchTestSymbol::rxInit();
    tyrxBuildClassHierarchy();
    mpDatabase = std::make_unique<TyDbDatabase>();
    ASSERT_EQ(TyHvPlateSheet::prepare(*mpDatabase, mSheet), Tyrn::eOk);
    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    TyHvPlateSheet::Record record(mSheet, TyHvPlateSheet::kBase, TyDbObjectId());
    ASSERT_EQ(TyDbViewRepHelper::createViewRep(&record.info(), mViewId), Tyrn::eOk);
}

void TyHvSketchTest::TearDown()
{
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    mpDatabase.reset();
    TyHvHost::stop();
}

TyRxSketchManager& TyHvSketchTest::manager() const
{
    TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForRead);
    return *pView->getSketchManager();
}

TyDbObjectId TyHvSketchTest::sketchBlockId() const
{
    TyDbObjectPointer<TyDbBlockReference> pReference(manager().sketchBlockReference(), TyDb::kForRead);
    return pReference.openStatus() == Tyrn::eOk ? pReference->blockTableRecord() : TyDbObjectId();
}

namespace {

TyDbObjectId appendTo(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

}

TyDbObjectId TyHvSketchTest::addToSketchBlock(TyDbEntity* pEntity) const
{
    return appendTo(sketchBlockId(), pEntity);
}

TyDbObjectId TyHvSketchTest::addToLayout(TyDbEntity* pEntity) const
{
    TyDbObjectPointer<TyDbLayout> pLayout(mSheet.layoutId, TyDb::kForRead);
    const TyDbObjectId blockId = pLayout->getBlockTableRecordId();
    pLayout.close();
    return appendTo(blockId, pEntity);
}

TyDbObjectId TyHvSketchTest::addPolyline(const std::vector<TyGePoint2d>& points, bool closed,
                                         const std::vector<double>& bulges) const
{
    auto* pPolyline = new TyDbPolyline;
    for (size_t i = 0; i < points.size(); ++i)
        pPolyline->addVertexAt(unsigned(i), points[i], i < bulges.size() ? bulges[i] : 0.0);
    pPolyline->setClosed(closed);
    return addToSketchBlock(pPolyline);
}

TyDbObjectId TyHvSketchTest::addSymbol() const
{
    return addToLayout(new TyHvSketchTestSymbol);
}

int TyHvSketchTest::markOf(const TyDbObjectId& entityId) const
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead, true);
    resbuf* pData = pEntity->xData(u"TyHalvornSketch");
    if (!pData)
        return -1;
    const int tag = pData->rbnext && pData->rbnext->restype == 1070 ? pData->rbnext->resval.rint : -2;
    tyutRelRb(pData);
    return tag;
}
