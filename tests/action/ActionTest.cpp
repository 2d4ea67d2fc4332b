/*
 * Gives each action test a fresh runtime, a temporary folder and a database, and builds views in
 * it with their viewport, border, action and body. makeView is the centre: it appends the parts to
 * paper space, lets the action factory tie them together and then adds the link to the parent
 * through addParam. Objects are passed around as ids and closed after each step, so that the next
 * step can open them again. The remaining helpers add other objects, read or set a body's flags,
 * and send the database through a file and back.
 */
#include "ActionTest.h"

#include "action/TyDbAssocViewBorderActionParam.h"
#include "action/TyDbAssocViewLabelActionParam.h"
#include "action/TyDbAssocViewRepActionFactory.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "action/TyDbAssocViewStyleActionParam.h"
#include "action/TyDbAssocViewSymbolActionParam.h"
#include "assoc/TyDbAssocHost.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "assoc/TyDbAssocTestSupport.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "md/TyMdHost.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"
#include "sources/TyDbViewRepSource.h"
#include "viewrep/TyDbViewRepCutDefinition.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include <cstdlib>
#include <filesystem>

namespace {

// SetUp calls this for each test, after the runtime has been reset. The hierarchy is built once,
// after the last class has been registered.
void registerActionTestClasses()
{
    TyDbViewRep::rxInit();
    TyDbViewRepOrientation::rxInit();
    TyDbViewRepCutDefinition::rxInit();
    TyDbViewRepSectionDefinition::rxInit();
    TyDbViewRepDetailDefinition::rxInit();
    TyDbViewRepSource::rxInit();
    TyDbViewBorder::rxInit();
    TyDbAssocViewRepActionBody::rxInit();
    TyDbAssocViewBorderActionParam::rxInit();
    TyDbAssocViewRepActionParam::rxInit();
    TyDbAssocViewLabelActionParam::rxInit();
    TyDbAssocViewSymbolActionParam::rxInit();
    TyDbAssocViewStyleActionParam::rxInit();
    tyrxBuildClassHierarchy();
}

// Closes the entity before returning, so callers go on with the id and leave the pointer alone. A
// failed append is reported but does not stop the test.
TyDbObjectId appendToPaperSpace(TyDbDatabase& database, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pPaperSpace(database.paperSpaceId(), TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pPaperSpace->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

}

void ActionTest::SetUp()
{
    tyrxInitRuntime();
    tyrxResetRuntimeForTests();
    tyassocInitHost();
    tymdInitHost();
    tydbResetHostForTests();
    tydbResetAssocForTests();
    registerActionTestClasses();
    // mkdtemp writes the folder's real name over the X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char folder[] = "/tmp/tyactiontest.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mFolder = folder;
    mpDatabase = std::make_unique<TyDbDatabase>();
}

void ActionTest::TearDown()
{
    // The database goes first, while its classes and host are still in place; the resets then run
    // in the opposite order to SetUp.
    mpDatabase.reset();
    tydbResetAssocForTests();
    tydbResetHostForTests();
    tyrxResetRuntimeForTests();
    std::filesystem::remove_all(mFolder);
}

TestView ActionTest::makeView(TyDbViewRep::ViewType type, const TestView* pParent)
{
    TestView view;
    view.viewportId = appendToPaperSpace(*db(), new TyDbViewport);
    auto* pBorder = new TyDbViewBorder;
    pBorder->impViewBorder()->setViewportId(view.viewportId);
    view.borderId = appendToPaperSpace(*db(), pBorder);
    auto* pView = new TyDbViewRep;
    EXPECT_EQ(db()->addTyDbObject(view.viewId, pView), Tyrn::eOk);
    // The view is still open from being added, so its type, border and viewport can be set
    // directly. It is closed before the factory is given its id.
    pView->setViewType(type);
    TyDbImpViewRepTestPeer::setViewBorderId(*pView->impViewRep(), view.borderId);
    // The view's main viewport comes from its block reference, which views do not have yet; the
    // image viewport is the one the navigation can see.
    TyDbImpViewRepTestPeer::setImageViewportId(*pView->impViewRep(), view.viewportId);
    pView->close();
    const TyDbObjectId parentViewId = pParent ? pParent->viewId : TyDbObjectId();
    // Without a sketch block reference the factory answers 16; without the parent's main
    // viewport it answers 600 and leaves the parent parameter out.
    const Tyrn::ErrorStatus expected = pParent ? Tyrn::eMissingCompanion : Tyrn::eNullBlockName;
    // Even with these error answers the factory has filled in bodyId and actionId: addParam opens
    // the body below, and tests open the action to erase it.
    EXPECT_EQ(TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(
                  view.borderId, parentViewId, view.viewId, view.bodyId, view.actionId),
              expected);
    // Adds the parent link the factory left out: a read dependency on the parent's action, without
    // a write dependency.
    if (pParent)
        addParam(view, TyDbAssocViewRepActionParam::desc(), TyDbAssocViewRepActionBody::kViewRepParamName,
                 pParent->actionId, true, false);
    return view;
}

TyDbObjectId ActionTest::addModelSpaceEntity()
{
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(db()->modelSpaceId(), TyDb::kForWrite);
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

// Works in two steps. The inner block adds the parameter and closes both it and the body; the
// parameter is then opened again by id, this time as an object parameter, because setObject is
// called through that type.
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
        paramId = pParam->objectId();
        pParam->close();
    }
    TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForWrite);
    ASSERT_EQ(pParam->setObject(targetId, readDependency, writeDependency), Tyrn::eOk);
}

// The file name depends only on the format, so a second call with the same format writes over the
// first file. The caller owns the returned database, while db() stays open beside it and both can
// be compared.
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

// A body that cannot be opened yields 0 along with a reported failure, so 0 by itself does not
// prove that no flag is set.
uint32_t ActionTest::flagsOf(const TyDbObjectId& bodyId)
{
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(bodyId, TyDb::kForRead);
    EXPECT_EQ(pBody.openStatus(), Tyrn::eOk);
    return pBody.object() ? TyDbAssocViewRepActionBodyTestPeer::flags(*pBody.object()) : 0;
}

void ActionTest::setFlagsOf(const TyDbObjectId& bodyId, uint32_t flags)
{
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(bodyId, TyDb::kForWrite);
    ASSERT_EQ(pBody.openStatus(), Tyrn::eOk);
    // The flags are set through the test peer and not through a method of the body, so write
    // access is asserted here first.
    pBody->assertWriteEnabled();
    TyDbAssocViewRepActionBodyTestPeer::setFlags(*pBody.object(), flags);
}
