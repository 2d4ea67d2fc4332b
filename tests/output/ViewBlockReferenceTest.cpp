// The view block reference: its class, drawing only in its owner viewport, highlighting, hidden
// extents, both filings, audit, copying, position and its exclusive-viewport extension.
#include "TyHvCaseFolder.h"
#include "TyHvHost.h"
#include "TyHvRecordingEventReactor.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExtents.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLine.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRecordingDraw.h"
#include "db/TyDbSubentId.h"
#include "db/TyDbViewport.h"
#include "gi/TyGiViewportDraw.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepBlockReferenceExclusiveViewportPE.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A drawing context that records which entities it was handed, for every viewport at once or
// for one viewport.
using RecordingDraw = TyDbRecordingDraw;

// The graphics system's side of highlighting: every push and pop in order.
class RecordingHighlights : public TyGiHighlightReceiver {
public:
    // Pushes and pops share one list, so their order relative to each other can be checked.
    struct Event {
        bool push;
        TyDbFullSubentPath path;
    };

    void pushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle) override { mEvents.push_back({true, path}); }
    void popHighlight(const TyDbFullSubentPath& path) override { mEvents.push_back({false, path}); }
    const std::vector<Event>& events() const { return mEvents; }

private:
    std::vector<Event> mEvents;
};

}

// A class of the test's own derived from the view block reference.
class TestDerivedReference : public TyDbViewRepBlockReference {
public:
    TYRX_DECLARE_MEMBERS(TestDerivedReference);
};

// Names the view block reference as the runtime parent, which is what the derivation test asks
// about.
TYRX_CONS_DEFINE_MEMBERS(TestDerivedReference, TyDbViewRepBlockReference);

// Gives each test a new database whose view block holds two equal lines. The helpers add viewports
// to paper space and references to model space or a given block, and return ids; a test then opens
// what it needs through a smart pointer, so objects are closed again at the end of their scope.
class ViewBlockReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        // The class must be registered after the host has started and before the hierarchy is
        // rebuilt, because the rebuild is what links it below its parent.
        TestDerivedReference::rxInit();
        tyrxBuildClassHierarchy();
        mpDatabase = std::make_unique<TyDbDatabase>();
        tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
        mViewBlockId = addBlock();
        mCurveIds = {addLine(mViewBlockId), addLine(mViewBlockId)};
    }

    void TearDown() override
    {
        // Tests register reactors and receivers that live on their own stack. These are gone by
        // now, even after a failed ASSERT, so the pointers to them are cleared before the database
        // is torn down.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        tydbSetHighlightReceiver(nullptr);
        // Cleared before the database is deleted, so the host services never point at a destroyed
        // one.
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
        mpDatabase.reset();
        TyHvHost::stop();
    }

    TyDbDatabase* db() { return mpDatabase.get(); }

    // Takes a new heap entity, which belongs to the database once appended. It is closed here, so
    // callers go on with the id and not with the pointer.
    TyDbObjectId append(TyDbObjectId blockId, TyDbEntity* pEntity)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
        pEntity->close();
        return id;
    }

    TyDbObjectId addBlock()
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        // An anonymous name: the database completes it with a number of its own, so several blocks
        // can be added without a clash.
        pBlock->setName(u"*U");
        TyDbObjectId id;
        EXPECT_EQ(pBlocks->add(id, pBlock), Tyrn::eOk);
        pBlock->close();
        return id;
    }

    // The extents test counts on this line running from the origin to (1,0,0).
    TyDbObjectId addLine(TyDbObjectId blockId) { return append(blockId, new TyDbLine({0, 0, 0}, {1, 0, 0})); }

    TyDbObjectId addViewport(const TyGePoint3d& center = TyGePoint3d(5, 5, 0), double scale = 1.0)
    {
        auto* pViewport = new TyDbViewport;
        pViewport->setCenterPoint(center);
        pViewport->setCustomScale(scale);
        return append(db()->paperSpaceId(), pViewport);
    }

    // A view block reference showing the view block, in `ownerBlockId` (model space when null),
    // drawn in `viewportId`.
    TyDbObjectId addReference(TyDbObjectId viewportId, TyDbObjectId ownerBlockId = TyDbObjectId())
    {
        // The fixed position (1,2,3) is what the extents and position tests compare against. The
        // viewport id may be null, which gives a reference without an owner viewport.
        auto* pReference = new TyDbViewRepBlockReference(TyGePoint3d(1, 2, 3), mViewBlockId);
        pReference->setOwnerViewportId(viewportId);
        return append(ownerBlockId.isNull() ? db()->modelSpaceId() : ownerBlockId, pReference);
    }

    // Reaches the exclusive-viewport extension of the viewport through its runtime class. A failed
    // ASSERT here leaves only this helper, so the calling test carries on with a viewport that is
    // not exclusive.
    void makeExclusive(TyDbObjectId viewportId)
    {
        TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
        auto* pExtension = TyDbViewportExclusiveViewportPE::cast(
            pViewport->queryX(TyDbViewportExclusiveViewportPE::desc()));
        ASSERT_NE(pExtension, nullptr);
        ASSERT_EQ(pExtension->makeExclusive(pViewport.object()), Tyrn::eOk);
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbObjectId mViewBlockId;
    // In the order they were appended, which is also the order the drawing tests expect.
    std::vector<TyDbObjectId> mCurveIds;
};

TEST_F(ViewBlockReferenceTest, RegistersItsClassAndAnswersWhichClassesDeriveFromIt)
{
    const TyRxClass* pClass = tyrxFindTyRxClass(u"TyDbViewRepBlockReference");
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass, TyDbViewRepBlockReference::desc());
    EXPECT_EQ(std::u16string(pClass->parentName()), u"TyDbBlockReference");
    EXPECT_EQ(std::u16string(pClass->dxfName()), u"TYDBVIEWREPBLOCKREFERENCE");
    EXPECT_EQ(std::u16string(pClass->appName()), u"TyDezirOzoObj");
    EXPECT_EQ(pClass->dwgVersion(), 33);
    EXPECT_EQ(pClass->maintenanceVersion(), 427);
    EXPECT_EQ(pClass->proxyFlags(), 0u);

    // A repeated registration must keep the class object already there, since descriptors handed
    // out earlier point to it.
    TyDbViewRepBlockReference::rxInit();
    EXPECT_EQ(tyrxFindTyRxClass(u"TyDbViewRepBlockReference"), pClass);

    // The class counts as derived from itself. Its parent does not, and a null class gives false
    // instead of being followed.
    EXPECT_TRUE(IsDerivedFromViewRepBlockReference(pClass));
    EXPECT_TRUE(IsDerivedFromViewRepBlockReference(TestDerivedReference::desc()));
    EXPECT_FALSE(IsDerivedFromViewRepBlockReference(TyDbBlockReference::desc()));
    EXPECT_FALSE(IsDerivedFromViewRepBlockReference(nullptr));
}

TEST_F(ViewBlockReferenceTest, InModelSpaceItIsDrawnInItsOwnerViewportOnly)
{
    const TyDbObjectId owner = addViewport();
    const TyDbObjectId other = addViewport(TyGePoint3d(20, 5, 0));
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(addReference(owner), TyDb::kForRead);

    RecordingDraw world;
    // Returning false from worldDraw asks for a viewportDraw call per viewport, so nothing may be
    // drawn at this stage.
    EXPECT_FALSE(pReference->worldDraw(&world));
    EXPECT_TRUE(world.drawn().empty());

    // A recording context built with a viewport id stands for drawing in that viewport; one built
    // without stands for all of them.
    RecordingDraw inOwner(owner);
    pReference->viewportDraw(&inOwner);
    EXPECT_EQ(inOwner.drawn(), mCurveIds);

    // The same reference draws nothing here, because the context's viewport is not the stored
    // owner.
    RecordingDraw inOther(other);
    pReference->viewportDraw(&inOther);
    EXPECT_TRUE(inOther.drawn().empty());
}

TEST_F(ViewBlockReferenceTest, InAnotherBlockItIsDrawnForEveryViewport)
{
    const TyDbObjectId sketchBlock = addBlock();
    // This reference has an owner viewport too, but it sits in a block other than model space, so
    // the owner does not limit where it is drawn.
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(addReference(addViewport(), sketchBlock), TyDb::kForRead);
    RecordingDraw world;
    // True means that drawing is finished for all viewports and no call per viewport is needed.
    EXPECT_TRUE(pReference->worldDraw(&world));
    EXPECT_EQ(world.drawn(), mCurveIds);
}

TEST_F(ViewBlockReferenceTest, PathsThatNameNoHolderAreHighlightedAsGiven)
{
    RecordingHighlights highlights;
    tydbSetHighlightReceiver(&highlights);
    const TyDbObjectId referenceId = addReference(addViewport());
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForRead);
    TyDbObjectIdArray twoIds;
    twoIds.append(referenceId);
    twoIds.append(mCurveIds[0]);
    // The first path holds the reference alone, the second the reference followed by one of its
    // lines. Both must reach the receiver unchanged.
    const TyDbFullSubentPath paths[] = {
        TyDbFullSubentPath(referenceId, TyDbSubentId(TyDb::kEdgeSubentType, 7)),
        TyDbFullSubentPath(twoIds, TyDbSubentId(TyDb::kEdgeSubentType, 7)),
    };
    for (const TyDbFullSubentPath& path : paths) {
        // The number of ids, 1 or 2, tells the two rounds apart in a failure message.
        SCOPED_TRACE(path.objectIds().length());
        EXPECT_EQ(pReference->pushHighlight(path, TyGiHighlightStyle::kThick), Tyrn::eOk);
        EXPECT_EQ(pReference->popHighlight(path), Tyrn::eOk);
        TyArray<TyGsMarker> markers;
        // Markers are refused for these paths, and the list must stay empty.
        EXPECT_EQ(pReference->getGsMarkersAtSubentPath(path, markers), Tyrn::eNotApplicable);
        EXPECT_TRUE(markers.isEmpty());
    }
    ASSERT_EQ(highlights.events().size(), 4u);
    // Each path gives a push and then a pop, so events 0 and 1 belong to paths[0] and events 2 and
    // 3 to paths[1]; the even ones are pushes.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(highlights.events()[i].push, i % 2 == 0);
        EXPECT_EQ(highlights.events()[i].path, paths[i / 2]);
    }
}

TEST_F(ViewBlockReferenceTest, ExtentsStayAsTheCallerPassedThemWhileTheEventsInterfaceHidesThem)
{
    TyHvRecordingEventReactor reactor;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&reactor);
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(addReference(addViewport()), TyDb::kForRead);
    // A box that differs from the reference's real extents, so it is clear whether the call wrote
    // to it.
    const TyDbExtents passed(TyGePoint3d(-1, -2, -3), TyGePoint3d(4, 5, 6));

    // Hiding the extents is not an error: the call reports eOk and leaves the box alone.
    reactor.answers.suppressViewBlockExtents = true;
    TyDbExtents extents = passed;
    EXPECT_EQ(pReference->getGeomExtents(extents), Tyrn::eOk);
    EXPECT_EQ(extents.minPoint(), passed.minPoint());
    EXPECT_EQ(extents.maxPoint(), passed.maxPoint());

    // Otherwise the block reference's own answer: the box of its block's lines, placed.
    reactor.answers.suppressViewBlockExtents = false;
    EXPECT_EQ(pReference->getGeomExtents(extents), Tyrn::eOk);
    // The lines run from (0,0,0) to (1,0,0) and are moved by (1,2,3), giving (1,2,3) to (2,2,3).
    // The box still held the passed corners before this call, so the minimum also shows that the
    // old content is replaced, not extended.
    EXPECT_EQ(extents.minPoint(), TyGePoint3d(1, 2, 3));
    EXPECT_EQ(extents.maxPoint(), TyGePoint3d(2, 2, 3));
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
    // Set back first, so the expected corner cannot be left over from the call before. Without a
    // reactor the result is the same as with one that does not hide the extents.
    extents = passed;
    EXPECT_EQ(pReference->getGeomExtents(extents), Tyrn::eOk);
    EXPECT_EQ(extents.maxPoint(), TyGePoint3d(2, 2, 3));
}

TEST_F(ViewBlockReferenceTest, BinaryFilingKeepsTheBlockThePlacementAndTheOwnerViewport)
{
    const TyDbObjectId viewport = addViewport();
    TyDbObjectPointer<TyDbViewRepBlockReference> pSource(addReference(viewport), TyDb::kForRead);
    TyDbMemoryDwgFiler filer(db());
    ASSERT_EQ(pSource->dwgOutFields(&filer), Tyrn::eOk);
    // The filer is one stream for both directions, so it has to go back to the start before
    // reading.
    filer.rewind();
    TyDbViewRepBlockReference read;
    ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
    EXPECT_EQ(read.ownerViewportId(), viewport);
    EXPECT_EQ(read.blockTableRecord(), mViewBlockId);
    EXPECT_TRUE(read.blockTransform().isEqualTo(pSource->blockTransform()));
    // Nothing left over means that reading consumes exactly what writing produced. A field added
    // to only one side would show here or in the status.
    EXPECT_EQ(filer.bytesLeft(), 0u);
}

TEST_F(ViewBlockReferenceTest, TextFilingWritesTheOwnerViewportOnlyWhenThereIsOne)
{
    const TyDbObjectId viewport = addViewport();
    for (const bool withViewport : {true, false}) {
        SCOPED_TRACE(withViewport ? "with owner viewport" : "without owner viewport");
        TyDbObjectPointer<TyDbViewRepBlockReference> pSource(addReference(withViewport ? viewport : TyDbObjectId()),
                                                             TyDb::kForRead);
        TyDbMemoryDxfFiler filer(db());
        ASSERT_EQ(pSource->dxfOutFields(&filer), Tyrn::eOk);
        // A foreign group right behind the object's data. The reader has to stop at it and leave
        // it for whoever reads next, which the readItem call below checks.
        filer.writeInt16(70, 12);
        filer.rewind();

        TyDbViewRepBlockReference read;
        // Starts without an owner, so a viewport found afterwards must have come from the filed
        // data.
        read.setOwnerViewportId(TyDbObjectId());
        ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        EXPECT_EQ(read.ownerViewportId(), withViewport ? viewport : TyDbObjectId());
        EXPECT_EQ(read.blockTableRecord(), mViewBlockId);
        resbuf next = {};
        ASSERT_EQ(filer.readItem(&next), Tyrn::eOk);
        EXPECT_EQ(next.restype, 70);
        EXPECT_EQ(next.resval.rint, 12);

        // What follows the subclass marker, up to the group the test added.
        filer.rewind();
        std::vector<int> ownGroups;
        bool inOwnData = false;
        // Ends at the added group 70, but only once the marker has been seen, so a 70 in the base
        // class data does not stop the scan early.
        for (resbuf item = {}; filer.readItem(&item) == Tyrn::eOk && !(item.restype == 70 && inOwnData);) {
            // Tested before the flag is set below, so the marker's own group 100 is not collected.
            // With a viewport the list is {330}, without one it stays empty.
            if (inOwnData)
                ownGroups.push_back(item.restype);
            if (item.restype == 100 && std::u16string(item.resval.rstring) == u"TyDbViewRepBlockReference")
                inOwnData = true;
        }
        EXPECT_TRUE(inOwnData);
        EXPECT_EQ(ownGroups, withViewport ? std::vector<int>{330} : std::vector<int>{});
    }
}

TEST_F(ViewBlockReferenceTest, TextReadingRefusesARecordWithoutItsSubclassMarker)
{
    TyDbObjectPointer<TyDbViewRepBlockReference> pSource(addReference(addViewport()), TyDb::kForRead);
    TyDbMemoryDxfFiler filer(db());
    // The qualified call bypasses the override and writes the base class data alone, without the
    // derived class's marker.
    ASSERT_EQ(pSource->TyDbBlockReference::dxfOutFields(&filer), Tyrn::eOk);
    // A viewport id is there to be read, but with no marker in front of it the reader must not
    // take it as the owner.
    filer.writeObjectId(330, addViewport());
    filer.rewind();
    TyDbViewRepBlockReference read;
    EXPECT_EQ(read.dxfInFields(&filer), Tyrn::eMissingDxfField);
    EXPECT_TRUE(read.ownerViewportId().isNull());
}

TEST_F(ViewBlockReferenceTest, ReadingADrawingThatHoldsOneMarksItAsHoldingDrawingViews)
{
    TyHvCaseFolder folder;
    const TyDbObjectId viewport = addViewport();
    // Handles are kept because object ids are valid only within one database, while handles
    // survive saving and reading. The lambdas also close both objects before the drawing is saved.
    const TyDbHandle handle = [&] {
        TyDbObjectPointer<TyDbViewRepBlockReference> pReference(addReference(viewport), TyDb::kForRead);
        return pReference->handle();
    }();
    const TyDbHandle viewportHandle = [&] {
        TyDbObjectPointer<TyDbViewport> pViewport(viewport, TyDb::kForRead);
        return pViewport->handle();
    }();
    // Adding a reference in memory does not set the mark, so a mark found later comes from reading
    // the file.
    ASSERT_FALSE(tydbiHasDezirOzoViews(db()));
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = tyFromPosixPath((folder.path() / (asText ? "drawing.dxf" : "drawing.dwg")).string());
        // Built without default contents, as a database must be when a file is to be read into it.
        TyDbDatabase reopened(false);
        if (asText) {
            ASSERT_EQ(db()->dxfOut(path.kwszPtr()), Tyrn::eOk);
            ASSERT_EQ(reopened.dxfIn(path.kwszPtr()), Tyrn::eOk);
        } else {
            ASSERT_EQ(db()->saveAs(path.kwszPtr()), Tyrn::eOk);
            ASSERT_EQ(reopened.readDwgFile(path.kwszPtr()), Tyrn::eOk);
        }
        EXPECT_TRUE(tydbiHasDezirOzoViews(&reopened));
        TyDbObjectId referenceId;
        // The false argument asks only for an existing object, so a handle missing from the file
        // gives an error and not a new id.
        ASSERT_EQ(reopened.getTyDbObjectId(referenceId, false, handle), Tyrn::eOk);
        TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForRead);
        ASSERT_EQ(pReference.openStatus(), Tyrn::eOk);
        TyDbObjectId viewportId;
        ASSERT_EQ(reopened.getTyDbObjectId(viewportId, false, viewportHandle), Tyrn::eOk);
        // Compared with the viewport's id in the reopened database; the id from the source
        // database would not match.
        EXPECT_EQ(pReference->ownerViewportId(), viewportId);
        EXPECT_FALSE(pReference->blockTableRecord().isNull());
    }
}

TEST_F(ViewBlockReferenceTest, AuditErasesAReferenceWhoseOwnerViewportIsGoneOnlyWhenFixing)
{
    const TyDbObjectId viewport = addViewport();
    const TyDbObjectId kept = addReference(viewport);
    {
        // Erased and closed within this scope. The id stays usable as a value, so the references
        // below are made with an owner that is not null but no longer exists.
        TyDbObjectPointer<TyDbViewport> pViewport(viewport, TyDb::kForWrite);
        ASSERT_EQ(pViewport->erase(), Tyrn::eOk);
    }
    struct Case {
        const char* what;
        bool fix;
        int pass;
        Tyrn::ErrorStatus expected;
        int errors;
        int fixes;
        bool erased;
    };
    // The first pass finds nothing even when fixing is on. In the second pass the missing viewport
    // counts as one error, and the reference is erased only when fixing, which also counts one
    // fix.
    const Case cases[] = {
        {"first pass", true, 1, Tyrn::eOk, 0, 0, false},
        {"reporting", false, 2, Tyrn::eAuditErrorsFound, 1, 0, false},
        {"fixing", true, 2, Tyrn::eAuditFixedAll, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reference per case, so the erasure in one case cannot affect another.
        const TyDbObjectId referenceId = addReference(viewport);
        TyDbAuditInfo info(c.fix);
        info.setAuditPass(c.pass);
        {
            // Opened only for read, so the audit has to get write access itself before it can
            // erase. The scope closes the reference before its erased state is checked.
            TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForRead);
            EXPECT_EQ(pReference->audit(&info), c.expected);
        }
        EXPECT_EQ(info.numErrors(), c.errors);
        EXPECT_EQ(info.numFixes(), c.fixes);
        EXPECT_EQ(referenceId.isErased(), c.erased);
    }

    // A valid owner viewport is no error.
    const TyDbObjectId valid = addReference(addViewport());
    TyDbAuditInfo info(true);
    info.setAuditPass(2);
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(valid, TyDb::kForRead);
    EXPECT_EQ(pReference->audit(&info), Tyrn::eOk);
    EXPECT_EQ(info.numErrors(), 0);
    // This one also lost its viewport but was never audited, so it shows that an audit touches
    // only the object it is called on.
    EXPECT_FALSE(kept.isErased());
}

TEST_F(ViewBlockReferenceTest, CopyTakesTheOwnerViewportOnlyFromAViewBlockReference)
{
    const TyDbObjectId viewport = addViewport();
    TyDbObjectPointer<TyDbViewRepBlockReference> pSource(addReference(viewport), TyDb::kForRead);

    TyDbViewRepBlockReference copy;
    ASSERT_EQ(copy.copyFrom(pSource.object()), Tyrn::eOk);
    EXPECT_EQ(copy.ownerViewportId(), viewport);
    EXPECT_EQ(copy.blockTableRecord(), mViewBlockId);
    EXPECT_TRUE(copy.blockTransform().isEqualTo(pSource->blockTransform()));

    TyDbViewRepBlockReference untouched;
    // Shows the very same block at another position, so a copy that took over the base part before
    // refusing would leave a block id behind.
    TyDbBlockReference plain(TyGePoint3d(7, 7, 7), mViewBlockId);
    EXPECT_EQ(untouched.copyFrom(&plain), Tyrn::eInvalidInput);
    // A null source gets the same answer as one of the wrong class, and in both cases the target
    // stays as it was constructed.
    EXPECT_EQ(untouched.copyFrom(nullptr), Tyrn::eInvalidInput);
    EXPECT_TRUE(untouched.ownerViewportId().isNull());
    EXPECT_TRUE(untouched.blockTableRecord().isNull());
}

TEST_F(ViewBlockReferenceTest, PositionIsTheModelPointAtTheCentreOfTheOwnerViewport)
{
    const TyDbObjectId viewport = addViewport(TyGePoint3d(30, 20, 0), 0.5);
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(addReference(viewport), TyDb::kForRead);
    TyGePoint3d expected(30, 20, 0);
    // The centre is a paper space point, so the inverse of the model-to-paper transform leads back
    // to model space. At scale 0.5, one unit on paper covers two in the model.
    expected.transformBy(TyDbViewRepUtil::modelSpaceToPaperSpaceXform(viewport).inverse());
    EXPECT_TRUE(pReference->position().isEqualTo(expected));
    // The insertion point stored by addReference must not be the answer when there is an owner
    // viewport.
    EXPECT_FALSE(pReference->position().isEqualTo(TyGePoint3d(1, 2, 3)));

    TyDbObjectPointer<TyDbViewRepBlockReference> pWithout(addReference(TyDbObjectId()), TyDb::kForRead);
    // Without an owner viewport the position is the origin, again not the stored (1,2,3).
    EXPECT_EQ(pWithout->position(), TyGePoint3d::kOrigin);
}

TEST_F(ViewBlockReferenceTest, ExclusiveViewportExtensionAnswersTheStoredViewportWhenItIsExclusive)
{
    TyDbViewRepBlockReferenceExclusiveViewportPE extension;
    const TyDbObjectId exclusive = addViewport();
    const TyDbObjectId shared = addViewport(TyGePoint3d(20, 5, 0));
    // Only this viewport is made exclusive. Both references store an owner, so the different
    // answers below come from the viewport's state and not from the reference.
    makeExclusive(exclusive);

    TyDbObjectPointer<TyDbViewRepBlockReference> pInExclusive(addReference(exclusive), TyDb::kForRead);
    TyDbObjectId found;
    EXPECT_EQ(extension.getOwnerViewport(pInExclusive.object(), found), Tyrn::eOk);
    EXPECT_EQ(found, exclusive);
    EXPECT_TRUE(extension.isOwned(pInExclusive.object()));
    EXPECT_TRUE(extension.isOwnedBy(pInExclusive.object(), exclusive));
    // Being owned is not enough: the viewport asked about has to be the stored one.
    EXPECT_FALSE(extension.isOwnedBy(pInExclusive.object(), shared));
    EXPECT_EQ(extension.ownerViewport(pInExclusive.object()), exclusive);

    TyDbObjectPointer<TyDbViewRepBlockReference> pInShared(addReference(shared), TyDb::kForRead);
    TyDbObjectId none;
    // The owner is stored but its viewport is not exclusive, so the query does not apply and the
    // output id stays null.
    EXPECT_EQ(extension.getOwnerViewport(pInShared.object(), none), Tyrn::eNotApplicable);
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(extension.isOwned(pInShared.object()));
    // A null entity is invalid input for the query, while isOwned simply answers no.
    EXPECT_EQ(extension.getOwnerViewport(nullptr, none), Tyrn::eInvalidInput);
    EXPECT_FALSE(extension.isOwned(nullptr));
}

TEST_F(ViewBlockReferenceTest, ExclusiveViewportExtensionSetsOnlyAWritableViewBlockReference)
{
    TyDbViewRepBlockReferenceExclusiveViewportPE extension;
    const TyDbObjectId viewport = addViewport();
    const TyDbObjectId referenceId = addReference(TyDbObjectId());
    // An entity of another class, which the setter has to refuse even when it is open for write.
    const TyDbObjectId lineId = addLine(db()->modelSpaceId());
    {
        // Open for read only, so the setter must refuse and change nothing. The scope closes it
        // again, since the same object is opened for write next.
        TyDbObjectPointer<TyDbViewRepBlockReference> pRead(referenceId, TyDb::kForRead);
        EXPECT_EQ(extension.setOwnerViewport(pRead.object(), viewport), Tyrn::eNotOpenForWrite);
        EXPECT_TRUE(pRead->ownerViewportId().isNull());
    }
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForWrite);
    // The setter reports a null entity with a different status than getOwnerViewport, which
    // answers eInvalidInput.
    EXPECT_EQ(extension.setOwnerViewport(nullptr, viewport), Tyrn::eNullObjectPointer);
    EXPECT_EQ(extension.setOwnerViewport(pReference.object(), TyDbObjectId()), Tyrn::eInvalidInput);
    TyDbObjectPointer<TyDbEntity> pLine(lineId, TyDb::kForWrite);
    EXPECT_EQ(extension.setOwnerViewport(pLine.object(), viewport), Tyrn::eInvalidInput);
    // None of the refused calls may have stored anything, so the owner found after the next call
    // comes from that call alone.
    EXPECT_TRUE(pReference->ownerViewportId().isNull());
    // The viewport was never made exclusive, so setting an owner does not depend on it, although
    // getOwnerViewport does.
    EXPECT_EQ(extension.setOwnerViewport(pReference.object(), viewport), Tyrn::eOk);
    EXPECT_EQ(pReference->ownerViewportId(), viewport);
}

TEST_F(ViewBlockReferenceTest, AttachedByTheRegistrationTheExtensionAnswersForViewBlockReferencesOnly)
{
    const TyDbObjectId viewport = addViewport();
    makeExclusive(viewport);
    TyDbObjectPointer<TyDbViewRepBlockReference> pReference(addReference(viewport), TyDb::kForRead);
    TyDbObjectPointer<TyDbEntity> pLine(addLine(db()->modelSpaceId()), TyDb::kForRead);
    // Looks the extension up under its base class, as general code would, and then checks that the
    // object found is the one for view block references.
    const auto* pFound = TyDbViewRepBlockReferenceExclusiveViewportPE::cast(
        pReference->queryX(TyDbEntityExclusiveViewportPE::desc()));
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->ownerViewport(pReference.object()), viewport);
    // The cast gives null whether the line has no such extension or one of another kind, so the
    // test holds in both cases.
    EXPECT_EQ(TyDbViewRepBlockReferenceExclusiveViewportPE::cast(pLine->queryX(TyDbEntityExclusiveViewportPE::desc())),
              nullptr);
}
