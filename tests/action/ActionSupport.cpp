/*
 * Gives each test its own host session, temporary folder and in-memory drawing, and fills that
 * drawing with views whose objects refer to one another by id. A view is built from the bottom up:
 * an object is added to the drawing and closed before its id is handed to the next one, and the
 * factory makes the action last, from the finished border and view. Parameters, flags and
 * dictionary entries can then be set by hand through short openings that close before returning.
 * Reopening writes the drawing to the temporary folder and reads it into a second database, which
 * the caller owns.
 */
#include "ActionSupport.h"

#include "TyHvHost.h"

#include "action/TyDbAssocViewRepActionFactory.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchManager.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Once appended, the entity belongs to the drawing and is closed here, so anything to be set
// through the raw pointer must be set before the call. Later access goes through the returned id.
TyDbObjectId appendToBlock(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

TyDbObjectId appendToPaperSpace(TyDbDatabase& database, TyDbEntity* pEntity)
{
    return appendToBlock(database.paperSpaceId(), pEntity);
}

TyDbObjectId appendToModelSpace(TyDbDatabase& database, TyDbEntity* pEntity)
{
    return appendToBlock(database.modelSpaceId(), pEntity);
}

}

void ActionTest::SetUp()
{
    // The host has to run before the first database is made, and `TearDown` undoes the steps in
    // the opposite order.
    TyHvHost::start();
    // `mkdtemp` writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/tyactiontest.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mFolder = folder;
    mpDatabase = std::make_unique<TyDbDatabase>();
}

void ActionTest::TearDown()
{
    // The drawing is destroyed while the host is still running; the folder goes last, with any
    // files `reopen` left in it.
    mpDatabase.reset();
    TyHvHost::stop();
    std::filesystem::remove_all(mFolder);
}

TestView ActionTest::makeViewWithoutAction(TyDbViewRep::ViewType type)
{
    TestView view;
    view.viewportId = appendToPaperSpace(*db(), new TyDbViewport);
    auto* pBorder = new TyDbViewBorder;
    // The border learns its viewport while it is still open, because appending it on the next line
    // closes it.
    TyDbImpViewBorder::of(pBorder)->setViewportId(view.viewportId);
    view.borderId = appendToPaperSpace(*db(), pBorder);
    auto* pView = new TyDbViewRep;
    // Adding the view gives it its id but leaves it open. The id is needed for the sketch manager
    // below, and the view stays open until all its references are set.
    EXPECT_EQ(db()->addTyDbObject(view.viewId, pView), Tyrn::eOk);
    pView->setViewType(type);
    TyDbImpViewRepTestPeer::setViewBorderId(*TyDbImpViewRep::of(pView), view.borderId);
    auto* pReference = new TyDbViewRepBlockReference;
    pReference->setOwnerViewportId(view.viewportId);
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(*TyDbImpViewRep::of(pView), appendToModelSpace(*db(), pReference));
    view.imageViewportId = appendToPaperSpace(*db(), new TyDbViewport);
    TyDbImpViewRepTestPeer::setImageViewportId(*TyDbImpViewRep::of(pView), view.imageViewportId);
    auto* pSketchReference = new TyDbViewRepBlockReference;
    pSketchReference->setOwnerViewportId(view.viewportId);
    view.sketchBlockReferenceId = appendToModelSpace(*db(), pSketchReference);
    // The view takes over the manager made here; the peer deletes the one it replaces.
    TyDbImpViewRepTestPeer::setSketchManager(*TyDbImpViewRep::of(pView),
                                             new TyRxSketchManager(view.viewId, view.sketchBlockReferenceId));
    pView->close();
    return view;
}

TestView ActionTest::makeView(TyDbViewRep::ViewType type, const TestView* pParent)
{
    TestView view = makeViewWithoutAction(type);
    const TyDbObjectId parentViewId = pParent ? pParent->viewId : TyDbObjectId();
    // By now the view and its border are closed, so the factory can open them by id. A null parent
    // id stands for a view without a parent.
    EXPECT_EQ(TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(
                  view.borderId, parentViewId, view.viewId, view.bodyId, view.actionId),
              Tyrn::eOk);
    return view;
}

TyDbObjectId ActionTest::addModelSpaceEntity()
{
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(db()->modelSpaceId(), TyDb::kForWrite);
    // A viewport serves merely as a simple entity to aim at; nothing is set on it.
    auto* pEntity = new TyDbViewport;
    TyDbObjectId id;
    EXPECT_EQ(pModelSpace->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

TyDbObjectId ActionTest::addToDictionary(const char16_t* key, TyDbObject* pObject)
{
    TyDbObjectPointer<TyDbDictionary> pDictionary(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pDictionary->setAt(key, pObject, id), Tyrn::eOk);
    pObject->close();
    return id;
}

void ActionTest::addParam(const TestView& view, TyRxClass* pParamClass, const TyString& name,
                          const TyDbObjectId& targetId, bool readDependency, bool writeDependency)
{
    TyDbObjectId paramId;
    {
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(view.bodyId, TyDb::kForWrite);
        ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
        TyDbAssocActionParam* pParam = nullptr;
        int index = -1;
        ASSERT_EQ(pBody->addParam(name, pParamClass, pParam, index), Tyrn::eOk);
        // `addParam` hands the parameter back open and typed as the base class. Its id is kept and
        // it is closed, so that it can be opened again below as the object parameter, which has
        // `setObject`, after the body has closed.
        paramId = pParam->objectId();
        pParam->close();
    }
    TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForWrite);
    ASSERT_EQ(pParam->setObject(targetId, readDependency, writeDependency), Tyrn::eOk);
}

std::unique_ptr<TyDbDatabase> ActionTest::reopen(bool asText)
{
    const TyString path = tyFromPosixPath(mFolder + (asText ? "/drawing.tdx" : "/drawing.tyd"));
    auto pReopened = std::make_unique<TyDbDatabase>(false);
    if (asText) {
        EXPECT_EQ(db()->dxfOut(path.kwszPtr()), Tyrn::eOk);
        EXPECT_EQ(pReopened->dxfIn(path.kwszPtr()), Tyrn::eOk);
    } else {
        EXPECT_EQ(db()->saveAs(path.kwszPtr()), Tyrn::eOk);
        EXPECT_EQ(pReopened->readDwgFile(path.kwszPtr()), Tyrn::eOk);
    }
    return pReopened;
}

uint32_t ActionTest::flagsOf(const TyDbObjectId& bodyId)
{
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(bodyId, TyDb::kForRead);
    EXPECT_EQ(pBody.openStatus(), Tyrn::eOk);
    // If the body does not open, the result is 0 and the test has already recorded a failure, so 0
    // alone does not prove that the flags are clear.
    return pBody.object() ? TyDbAssocViewRepActionBodyTestPeer::flags(*pBody.object()) : 0;
}

void ActionTest::setFlagsOf(const TyDbObjectId& bodyId, uint32_t flags)
{
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(bodyId, TyDb::kForWrite);
    ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
    // The peer writes the member directly, past any setter, so the body has to be told of the
    // change first for undo to record its old state.
    pBody->assertWriteEnabled();
    TyDbAssocViewRepActionBodyTestPeer::setFlags(*pBody.object(), flags);
}
