// What the projection engine is told after model space changed: the comparison of the snapshot
// the views were generated from with the current one, the change code of every occurrence and
// the body records sent with them, down to the bytes of the occurrence-information file.
#include "ExchangeBytes.h"
#include "ModelSpaceTestSupport.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRevisionGuid.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyHvOccurrenceSnapshotDiff.h"

#include <set>
#include <vector>

namespace {

// The drawing holds one block with a single solid, inserted twice, so one body record serves two
// occurrences. The snapshot taken at the end of SetUp() plays the part of the stored one. Tests
// change the drawing and compare that snapshot with current().
class OccurrenceDiffTest : public ModelSpaceTest {
protected:
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        TyDbObjectPointer<TyDbBlockTable> pTable(db()->blockTableId(), TyDb::kForWrite);
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"PART");
        ASSERT_EQ(pTable->add(mBlockOfPart, pBlock), Tyrn::eOk);
        auto* pSolid = new TyDb3dSolid;
        ASSERT_EQ(pBlock->appendTyDbEntity(mSolidId, pSolid), Tyrn::eOk);
        // The new objects are closed here because the tests open the solid again for writing.
        pSolid->close();
        pBlock->close();
        pTable.close();
        for (const double x : {10.0, 20.0})
            mReferences.push_back(appendToModelSpace(new TyDbBlockReference(TyGePoint3d(x, 0, 0), mBlockOfPart)));
        // Taken last, once both references are in model space; otherwise they would show up as
        // additions in every comparison.
        mStored = current();
    }

    // Passes true so that a manager is made on demand. This fixture creates no model-space source
    // that would have registered one.
    TyDbViewRepModelSpaceViewMgr* manager()
    {
        return TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), true, TyString());
    }

    // Returns a copy, so a snapshot a test holds keeps its contents when the manager builds a new
    // one.
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot current() { return *manager()->getOccurrenceSnapshot(); }

    // Runs the two steps of an update: compare the snapshots, then turn the difference into what
    // is sent. `force` and `bodyIds` ask for bodies to be sent again although they did not change.
    tybr::DWGOccurrenceInfo infoOf(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& stored,
                                   const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& now, bool force = false,
                                   const TyDbObjectIdArray& bodyIds = {})
    {
        OccurrenceSnapshotDiff diff;
        compareSnapshots(stored, now, diff);
        tybr::DWGOccurrenceInfo info;
        std::set<int32_t> indices;
        // The current body records go before the stored ones here, the reverse of the order
        // compareSnapshots() takes its snapshots in.
        EXPECT_EQ(buildOccurrenceInfo(diff, db(), now.getBodyRecords(), stored.getBodyRecords(), force, bodyIds, info,
                                      indices),
                  Tyrn::eOk);
        return info;
    }

    // Lists the change codes in the order the occurrences are sent. In the tests below, 1 stands
    // for added or sent again, 3 for removed and 4 for changed.
    static std::vector<uint32_t> codes(const tybr::DWGOccurrenceInfo& info)
    {
        std::vector<uint32_t> all;
        for (const auto& occurrence : info.occurrences)
            all.push_back(occurrence.changeCode);
        return all;
    }

    // Reads the stored snapshot, so it still gives the old GUID after a test has changed the
    // solid. Index 0 is enough because the drawing has one body.
    GUID guidOfSolid()
    {
        return mStored.getBodyRecords().at(0).bodyVerGuid();
    }

    TyDbObjectId mBlockOfPart;
    TyDbObjectId mSolidId;
    std::vector<TyDbObjectId> mReferences;
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot mStored;
};

TEST_F(OccurrenceDiffTest, AFirstDumpAddsEveryOccurrenceAndSendsEveryBody)
{
    // Comparing with an empty snapshot makes everything look new.
    const tybr::DWGOccurrenceInfo info = infoOf(TyDbViewRepModelSpaceBodyOccurrenceSnapshot(), mStored);
    const uint64_t solid = mSolidId.handle().value();
    Expected expected;
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
    mStored.getBodyRecords().at(0).boundingBox(minPoint, maxPoint);
    // The 1 is the number of bodies: the solid is sent once although two occurrences use it. Its
    // GUID, handle and bounding box follow.
    expected.u32(0).u32(1).guid(guidOfSolid()).u64(solid);
    expected.point(minPoint.x, minPoint.y, minPoint.z).point(maxPoint.x, maxPoint.y, maxPoint.z);
    // Two occurrences follow, each starting with a path of one handle, then the body's handle and
    // GUID.
    expected.u32(2);
    expected.u32(1).u64(mReferences[0].handle().value()).u64(solid).guid(guidOfSolid());
    // The second mask comes to 0x7BD6. Of the transform, only the x offset is written as a number,
    // 10 here and 20 for the second reference.
    expected.u16(0x8421).u16(0x7BDE & ~0x0008).f64(10).u32(2);
    expected.u32(1).u64(mReferences[1].handle().value()).u64(solid).guid(guidOfSolid());
    expected.u16(0x8421).u16(0x7BDE & ~0x0008).f64(20).u32(2);
    EXPECT_EQ(written([&](tybr::Buffer& b) { tybr::writeOccurrenceInfo(b, info); }), expected.bytes);
}

TEST_F(OccurrenceDiffTest, NothingChangedIsTwelveBytesUnlessForcedOrNamed)
{
    const tybr::DWGOccurrenceInfo nothing = infoOf(mStored, current());
    // Twelve bytes are three 32-bit values: the leading zero, a body count of 0 and an occurrence
    // count of 0.
    EXPECT_EQ(written([&](tybr::Buffer& b) { tybr::writeOccurrenceInfo(b, nothing); }).size(), 12u);

    const tybr::DWGOccurrenceInfo forced = infoOf(mStored, current(), true);
    EXPECT_EQ(codes(forced), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(forced.bodies.length(), 1);
    // Naming the solid has the same effect as forcing: both of its occurrences are sent again,
    // with the one body they share.
    const tybr::DWGOccurrenceInfo named = infoOf(mStored, current(), false, {mSolidId});
    EXPECT_EQ(codes(named), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(named.bodies.length(), 1);
}

TEST_F(OccurrenceDiffTest, MovingAReferenceChangesItsOccurrenceOnly)
{
    {
        // The inner scope closes the reference before the snapshot is built again.
        TyDbObjectPointer<TyDbBlockReference> pReference(mReferences[1], TyDb::kForWrite);
        pReference->setPosition(TyGePoint3d(25, 5, 0));
    }
    EXPECT_TRUE(manager()->isSnapshotNeedUpdate());
    const tybr::DWGOccurrenceInfo info = infoOf(mStored, current());
    ASSERT_EQ(codes(info), std::vector<uint32_t>{4});
    EXPECT_EQ(info.occurrences[0].path[0], mReferences[1].handle().value());
    EXPECT_TRUE(info.occurrences[0].transform.translation().isEqualTo(TyGeVector3d(25, 5, 0)));
    // The body is sent along with the moved occurrence although the solid itself did not change.
    EXPECT_EQ(info.bodies.length(), 1);
}

TEST_F(OccurrenceDiffTest, ANewRevisionGuidChangesEveryOccurrenceOfItsBody)
{
    {
        TyDbObjectPointer<TyDbObject> pSolid(mSolidId, TyDb::kForWrite);
        auto* pExtension = static_cast<TyDbRevisionGuidPE*>(pSolid->queryX(TyDbRevisionGuidPE::desc()));
        ASSERT_NE(pExtension, nullptr);
        ASSERT_EQ(pExtension->generateDifferent(pSolid.object()), Tyrn::eOk);
    }
    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot now = current();
    const tybr::DWGOccurrenceInfo info = infoOf(mStored, now);
    // The references were not touched. They count as changed because both use the body whose GUID
    // is new.
    EXPECT_EQ(codes(info), (std::vector<uint32_t>{4, 4}));
    ASSERT_EQ(info.bodies.length(), 1);
    EXPECT_FALSE(sameGuid(info.bodies[0].guid, guidOfSolid()));
}

TEST_F(OccurrenceDiffTest, ErasingTheBodyRemovesItsOccurrencesWithTheStoredHandleAndNoGuid)
{
    {
        TyDbObjectPointer<TyDbObject> pSolid(mSolidId, TyDb::kForWrite);
        ASSERT_EQ(pSolid->erase(), Tyrn::eOk);
    }
    const tybr::DWGOccurrenceInfo info = infoOf(mStored, current());
    EXPECT_EQ(codes(info), (std::vector<uint32_t>{3, 3}));
    EXPECT_EQ(info.bodies.length(), 0);
    // The solid is gone from the current snapshot, so its handle has to come from the stored
    // records.
    EXPECT_EQ(info.occurrences[0].bodyHandle, mSolidId.handle().value());
    const Bytes bytes = written([&](tybr::Buffer& b) { tybr::writeBodyOccurrence(b, info.occurrences[0]); });
    // Path count and one handle, body handle, then the GUID field of one byte.
    EXPECT_EQ(bytes.at(4 + 8 + 8), 1);
}

// A body that has no GUID of its own is given one, which has to stay the same between calls or the
// body would look changed in each comparison.
TEST_F(OccurrenceDiffTest, ABodyWithoutGuidKeepsTheGuidItWasGivenUntilItHasOne)
{
    TyDbViewRepModelSpaceNullGuidBodyMgr guids;
    TyDbViewRepModelSpaceBodyRecord record(mSolidId, GUID{});
    const GUID first = guids.getGuid(record);
    EXPECT_TRUE(sameGuid(first, guids.getGuid(record)));
    EXPECT_FALSE(isMissingGuid(first));
    // Purging keeps the GUIDs of the records passed in. The empty list further down keeps none, so
    // the next call makes a new one.
    guids.purge({record});
    EXPECT_TRUE(sameGuid(first, guids.getGuid(record)));
    guids.purge({});
    EXPECT_FALSE(sameGuid(first, guids.getGuid(record)));
    // A leading 1 followed by zeros counts as missing too, so the test for a missing GUID is more
    // than a test for zeros.
    EXPECT_TRUE(isMissingGuid(GUID{1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}));
}

}
