// View edge ids and the lookups from a view curve to its view, its body's holder, the source
// element it shows and the segments of its edge.
#include "viewutil/TyDbViewRepUtilSubentPaths.h"
#include "viewutil/TyDbViewRepUtilViewEdges.h"

#include "ViewEdgesTestSupport.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepLogical.h"
#include "perssubent/TyDbSourceEdgeRef.h"
#include "viewrep/TyDbImpViewRep.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace TyDbViewRepUtil;

namespace {

// The body id has 3 in its upper 32 bits and 9 in its lower ones, 12884901897 as a whole; the
// feature is 4 and the edge 7. The upper half matters to the border tests, which expect it as the
// component index.
constexpr TyDbViewEdgePath kEdge{(uint64_t(3) << 32) | 9, 4, 7};

// A silhouette's id is -(face * 2048 + silhouette + 1). Face 3 with silhouette 5 gives -(6144 + 5
// + 1) = -6150; reading it back, 6150 / 2048 is 3 and the remainder 6, less 1, is 5. The added 1
// keeps face 0 with silhouette 0 below zero, apart from model edges, whose ids start at 0. Face
// 1048575 with silhouette 2046 reaches -2147483647, the lowest id in the table.
TEST(ViewEdgeIds, PackSilhouettesOfFacesAndUnpackThemAgain)
{
    struct Case { int32_t face; int32_t silhouette; int32_t id; int32_t faceBack; int32_t silhouetteBack; };
    const Case cases[] = {
        {0, 0, -1, 0, 0},
        {1, 0, -2049, 1, 0},
        {3, 5, -6150, 3, 5},
        {0, 2046, -2047, 0, 2046},
        {1048575, 2046, INT32_MIN + 1, 1048575, 2046},
        // The last silhouette index is not usable: it reads back as the next face's silhouette -1.
        {2, 2047, -6144, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "face " << c.face << ", silhouette " << c.silhouette);
        int32_t id = 0;
        ASSERT_EQ(getViewEdgeId(c.face, c.silhouette, id), Tyrn::eOk);
        EXPECT_EQ(id, c.id);
        int32_t face = 0;
        int32_t silhouette = 0;
        ASSERT_EQ(getSilhouetteEdgeId(id, face, silhouette), Tyrn::eOk);
        EXPECT_EQ(face, c.faceBack);
        EXPECT_EQ(silhouette, c.silhouetteBack);
    }
}

// The two functions treat their outputs differently on refusal: packing leaves the id as it was,
// here 55, while unpacking overwrites both indices with -1.
TEST(ViewEdgeIds, NegativeIndicesAndModelEdgeIdsAreRefused)
{
    for (const auto& [face, silhouette] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{INT32_MIN, 3}}) {
        int32_t id = 55;
        EXPECT_EQ(getViewEdgeId(face, silhouette, id), Tyrn::eInvalidInput);
        EXPECT_EQ(id, 55);
    }
    for (const int32_t modelEdge : {0, 7, INT32_MAX}) {
        int32_t face = 9;
        int32_t silhouette = 9;
        EXPECT_EQ(getSilhouetteEdgeId(modelEdge, face, silhouette), Tyrn::eInvalidInput);
        EXPECT_EQ(face, -1);
        EXPECT_EQ(silhouette, -1);
    }
}

// The helpers open a curve for one lookup and close it on return, so a test can afterwards open
// views, blocks and references for writing.
class CurveLookups : public ViewEdgesTest {
protected:
    TyDbObjectId viewOf(const TyDbObjectId& curveId, Tyrn::ErrorStatus expected = Tyrn::eOk)
    {
        TyDbObjectPointer<TyDbEntity> pCurve(curveId, TyDb::kForRead, true);
        // Starting from an id that is not null shows whether the lookup really wrote its output,
        // which matters where a null view is expected.
        TyDbObjectId viewId = db()->modelSpaceId();
        EXPECT_EQ(getViewRepId(pCurve.object(), viewId), expected);
        return viewId;
    }
    // Gives the view an image viewport, a second viewport through which its curves can be traced
    // back to it. The viewport is closed before the view is opened, and the view knows it by id
    // alone.
    TyDbObjectId giveImageViewport(const TyDbObjectId& viewId)
    {
        auto* pViewport = new TyDbViewport;
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForWrite);
        TyDbObjectId viewportId;
        EXPECT_EQ(pBlock->appendTyDbEntity(viewportId, pViewport), Tyrn::eOk);
        pViewport->close();
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        TyDbImpViewRepTestPeer::setImageViewportId(*TyDbImpViewRep::of(pView), viewportId);
        return viewportId;
    }
    Tyrn::ErrorStatus holderOf(const TyDbObjectId& curveId, TyDbObjectId& holderId)
    {
        TyDbObjectPointer<TyDbEntity> pCurve(curveId, TyDb::kForRead);
        return getHolderFromViewRepCurveEntity(pCurve.object(), holderId, false);
    }
    Tyrn::ErrorStatus sourceOf(const TyDbObjectId& curveId)
    {
        TyDbObjectPointer<TyDbEntity> pCurve(curveId, TyDb::kForRead);
        TyDbSourceEdgeRef reference;
        const Tyrn::ErrorStatus es = getSourceEdgeRefFromViewRepCurveEntity(pCurve.object(), reference);
        // Every lookup made through this helper is expected to fail, so the reference must still
        // be empty whatever the status.
        EXPECT_TRUE(reference.isEmpty());
        return es;
    }
};

TEST_F(CurveLookups, TheViewOfACurveIsTheViewShownThroughItsReferencesViewport)
{
    // The views made before and after the wanted one keep a lookup that simply takes the first or
    // last view from passing.
    addViewWithBlock();
    const TyDbObjectId viewId = addViewWithBlock();
    addViewWithBlock();
    EXPECT_EQ(viewOf(addCurveOfEdge(viewId, kEdge)), viewId);

    // A viewport that belongs to no view is not an error: the status is still `eOk` and the view
    // id is null, so callers have to test the id as well.
    struct Case { const char* what; TyDbObjectId viewportId; TyDbObjectId expected; };
    const Case cases[] = {
        {"the view's image viewport", giveImageViewport(viewId), viewId},
        {"a viewport of no view", appendEntity(mBlockId, new TyDbViewport), TyDbObjectId()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectId blockId;
        // Each case gets a fresh view, because its block reference is redirected and then detached
        // from it.
        const TyDbObjectId otherViewId = addViewWithBlock(&blockId);
        const TyDbObjectId curveId = addTaggedCurve(blockId, {1, 1, 0, 1});
        // The block is shown by a view block reference of its own, drawn in the viewport of the
        // case; the view that made the block goes, so that only the viewport decides.
        drawReferenceIn(otherViewId, c.viewportId);
        {
            TyDbObjectPointer<TyDbViewRep> pOther(otherViewId, TyDb::kForWrite);
            TyDbImpViewRepTestPeer::setViewBlockReferenceId(*TyDbImpViewRep::of(pOther), TyDbObjectId());
        }
        EXPECT_EQ(viewOf(curveId), c.expected);
    }
}

// The lookup goes from the curve to its block, on to the block's reference and then to the
// reference's viewport. The cases break this chain at one link after another, and the status tells
// which link was missing.
TEST_F(CurveLookups, CurvesOutsideViewsGiveTheStatusOfTheMissingLink)
{
    const TyDbObjectId viewId = addViewWithBlock();
    const TyDbObjectId inView = addCurveOfEdge(viewId, kEdge);
    const TyDbObjectId inModelSpace = appendEntity(db()->modelSpaceId(), new TyDbLine);

    TyDbObjectId blockId;
    {
        auto* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"ERASED_BLOCK");
        TyDbObjectPointer<TyDbBlockTable> pTable(db()->blockTableId(), TyDb::kForWrite);
        ASSERT_EQ(pTable->add(blockId, pBlock), Tyrn::eOk);
        pBlock->close();
    }
    // The line has to be added while the block is still alive; the block is erased only
    // afterwards.
    const TyDbObjectId inErasedBlock = appendEntity(blockId, new TyDbLine);
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        ASSERT_EQ(pBlock->erase(), Tyrn::eOk);
    }
    // This line was never appended to a database, so it has no owning block at all. It gets the
    // same status as a line in model space, whose block is not a view's.
    TyDbLine outside;
    TyDbObjectId found;
    EXPECT_EQ(getViewRepId(&outside, found), Tyrn::eNullBlockName);
    EXPECT_EQ(getViewRepId(nullptr, found), Tyrn::eNullEntityPointer);
    viewOf(inModelSpace, Tyrn::eNullBlockName);
    viewOf(inErasedBlock, Tyrn::eWasErased);

    // Done last, since from here on the view's reference has no viewport. The curve is still in
    // the view's block, yet the view can no longer be found.
    drawReferenceIn(viewId, TyDbObjectId());
    viewOf(inView, Tyrn::eNotApplicable);
}

// Being tagged and being supported are separate questions: a curve with three identity values
// passes the check of its extended data, but it takes four values to identify an edge.
TEST_F(CurveLookups, OnlyCurvesWithAWholeIdentityAreSupported)
{
    TyDbObjectId blockId;
    addViewWithBlock(&blockId);
    struct Case { const char* what; TyDbObjectId curveId; bool tagged; bool supported; };
    const Case cases[] = {
        {"whole identity", addTaggedCurve(blockId, {7, 3, 1, 2}), true, true},
        {"three values", addTaggedCurve(blockId, {7, 3, 1}), true, false},
        {"untagged", appendEntity(blockId, new TyDbLine), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectPointer<TyDbEntity> pCurve(c.curveId, TyDb::kForRead);
        EXPECT_EQ(isViewRepCurveEntityByCheckxData(*pCurve.object()), c.tagged);
        EXPECT_EQ(isSupportedViewRepCurveEntity(pCurve.object()), c.supported);
    }
    EXPECT_FALSE(isSupportedViewRepCurveEntity(nullptr));
}

// The edge kind without holder is the one row where the two lookups disagree. `eNullBlockName` is
// ambiguous: it is the answer both for a body without a holder and for a curve outside any view,
// so a caller cannot tell these apart by status.
TEST_F(CurveLookups, HolderAndSourceLookupsAnswerEachMissingLink)
{
    TyDbObjectId blockId;
    const TyDbObjectId viewId = addViewWithBlock(&blockId);
    struct Case { const char* what; TyDbObjectId curveId; Tyrn::ErrorStatus holder; Tyrn::ErrorStatus source; };
    const Case cases[] = {
        {"body without holder", addCurveOfEdge(viewId, kEdge), Tyrn::eNullBlockName, Tyrn::eNullBlockName},
        {"edge kind without holder", addCurveOfEdge(viewId, {5, 1, 2}, 2048), Tyrn::eNotApplicable,
         Tyrn::eNullBlockName},
        {"three identity values", addTaggedCurve(blockId, {7, 3, 1}), Tyrn::eIllegalEntityType,
         Tyrn::eIllegalEntityType},
        {"no identity", appendEntity(blockId, new TyDbLine), Tyrn::eKeyNotFound, Tyrn::eKeyNotFound},
        {"outside any view", appendEntity(db()->modelSpaceId(), new TyDbLine), Tyrn::eNullBlockName,
         Tyrn::eNullBlockName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set to a real id first, so the check for null proves that a failed lookup clears its
        // output.
        TyDbObjectId holderId = db()->modelSpaceId();
        EXPECT_EQ(holderOf(c.curveId, holderId), c.holder);
        EXPECT_TRUE(holderId.isNull());
        EXPECT_EQ(sourceOf(c.curveId), c.source);
    }
    TyDbObjectId holderId;
    EXPECT_EQ(getHolderFromViewRepCurveEntity(nullptr, holderId, true), Tyrn::eNullEntityPointer);
    TyDbSourceEdgeRef reference;
    EXPECT_EQ(getSourceEdgeRefFromViewRepCurveEntity(nullptr, reference), Tyrn::eNullEntityPointer);
}

TEST_F(CurveLookups, HoldersForAViewAnswerTheLastCurvesStep)
{
    TyDbObjectId blockId;
    const TyDbObjectId viewId = addViewWithBlock(&blockId);
    const TyDbObjectId untagged = appendEntity(blockId, new TyDbLine);
    EXPECT_EQ(createProjectHoldersForView(viewId, {}), Tyrn::eOk);
    // The status is that of the untagged curve, which comes last, so it says nothing about how the
    // curve before it fared.
    EXPECT_EQ(createProjectHoldersForView(viewId, {addCurveOfEdge(viewId, kEdge), untagged}), Tyrn::eKeyNotFound);
    // Model space is not a view, and that is reported in place of the `eKeyNotFound` the untagged
    // curve would give.
    EXPECT_EQ(createProjectHoldersForView(db()->modelSpaceId(), {untagged}), Tyrn::eNotThatKindOfClass);
}

TEST_F(CurveLookups, SegmentPathsOfAViewWithoutSketchManagerStartWithANullReference)
{
    const TyDbObjectId viewId = addViewWithBlock();
    const TyDbObjectId first = addCurveOfEdge(viewId, kEdge);
    const TyDbObjectId second = addCurveOfEdge(viewId, kEdge);
    TyArray<TyDbFullSubentPath> paths;
    // The element put in beforehand shows that segments are appended and the array is not cleared:
    // 1 path plus 2 segments makes 3, and the checks start at index 1.
    paths.append(TyDbFullSubentPath());
    ASSERT_EQ(getViewEdgeSegments(viewId, kEdge, paths), Tyrn::eOk);
    ASSERT_EQ(paths.length(), 3);
    for (int i = 1; i < 3; ++i) {
        const TyDbObjectIdArray& ids = paths[i].objectIds();
        ASSERT_EQ(ids.length(), 3);
        // The missing sketch block reference keeps its place as a null id, so the view's reference
        // stays at [1] and the curve at [2], as in a complete path.
        EXPECT_TRUE(ids[0].isNull());
        EXPECT_EQ(ids[1], referenceOf(viewId));
        EXPECT_EQ(paths[i].subentId(), TyDbSubentId());
    }
    EXPECT_EQ(paths[1].objectIds()[2], first);
    EXPECT_EQ(paths[2].objectIds()[2], second);

    TyArray<TyDbFullSubentPath> fromCurve;
    // Starting from one segment finds the whole edge: `second` has the same identity as `first`,
    // so both are returned.
    ASSERT_EQ(getViewEdgeSegmentsOfEntity(second, fromCurve), Tyrn::eOk);
    EXPECT_EQ(fromCurve.length(), 2);

    TyArray<TyDbFullSubentPath> none;
    // An edge without curves in a known feature and a view without any curves give the same
    // status, and the array stays empty in both cases.
    EXPECT_EQ(getViewEdgeSegments(viewId, {kEdge.mBodyId, kEdge.mFeatureId, 8}, none), Tyrn::eNoGeometry);
    EXPECT_EQ(getViewEdgeSegments(addViewWithBlock(), kEdge, none), Tyrn::eNoGeometry);
    EXPECT_TRUE(none.isEmpty());
}

}

namespace {

// Supplies the three-id path that the border lookups take as input. Its first reference is drawn
// in the view's own viewport, which ties the path to that view.
class BorderPaths : public ViewEdgesTest {
protected:
    // The model-space path of the curve: a top view block reference drawn in the view's viewport
    // (standing for the sketch block reference), the view's block reference, the curve.
    TyDbObjectIdArray modelSpacePathOf(const TyDbObjectId& viewId, const TyDbObjectId& curveId)
    {
        // The viewport is set while the new reference is still at hand; after the append the path
        // holds just its id.
        auto* pTop = new TyDbViewRepBlockReference;
        pTop->setOwnerViewportId(viewportOf(viewId));
        TyDbObjectIdArray path;
        path.append(appendEntity(db()->modelSpaceId(), pTop));
        path.append(referenceOf(viewId));
        path.append(curveId);
        return path;
    }
};

TEST_F(BorderPaths, ABodyWithAnUpperHalfIsTheBordersComponentWithAllItsSegments)
{
    const TyDbObjectId viewId = addViewWithBlock();
    const TyDbObjectId first = addCurveOfEdge(viewId, kEdge);
    // Another feature and another edge, but the same body, so this curve must be among the
    // component's segments too.
    const TyDbObjectId second = addCurveOfEdge(viewId, {kEdge.mBodyId, 8, 2});
    TyDbFullSubentPath borderPath;
    TyDbObjectIdArray segmentIds;
    // This foreign id has to be gone afterwards: the list of segments is replaced, unlike the
    // array of `getViewEdgeSegments`, which is added to.
    segmentIds.append(db()->modelSpaceId());
    ASSERT_TRUE(getViewBorderBodySubentPath(modelSpacePathOf(viewId, first), borderPath, &segmentIds));
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    EXPECT_EQ(borderPath.objectIds(), (TyDbObjectIdArray{TyDbImpViewRep::of(pView)->viewBorderId()}));
    // The index is the upper half of (3 << 32) | 9; the 9 plays no part in it.
    EXPECT_EQ(borderPath.subentId().index(), 3);
    EXPECT_EQ(segmentIds, (TyDbObjectIdArray{first, second}));

    ASSERT_TRUE(getViewBorderEdgeSubentPath(modelSpacePathOf(viewId, second), borderPath));
    // The edge with feature 8 and id 2 has `second` as its one segment, so the index is the old id
    // of that curve and not of `first`.
    EXPECT_EQ(borderPath.subentId(), TyDbSubentId(TyDb::kEdgeSubentType, second.asOldId()));
}

TEST_F(BorderPaths, AnEdgeWithoutSegmentsOrABodyWithoutUpperHalfHasNoBorderPath)
{
    const TyDbObjectId viewId = addViewWithBlock();
    // Body 5 fits in the lower 32 bits, so its upper half is 0. This curve must also come first,
    // because the block below relies on body 5 and feature 1 being there.
    const TyDbObjectId lowBody = addCurveOfEdge(viewId, {5, 1, 1});
    const TyDbObjectId withoutSegments = addTaggedCurve(blockOf(viewId), {9, 1, 0, 5});
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForWrite);
        // The edge 9 named by the curve's tag is registered without any segment, so the lookup
        // below fails for want of segments and not because the edge is unknown.
        TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(pView))->getBodyInstanceRep(5)->getFeatureRep(1)
            ->addEdgeRep(9);
    }
    TyDbFullSubentPath borderPath;
    EXPECT_FALSE(getViewBorderEdgeSubentPath(modelSpacePathOf(viewId, withoutSegments), borderPath));
    // An edge path does not depend on the upper half of the body id; just the component path for
    // the same curve is refused.
    EXPECT_TRUE(getViewBorderEdgeSubentPath(modelSpacePathOf(viewId, lowBody), borderPath));
    EXPECT_FALSE(getViewBorderBodySubentPath(modelSpacePathOf(viewId, lowBody), borderPath));
}

}
