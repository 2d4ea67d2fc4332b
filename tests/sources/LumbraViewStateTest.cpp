// Out-of-date and unresolved cloud-design views: the answers of the in-memory source of the
// design's key, the persistent flag, which views are flagged when some were regenerated, and what
// the stored design keeps of the design file.
#include "ModelSpaceTestSupport.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "sources/TyMemLumbraSource.h"
#include "viewutil/TyDbViewRepUtilSwitches.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <stdlib.h>

namespace {

using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

// Shared by every line, so a change of design shows in the transform or the material and not in
// the revision.
const std::string kGuid = "{00000001-0002-0003-0405-060708090a0b}";

// One line of a design-information file: entity `entityId` at the root of the design, translated
// by `x` centimetres.
std::string designLine(int entityId, double x, const std::string& material = "Steel", int bodySourceType = 1)
{
    // The empty path puts the body at the root, so the entity id alone identifies the occurrence.
    return "{\"transform\":[[1,0,0," + std::to_string(x) + "],[0,1,0,0],[0,0,1,0],[0,0,0,1]],\"Entity Id\":"
        + std::to_string(entityId)
        + ",\"bbox\":{\"startPoint\":{\"x\":0,\"y\":0,\"z\":0},\"endPoint\":{\"x\":1,\"y\":1,\"z\":1}},\"path\":[],"
          "\"revisionGuid\":\""
        + kGuid + "\",\"file\":\"part.f3d\",\"bodySourceType\":" + std::to_string(bodySourceType)
        + ",\"visualMaterialID\":\"" + material + "\"}\n";
}

class LumbraViewState : public ModelSpaceTest {
protected:
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        char folder[] = "/tmp/tylumbraviews.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
        mpManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(db(), true, tyFromPosixPath(mFolder));
        ASSERT_NE(mpManager, nullptr);
        // The in-memory source reads design.txt and the persistent source keeps the stored design;
        // the shared key is what joins them. A view refers to the persistent one.
        mpDesign = mpManager->addMemLumbraSource(u"design");
        mSourceId = addPersistentSource(u"design");
    }

    void TearDown() override
    {
        ModelSpaceTest::TearDown();
        std::filesystem::remove_all(mFolder);
    }

    std::filesystem::path fileOf(const std::string& key) const { return std::filesystem::path(mFolder) / (key + ".txt"); }

    // Writes the design file anew, one second later than it was, so that its time changes too.
    void writeDesign(const std::string& text, const std::string& key = "design")
    {
        const std::filesystem::path path = fileOf(key);
        const bool existed = std::filesystem::exists(path);
        // The old time is read before the file is truncated, and the new one is set after the
        // temporary stream has closed, since closing may write and move the time again. Three
        // writes thus give t, t + 1 s and t + 2 s, however quickly they follow each other.
        const auto before = existed ? std::filesystem::last_write_time(path) : std::filesystem::file_time_type();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        if (existed)
            std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
    }

    // A cloud-design source of the key, registered with the drawing's source manager.
    TyDbObjectId addPersistentSource(const TyString& key)
    {
        TyDbObjectId managerId;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return an id.
        EXPECT_EQ(TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(db(), managerId, true), Tyrn::eOk);
        auto* pSource = new TyDbViewRepLumbraSource;
        pSource->setPath(key);
        const TyDbObjectId id = addObject(pSource);
        TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId, TyDb::kForWrite);
        pManager->addLumbraSourceId(id);
        return id;
    }

    // A view on the sheet whose source is `sourceId`.
    TyDbObjectId viewOf(const TyDbObjectId& sourceId)
    {
        // The view is created without a source and then tied to the given one, so the same helper
        // serves views of a cloud design and of model space.
        const TyDbObjectId viewId = addView(TyDbViewRep::kSourceNotDefined);
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        TyDbImpViewRep::of(pView.object())->setSourceId(sourceId);
        return viewId;
    }

    bool flagOf(const TyDbObjectId& viewId)
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        EXPECT_EQ(pView.openStatus(), Tyrn::eOk);
        // Reads the flag kept in the view itself, which the manager's answer combines with a
        // comparison of the designs.
        return TyDbImpViewRep::of(pView.object())->isMSViewSnapshotDirty();
    }

    // Callers check for null first, since there is no stored design until a view has been
    // regenerated.
    const Snapshot* storedDesign() const { return TyDbViewRepSourceMgrUtil::getLumbraViewSnapshot(mSourceId); }

    std::string mFolder;
    TyDbViewRepModelSpaceViewMgr* mpManager = nullptr;
    TyMemLumbraSource* mpDesign = nullptr;
    TyDbObjectId mSourceId;
};

TEST_F(LumbraViewState, RegeneratingOneViewStoresTheDesignAndFlagsTheOtherViewsOfIt)
{
    const TyDbObjectId a = viewOf(mSourceId);
    const TyDbObjectId b = viewOf(mSourceId);
    writeDesign(designLine(5, 0) + designLine(6, 10));
    // Nothing stored yet: every view of the design is out of date.
    EXPECT_TRUE(mpManager->isLumbraViewDirty(a));
    EXPECT_TRUE(mpManager->isLumbraSnapshotOutOfDate());

    // The whole design is stored although one view was regenerated. From then on the stored design
    // equals the file, so a comparison would call B up to date as well; the flag set on B is what
    // remembers that its picture is older.
    EXPECT_EQ(mpManager->updateLumbraViewSnapshot({a}), Tyrn::eOk);

    ASSERT_NE(storedDesign(), nullptr);
    EXPECT_EQ(storedDesign()->getOccurrences().size(), 2u);
    EXPECT_FALSE(flagOf(a));
    EXPECT_FALSE(mpManager->isLumbraViewDirty(a));
    EXPECT_TRUE(flagOf(b));
    EXPECT_TRUE(mpManager->isLumbraViewDirty(b));

    // Regenerating B with the design unchanged only clears its flag.
    EXPECT_EQ(mpManager->updateLumbraViewSnapshot({b}), Tyrn::eOk);
    EXPECT_FALSE(flagOf(b));
    EXPECT_FALSE(mpManager->isLumbraViewDirty(b));

    // A moved body makes both views out of date again.
    writeDesign(designLine(5, 0) + designLine(6, 20));
    // Both flags are clear by now, so this answer comes from comparing the stored design, with
    // entity 6 at 10, to the file, where it is at 20.
    EXPECT_TRUE(mpManager->isLumbraViewDirty(a));
    EXPECT_TRUE(mpManager->isLumbraViewDirty(b));
}

TEST_F(LumbraViewState, WhileTheDirtyCheckIsDisabledOnlyFlaggedViewsAreDirty)
{
    const TyDbObjectId a = viewOf(mSourceId);
    const TyDbObjectId b = viewOf(mSourceId);
    writeDesign(designLine(5, 0));
    // Leaves A without the flag and B with it, the two states the block below tells apart.
    ASSERT_EQ(mpManager->updateLumbraViewSnapshot({a}), Tyrn::eOk);
    writeDesign(designLine(5, 30));
    {
        // The check is off for the lifetime of this object. A's design has moved from 0 to 30, but
        // this goes unnoticed until the block ends.
        TyDbViewRepUtil::ViewDirtyCheckDisabler disabler;
        EXPECT_FALSE(mpManager->isLumbraViewDirty(a));
        EXPECT_TRUE(mpManager->isLumbraViewDirty(b));
    }
    // Nothing was written in between, so the change was merely not looked for.
    EXPECT_TRUE(mpManager->isLumbraViewDirty(a));
}

TEST_F(LumbraViewState, ViewsWhoseDesignCannotBeReachedAreUnresolvedButNotDirty)
{
    // Has a persistent source but no in-memory source of the same key.
    const TyDbObjectId withoutMemSource = viewOf(addPersistentSource(u"other design"));
    const TyDbObjectId deletedFile = viewOf(mSourceId);
    const TyDbObjectId notCloudDesign = viewOf(mModelSpaceSourceId);
    writeDesign(designLine(5, 0));
    ASSERT_EQ(mpManager->doUpdateLumbraViewSnapshot({deletedFile}), Tyrn::eOk);
    // The view counts as resolved while the file exists, so the later answer is due to the
    // deletion.
    ASSERT_FALSE(TyDbViewRepModelSpaceViewMgr::isLumbraViewUnresolved(deletedFile));
    std::filesystem::remove(fileOf("design"));
    mpManager->clearMapViewRepObjId2Dirty();

    struct Case {
        const char* what;
        TyDbObjectId view;
        bool unresolved;
    };
    // No row is dirty, because there is no current design to compare with. Unresolved is a
    // separate question: a deleted file, another kind of source and a view that does not open all
    // count, while a design that merely has no in-memory source does not.
    const Case cases[] = {
        {"a design without in-memory source", withoutMemSource, false},
        {"a design whose file was deleted", deletedFile, true},
        {"a view of another kind of source", notCloudDesign, true},
        {"a view that does not open", TyDbObjectId(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(mpManager->isLumbraViewDirty(c.view));
        EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::isLumbraViewUnresolved(c.view), c.unresolved);
    }
    // A null source is reported as not out of date, even when a stored design is passed along,
    // whereas the attempt to store for a null source is refused.
    EXPECT_FALSE(mpManager->isLumbraSnapshotOutOfDate(nullptr));
    EXPECT_FALSE(TyDbViewRepModelSpaceViewMgr::isLumbraSnapshotOutOfDate(nullptr, storedDesign()));
    EXPECT_EQ(TyDbViewRepModelSpaceViewMgr::doUpdateLumbraViewSnapshot(nullptr, Snapshot()), Tyrn::eInvalidInput);
}

TEST_F(LumbraViewState, ATrailIsABodyOfSourceTypeTwoInAnyDesign)
{
    TyMemLumbraSource* pSecond = mpManager->addMemLumbraSource(u"second");
    struct Case {
        const char* what;
        int firstType;
        int secondType;
        bool trail;
    };
    // The types 0 and 1 are no trail. The 2 is placed in each design in turn, so a search that
    // stopped after the first design would fail.
    const Case cases[] = {
        {"no trail", 1, 0, false},
        {"a trail in the second design", 1, 2, true},
        {"a trail in the first design", 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDesign(designLine(5, 0, "Steel", c.firstType));
        writeDesign(designLine(7, 0, "Steel", c.secondType), "second");
        // Both cached readings are dropped, so that the answer comes from the two files just
        // written.
        mpDesign->invalidateSnapshotCache();
        pSecond->invalidateSnapshotCache();
        EXPECT_EQ(mpManager->hasTrail(), c.trail);
    }
}

TEST_F(LumbraViewState, StoredBodyRecordsTakeTheDesignsMaterialsOnlyWhenTheRecordsMatchInNumber)
{
    const TyDbObjectId view = viewOf(mSourceId);
    writeDesign(designLine(5, 0, "Steel") + designLine(6, 10, "Brass"));
    ASSERT_EQ(mpManager->doUpdateLumbraViewSnapshot({view}), Tyrn::eOk);
    struct Case {
        const char* what;
        std::string design;
        TyString first;
        TyString second;
    };
    // The cases build on each other. The first replaces Steel and Brass by Oak and Ash; the second
    // offers three records for the two stored ones, so nothing is taken over and Oak and Ash have
    // to remain.
    const Case cases[] = {
        {"as many records", designLine(5, 0, "Oak") + designLine(6, 10, "Ash"), u"Oak", u"Ash"},
        {"a record more", designLine(5, 0, "Iron") + designLine(6, 10, "Iron") + designLine(8, 0, "Iron"), u"Oak",
         u"Ash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDesign(c.design);
        mpDesign->invalidateSnapshotCache();

        mpManager->migrateVisualMaterialInBodyRecords();

        ASSERT_NE(storedDesign(), nullptr);
        // Fatal, because the two index accesses below need both records.
        ASSERT_EQ(storedDesign()->getBodyRecords().size(), 2u);
        EXPECT_EQ(storedDesign()->getBodyRecords()[0].visualMaterialID(), c.first);
        EXPECT_EQ(storedDesign()->getBodyRecords()[1].visualMaterialID(), c.second);
    }
}

}
