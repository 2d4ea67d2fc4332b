// Switching a view's viewport: what switching it on queues for regeneration with the other
// viewports of its layout, and the host's command output silenced meanwhile; and the dimension
// associations of a view moved into its sketch block.
#include "viewutil/TyDbViewRepUtilViewports.h"

#include "ViewStateTestSupport.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabaseReactor.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbGlobals.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPointRef.h"
#include "db/TyDbRegenQueue.h"
#include "db/TyDbViewport.h"
#include "db/TyDbVisualStyle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The output switch of the default globals each time a viewport was changed.
class OutputWhenChanged : public TyDbDatabaseReactor {
public:
    // Samples the switch inside the notification, so an entry shows its value while the viewport
    // was being changed, not after the call had returned. Other kinds of object fail the cast and
    // leave no entry.
    void objectModified(const TyDbDatabase*, const TyDbObject* pObject) override
    {
        if (TyDbViewport::cast(pObject))
            mOutputs.push_back(getDefaultGlobals()->mOutput);
    }
    // One entry for each viewport notification. The tests empty it after their own set-up writes,
    // so its size also tells how many writes the call under test made.
    std::vector<int16_t> mOutputs;
};

// Starts each test with one view whose viewport is off, so that switching it on has something to
// change. The helpers write viewports and views directly instead of going through setViewportOn,
// which is what the tests examine.
class Viewports : public ViewsOnLayoutTest {
protected:
    void SetUp() override
    {
        // The layout and `mBlockId` come from the base set-up, so it has to run before a view is
        // added.
        ViewsOnLayoutTest::SetUp();
        addViewWithViewportOff();
    }

    // A view on the layout whose block is `mBlockId`, its viewport off.
    void addViewWithViewportOff()
    {
        // Overwrites both ids, so a test that calls this again goes on with the newest view and
        // its viewport.
        mViewId = addViewOnLayout(TyDbViewRep::kBaseView);
        mViewportId = viewportOf(mViewId);
        setOn(mViewportId, false);
    }

    // Requires the write itself to succeed. The assertions leave only this helper when they fail:
    // the failure is recorded, but the calling test runs on.
    void setOn(const TyDbObjectId& viewportId, bool on)
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
        ASSERT_EQ(pViewport.openStatus(), Tyrn::eOk);
        ASSERT_EQ(on ? pViewport->setOn() : pViewport->setOff(), Tyrn::eOk);
    }

    // A viewport that cannot be opened counts as off, so a false answer alone does not tell the
    // two apart.
    bool isOn(const TyDbObjectId& viewportId)
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
        return pViewport.openStatus() == Tyrn::eOk && pViewport->isOn();
    }

    // Two lookups: the named-objects dictionary gives the dictionary of visual styles, and that
    // gives the style by its name. A failed lookup is recorded without stopping the test.
    TyDbObjectId visualStyle(const char16_t* name)
    {
        TyDbObjectPointer<TyDbDictionary> pNamed(db()->namedObjectsDictionaryId(), TyDb::kForRead);
        TyDbObjectId stylesId;
        EXPECT_EQ(pNamed->getAt(kTyDbVisualStyleDictionaryKey, stylesId), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pStyles(stylesId, TyDb::kForRead);
        TyDbObjectId styleId;
        EXPECT_EQ(pStyles->getAt(name, styleId), Tyrn::eOk);
        return styleId;
    }

    // Another viewport of the layout, in that visual style (none for null), on or off.
    void addOtherViewport(const char16_t* styleName, bool on)
    {
        // The viewport stays open from here until close() below, so it can still be changed after
        // it was appended to the block.
        auto* pViewport = new TyDbViewport;
        if (styleName)
            pViewport->setVisualStyle(visualStyle(styleName));
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
        TyDbObjectId id;
        ASSERT_EQ(pBlock->appendTyDbEntity(id, pViewport), Tyrn::eOk);
        on ? pViewport->setOn() : pViewport->setOff();
        pViewport->close();
    }

    // The flag is set on the implementation object behind the view, which is why the view is
    // opened for writing first.
    void setShaded(bool shaded)
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForWrite);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        TyDbImpViewRep::of(pView)->setIsShaded(shaded);
    }

    TyDbObjectId borderOf(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        return TyDbImpViewRep::of(pView)->viewBorderId();
    }

    TyDbObjectId mViewId;
    TyDbObjectId mViewportId;
};

// Regeneration is expected only when three things hold together: another viewport of the layout is
// on, its visual style is set and is not 2D wireframe, and the view itself is not shaded.
TEST_F(Viewports, SwitchingOnQueuesAnUnshadedViewOnlyWhenAnotherViewportShowsInAnotherStyle)
{
    struct Case {
        const char* name;
        bool otherViewport;
        const char16_t* otherStyle;
        bool otherOn;
        bool shaded;
        bool queued;
    };
    // The rows that queue nothing differ from a queuing row in as little as one condition. "Other
    // off in realistic" changes only the on state of "other on in realistic", and the last row
    // changes only the shading.
    const Case cases[] = {
        {"only viewport", false, nullptr, false, false, false},
        {"other on in 2D wireframe", true, kTyDbVisualStyle2DWireframe, true, false, false},
        {"other on without a style", true, nullptr, true, false, false},
        {"other off in realistic", true, kTyDbVisualStyleRealistic, false, false, false},
        {"other on in realistic", true, kTyDbVisualStyleRealistic, true, false, true},
        {"other on in hidden", true, kTyDbVisualStyleHidden, true, false, true},
        {"other on in realistic, view shaded", true, kTyDbVisualStyleRealistic, true, true, false},
    };
    int layoutNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a layout of its own, so viewports left by earlier cases cannot count as
        // the other viewport. The call also redirects `mBlockId`, which both helpers below append
        // to.
        mLayoutId = addLayout(TyString::format(u"Case %d", ++layoutNumber).constPtr(), &mBlockId);
        addViewWithViewportOff();
        if (c.otherViewport)
            addOtherViewport(c.otherStyle, c.otherOn);
        setShaded(c.shaded);
        // Cleared last, after all the set-up writes, so that the queue holds only what
        // setViewportOn puts there.
        tydbClearRegenQueue(db());

        TyDbViewRepUtil::setViewportOn(mViewportId, true);

        EXPECT_TRUE(isOn(mViewportId));
        // The view has no sketch manager: only its border is queued.
        const TyDbObjectIdArray expected = c.queued ? TyDbObjectIdArray{borderOf(mViewId)} : TyDbObjectIdArray();
        // Compares the whole queue, so an extra or repeated id fails as well as a missing one.
        EXPECT_EQ(tydbRegenQueue(db()), expected);
    }
}

TEST_F(Viewports, SwitchingOnSilencesTheCommandOutputOfTheWorkingDatabaseMeanwhile)
{
    OutputWhenChanged reactor;
    db()->addReactor(&reactor);
    struct Case {
        const char* name;
        bool working;
        std::vector<int16_t> outputs;
    };
    // With the viewport's drawing as the working database the switch reads 0 during the change. In
    // the second row there is no working database, so the drawing is not the working one and the
    // switch keeps its 1.
    for (const Case& c : {Case{"working database", true, {0}}, Case{"another database", false, {1}}}) {
        SCOPED_TRACE(c.name);
        // The previous pass left the viewport on. Switching it off notifies the reactor too, hence
        // the clearing that follows.
        setOn(mViewportId, false);
        reactor.mOutputs.clear();
        tydbHostApplicationServices()->setWorkingDatabase(c.working ? db() : nullptr);
        TyDbViewRepUtil::setViewportOn(mViewportId, true);
        EXPECT_TRUE(isOn(mViewportId));
        // Each expected list has a single entry, so this also checks that the viewport is written
        // exactly once.
        EXPECT_EQ(reactor.mOutputs, c.outputs);
        EXPECT_EQ(getDefaultGlobals()->mOutput, 1);
    }

    reactor.mOutputs.clear();
    // The viewport is still on from the last pass. The value 3 differs from both 0 and 1, so a
    // switch put back to a fixed value instead of its earlier one would show.
    getDefaultGlobals()->mOutput = 3;
    TyDbViewRepUtil::setViewportOn(mViewportId, true);
    EXPECT_TRUE(reactor.mOutputs.empty()) << "a viewport already on is not written";
    EXPECT_EQ(getDefaultGlobals()->mOutput, 3);
    // The reactor lives on the stack, so the drawing must let go of it before the test returns.
    db()->removeReactor(&reactor);
}

TEST_F(Viewports, SwitchingOffWritesOnlyAViewportThatIsOn)
{
    OutputWhenChanged reactor;
    db()->addReactor(&reactor);
    // The fixture left the viewport off already, so this call must not cause a notification.
    TyDbViewRepUtil::setViewportOn(mViewportId, false);
    EXPECT_TRUE(reactor.mOutputs.empty());
    setOn(mViewportId, true);
    reactor.mOutputs.clear();
    TyDbViewRepUtil::setViewportOn(mViewportId, false);
    EXPECT_FALSE(isOn(mViewportId));
    EXPECT_EQ(reactor.mOutputs.size(), 1u);
    db()->removeReactor(&reactor);

    // A null id and the id of a view instead of a viewport are both passed over. The queue is not
    // cleared anywhere in this test, so its being empty speaks for the earlier steps too.
    TyDbViewRepUtil::setViewportOn(TyDbObjectId(), true);
    TyDbViewRepUtil::setViewportOn(mViewId, true);
    EXPECT_TRUE(tydbRegenQueue(db()).isEmpty());
}

// Migration rewrites the object ids in a dimension association's paths. Plain entities are enough
// as path members here; only the view's block reference is a real one, read from the view that the
// base set-up made.
class DimensionMigration : public Viewports {
protected:
    void SetUp() override
    {
        Viewports::SetUp();
        mTop = addEntity();
        mCurve = addEntity();
        mOther = addEntity();
        mSketch = addEntity();
        mDimension = addEntity();
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForRead);
        mViewReference = TyDbImpViewRep::of(pView)->viewBlockReference();
    }

    // A dim assoc of the dimension with an end-point reference along the path and an
    // intersection reference along the path and the intersection path.
    TyDbObjectId addDimAssoc(const TyDbObjectIdArray& path, const TyDbObjectIdArray& intersectionPath)
    {
        // Filled completely before it is added to the drawing, and closed afterwards so that the
        // migration can open it by its id.
        auto* pDimAssoc = new TyDbDimAssoc;
        pDimAssoc->setDimObjId(mDimension);
        // Every path carries the same edge index 3, which pathsOf() checks again to show that
        // migration keeps the sub-entity.
        const TyDbSubentId edge(TyDb::kEdgeSubentType, 3);
        pDimAssoc->setPointRef(TyDbDimAssoc::kXline1Point,
                               new TyDbOsnapPointRef(TyDbPointRef::kOsnapEnd, TyDbFullSubentPath(path, edge)));
        pDimAssoc->setPointRef(TyDbDimAssoc::kDefPoint,
                               new TyDbOsnapPointRef(TyDbPointRef::kOsnapInt, TyDbFullSubentPath(path, edge),
                                                     TyDbFullSubentPath(intersectionPath, edge)));
        TyDbObjectId id;
        EXPECT_EQ(db()->addTyDbObject(id, pDimAssoc), Tyrn::eOk);
        pDimAssoc->close();
        return id;
    }

    // The main path of the end-point reference, the main and intersection paths of the other.
    std::vector<TyDbObjectIdArray> pathsOf(const TyDbObjectId& dimAssocId)
    {
        TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(dimAssocId, TyDb::kForRead);
        std::vector<TyDbObjectIdArray> paths;
        // Gives three paths in a fixed order: end-point main, intersection main, intersection
        // second. The expected lists in the tests are built in the same order.
        for (int index : {int(TyDbDimAssoc::kXline1Point), int(TyDbDimAssoc::kDefPoint)}) {
            const auto* pRef = TyDbOsnapPointRef::cast(pDimAssoc->pointRef(index));
            TyDbFullSubentPath idPath;
            TyDbFullSubentPath intIdPath;
            pRef->getIdPath(idPath);
            pRef->getIntIdPath(intIdPath);
            EXPECT_EQ(idPath.subentId().index(), 3);
            paths.push_back(idPath.objectIds());
            if (index == TyDbDimAssoc::kDefPoint)
                paths.push_back(intIdPath.objectIds());
        }
        // addDimAssoc() never sets this point, so a reference here would have been invented by the
        // migration.
        EXPECT_EQ(pDimAssoc->pointRef(TyDbDimAssoc::kXline2Point), nullptr);
        return paths;
    }

    TyDbObjectId mTop;
    TyDbObjectId mCurve;
    TyDbObjectId mOther;
    TyDbObjectId mSketch;
    TyDbObjectId mDimension;
    TyDbObjectId mViewReference;
};

TEST_F(DimensionMigration, PathsGoThroughTheSketchBlockReferenceAndTheViewBlockReference)
{
    const TyDbObjectIdArray topCurve{mTop, mCurve};
    const TyDbObjectIdArray throughBoth{mTop, mSketch, mViewReference, mCurve};
    struct Case {
        const char* name;
        TyDbObjectIdArray path;
        TyDbObjectIdArray intersectionPath;
        bool withView;
        TyDbObjectIdArray expectedPath;
        TyDbObjectIdArray expectedIntersectionPath;
    };
    // The sketch reference goes in after the first id and the view's block reference after it,
    // unless the path has that already: {top, curve} becomes {top, sketch, view, curve}, while
    // {top, view} becomes {top, sketch, view}. Without a view only the sketch reference is added.
    // Paths of one or four ids are left alone, and the main and intersection paths are judged
    // separately.
    const Case cases[] = {
        {"top block reference and curve", topCurve, TyDbObjectIdArray{mOther}, true, throughBoth,
         TyDbObjectIdArray{mOther}},
        {"a path through the view block reference already", TyDbObjectIdArray{mTop, mViewReference}, topCurve, true,
         TyDbObjectIdArray{mTop, mSketch, mViewReference}, throughBoth},
        {"no view given", topCurve, TyDbObjectIdArray{mTop, mOther, mCurve}, false,
         TyDbObjectIdArray{mTop, mSketch, mCurve}, TyDbObjectIdArray{mTop, mSketch, mOther, mCurve}},
        {"four ids stay", TyDbObjectIdArray{mTop, mOther, mViewReference, mCurve}, TyDbObjectIdArray(), true,
         TyDbObjectIdArray{mTop, mOther, mViewReference, mCurve}, TyDbObjectIdArray()},
        {"one id stays", TyDbObjectIdArray{mCurve}, TyDbObjectIdArray{mCurve}, true, TyDbObjectIdArray{mCurve},
         TyDbObjectIdArray{mCurve}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TyDbObjectId dimAssocId = addDimAssoc(c.path, c.intersectionPath);
        EXPECT_EQ(TyDbViewRepUtil::migrateDimAssocObjToSketchBlock(dimAssocId, mSketch,
                                                                   c.withView ? mViewId : TyDbObjectId()),
                  Tyrn::eOk);
        // The expected main path appears twice because both references were built on the same one.
        const std::vector<TyDbObjectIdArray> expected{c.expectedPath, c.expectedPath, c.expectedIntersectionPath};
        EXPECT_EQ(pathsOf(dimAssocId), expected);
    }
}

TEST_F(DimensionMigration, MissingIdsAndAssociationsThatCannotBeHadLeaveEverythingAsItWas)
{
    const TyDbObjectId dimAssocId = addDimAssoc(TyDbObjectIdArray{mTop, mCurve}, TyDbObjectIdArray());
    // Taken before the refused calls and compared once after all of them, so a partial change by
    // any of them would show.
    const std::vector<TyDbObjectIdArray> before = pathsOf(dimAssocId);
    EXPECT_EQ(TyDbViewRepUtil::migrateDimAssocObjToSketchBlock(TyDbObjectId(), mSketch, mViewId), Tyrn::eInvalidInput);
    EXPECT_EQ(TyDbViewRepUtil::migrateDimAssocObjToSketchBlock(dimAssocId, TyDbObjectId(), mViewId),
              Tyrn::eInvalidInput);
    // `mCurve` exists but is not a dimension association, so it gets a different status than a
    // null id.
    EXPECT_EQ(TyDbViewRepUtil::migrateDimAssocObjToSketchBlock(mCurve, mSketch, mViewId), Tyrn::eNotThatKindOfClass);
    EXPECT_EQ(pathsOf(dimAssocId), before);

    // The dimension's update is answered: a sketch block reference that was erased makes the new
    // paths unusable.
    {
        // The inner scope closes the erased reference before the migration runs.
        TyDbObjectPointer<TyDbEntity> pSketch(mSketch, TyDb::kForWrite);
        ASSERT_EQ(pSketch->erase(), Tyrn::eOk);
    }
    EXPECT_EQ(TyDbViewRepUtil::migrateDimAssocObjToSketchBlock(dimAssocId, mSketch, mViewId), Tyrn::eInvalidInput);
}

}
