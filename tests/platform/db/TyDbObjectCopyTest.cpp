// Copies of objects outside any database: what they take over and what stays behind.
#include "TyDbTestFixture.h"

#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"

#include <memory>

// Builds a polyline in model space, ties it to its drawing with extended data, a persistent
// reactor and an extension dictionary, then clones it. The clone must carry the vertices, the
// bulge, the closed flag and the extended data, while its id, owner, reactors and extension
// dictionary must come out empty. A last look at the original shows that cloning took no reactor
// from it.
TEST_F(DbTest, ACopyTakesTheDataAndExtendedDataButBelongsToNothing)
{
    registerApp(db(), u"TyCopyApp");
    auto* pPolyline = new TyDbPolyline;
    pPolyline->addVertexAt(0, TyGePoint2d(1, 2), 0.5);
    pPolyline->addVertexAt(1, TyGePoint2d(3, 4));
    pPolyline->setClosed(true);
    const TyDbObjectId polylineId = addToModelSpace(db(), pPolyline);
    const TyDbObjectId reactorId = addToDictionary(db(), u"REACTOR", new TyDbXrecord);
    {
        // The block ends this opening for write before the same polyline is opened for read below.
        TyDbObjectPointer<TyDbPolyline> pOriginal(polylineId, TyDb::kForWrite);
        resbuf* pData = tyutBuildList(1001, u"TyCopyApp", 1070, 7, 0);
        ASSERT_EQ(pOriginal->setXData(pData), Tyrn::eOk);
        tyutRelRb(pData);
        pOriginal->addPersistentReactor(reactorId);
        ASSERT_EQ(pOriginal->createExtensionDictionary(), Tyrn::eOk);
    }
    TyDbObjectPointer<TyDbPolyline> pOriginal(polylineId, TyDb::kForRead);
    // The clone has no owner to delete it, so the unique_ptr does.
    const std::unique_ptr<TyDbObject> pCopy(pOriginal->clone());
    const TyDbPolyline* pPolylineCopy = TyDbPolyline::cast(pCopy.get());
    ASSERT_NE(pPolylineCopy, nullptr);
    EXPECT_TRUE(pPolylineCopy->objectId().isNull());
    EXPECT_TRUE(pPolylineCopy->ownerId().isNull());
    EXPECT_TRUE(pPolylineCopy->getPersistentReactors().isEmpty());
    EXPECT_TRUE(pPolylineCopy->extensionDictionary().isNull());
    EXPECT_EQ(pPolylineCopy->numVerts(), 2u);
    EXPECT_TRUE(pPolylineCopy->isClosed());
    double bulge = 0.0;
    pPolylineCopy->getBulgeAt(0, bulge);
    EXPECT_DOUBLE_EQ(bulge, 0.5);
    resbuf* pData = pPolylineCopy->xData(u"TyCopyApp");
    ASSERT_NE(pData, nullptr);
    // The list starts with the application name (1001), so the integer 7 (1070) is in the second
    // node.
    EXPECT_EQ(pData->rbnext->resval.rint, 7);
    tyutRelRb(pData);
    // The original keeps what ties it into its drawing.
    EXPECT_EQ(pOriginal->getPersistentReactors(), (TyDbObjectIdArray{reactorId}));
}
