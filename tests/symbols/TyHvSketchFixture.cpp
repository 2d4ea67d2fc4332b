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
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

// Builds a drawing with one base view for each test and gives the tests ways to put entities into
// that view's sketch block. SetUp starts the host before it makes the database, prepares the plate
// sheet in it, registers the event reactor and only then creates the view, whose id the sketch
// helpers start from. They reach the manager through the view and the sketch block through the
// manager's block reference. TearDown takes away the reactor, the database and the host, in that
// order.
void TyHvSketchTest::SetUp()
{
    TyHvHost::start();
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
    // A reference that cannot be opened, as when there is no sketch block yet, gives a null id.
    return pReference.openStatus() == Tyrn::eOk ? pReference->blockTableRecord() : TyDbObjectId();
}

namespace {

TyDbObjectId appendTo(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    // The block holds the entity by now; closing it lets callers open it again by its id.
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
    // Bulges may be fewer than points: with three points and one bulge, vertices 1 and 2 get 0.0.
    for (size_t i = 0; i < points.size(); ++i)
        pPolyline->addVertexAt(unsigned(i), points[i], i < bulges.size() ? bulges[i] : 0.0);
    pPolyline->setClosed(closed);
    return addToSketchBlock(pPolyline);
}

int TyHvSketchTest::markOf(const TyDbObjectId& entityId) const
{
    // The last argument opens erased entities as well, whose marks are also checked.
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead, true);
    resbuf* pData = pEntity->xData(u"TyHalvornSketch");
    if (!pData)
        return -1;
    // The first node names the application, so the tag is in the second. A missing or differently
    // typed second node gives -2, which keeps it apart from an entity without a mark.
    const int tag = pData->rbnext && pData->rbnext->restype == 1070 ? pData->rbnext->resval.rint : -2;
    // The chain belongs to the caller, so it is freed once the tag has been copied out.
    tyutRelRb(pData);
    return tag;
}
