// The lookups of cloud-design views (source keys compared ignoring case, the design's extents)
// and from an entity to the view or action body behind it.
#include "viewutil/TyDbViewRepUtilEntityLookups.h"
#include "viewutil/TyDbViewRepUtilLumbraLookups.h"

#include "TyHvCurveLayout.h"
#include "TyHvHost.h"
#include "TyHvRecordingEventReactor.h"

#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocMLeaderActionBody.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbExtents.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyMemLumbraSource.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <stdlib.h>

// The test library finds this by argument-dependent lookup, so it stands outside the unnamed
// namespace below. With it, a failed comparison shows the text itself in quotes.
inline void PrintTo(const TyString& text, std::ostream* pOut)
{
    *pOut << '"' << text.utf8() << '"';
}

namespace {

using namespace TyDbViewRepUtil;

// Three views on Layout1, the active layout of the working drawing: views 0 and 2 show cloud
// designs keyed "Design-A" and "DESIGN-a", view 1 keeps the mechanical-design source it was
// made with.
class Lookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        mpDatabase->setMeasurement(TyDb::kMetric);
        // The recorder listens just while the views are made and is taken out again, so the cases
        // start without an events interface and install it themselves if they need it.
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
        ASSERT_EQ(TyHvCurveLayout::make(*mpDatabase, 3, 2, mLayout), Tyrn::eOk);
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        giveCloudSource(0, u"Design-A");
        giveCloudSource(2, u"DESIGN-a");
        // The working database is set before the current layout, and the sources are in place
        // before either. The lookup by source key starts from the active layout and so depends on
        // both.
        tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
        ASSERT_EQ(tydbLayoutManager()->setCurrentLayout(TyHvPlateSheet::kLayoutName, mpDatabase.get()), Tyrn::eOk);
    }

    // Takes things down in dependency order: the events interface and the working database let go
    // first, the view manager is removed while its database still exists, and the host stops once
    // the database is gone. The recorder is a member and outlives this function, so it is not left
    // registered after its end.
    void TearDown() override
    {
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
        TyDbViewRepModelSpaceViewMgrMap::get()->removeModelSpaceViewMgr(mpDatabase.get());
        mpDatabase.reset();
        TyHvHost::stop();
        // Cases that made no design leave the folder name empty.
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder);
    }

    TyDbObjectId viewId(int view) const { return mLayout.views[size_t(view)].viewId; }

    TyDbObjectId borderOf(int view) const
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId(view), TyDb::kForRead);
        // A view that cannot be opened yields a null id, which then fails in the case that uses
        // it.
        return pView.openStatus() == Tyrn::eOk ? TyDbImpViewRep::of(pView.object())->viewBorderId() : TyDbObjectId();
    }

    void giveCloudSource(int view, const TyString& key)
    {
        auto pSource = std::make_unique<TyDbViewRepLumbraSource>();
        pSource->setPath(key);
        TyDbObjectId sourceId;
        ASSERT_EQ(mpDatabase->addTyDbObject(sourceId, pSource.get()), Tyrn::eOk);
        // Once added, the source belongs to the database, so the smart pointer gives it up and it
        // is merely closed. Until that point a failed assertion would still free it.
        pSource.release()->close();
        TyDbObjectPointer<TyDbViewRep> pView(viewId(view), TyDb::kForWrite);
        TyDbImpViewRep::of(pView.object())->setSourceId(sourceId);
    }

    // The model-space view manager of the drawing working in a folder of the case's own, its
    // cloud design "design" active and read from `lines` (none: no design file).
    TyMemLumbraSource* activeDesign(const std::vector<std::string>* pLines)
    {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char folder[] = "/tmp/tylookups.XXXXXX";
        EXPECT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
        TyDbViewRepModelSpaceViewMgr* pManager = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(
            mpDatabase.get(), true, tyFromPosixPath(mFolder));
        TyMemLumbraSource* pSource = pManager->addMemLumbraSource(u"design");
        pManager->setActiveLumbraSource(pSource);
        // A null pointer and an empty vector differ: the first leaves the design without a file,
        // the second writes an empty file, which is a design without occurrences.
        if (pLines) {
            std::ofstream out(std::filesystem::path(mFolder) / "design.txt", std::ios::binary);
            for (const std::string& line : *pLines)
                out << line << "\n";
        }
        return pSource;
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvRecordingEventReactor mEvents;
    TyHvCurveLayout::Layout mLayout;
    std::string mFolder;
};

// One occurrence of a body whose box runs from (1, 2, 3) to (4, 5, 6) centimetres, translated
// along x by `x` centimetres.
std::string designLine(int entityId, double x)
{
    return "{\"transform\":[[1,0,0," + std::to_string(x)
        + "],[0,1,0,0],[0,0,1,0],[0,0,0,1]],\"Entity Id\":" + std::to_string(entityId)
        + ",\"bbox\":{\"startPoint\":{\"x\":1,\"y\":2,\"z\":3},\"endPoint\":{\"x\":4,\"y\":5,\"z\":6}},\"path\":[],"
          "\"revisionGuid\":\"{00000001-0002-0003-0405-060708090a0b}\",\"bodySourceType\":1,\"file\":\"part.f3d\"}";
}

}

TEST_F(Lookups, SourceKeysAreComparedIgnoringCaseAndAppended)
{
    EXPECT_EQ(getLumbraSourceKey(viewId(0)), TyString(u"Design-A"));
    EXPECT_EQ(getLumbraSourceKey(viewId(1)), TyString());
    EXPECT_EQ(getLumbraSourceKey(TyDbObjectId()), TyString());

    TyDbObjectIdArray found;
    ASSERT_TRUE(getAllViewsFromLumbraSourceKey(u"design-a", found));
    EXPECT_EQ(found, (TyDbObjectIdArray{viewId(0), viewId(2)}));
    ASSERT_TRUE(getAllViewsFromLumbraSourceKey(u"DESIGN-A", found));
    // The second search adds its two hits to those already there without dropping repeats, so a
    // caller who wants a fresh list must clear the array first.
    EXPECT_EQ(found, (TyDbObjectIdArray{viewId(0), viewId(2), viewId(0), viewId(2)}));

    TyDbObjectIdArray none;
    // No match is still a success. False is kept for the case below, where there is no active
    // layout to search.
    ASSERT_TRUE(getAllViewsFromLumbraSourceKey(u"Design-B", none));
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(Lookups, WithoutActiveLayoutNoViewIsLookedFor)
{
    tydbHostApplicationServices()->setWorkingDatabase(nullptr);
    // One id beforehand shows that a failed search neither clears the array nor adds to it.
    TyDbObjectIdArray found{viewId(1)};
    EXPECT_FALSE(getAllViewsFromLumbraSourceKey(u"Design-A", found));
    EXPECT_EQ(found, TyDbObjectIdArray{viewId(1)});
}

TEST_F(Lookups, DesignExtentsTable)
{
    // Lengths come in centimetres and the drawing is metric: millimetres, ten times the values.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        TyGePoint3d minPoint;
        TyGePoint3d maxPoint;
    };
    // In the second case the moved body reaches x = (4 + 50) * 10 = 540, while the smallest x
    // stays 1 * 10 = 10 from the body in place. Y and z are the same for both bodies.
    const Case cases[] = {
        {"one occurrence in place: exactly its body's box", {designLine(1, 0)}, {10, 20, 30}, {40, 50, 60}},
        {"a second one moved 50 along x", {designLine(1, 0), designLine(2, 50)}, {10, 20, 30}, {540, 50, 60}},
        {"no occurrence: the empty box",
         {},
         {TyDbExtents::kEmptyCoordinate, TyDbExtents::kEmptyCoordinate, TyDbExtents::kEmptyCoordinate},
         {-TyDbExtents::kEmptyCoordinate, -TyDbExtents::kEmptyCoordinate, -TyDbExtents::kEmptyCoordinate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The design file is written after the source was added, so a snapshot taken earlier is
        // dropped to make the extents come from these lines.
        activeDesign(&c.lines)->invalidateSnapshotCache();
        // Starts as a real box around the origin: if the result were merged into it, the smallest
        // corner would stay at -1 instead of moving to 10.
        TyDbExtents extents(TyGePoint3d(-1, -1, -1), TyGePoint3d(1, 1, 1));
        ASSERT_EQ(getLumbraModelExtents(mpDatabase.get(), extents), Tyrn::eOk);
        EXPECT_EQ(extents.minPoint(), c.minPoint);
        EXPECT_EQ(extents.maxPoint(), c.maxPoint);
        // Each case makes its own folder and manager. The old pair is removed here, since TearDown
        // knows just the last folder and a kept manager would still work in the old one.
        TyDbViewRepModelSpaceViewMgrMap::get()->removeModelSpaceViewMgr(mpDatabase.get());
        std::filesystem::remove_all(mFolder);
    }
}

TEST_F(Lookups, DesignExtentsNeedAnActiveDesignWithAFile)
{
    const TyDbExtents untouched(TyGePoint3d(-1, -1, -1), TyGePoint3d(1, 1, 1));
    TyDbExtents extents = untouched;
    // Three causes share one status: no database, a database without an active design, and an
    // active design without a file. In each of them the box passed in stays as it was.
    EXPECT_EQ(getLumbraModelExtents(nullptr, extents), Tyrn::eNotApplicable);
    EXPECT_EQ(getLumbraModelExtents(mpDatabase.get(), extents), Tyrn::eNotApplicable);
    activeDesign(nullptr);
    EXPECT_EQ(getLumbraModelExtents(mpDatabase.get(), extents), Tyrn::eNotApplicable);
    EXPECT_EQ(extents.minPoint(), untouched.minPoint());
    EXPECT_EQ(extents.maxPoint(), untouched.maxPoint());
}

TEST_F(Lookups, BordersLeadToTheirViewOtherEntitiesToThemselves)
{
    const TyDbObjectId borderId = borderOf(1);
    const TyDbObjectId curveId = mLayout.views[0].curveIds[0];
    {
        TyDbObjectPointer<TyDbEntity> pBorder(borderId, TyDb::kForRead);
        ASSERT_EQ(pBorder.openStatus(), Tyrn::eOk);
        EXPECT_TRUE(isSupportedAutomationEntity(pBorder.object()));
        EXPECT_EQ(getTargetObjectId(pBorder.object()), viewId(1));
        TyDbObjectPointer<TyDbEntity> pCurve(curveId, TyDb::kForRead);
        EXPECT_FALSE(isSupportedAutomationEntity(pCurve.object()));
        // An entity that is no border is its own target, so callers can use the result without
        // first asking what they hold.
        EXPECT_EQ(getTargetObjectId(pCurve.object()), curveId);
    }
    EXPECT_FALSE(isSupportedAutomationEntity(nullptr));
    EXPECT_TRUE(getTargetObjectId(nullptr).isNull());

    // A border whose viewport shows no view.
    auto pLoose = std::make_unique<TyDbViewBorder>();
    EXPECT_TRUE(getTargetObjectId(pLoose.get()).isNull());
}

TEST_F(Lookups, CutViewQuestionsGoToTheEventsInterfaceWhenThereIsOne)
{
    // Without an events interface the answers are false and an empty text, not an error.
    EXPECT_FALSE(isDerivedFromCutView(viewId(0)));
    EXPECT_EQ(getCutBodiesJsonString(viewId(0)), TyString());

    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    mEvents.answers.derivedFromCutView = true;
    mEvents.answers.cutBodiesJson = u"[1]";
    EXPECT_TRUE(isDerivedFromCutView(viewId(0)));
    EXPECT_EQ(getCutBodiesJsonString(viewId(0)), TyString(u"[1]"));
    // Exactly one call is recorded: the question asked before the recorder was installed did not
    // reach it.
    ASSERT_EQ(mEvents.callsOf("isDerivedFromCutView").size(), 1u);
    EXPECT_EQ(mEvents.callsOf("isDerivedFromCutView")[0].ids, std::vector<TyDbObjectId>{viewId(0)});
}

TEST_F(Lookups, ActionBodyDependentOnObjectIsTheFirstOfTheClass)
{
    const TyDbObjectId objectId = mLayout.views[0].curveIds[0];
    // Starts with a valid id, so the null found afterwards shows that a failed search clears the
    // output.
    TyDbObjectId bodyId = objectId;
    EXPECT_EQ(getActionBodyDependentOnObject(objectId, TyDbAssocMLeaderActionBody::desc(), bodyId),
              Tyrn::eNotApplicable);
    EXPECT_TRUE(bodyId.isNull());

    // A view's own action depends on its border: its body is found as an action body, not as a
    // multileader's.
    const TyDbObjectId borderId = borderOf(0);
    EXPECT_EQ(getActionBodyDependentOnObject(borderId, TyDbAssocMLeaderActionBody::desc(), bodyId),
              Tyrn::eNotApplicable);
    // The same border and the same call succeed once the class asked for fits, so the refusal
    // above was due to the class and not to a missing dependency.
    ASSERT_EQ(getActionBodyDependentOnObject(borderId, TyDbAssocActionBody::desc(), bodyId), Tyrn::eOk);
    EXPECT_FALSE(bodyId.isNull());

    // The expected status is taken from a real attempt to open a null id, which ties the helper to
    // whatever the database answers rather than to a fixed value.
    TyDbObjectPointer<TyDbObject> pNone;
    const Tyrn::ErrorStatus openStatus = pNone.open(TyDbObjectId(), TyDb::kForRead);
    EXPECT_EQ(getActionBodyDependentOnObject(TyDbObjectId(), TyDbAssocActionBody::desc(), bodyId), openStatus);
}
