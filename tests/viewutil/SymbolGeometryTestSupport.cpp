/*
 * Builds a database with the graph of views for each test and draws section and detail symbols on
 * the parent view. A symbol is filled in first, then defined by a new sketch from that view's
 * sketch manager, then appended to the layout's block and closed. Only the append yields its id,
 * so the sketch is told of its symbol last. Teardown withdraws the pointers given to the host
 * services and the reactor manager before the database is destroyed.
 */
#include "SymbolGeometryTestSupport.h"

#include "TyHvHost.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

using namespace TyHvViewGraph;

void SymbolGeometryTest::SetUp()
{
    TyHvHost::start();
    mpDatabase = std::make_unique<TyDbDatabase>();
    ASSERT_EQ(mGraph.make(*mpDatabase), Tyrn::eOk);
    // This and the reactor below are set only once the graph exists: a failed assertion above
    // returns from `SetUp` before either pointer is handed out.
    tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
}

void SymbolGeometryTest::TearDown()
{
    // Both pointers are raw and do not keep their targets alive, so they are cleared while the
    // reactor and the database still exist.
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    tydbHostApplicationServices()->setWorkingDatabase(nullptr);
    mpDatabase.reset();
    TyHvHost::stop();
}

TyRxSketchManager& SymbolGeometryTest::parentManager() const
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId(kParent), TyDb::kForRead);
    // The view is closed again on return, so callers work with the manager without holding the
    // view open. The parent view must have a sketch manager, as the result is dereferenced
    // directly.
    return *pView->getSketchManager();
}

namespace {

// Closes the entity, so a caller must go on with the returned id and not with the pointer it
// passed in.
TyDbObjectId appendToLayout(const TyDbObjectId& layoutId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pLayout->getBlockTableRecordId(), TyDb::kForWrite);
    TyDbObjectId id;
    // `EXPECT_EQ` is used because the fatal `ASSERT` macros work only in functions that return
    // void.
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

}

TyDbObjectId SymbolGeometryTest::addSectionLine(const TyGePoint3dArray& points, bool directionLeft,
                                                const TyDbObjectId& childViewId)
{
    auto* pSymbol = new TyDbSectionSymbol;
    pSymbol->setOwningViewRep(viewId(kParent));
    pSymbol->setSymbolStyleId(mGraph.sheet().sectionStyleId);
    EXPECT_EQ(pSymbol->setSectionPoints(points), Tyrn::eOk);
    pSymbol->setViewDirectionLeft(directionLeft);
    pSymbol->setLabelNameAt(0, u"A");
    TyRxSectionSketch* pSketch = parentManager().create<TyRxSectionSketch>();
    EXPECT_NE(pSketch, nullptr);
    // The definition is made while the symbol is still open through `pSymbol`; the append below
    // closes it.
    EXPECT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
    pSketch->setChildViewId(childViewId);
    const TyDbObjectId symbolId = appendToLayout(mGraph.sheet().layoutId, pSymbol);
    // This completes the link between the two: the symbol was defined by the sketch above, and the
    // sketch now learns the symbol's id.
    pSketch->setSymbolObjId(symbolId);
    return symbolId;
}

TyDbObjectId SymbolGeometryTest::addDetailBoundary(TyDbDetailSymbol::BoundaryType type, const TyGePoint3d& origin,
                                                   double size, const TyDbObjectId& childViewId)
{
    auto* pSymbol = new TyDbDetailSymbol;
    pSymbol->setOwningViewRep(viewId(kParent));
    pSymbol->setSymbolStyleId(mGraph.sheet().detailStyleId);
    EXPECT_EQ(pSymbol->setBoundaryType(type), Tyrn::eOk);
    // One value serves as both width and height, so a size of 4 gives a boundary of 4 by 4.
    EXPECT_EQ(pSymbol->setBoundarySize({size, size}), Tyrn::eOk);
    EXPECT_EQ(pSymbol->setOrigin(origin), Tyrn::eOk);
    pSymbol->setIdentifier(u"B");
    TyRxDetailSketch* pSketch = parentManager().create<TyRxDetailSketch>();
    EXPECT_NE(pSketch, nullptr);
    EXPECT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
    pSketch->setChildViewId(childViewId);
    const TyDbObjectId symbolId = appendToLayout(mGraph.sheet().layoutId, pSymbol);
    pSketch->setSymbolObjId(symbolId);
    // A rectangle is kept square by the constraints of the sketch's group.
    EXPECT_EQ(pSketch->createDefinitionConstraints(), Tyrn::eOk);
    return symbolId;
}

TyDbObjectId SymbolGeometryTest::addToLayout(TyDbEntity* pEntity) const
{
    return appendToLayout(mGraph.sheet().layoutId, pEntity);
}

TyRxSymbolSketch* SymbolGeometryTest::sketchOf(const TyDbObjectId& symbolId) const
{
    return parentManager().getSymbolSketchFromSymbol(symbolId);
}
