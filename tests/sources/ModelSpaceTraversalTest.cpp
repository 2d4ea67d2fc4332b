// The walk of model space: which entities count as bodies, the occurrence paths and transforms
// through nested block references and external references, the snapshot it builds, and the
// partial walks that ask whether and where model space holds bodies.
#include "ModelSpaceTestSupport.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegion.h"
#include "db/TyResbuf.h"
#include "output/TyDbViewRepBlockReference.h"
#include "sources/TyDbViewRepModelSpaceTraversal.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small model spaces out of blocks, references and layers and puts its questions to the
// drawing's view manager. The helpers return ids of closed objects, so the walk can open them
// itself.
class TraversalTest : public ModelSpaceTest {
protected:
    TyDbViewRepModelSpaceViewMgr* manager()
    {
        // The flag true creates the manager when the drawing has none yet; with false the call can
        // return null.
        return TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), true, TyString());
    }

    // A new block definition of the drawing holding `entities`.
    TyDbObjectId addBlock(const char16_t* name, std::vector<TyDbEntity*> entities, TyDbDatabase* pDb = nullptr)
    {
        // Without a database the block goes into the fixture's own drawing.
        pDb = pDb ? pDb : db();
        TyDbObjectPointer<TyDbBlockTable> pTable(pDb->blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(name);
        TyDbObjectId blockId;
        EXPECT_EQ(pTable->add(blockId, pBlock), Tyrn::eOk);
        // The entities come in as raw pointers and pass to the database when appended. The block
        // is added to its table first, so they join a block that is already in the drawing.
        for (TyDbEntity* pEntity : entities) {
            TyDbObjectId id;
            EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
            pEntity->close();
        }
        pBlock->close();
        return blockId;
    }

    static TyDbBlockReference* reference(const TyDbObjectId& blockId, const TyGeVector3d& offset)
    {
        return new TyDbBlockReference(TyGePoint3d::kOrigin + offset, blockId);
    }

    TyDbObjectId firstEntity(const TyDbObjectId& blockId)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
        // The block must hold at least one entity, since first() is called without a check.
        return pBlock->entityIds().first();
    }

    TyDbViewRepModelSpaceBodyOccurrenceSnapshot snapshot()
    {
        // Marks the snapshot as out of date so that the next request walks model space again
        // instead of returning an earlier result. The snapshot is returned by value and so does
        // not change with later walks.
        manager()->setSnapshotNeedUpdate(true);
        return *manager()->getOccurrenceSnapshot();
    }

    // Each occurrence as its path's handles and the translation of its transform.
    struct Seen {
        std::vector<uint64_t> path;
        TyGeVector3d translation;
        int32_t record;
        bool operator==(const Seen& other) const
        {
            // The translation is compared through isEqualTo(), which allows for rounding in the
            // multiplied transforms; the path and the record index must match exactly.
            return path == other.path && translation.isEqualTo(other.translation) && record == other.record;
        }
    };
    static std::vector<Seen> seen(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& s)
    {
        std::vector<Seen> all;
        for (const auto& occurrence : s.getOccurrences()) {
            Seen one{{}, occurrence.transform().translation(), occurrence.bodyRecordIndex()};
            for (const auto& segment : occurrence.bodyPath())
                one.path.push_back(segment.handle.value());
            all.push_back(one);
        }
        return all;
    }

public:
    // Public because the case table's lambdas call it through a TraversalTest reference, and a
    // derived test class may not reach protected members that way.
    void setLayer(const TyDbObjectId& entityId, const char16_t* layerName, bool frozen)
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForWrite);
        TyDbObjectId layerId;
        if (pLayers->getAt(layerName, layerId) != Tyrn::eOk) {
            auto* pLayer = new TyDbLayerTableRecord;
            pLayer->setName(layerName);
            EXPECT_EQ(pLayers->add(layerId, pLayer), Tyrn::eOk);
            // Applies only when the layer is created here. A later call with the same name finds
            // the layer and leaves its state alone, whatever `frozen` says.
            pLayer->setIsFrozen(frozen);
            pLayer->close();
        }
        pLayers.close();
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
        EXPECT_EQ(pEntity->setLayer(layerId), Tyrn::eOk);
    }

    void exclude(const TyDbObjectId& entityId)
    {
        // The application name has to be registered in the drawing first, or the extended data
        // that uses it would be refused.
        ASSERT_EQ(TyDbViewRepUtil::validateRegAppName(db(), u"Halvorn_Excluded_From_Snapshot", true), Tyrn::eOk);
        // The list is the application name followed by a 16-bit integer, group code 1070, with the
        // value 1; the final 0 ends the arguments.
        resbuf* pXData = tyutBuildList(TyDb::kDxfRegAppName, u"Halvorn_Excluded_From_Snapshot", 1070, 1, 0);
        TyDbObjectPointer<TyDbObject> pEntity(entityId, TyDb::kForWrite);
        EXPECT_EQ(pEntity->setXData(pXData), Tyrn::eOk);
        // The list still belongs to this function after setXData(), so it is freed here.
        tyutRelRb(pXData);
    }
};

// Three references place PART directly and two place it through ASSEMBLY, which makes five paths
// to the same solid. Each path becomes an occurrence, while the solid is recorded once.
TEST_F(TraversalTest, NestedReferencesGiveOneOccurrencePerPathAndOneRecordPerBody)
{
    const TyDbObjectId part = addBlock(u"PART", {new TyDb3dSolid});
    const TyDbObjectId assembly = addBlock(u"ASSEMBLY", {reference(part, TyGeVector3d(1, 0, 0))});
    std::vector<uint64_t> handles;
    for (const double x : {10.0, 20.0, 30.0})
        handles.push_back(appendToModelSpace(reference(part, TyGeVector3d(x, 0, 0))).handle().value());
    // Both placements of ASSEMBLY share this one inner reference, so its handle alone does not
    // tell their paths apart; the top-level handle in front of it does.
    const TyDbObjectId inner = firstEntity(assembly);
    for (const double y : {100.0, 200.0})
        handles.push_back(appendToModelSpace(reference(assembly, TyGeVector3d(0, y, 0))).handle().value());

    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot s = snapshot();
    const uint64_t innerHandle = inner.handle().value();
    // The offsets add up along a path: ASSEMBLY placed at (0, 100, 0) with PART at (1, 0, 0)
    // inside gives (1, 100, 0). The last number is the record index, 0 throughout because there is
    // only one body.
    const std::vector<Seen> expected = {
        {{handles[0]}, TyGeVector3d(10, 0, 0), 0},
        {{handles[1]}, TyGeVector3d(20, 0, 0), 0},
        {{handles[2]}, TyGeVector3d(30, 0, 0), 0},
        {{handles[3], innerHandle}, TyGeVector3d(1, 100, 0), 0},
        {{handles[4], innerHandle}, TyGeVector3d(1, 200, 0), 0},
    };
    EXPECT_EQ(seen(s), expected);
    ASSERT_EQ(s.getBodyRecords().size(), 1u);
    EXPECT_EQ(s.getBodyRecords()[0].bodyObjId(), firstEntity(part));
    // snapshot() had set this flag, and building the snapshot cleared it.
    EXPECT_FALSE(manager()->isSnapshotNeedUpdate());
}

TEST_F(TraversalTest, OnlyShownBodiesThatAreNotExcludedTakePart)
{
    // The three results differ because the questions do. An excluded solid is missing from the
    // snapshot but can still be collected and selected. A frozen layer also makes the selection
    // invalid, yet the solid is collected when layers are not tested. An invisible solid fails all
    // three.
    const struct {
        const char* what;
        std::function<void(TraversalTest&, const TyDbObjectId&)> spoil;
        bool inSnapshot;
        bool collectedWithoutLayerTest;
        bool validSelection;
    } cases[] = {
        {"a plain solid", [](TraversalTest&, const TyDbObjectId&) {}, true, true, true},
        {"an excluded solid", [](TraversalTest& t, const TyDbObjectId& id) { t.exclude(id); }, false, true, true},
        {"a solid on a frozen layer", [](TraversalTest& t, const TyDbObjectId& id) { t.setLayer(id, u"Frozen", true); },
         false, true, false},
        {"an invisible solid",
         [](TraversalTest&, const TyDbObjectId& id) {
             TyDbObjectPointer<TyDbEntity> p(id, TyDb::kForWrite);
             p->setVisibility(TyDb::kInvisible);
         },
         false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds its own solid and erases it at the end, so the counts of 1 and 0 refer to
        // that solid alone.
        const TyDbObjectId solidId = appendToModelSpace(new TyDb3dSolid);
        c.spoil(*this, solidId);
        const auto s = snapshot();
        EXPECT_EQ(s.getOccurrences().size(), c.inSnapshot ? 1u : 0u);
        EXPECT_EQ(manager()->containBody(), c.inSnapshot);
        TyDbObjectIdArray collected;
        // The return value does not say whether anything was found: it is true for the invisible
        // solid too, which is not collected.
        EXPECT_TRUE(manager()->collectAllMSmodels(collected, false));
        EXPECT_EQ(collected.contains(solidId), c.collectedWithoutLayerTest);
        EXPECT_EQ(manager()->isValidMSselection(solidId), c.validSelection);
        TyDbObjectPointer<TyDbEntity> pSolid(solidId, TyDb::kForWrite);
        pSolid->erase();
    }
}

TEST_F(TraversalTest, RegionsCountAsBodiesCirclesAndViewBlockReferencesDoNot)
{
    appendToModelSpace(new TyDbCircle);
    // The block holds a real solid, so the reference to it is turned down for being a view block
    // reference and not for lack of a body.
    const TyDbObjectId viewBlock = addBlock(u"VIEWBLOCK", {new TyDb3dSolid});
    auto* pViewReference = new TyDbViewRepBlockReference;
    pViewReference->setBlockTableRecord(viewBlock);
    const TyDbObjectId viewReferenceId = appendToModelSpace(pViewReference);
    EXPECT_FALSE(manager()->containBody());
    EXPECT_FALSE(manager()->isValidMSselection(viewReferenceId));

    const TyDbObjectId regionId = appendToModelSpace(new TyDbRegion);
    // The case does not mark the snapshot as out of date after adding the region, so containBody()
    // has to notice the new body without that.
    EXPECT_TRUE(manager()->containBody());
    TyDbObjectIdArray collected;
    EXPECT_TRUE(manager()->collectAllMSmodels(collected, true));
    EXPECT_EQ(collected, TyDbObjectIdArray{regionId});
}

TEST_F(TraversalTest, ASelectionWalksOnlyTheSelectedTopLevelObjects)
{
    // Two solids in the block make the numbers telling: walking everything would give 2 + 2 + 1 =
    // 5 occurrences, while the chosen reference alone gives 2.
    const TyDbObjectId part = addBlock(u"PART", {new TyDb3dSolid, new TyDb3dSolid});
    const TyDbObjectId chosen = appendToModelSpace(reference(part, TyGeVector3d(1, 0, 0)));
    appendToModelSpace(reference(part, TyGeVector3d(2, 0, 0)));
    appendToModelSpace(new TyDb3dSolid);
    // The selection reaches the walk through a view, whose selection set names only the chosen
    // reference.
    giveSelSet(addView(), {chosen});

    const auto s = snapshot();
    ASSERT_EQ(s.getOccurrences().size(), 2u);
    for (const auto& occurrence : s.getOccurrences())
        EXPECT_EQ(occurrence.topObjId(), chosen);
    EXPECT_EQ(s.getBodyRecords().size(), 2u);
}

TEST_F(TraversalTest, AnAttachedExternalReferenceAddsItsFileOnceAndAnUnresolvedOneNothing)
{
    TyDbDatabase other;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pOtherModelSpace(other.modelSpaceId(), TyDb::kForWrite);
        auto* pSolid = new TyDb3dSolid;
        TyDbObjectId solidId;
        ASSERT_EQ(pOtherModelSpace->appendTyDbEntity(solidId, pSolid), Tyrn::eOk);
        // The solid is closed before the drawing is attached, so the walk can open it through the
        // reference.
        pSolid->close();
    }
    const TyDbObjectId resolvedBlock = addBlock(u"XREF", {});
    const TyDbObjectId unresolvedBlock = addBlock(u"LOST", {});
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pResolved(resolvedBlock, TyDb::kForWrite);
        ASSERT_EQ(pResolved->attachXrefDatabase(&other, true), Tyrn::eOk);
        ASSERT_EQ(pResolved->setPathName(u"C:\\models\\other.dwg"), Tyrn::eOk);
        TyDbObjectPointer<TyDbBlockTableRecord> pUnresolved(unresolvedBlock, TyDb::kForWrite);
        // Both blocks are attached to the same database, so this false is what keeps the second
        // one out of the snapshot.
        ASSERT_EQ(pUnresolved->attachXrefDatabase(&other, false), Tyrn::eOk);
    }
    appendToModelSpace(reference(resolvedBlock, TyGeVector3d(1, 0, 0)));
    appendToModelSpace(reference(resolvedBlock, TyGeVector3d(2, 0, 0)));
    appendToModelSpace(reference(unresolvedBlock, TyGeVector3d(3, 0, 0)));

    const auto s = snapshot();
    // Two references to the resolved block give two occurrences but only one file entry and one
    // body record.
    ASSERT_EQ(s.getXRefFiles().size(), 1u);
    EXPECT_EQ(s.getXRefFiles()[0].xrefBlockId, resolvedBlock);
    EXPECT_EQ(s.getXRefFiles()[0].pathName, TyString(u"C:\\models\\other.dwg"));
    TyString versionText;
    ASSERT_EQ(other.getVersionGuid(versionText), Tyrn::eOk);
    GUID version{};
    // The database gives its version as text and the snapshot keeps it as a binary GUID, so the
    // text is parsed before the bytes are compared.
    ASSERT_TRUE(parseGuidText(versionText, version));
    EXPECT_TRUE(std::memcmp(&version, &s.getXRefFiles()[0].versionGuid, sizeof(GUID)) == 0);
    ASSERT_EQ(s.getOccurrences().size(), 2u);
    ASSERT_EQ(s.getBodyRecords().size(), 1u);
    // The record names the block definition in this drawing through which the body was reached.
    EXPECT_EQ(s.getBodyRecords()[0].blockDefObjId(), resolvedBlock);
    // A body of an external reference is given no GUID: its drawing is not written to.
    GUID none{};
    EXPECT_EQ(std::memcmp(&s.getBodyRecords()[0].bodyVerGuid(), &none, sizeof(GUID)), 0);
}

TEST_F(TraversalTest, ABodyWithoutRevisionGuidGetsOneAndItsLockedLayerStaysLocked)
{
    const TyDbObjectId solidId = appendToModelSpace(new TyDb3dSolid);
    setLayer(solidId, u"Locked", false);
    TyDbObjectId layerId;
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForRead);
        pLayers->getAt(u"Locked", layerId);
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForWrite);
        // The layer is locked only after the solid has been moved onto it and the solid has been
        // closed.
        pLayer->setIsLocked(true);
    }
    GUID guid{};
    ASSERT_TRUE(getRevisionGuid(solidId, false, guid));
    GUID again{};
    // Getting the same GUID a second time shows that the first call stored it with the body and
    // did not just make up a value to return.
    ASSERT_TRUE(getRevisionGuid(solidId, true, again));
    EXPECT_EQ(std::memcmp(&guid, &again, sizeof(GUID)), 0);
    const GUID none{};
    EXPECT_NE(std::memcmp(&guid, &none, sizeof(GUID)), 0);
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
    // The GUID was given to a solid on a locked layer, and the layer must be found locked again
    // afterwards.
    EXPECT_TRUE(pLayer->isLocked());
}

// A partial walk of one kind must not answer a partial walk of another from its leftovers.
TEST_F(TraversalTest, PartialWalksDoNotAnswerFromEachOthersCache)
{
    const TyDbObjectId part = addBlock(u"PART", {new TyDb3dSolid});
    const TyDbObjectId referenceId = appendToModelSpace(reference(part, TyGeVector3d(1, 0, 0)));
    // Freezes the layer of the solid inside PART and not that of the reference, so the walk has to
    // go down into the block to find out.
    setLayer(firstEntity(part), u"Frozen", true);

    TyDbObjectIdArray collected;
    EXPECT_TRUE(manager()->collectAllMSmodels(collected, false));
    EXPECT_EQ(collected, TyDbObjectIdArray{referenceId});
    // The same array is passed again while it still holds the reference from the first walk. It
    // must come back empty, so the call replaces the contents and does not add to them.
    EXPECT_TRUE(manager()->collectAllMSmodels(collected, true));
    EXPECT_TRUE(collected.isEmpty());
    // Asks about the same reference once more, this time with the frozen layer counting against
    // it.
    EXPECT_FALSE(manager()->isValidMSselection(referenceId));
}

TEST_F(TraversalTest, TheExportedQuestionMakesNoManager)
{
    // Starts as true so that the false expected below can only have been written by the call.
    bool result = true;
    TyDezirOzoMSViewMgrContainBody(db(), &result);
    EXPECT_FALSE(result);
    appendToModelSpace(new TyDb3dSolid);
    TyDezirOzoMSViewMgrContainBody(db(), &result);
    EXPECT_TRUE(result);
    // The flag false only looks a manager up. This case must not call manager(), which would
    // create the one that is expected to be missing.
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), false, TyString()), nullptr);
    // The result is true from the call before, so a null database has to write false and not
    // merely leave the value alone.
    TyDezirOzoMSViewMgrContainBody(nullptr, &result);
    EXPECT_FALSE(result);
}

TEST_F(TraversalTest, PathsAndTransformsAreMadeRelativeToABlock)
{
    // The layout and its block serve only as two different ids with handles; neither has to be a
    // block reference for this arithmetic on paths.
    TyDbViewRepModelSpaceBodyPathSegment outer{mLayoutId, mLayoutId.handle(), 0};
    TyDbViewRepModelSpaceBodyPathSegment innerSegment{mBlockId, mBlockId.handle(), 0};
    TyGeMatrix3d moved;
    moved.setToTranslation(TyGeVector3d(5, 0, 0));
    TyDbViewRepModelSpaceOccurrenceList occurrences = {
        TyDbViewRepModelSpaceOccurrence({outer, innerSegment}, TyDbObjectId(), moved * moved),
        TyDbViewRepModelSpaceOccurrence({innerSegment}, TyDbObjectId(), moved),
    };
    // Only a path that begins with the given one is shortened: {outer, innerSegment} becomes
    // {innerSegment}, and the second path, which lacks the prefix, stays as it is.
    TyDbViewRepModelSpaceViewMgr::makePathRelativeTo(occurrences, {outer});
    // Applies to both occurrences whatever their paths. The first moves by 5 + 5 = 10 and keeps 5
    // after the block's own 5 is taken off; the second moves by 5 and becomes the identity.
    TyDbViewRepModelSpaceViewMgr::makeTransformRelativeTo(occurrences, moved);
    EXPECT_EQ(occurrences[0].bodyPath(), TyDbViewRepModelSpaceBodyPath{innerSegment});
    EXPECT_EQ(occurrences[1].bodyPath(), TyDbViewRepModelSpaceBodyPath{innerSegment});
    EXPECT_TRUE(occurrences[0].transform().isEqualTo(moved));
    EXPECT_TRUE(occurrences[1].transform().isIdentity());
}

// The eleven fields are Data1, Data2, Data3 and the eight bytes of Data4. The text mixes upper and
// lower case, even within its last group.
TEST(GuidText, AllElevenFieldsOfEitherCaseAreRead)
{
    GUID guid{};
    ASSERT_TRUE(parseGuidText(u"{0123abcd-EF01-2345-6789-abcdefABCDEF}", guid));
    EXPECT_EQ(guid.Data1, 0x0123abcdu);
    EXPECT_EQ(guid.Data2, 0xEF01);
    EXPECT_EQ(guid.Data3, 0x2345);
    // The fourth group, 6789, supplies the first two bytes of Data4 and the last group the other
    // six, so index 0 is 0x67 and index 7 is the final EF.
    EXPECT_EQ(guid.Data4[0], 0x67);
    EXPECT_EQ(guid.Data4[7], 0xEF);
    // Without the last group only five of the eleven fields can be read, and such a partial GUID
    // is refused.
    EXPECT_FALSE(parseGuidText(u"{0123abcd-EF01-2345-6789}", guid));
    EXPECT_FALSE(parseGuidText(u"", guid));
}

}
