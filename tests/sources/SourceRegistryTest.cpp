// The source registry: which views share a source, the manager's filing with the cloud-design
// list in round-trip sections, erasing sources nothing refers to, and the model-space snapshot.
#include "ModelSpaceTestSupport.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbEntity.h"
#include "db/TyDbSubentId.h"
#include "db/TyXrecRoundTrip.h"
#include "gi/TyGiHighlight.h"
#include "output/TyDbBodyInstanceRep.h"
#include "output/TyDbViewRepLogical.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "viewrep/TyDbViewRepInfo.h"

#include <filesystem>
#include <utility>
#include <vector>
#include <stdlib.h>

namespace {

using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

// Goes through the registry's own functions to find, make and erase sources. The source manager
// comes into being with the first source, so tests that need the manager begin with sourceFor().
class SourceRegistry : public ModelSpaceTest {
protected:
    void SetUp() override
    {
        ModelSpaceTest::SetUp();
        char folder[] = "/tmp/tysourceregistry.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
    }

    void TearDown() override
    {
        // The base fixture is torn down before the folder with the saved drawings is deleted.
        ModelSpaceTest::TearDown();
        std::filesystem::remove_all(mFolder);
    }

    // The source the registry finds or makes for a view of that kind (and parent).
    TyDbObjectId sourceFor(TyDbViewRep::SourceType kind, const TyDbObjectId& parentId = TyDbObjectId())
    {
        TyDbViewRepInfo info;
        info.setDatabase(db());
        info.setSourceType(kind);
        // Null unless a test passes a parent; a view with a parent takes the parent's source
        // whatever its own kind.
        info.setParentViewRepId(parentId);
        // The same file name for every call, so two sources made for it differ although their
        // paths are equal.
        info.setFullFileName(u"C:\\models\\arm.asm");
        TyDbObjectId sourceId;
        EXPECT_EQ(TyDbViewRepSourceMgrUtil::createViewRepSource(&info, sourceId), Tyrn::eOk);
        return sourceId;
    }

    // Looks the manager up without making it, and expects to find it. A source has to have been
    // made in the drawing before this is called.
    TyDbObjectId managerId()
    {
        TyDbObjectId id;
        EXPECT_EQ(TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(db(), id, false), Tyrn::eOk);
        return id;
    }

    // A view whose source is `sourceId`, so that the source is referred to.
    TyDbObjectId viewOf(const TyDbObjectId& sourceId)
    {
        // Starts without a source, so the one set below is the only one the view refers to.
        const TyDbObjectId viewId = addView(TyDbViewRep::kSourceNotDefined);
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        TyDbImpViewRep::of(pView.object())->setSourceId(sourceId);
        return viewId;
    }

    // Adding the object to the drawing does not list it. The manager has to be told separately,
    // which is why it must exist before this is called.
    TyDbObjectId addLumbraSourceToManager(const TyString& key)
    {
        auto* pSource = new TyDbViewRepLumbraSource;
        pSource->setPath(key);
        const TyDbObjectId id = addObject(pSource);
        TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId(), TyDb::kForWrite);
        pManager->addLumbraSourceId(id);
        return id;
    }

    // Both forms write to a fixed name in the test's folder, so a later call overwrites the file
    // of an earlier one. The caller owns the returned database.
    std::unique_ptr<TyDbDatabase> reopen(bool asText, int version)
    {
        const TyString path = tyFromPosixPath(mFolder + (asText ? "/drawing.tdx" : "/drawing.tyd"));
        auto pReopened = std::make_unique<TyDbDatabase>(false);
        if (asText) {
            EXPECT_EQ(db()->dxfOut(path.kwszPtr(), version), Tyrn::eOk);
            EXPECT_EQ(pReopened->dxfIn(path.kwszPtr()), Tyrn::eOk);
        } else {
            EXPECT_EQ(db()->saveAs(path.kwszPtr(), version), Tyrn::eOk);
            EXPECT_EQ(pReopened->readDwgFile(path.kwszPtr()), Tyrn::eOk);
        }
        return pReopened;
    }

    // Translates an id by its handle, which is saved with the object, so that lists read from a
    // reopened drawing can be compared with ids of the original.
    static TyDbObjectId sameObjectIn(TyDbDatabase& database, const TyDbObjectId& id)
    {
        TyDbObjectId found;
        database.getTyDbObjectId(found, false, id.handle());
        return found;
    }

    // Takes the database as a parameter so that it works on reopened drawings as well as on the
    // test's own.
    static TyDbObjectIdArray lumbraListOf(TyDbDatabase* pDatabase)
    {
        TyDbObjectId id;
        EXPECT_EQ(TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(pDatabase, id, false), Tyrn::eOk);
        TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(id, TyDb::kForRead);
        TyDbObjectIdArray ids;
        pManager->getLumbraSourceIds(ids);
        return ids;
    }

    std::string mFolder;
};

TEST_F(SourceRegistry, ViewsShareSourcesByKindAndChildrenTakeTheirParents)
{
    // Both calls name the same file and still get a source each. Model-space views, in contrast,
    // share the single one of their drawing.
    const TyDbObjectId firstDocument = sourceFor(TyDbViewRep::kBrontuleSource);
    const TyDbObjectId secondDocument = sourceFor(TyDbViewRep::kBrontuleSource);
    EXPECT_NE(firstDocument, secondDocument);
    const TyDbObjectId modelSpace = sourceFor(TyDbViewRep::kModelSpaceSource);
    EXPECT_EQ(sourceFor(TyDbViewRep::kModelSpaceSource), modelSpace);

    const TyDbObjectId parentView = viewOf(firstDocument);
    // The second kind differs from the parent's, which shows that the parent's source wins over
    // the kind asked for.
    for (const TyDbViewRep::SourceType kind : {TyDbViewRep::kBrontuleSource, TyDbViewRep::kModelSpaceSource}) {
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(sourceFor(kind, parentView), firstDocument);
    }

    TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId(), TyDb::kForRead);
    TyDbObjectIdArray documents;
    pManager->getBrontuleSourceIds(documents);
    // The comparison includes the order, which is that of creation.
    EXPECT_EQ(documents, (TyDbObjectIdArray{firstDocument, secondDocument}));
    EXPECT_EQ(pManager->modelSpaceSourceId(), modelSpace);
    pManager.close();
    TyDbObjectPointer<TyDbViewRepBrontuleSource> pDocument(firstDocument, TyDb::kForRead);
    EXPECT_EQ(pDocument->path(), TyString(u"C:\\models\\arm.asm"));
    // The manager owns the sources it makes, so they are filed beneath it.
    EXPECT_EQ(pDocument->ownerId(), managerId());
}

TEST_F(SourceRegistry, ModelSpaceAndCloudDesignViewsGetTheirDrawingsViewManager)
{
    struct Case {
        TyDbViewRep::SourceType kind;
        bool managed;
    };
    const Case cases[] = {
        {TyDbViewRep::kBrontuleSource, false},
        {TyDbViewRep::kLumbraSource, true},
        {TyDbViewRep::kModelSpaceSource, true},
    };
    TyDbViewRepModelSpaceViewMgrMap* pManagers = TyDbViewRepModelSpaceViewMgrMap::get();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // A manager left over from the previous case would make the lookup below succeed for the
        // wrong reason.
        pManagers->removeModelSpaceViewMgr(db());
        TyDbViewRepInfo info;
        info.setDatabase(db());
        info.setSourceType(c.kind);
        TyDbObjectId sourceId;
        // The returned status is not examined, since this test is only about whether a manager was
        // registered along the way.
        TyDbViewRepSourceMgrUtil::createViewRepSource(&info, sourceId);
        EXPECT_EQ(pManagers->getModelSpaceViewMgr(db(), false, TyString()) != nullptr, c.managed);
    }
}

TEST_F(SourceRegistry, RecordsThatNameNoSourceAreRefused)
{
    TyDbObjectId sourceId;
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::createViewRepSource(nullptr, sourceId), Tyrn::eNotApplicable);
    TyDbViewRepInfo info;
    info.setDatabase(db());
    info.setSourceType(TyDbViewRep::kSourceNotDefined);
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::createViewRepSource(&info, sourceId), Tyrn::eNotApplicable);
    // A refused request leaves the caller's id null.
    EXPECT_TRUE(sourceId.isNull());
    TyDbObjectId none;
    // Asking for the manager to be made does not help when there is no drawing to make it in.
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(nullptr, none, true), Tyrn::eInvalidInput);
}

TEST_F(SourceRegistry, ASourceIsErasedOnlyOnceNothingRefersToIt)
{
    const TyDbObjectId document = sourceFor(TyDbViewRep::kBrontuleSource);
    const TyDbObjectId viewId = viewOf(document);
    // Declining to erase a source still in use is not an error. A caller who needs to know whether
    // it is gone has to ask the id.
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::eraseViewRepSource(document), Tyrn::eOk);
    EXPECT_FALSE(document.isErased());

    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        // Dropping the only reference is what makes the same call erase the source the second
        // time.
        TyDbImpViewRep::of(pView.object())->setSourceId(TyDbObjectId());
    }
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::eraseViewRepSource(document), Tyrn::eOk);
    EXPECT_TRUE(document.isErased());
    TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId(), TyDb::kForRead);
    TyDbObjectIdArray documents;
    pManager->getBrontuleSourceIds(documents);
    // The manager must have dropped the id as well, or its list would point to an erased object.
    EXPECT_TRUE(documents.isEmpty());
    // Closed here because erasing the next source changes the manager again.
    pManager.close();

    const TyDbObjectId modelSpace = sourceFor(TyDbViewRep::kModelSpaceSource);
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::eraseViewRepSource(modelSpace), Tyrn::eOk);
    EXPECT_TRUE(modelSpace.isErased());
    EXPECT_TRUE(TyDbViewRepSourceMgrUtil::modelSpaceViewSourceId(db()).isNull());
    // A null id is an error, while the already erased document on the next line is not, so erasing
    // twice does no harm.
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::eraseViewRepSource(TyDbObjectId()), Tyrn::eMissingCompanion);
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::eraseViewRepSource(document), Tyrn::eOk);
}

// The cloud list is carried by the round-trip section in every saved drawing; the other lists
// by the record.
TEST_F(SourceRegistry, TheManagerKeepsItsListsThroughEverySavedDrawing)
{
    const TyDbObjectId document = sourceFor(TyDbViewRep::kBrontuleSource);
    const TyDbObjectId modelSpace = sourceFor(TyDbViewRep::kModelSpaceSource);
    const TyDbObjectId design = addLumbraSourceToManager(u"design");
    for (const bool asText : {false, true})
        for (int version = 29; version <= 32; ++version) {
            SCOPED_TRACE(testing::Message() << (asText ? "text" : "binary") << " version " << version);
            const std::unique_ptr<TyDbDatabase> pReopened = reopen(asText, version);
            // The list must hold exactly this id: an empty list would mean the section was not
            // read.
            EXPECT_EQ(lumbraListOf(pReopened.get()), TyDbObjectIdArray{sameObjectIn(*pReopened, design)});
            TyDbObjectId readManagerId;
            ASSERT_EQ(TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(pReopened.get(), readManagerId, false), Tyrn::eOk);
            // Write access is needed for taking the round-trip section off the manager below.
            TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(readManagerId, TyDb::kForWrite);
            TyDbObjectIdArray documents;
            pManager->getBrontuleSourceIds(documents);
            EXPECT_EQ(documents, TyDbObjectIdArray{sameObjectIn(*pReopened, document)});
            EXPECT_EQ(pManager->modelSpaceSourceId(), sameObjectIn(*pReopened, modelSpace));
            resbuf* pSection = nullptr;
            // The section must be gone once its ids are in the manager's list.
            EXPECT_EQ(TyXrecRoundTrip::takeRoundTrip(pManager.object(), u"TYRN_ROUNDTRIP_2016_VIEWREP_SOURCEMGR", pSection),
                      Tyrn::eKeyNotFound);
        }
}

// Drawings of earlier writers listed their one cloud-design source in an older section.
TEST_F(SourceRegistry, TheOlderSingleSourceSectionCountsOnlyUpToVersion31AndWhenTheCurrentListsNothing)
{
    // Called only for its side effect: it brings the manager into being, so that managerId() finds
    // it.
    sourceFor(TyDbViewRep::kBrontuleSource);
    auto* pDesign = new TyDbViewRepLumbraSource;
    pDesign->setPath(u"older");
    // Not listed in the manager on purpose, so that the older section is the only place that names
    // this source.
    const TyDbObjectId design = addObject(pDesign);
    {
        TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId(), TyDb::kForWrite);
        TyDbAdsName name;
        tydbGetAdsName(name, design);
        // 350 is the DXF group code for a soft-owner reference, and the 0 ends the argument list.
        // Result buffers take an entity name, hence the conversion of the id above.
        resbuf* pChain = tyutBuildList(350, name, 0);
        ASSERT_EQ(TyXrecRoundTrip::setRoundTrip(pManager.object(), u"TYRN_ROUNDTRIP_2014_VIEWREP_SOURCEMGR", pChain),
                  Tyrn::eOk);
        // The chain still belongs to the caller after setRoundTrip() and is released here.
        tyutRelRb(pChain);
    }
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        // The same drawing is saved twice and only the version differs: at 31 the older section
        // supplies the list, at 32 it is passed over.
        const std::unique_ptr<TyDbDatabase> pOlder = reopen(asText, 31);
        EXPECT_EQ(lumbraListOf(pOlder.get()), TyDbObjectIdArray{sameObjectIn(*pOlder, design)});
        const std::unique_ptr<TyDbDatabase> pCurrent = reopen(asText, 32);
        EXPECT_TRUE(lumbraListOf(pCurrent.get()).isEmpty());
    }
    const TyDbObjectId listed = addLumbraSourceToManager(u"listed");
    const std::unique_ptr<TyDbDatabase> pBoth = reopen(false, 31);
    // Now the current list has an entry of its own. It wins outright: the source from the older
    // section is not added to it.
    EXPECT_EQ(lumbraListOf(pBoth.get()), TyDbObjectIdArray{sameObjectIn(*pBoth, listed)});
}

TEST_F(SourceRegistry, CloudDesignSourcesAreFoundByTheirExactKey)
{
    sourceFor(TyDbViewRep::kBrontuleSource);
    const TyDbObjectId design = addLumbraSourceToManager(u"Design");
    TyDbObjectId found;
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::getLumbraViewSourceId(db(), u"Design", found), Tyrn::eOk);
    EXPECT_EQ(found, design);
    // Differs from the stored key only in the case of its first letter, and that is enough to miss
    // it.
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::getLumbraViewSourceId(db(), u"design", found), Tyrn::eNotApplicable);

    // No snapshot was given to the source yet, and that is reported as null.
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::getLumbraViewSnapshot(design), nullptr);
    Snapshot snapshot;
    snapshot.getOccurrences().push_back(TyDbViewRepModelSpaceOccurrence());
    ASSERT_EQ(TyDbViewRepSourceMgrUtil::setLumbraViewSnapshot(design, snapshot), Tyrn::eOk);
    ASSERT_NE(TyDbViewRepSourceMgrUtil::getLumbraViewSnapshot(design), nullptr);
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::getLumbraViewSnapshot(design)->getOccurrences().size(), 1u);
}

TEST_F(SourceRegistry, TheModelSpaceSnapshotIsStoredAndComparedWithAFreshOne)
{
    const TyDbObjectId solidId = appendToModelSpace(new TyDb3dSolid);
    Snapshot fresh;
    fresh.getBodyRecords().push_back(TyDbViewRepModelSpaceBodyRecord(solidId, GUID{1, 2, 3, {4}}));
    // The single occurrence is what makes this snapshot count as different from having none
    // stored.
    fresh.getOccurrences().push_back(TyDbViewRepModelSpaceOccurrence(TyDbViewRepModelSpaceBodyPath(), 0, TyGeMatrix3d()));

    // Without a model-space source only a snapshot without occurrences is current.
    EXPECT_FALSE(TyDbViewRepSourceMgrUtil::isModelSpaceSnapshotOutOfDate(db(), Snapshot()));
    EXPECT_TRUE(TyDbViewRepSourceMgrUtil::isModelSpaceSnapshotOutOfDate(db(), fresh));
    // There is no model-space source to hold the snapshot, and storing does not make one.
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(db(), fresh), Tyrn::eMissingCompanion);

    sourceFor(TyDbViewRep::kModelSpaceSource);
    ASSERT_EQ(TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(db(), fresh), Tyrn::eOk);
    Snapshot stored;
    ASSERT_EQ(TyDbViewRepSourceMgrUtil::getModelSpaceViewSnapshot(db(), stored), Tyrn::eOk);
    EXPECT_TRUE(stored.isEqualTo(fresh));
    EXPECT_FALSE(TyDbViewRepSourceMgrUtil::isModelSpaceSnapshotOutOfDate(db(), fresh));
    Snapshot changed = fresh;
    // Changes only the GUID of the body; handles and occurrences stay equal. A new version of a
    // body is therefore enough to make the stored snapshot out of date.
    changed.getBodyRecords()[0].setBodyVerGuid(GUID{9, 0, 0, {}});
    EXPECT_TRUE(TyDbViewRepSourceMgrUtil::isModelSpaceSnapshotOutOfDate(db(), changed));
}

// Records the index of every component highlighted or unhighlighted.
class ComponentRecorder : public TyGiHighlightReceiver {
public:
    void pushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle) override
    {
        // Keeps the last object of the path together with the index, so a test can see which view
        // border the component was reported under.
        pushed.emplace_back(path.objectIds().last(), path.subentId().index());
    }
    void popHighlight(const TyDbFullSubentPath& path) override
    {
        popped.emplace_back(path.objectIds().last(), path.subentId().index());
    }
    std::vector<std::pair<TyDbObjectId, int64_t>> pushed;
    std::vector<std::pair<TyDbObjectId, int64_t>> popped;
};

// Finds the views of one design by its key, then picks those of their body instances whose
// occurrence path contains the component, and reports each through the highlight receiver.
TEST_F(SourceRegistry, AComponentPathHighlightsTheBodyInstancesWhoseOccurrencePathHoldsIt)
{
    sourceFor(TyDbViewRep::kBrontuleSource);
    const TyDbObjectId design = addLumbraSourceToManager(u"design");
    const TyDbObjectId otherDesign = addLumbraSourceToManager(u"other");
    const auto viewWithInstances = [this](const TyDbObjectId& sourceId) {
        const TyDbObjectId viewId = viewOf(sourceId);
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        TyDbViewRepLogical* pLogical = TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(pView.object()));
        // The instance id carries 5 in its upper 32 bits and 1 in the lower ones. The expected
        // reports show index 5, so the upper half is what reaches the receiver.
        pLogical->addBodyInstanceRep((uint64_t(5) << 32) | 1)->setOccPath({1, 5, 7});
        pLogical->addBodyInstanceRep(uint64_t(6) << 32)->setOccPath({1, 6});
        return TyDbImpViewRep::of(pView.object())->viewBorderId();
    };
    const TyDbObjectId borderId = viewWithInstances(design);
    // Has the same instances under another design. A report for its border would show that the key
    // was not respected.
    viewWithInstances(otherDesign);
    ComponentRecorder recorder;
    // The receiver is global and points to a local object, so it has to be unset before the test
    // returns.
    tydbSetHighlightReceiver(&recorder);

    struct Case {
        const char16_t* path;
        bool highlight;
        std::vector<std::pair<TyDbObjectId, int64_t>> pushed;
        std::vector<std::pair<TyDbObjectId, int64_t>> popped;
    };
    // The number before the final dash decides. For "1-5-" that is 5, found only in {1, 5, 7}. For
    // "9-1-" it is 1, found in both paths, and the 9 that appears in neither does not matter.
    // Without the final dash, "1-5" matches nothing.
    const Case cases[] = {
        {u"1-5-", true, {{borderId, 5}}, {}},
        {u"1-5-", false, {}, {{borderId, 5}}},
        {u"9-1-", true, {{borderId, 5}, {borderId, 6}}, {}},
        {u"1-5", true, {}, {}},
        {u"", true, {}, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Cleared for each case, so that a case sees its own reports and not those of earlier
        // ones.
        recorder.pushed.clear();
        recorder.popped.clear();
        // A path that matches nothing still succeeds. Only an unknown design key, tried after the
        // loop, gives an error.
        EXPECT_EQ(TyDbViewRepSourceMgrUtil::highlightComponent(db(), u"design", c.path, c.highlight), Tyrn::eOk);
        EXPECT_EQ(recorder.pushed, c.pushed);
        EXPECT_EQ(recorder.popped, c.popped);
    }
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::highlightComponent(db(), u"unknown", u"1-5-", true), Tyrn::eNotApplicable);
    tydbSetHighlightReceiver(nullptr);
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::getModelSourceIdFromViewBorder(borderId), TyString(u"design"));
    std::vector<TyString> keys;
    EXPECT_EQ(TyDbViewRepSourceMgrUtil::getSSViewSources(TyDbObjectIdArray{borderId, TyDbObjectId(), borderId}, keys),
              Tyrn::eOk);
    // Three ids went in and two keys came out: the null id is skipped, and the repeated border
    // gives its key twice.
    EXPECT_EQ(keys, (std::vector<TyString>{u"design", u"design"}));
}

}
