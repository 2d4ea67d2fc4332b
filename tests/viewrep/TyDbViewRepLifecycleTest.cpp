// What a drawing view does with its companions when it is erased and cloned, and what it tells
// the events interface about it.
#include "ViewRepFilingSupport.h"

#include "TyHvRecordingEventReactor.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepImage.h"
#include "symbols/TyRxSketchManager.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using Peer = TyDbImpViewRepTestPeer;

// The objects of a view as generation leaves them: a sketch block referenced from model space
// holding the view block reference (drawn in the main viewport), the view block, the shaded
// image in model space shown through the image viewport, orientation objects and a section
// definition.
struct ViewObjects {
    // The ids are kept outside the view because the view forgets its own when it is erased, and
    // the tests still have to ask what became of each object.
    TyDbObjectId sketchReference;
    TyDbObjectId sketchBlock;
    TyDbObjectId viewBlockReference;
    TyDbObjectId viewBlock;
    TyDbObjectId mainViewport;
    TyDbObjectId image;
    TyDbObjectId imageViewport;
    TyDbObjectId orientation;
    TyDbObjectId orientationDef;
    TyDbObjectId sectionDefinition;
};

// Gives the view of the base fixture a full set of companions before each test. The recorder is
// not installed here; a test that wants events installs it itself.
class ViewRepLifecycle : public ViewRepFilingTest {
protected:
    void SetUp() override
    {
        ViewRepFilingTest::SetUp();
        // The stack is static and outlives a test, so an entry left by an earlier one would change
        // whether events are sent. It is emptied again in TearDown().
        TyDbAssocViewRepActionBody::msEnableDeepCloneStack.clear();
        mObjects = equip(*mpDatabase, *TyDbImpViewRep::of(mpView));
    }

    void TearDown() override
    {
        TyDbAssocViewRepActionBody::msEnableDeepCloneStack.clear();
        ViewRepFilingTest::TearDown();
    }

    // Takes an entity fresh from new. Once appended it belongs to the drawing, so it is closed and
    // not deleted, and from then on it is known by its id.
    TyDbObjectId appendTo(const TyDbObjectId& blockId, TyDbEntity* pEntity)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
        pEntity->close();
        return id;
    }

    // The new record is closed before returning, so that callers can open it again by id, as
    // appendTo() does for the sketch block.
    TyDbObjectId addBlock(TyDbDatabase& database, const char16_t* name)
    {
        TyDbObjectPointer<TyDbBlockTable> pTable(database.blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        EXPECT_EQ(pBlock->setName(name), Tyrn::eOk);
        TyDbObjectId id;
        EXPECT_EQ(pTable->add(id, pBlock), Tyrn::eOk);
        pBlock->close();
        return id;
    }

    // Builds from the inside out, since each reference needs the id of what it refers to:
    // viewports and blocks first, then the view block reference inside the sketch block, then the
    // sketch reference in model space. Only then are the ids handed to the view.
    ViewObjects equip(TyDbDatabase& database, TyDbImpViewRep& view)
    {
        ViewObjects objects;
        objects.mainViewport = appendTo(database.paperSpaceId(), new TyDbViewport);
        objects.imageViewport = appendTo(database.paperSpaceId(), new TyDbViewport);
        objects.viewBlock = addBlock(database, u"VIEW BLOCK");
        objects.sketchBlock = addBlock(database, u"SKETCH BLOCK");
        auto* pViewReference = new TyDbViewRepBlockReference;
        pViewReference->setBlockTableRecord(objects.viewBlock);
        pViewReference->setOwnerViewportId(objects.mainViewport);
        objects.viewBlockReference = appendTo(objects.sketchBlock, pViewReference);
        objects.sketchReference =
            appendTo(database.modelSpaceId(), new TyDbBlockReference(TyGePoint3d::kOrigin, objects.sketchBlock));
        objects.image = appendTo(database.modelSpaceId(), new TyDbViewRepImage);

        Peer::setViewBlockReferenceId(view, objects.viewBlockReference);
        Peer::setSketchManager(view, objects.sketchReference);
        Peer::setImageEntityId(view, objects.image);
        Peer::setImageViewportId(view, objects.imageViewport);
        view.setIsShaded(true);
        TyDbViewRepInfo info;
        info.setDatabase(&database);
        EXPECT_EQ(Peer::createViewRepOrientation(view, &info), Tyrn::eOk);
        EXPECT_EQ(Peer::createViewRepOrientationDef(view, &info), Tyrn::eOk);
        // Changed after the orientation objects exist and before the cut definition is updated,
        // because the section definition is made for a section view.
        info.setViewType(TyDbViewRep::kSectionView);
        EXPECT_EQ(Peer::updateCutDefinition(view, &info), Tyrn::eOk);
        objects.orientation = view.getOrientationId();
        objects.orientationDef = view.getOrientationDefId();
        objects.sectionDefinition = Peer::cutDefinitionIds(view)[0];
        Peer::logical(view);
        return objects;
    }

    // Keeps the order of the calls, so a test can check the sequence of events as well as their
    // number.
    std::vector<std::string> operations() const
    {
        std::vector<std::string> names;
        for (const TyHvRecordingEventReactor::Call& call : mEvents.calls())
            names.push_back(call.operation);
        return names;
    }

    // Finding the id in the map is not enough, because a map can also hold pairs for objects that
    // were merely translated; the pair has to be marked as cloned too.
    static bool isCloned(const TyDbIdMapping& idMap, const TyDbObjectId& id)
    {
        TyDbIdPair pair(id);
        return idMap.compute(pair) && pair.isCloned();
    }

    TyHvRecordingEventReactor mEvents;
    ViewObjects mObjects;
};

// Nine companions go with the view, including the blocks behind the references. The main viewport
// stays, although the view block reference names it as its owner viewport.
TEST_F(ViewRepLifecycle, ErasingAViewErasesItsCompanionsAndKeepsItsMainViewport)
{
    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    ASSERT_EQ(mpView->erase(), Tyrn::eOk);

    EXPECT_EQ(operations(), (std::vector<std::string>{"onViewRepErasing", "onViewRepErased"}));
    for (const TyDbObjectId& id : {mObjects.orientation, mObjects.orientationDef, mObjects.sectionDefinition,
                                   mObjects.image, mObjects.imageViewport, mObjects.sketchReference,
                                   mObjects.sketchBlock, mObjects.viewBlockReference, mObjects.viewBlock}) {
        SCOPED_TRACE(id.handle().value());
        EXPECT_TRUE(id.isErased());
    }
    EXPECT_FALSE(mObjects.mainViewport.isErased());
    // The erased view is still open here, so its state can be read: it must have let go of its
    // companions as well as erased them.
    TyDbImpViewRep& view = *TyDbImpViewRep::of(mpView);
    EXPECT_EQ(view.getSketchManager(), nullptr);
    EXPECT_EQ(view.logical(), nullptr);
    EXPECT_TRUE(view.getOrientationId().isNull());
    EXPECT_FALSE(view.hasCutDefinition());
}

// With an interface installed, the top of the stack can veto the events. An empty stack counts as
// consent here, whereas cloning with an empty stack sends nothing.
TEST_F(ViewRepLifecycle, ErasingTellsTheEventsInterfaceUnlessCloningSaysNo)
{
    struct Case {
        const char* what;
        bool installed;
        // No value means that the stack stays empty, which is a different case from holding false.
        std::optional<bool> stackTop;
        bool told;
    };
    const Case cases[] = {
        {"no interface", false, std::nullopt, false},
        {"empty stack", true, std::nullopt, true},
        {"stack holding true", true, true, true},
        {"stack holding false", true, false, false},
    };
    char16_t key[] = u"ERASED0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row erases a view of its own, so each needs a new key. Index 6 is the digit, which
        // makes the keys ERASED1 to ERASED4.
        ++key[6];
        TyDbViewRep* pView = addView(*mpDatabase, key);
        TyDbAssocViewRepActionBody::msEnableDeepCloneStack.clear();
        if (c.stackTop)
            TyDbAssocViewRepActionBody::msEnableDeepCloneStack.push_back(*c.stackTop);
        TyHalvornEventReactorMgr::setHalvornEventReactor(c.installed ? &mEvents : nullptr);
        // The recorder collects over all rows, so the number of calls is compared with the count
        // before the erase. Two are expected: one before and one after erasing.
        const size_t before = mEvents.calls().size();
        ASSERT_EQ(pView->erase(), Tyrn::eOk);
        pView->close();
        EXPECT_EQ(mEvents.calls().size() - before, c.told ? 2u : 0u);
    }
}

// The view itself comes back, but its orientation and image stay erased, so an unerased view
// cannot be taken for a complete one.
TEST_F(ViewRepLifecycle, UnerasingPutsNoCompanionBack)
{
    ASSERT_EQ(mpView->erase(), Tyrn::eOk);
    ASSERT_EQ(mpView->erase(false), Tyrn::eOk);
    EXPECT_TRUE(mObjects.orientation.isErased());
    EXPECT_TRUE(mObjects.image.isErased());
}

// The view names its companions only by id, yet cloning it within the drawing must bring them
// along, the main viewport included.
TEST_F(ViewRepLifecycle, DeepCloningTakesTheSketchBlockViewportsAndImageAlong)
{
    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    // Needed for the event: cloning reports it when the top of the stack is true.
    TyDbAssocViewRepActionBody::msEnableDeepCloneStack.push_back(true);
    closeView();
    TyDbIdMapping idMap;
    ASSERT_EQ(mpDatabase->deepCloneObjects({mViewId}, mpDatabase->namedObjectsDictionaryId(), idMap), Tyrn::eOk);

    for (const TyDbObjectId& id : {mObjects.sketchReference, mObjects.sketchBlock, mObjects.viewBlock,
                                   mObjects.mainViewport, mObjects.image, mObjects.imageViewport}) {
        SCOPED_TRACE(id.handle().value());
        EXPECT_TRUE(isCloned(idMap, id));
    }
    TyDbIdPair sketchBlock(mObjects.sketchBlock);
    ASSERT_TRUE(idMap.compute(sketchBlock));
    // After compute() the value of the pair is the id of the clone, while its key is still the
    // original.
    TyDbObjectPointer<TyDbBlockTableRecord> pClonedBlock(sketchBlock.value(), TyDb::kForRead);
    ASSERT_EQ(pClonedBlock.openStatus(), Tyrn::eOk);
    // The clone cannot share the name SKETCH BLOCK in the same block table, so it gets a name
    // starting with *S. Searching backwards from position 0 finds a match at the start or not at
    // all.
    EXPECT_EQ(pClonedBlock->name().utf8().rfind("*S", 0), 0u);
    EXPECT_EQ(pClonedBlock->ownerId(), mpDatabase->blockTableId());

    const auto cloned = mEvents.callsOf("onViewRepCloned");
    ASSERT_EQ(cloned.size(), 1u);
    // The event hands on the id map of this very operation, so a listener can find the clones
    // through it.
    EXPECT_EQ(cloned[0].pointers[2], &idMap);
}

// The context decides about the companions and the stack about the event. Copying takes the
// companions along even when the stack holds false, but tells nobody. In the two insert contexts
// there are neither companions nor an event, even with true on the stack. The view itself is
// cloned in every row.
TEST_F(ViewRepLifecycle, DeepCloningByContext)
{
    struct Case {
        const char* what;
        TyDb::DeepCloneType context;
        std::optional<bool> stackTop;
        bool companionsCloned;
        bool told;
    };
    const Case cases[] = {
        {"copy, empty stack", TyDb::kDcCopy, std::nullopt, true, false},
        {"copy, stack holding false", TyDb::kDcCopy, false, true, false},
        {"insert", TyDb::kDcInsert, true, false, false},
        {"insert copy", TyDb::kDcInsertCopy, true, false, false},
    };
    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    closeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbAssocViewRepActionBody::msEnableDeepCloneStack.clear();
        if (c.stackTop)
            TyDbAssocViewRepActionBody::msEnableDeepCloneStack.push_back(*c.stackTop);
        const size_t before = mEvents.callsOf("onViewRepCloned").size();
        TyDbIdMapping idMap;
        // Has to be set before the cloning starts, since the objects read it from the map while
        // they are cloned.
        idMap.setDeepCloneContext(c.context);
        ASSERT_EQ(mpDatabase->deepCloneObjects({mViewId}, mpDatabase->namedObjectsDictionaryId(), idMap), Tyrn::eOk);
        EXPECT_TRUE(isCloned(idMap, mViewId));
        EXPECT_EQ(isCloned(idMap, mObjects.sketchReference), c.companionsCloned);
        EXPECT_EQ(isCloned(idMap, mObjects.mainViewport), c.companionsCloned);
        EXPECT_EQ(mEvents.callsOf("onViewRepCloned").size() - before, c.told ? 1u : 0u);
    }
}

// In another drawing all three clones must belong to model space. That is a change for the image
// viewport, which equip() put into paper space.
TEST_F(ViewRepLifecycle, WblockCloningTakesTheSketchBlockReferenceAndImageIntoModelSpace)
{
    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    TyDbAssocViewRepActionBody::msEnableDeepCloneStack.push_back(true);
    closeView();
    TyDbDatabase destination;
    TyDbIdMapping idMap;
    ASSERT_EQ(mpDatabase->wblockCloneObjects({mViewId}, destination.namedObjectsDictionaryId(), idMap), Tyrn::eOk);

    for (const TyDbObjectId& id : {mObjects.sketchReference, mObjects.image, mObjects.imageViewport}) {
        SCOPED_TRACE(id.handle().value());
        TyDbIdPair pair(id);
        ASSERT_TRUE(idMap.compute(pair));
        TyDbObjectPointer<TyDbEntity> pClone(pair.value(), TyDb::kForRead);
        ASSERT_EQ(pClone.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pClone->ownerId(), destination.modelSpaceId());
    }
    // Unlike deep cloning within a drawing, this does not take the main viewport along.
    EXPECT_FALSE(isCloned(idMap, mObjects.mainViewport));
    EXPECT_EQ(mEvents.callsOf("onViewRepCloned").size(), 1u);
}

// Interface and stack are set up as in the test above, so the missing sketch manager is the one
// thing that can keep the image and the event from following the view.
TEST_F(ViewRepLifecycle, WblockCloningAViewWithoutSketchManagerClonesNothingMore)
{
    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    TyDbAssocViewRepActionBody::msEnableDeepCloneStack.push_back(true);
    // Done while the view is still open, before closeView() gives it back.
    Peer::deleteSketchManager(*TyDbImpViewRep::of(mpView));
    closeView();
    TyDbDatabase destination;
    TyDbIdMapping idMap;
    ASSERT_EQ(mpDatabase->wblockCloneObjects({mViewId}, destination.namedObjectsDictionaryId(), idMap), Tyrn::eOk);

    EXPECT_TRUE(isCloned(idMap, mViewId));
    EXPECT_FALSE(isCloned(idMap, mObjects.sketchReference));
    EXPECT_FALSE(isCloned(idMap, mObjects.image));
    EXPECT_TRUE(mEvents.callsOf("onViewRepCloned").empty());
}

}
