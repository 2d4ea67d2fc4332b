/*
 * Backs the fixture and helpers that the drawing view's tests share. Set-up clears the event
 * reactor, makes a fresh drawing and leaves one view open for write; a test may then close that
 * view and open it, or another one, again through the fixture. Tear-down closes the view before it
 * frees the drawing that holds it. The test curve keeps one static counter in step with its
 * constructors and destructor.
 */
#include "ViewRepStateSupport.h"

#include "db/TyDbObjectPointer.h"
#include "symbols/TyRxSketchManager.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

int TestCurve::msLiveCount = 0;

TestCurve::TestCurve(int tag) : mTag(tag)
{
    ++msLiveCount;
}

// Copies have to count as well: copy() comes through here, and the destructor takes one off for
// each curve, copied or not.
TestCurve::TestCurve(const TestCurve& other) : TyGeLineSeg3d(other), mTag(other.mTag)
{
    ++msLiveCount;
}

TestCurve::~TestCurve()
{
    --msLiveCount;
}

TyGeEntity3d* TestCurve::copy() const
{
    return new TestCurve(*this);
}

void TyDbImpViewRepTestPeer::setCutDefinitionIds(TyDbImpViewRep& imp, const TyArray<TyDbObjectId>& ids)
{
    imp.mCutDefinitionIds.removeAll();
    for (const TyDbObjectId& id : ids)
        imp.mCutDefinitionIds.append(id);
}

TyArray<TyDbObjectId> TyDbImpViewRepTestPeer::cutDefinitionIds(const TyDbImpViewRep& imp)
{
    TyArray<TyDbObjectId> ids;
    for (const TyDbObjectId& id : imp.mCutDefinitionIds)
        ids.append(id);
    return ids;
}

void TyDbImpViewRepTestPeer::setSketchManager(TyDbImpViewRep& imp, const TyDbObjectId& sketchBlockReferenceId)
{
    // Frees the manager the view may already have before its pointer is overwritten.
    delete imp.mpSketchManager;
    imp.mpSketchManager = new TyRxSketchManager(imp.self()->objectId(), sketchBlockReferenceId);
}

void ViewRepStateTest::SetUp()
{
    ViewRepDbTest::SetUp();
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    mpDatabase = std::make_unique<TyDbDatabase>();
    mpView = addView(*mpDatabase, u"VIEW");
    mViewId = mpView->objectId();
}

void ViewRepStateTest::TearDown()
{
    closeView();
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    mpDatabase.reset();
    ViewRepDbTest::TearDown();
}

TyDbViewRep* ViewRepStateTest::addView(TyDbDatabase& database, const char16_t* key)
{
    auto* pView = new TyDbViewRep;
    const TyDbObjectId id = addToDictionary(database, key, pView);
    TyDbViewRep* pOpened = nullptr;
    EXPECT_EQ(tydbOpenObject(pOpened, id, TyDb::kForWrite), Tyrn::eOk);
    return pOpened;
}

TyDbImpViewRep& ViewRepStateTest::freshlyOpened(TyDbObjectId viewId)
{
    closeView();
    EXPECT_EQ(tydbOpenObject(mpView, viewId, TyDb::kForWrite), Tyrn::eOk);
    return *TyDbImpViewRep::of(mpView);
}

void ViewRepStateTest::closeView()
{
    // Null after an earlier close, so a test may close the view itself and TearDown can still call
    // this.
    if (!mpView)
        return;
    mpView->close();
    mpView = nullptr;
}
