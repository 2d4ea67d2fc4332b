// The drawing view's own transforms between its sketch block, its view block, model space and
// paper space, and the move of its image viewport and view block reference to another layer.
#include "ViewTransformsSupport.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"

#include <numbers>

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2.0;

// A matrix no transform answers, so that a test sees the output being reset.
TyGeMatrix3d stale()
{
    return TyGeMatrix3d::translation({7.0, 8.0, 9.0});
}

using ViewTransform = Tyrn::ErrorStatus (*)(const TyDbViewRep&, TyGeMatrix3d&);

// Pairs a transform with the text that SCOPED_TRACE prints, so that a failure inside the loop
// names its row. The function pointer accepts a lambda only as long as it captures nothing.
struct NamedTransform {
    const char* what;
    ViewTransform transform;
};

// Four of the transforms are asked both of the implementation and of the view itself, so a view
// method that answers differently shows up here. The one from sketch model to view model space is
// asked of the implementation only.
const NamedTransform kViewTransforms[] = {
    {"view model to model", [](const TyDbViewRep& v, TyGeMatrix3d& m) { return TyDbImpViewRep::of(&v)->viewModelSpaceToModelSpaceXform(m); }},
    {"view model to paper", [](const TyDbViewRep& v, TyGeMatrix3d& m) { return TyDbImpViewRep::of(&v)->viewModelSpaceToPaperSpaceXform(m); }},
    {"sketch model to model", [](const TyDbViewRep& v, TyGeMatrix3d& m) { return TyDbImpViewRep::of(&v)->sketchModelSpaceToModelSpaceXform(m); }},
    {"sketch model to paper", [](const TyDbViewRep& v, TyGeMatrix3d& m) { return TyDbImpViewRep::of(&v)->sketchModelSpaceToPaperSpaceXform(m); }},
    {"sketch model to view model", [](const TyDbViewRep& v, TyGeMatrix3d& m) { return TyDbImpViewRep::of(&v)->sketchModelSpaceToViewModelSpaceXform(m); }},
    {"view's view model to model", [](const TyDbViewRep& v, TyGeMatrix3d& m) { return v.viewModelSpaceToModelSpaceXform(m); }},
    {"view's view model to paper", [](const TyDbViewRep& v, TyGeMatrix3d& m) { return v.viewModelSpaceToPaperSpaceXform(m); }},
    {"view's sketch model to model", [](const TyDbViewRep& v, TyGeMatrix3d& m) { return v.sketchModelSpaceToModelSpaceXform(m); }},
    {"view's sketch model to paper", [](const TyDbViewRep& v, TyGeMatrix3d& m) { return v.sketchModelSpaceToPaperSpaceXform(m); }},
};

}

// A view without sketch manager has no sketch block reference: every transform reaches into it
// (the one into view model space through the missing view block reference) and fails.
TEST_F(ViewTransformsTest, ViewWithoutBlockReferencesAnswersIdentityAndTheOpenStatus)
{
    for (const NamedTransform& t : kViewTransforms) {
        SCOPED_TRACE(t.what);
        // Made anew for each row: a matrix left over from the row before would already be identity
        // and would hide a transform that does not write to its output.
        TyGeMatrix3d xform = stale();
        EXPECT_EQ(t.transform(*mpView, xform), Tyrn::eNullObjectId);
        EXPECT_TRUE(isSameMatrix(xform, TyGeMatrix3d::kIdentity));
    }
}

TEST_F(ViewTransformsTest, ViewBlockReferenceThatCannotBeOpenedAnswersItsOpenStatus)
{
    struct Case {
        const char* what;
        // The fixture is passed in because a lambda without captures cannot reach its helpers. It
        // also puts off making the object until its row runs.
        TyDbObjectId (*reference)(ViewTransformsTest&);
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"erased", [](ViewTransformsTest& t) {
             const TyDbObjectId id = t.addBlockReference({1.0, 2.0, 0.0});
             t.erase(id);
             return id;
         }, Tyrn::eWasErased},
        {"not a block reference", [](ViewTransformsTest& t) { return t.addViewport({}); }, Tyrn::eNotThatKindOfClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), c.reference(*this));
        TyGeMatrix3d xform = stale();
        EXPECT_EQ(imp().sketchModelSpaceToViewModelSpaceXform(xform), c.expected);
        EXPECT_TRUE(isSameMatrix(xform, TyGeMatrix3d::kIdentity));
    }
}

TEST_F(ViewTransformsTest, SketchModelSpaceToViewModelSpaceInvertsTheViewBlockTransform)
{
    const TyDbObjectId referenceId = addBlockReference({3.0, 4.0, 0.0}, kQuarterTurn, 2.0);
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), referenceId);

    TyGeMatrix3d xform = stale();
    ASSERT_EQ(imp().sketchModelSpaceToViewModelSpaceXform(xform), Tyrn::eOk);
    // The view block scales by 2, turns a quarter turn and moves, taking (x, y) to X = 3 - 2y, Y =
    // 4 + 2x. Solved for x and y this gives x = 0.5Y - 2 and y = 1.5 - 0.5X, the first two rows.
    // The insertion point (3, 4) goes back to (0, 0).
    EXPECT_TRUE(isSameMatrix(xform, matrixOfRows({{0.0, 0.5, 0.0, -2.0}, {-0.5, 0.0, 0.0, 1.5}, {0.0, 0.0, 0.5, 0.0}})));

    TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForRead);
    EXPECT_TRUE(isSameMatrix(pReference->blockTransform() * xform, TyGeMatrix3d::kIdentity));
}

TEST_F(ViewTransformsTest, SketchModelSpaceToViewModelSpaceOfViewBlockAtIdentityIsIdentity)
{
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), addBlockReference({0.0, 0.0, 0.0}));
    TyGeMatrix3d xform = stale();
    // Identity is also what a failed call leaves in the output, so the matrix means something only
    // once the status is known to be eOk.
    ASSERT_EQ(imp().sketchModelSpaceToViewModelSpaceXform(xform), Tyrn::eOk);
    EXPECT_TRUE(isSameMatrix(xform, TyGeMatrix3d::kIdentity));
}

// The sketch block reference stands left: its block holds the view block reference.
TEST_F(ViewTransformsTest, BlockTransformProductAppliesTheRightReferenceFirst)
{
    const TyDbObjectId sketchId = addBlockReference({10.0, 20.0, 0.0}, kQuarterTurn);
    const TyDbObjectId viewId = addBlockReference({1.0, 0.0, 0.0});
    TyGeMatrix3d xform = stale();
    ASSERT_EQ(TyDbImpViewRep::blockTransformProduct(sketchId, viewId, xform), Tyrn::eOk);
    // The view reference first moves (x, y) to (x + 1, y). The sketch reference turns that into
    // (-y, x + 1) and moves it by (10, 20), which gives (10 - y, x + 21). With the factors swapped
    // the translation would be (11, 20) instead.
    EXPECT_TRUE(isSameMatrix(xform, matrixOfRows({{0.0, -1.0, 0.0, 10.0}, {1.0, 0.0, 0.0, 21.0}, {0.0, 0.0, 1.0, 0.0}})));
}

TEST_F(ViewTransformsTest, BlockTransformProductOfReferencesAtIdentityIsIdentity)
{
    TyGeMatrix3d xform = stale();
    ASSERT_EQ(TyDbImpViewRep::blockTransformProduct(addBlockReference({}), addBlockReference({}), xform), Tyrn::eOk);
    EXPECT_TRUE(isSameMatrix(xform, TyGeMatrix3d::kIdentity));
}

// The left reference is applied last, so an offset on it has to appear as a translation in front
// of the whole product, neither turned nor scaled by the view reference's quarter turn and factor
// 3.
TEST_F(ViewTransformsTest, TranslatingTheLeftReferenceTranslatesTheProduct)
{
    const TyDbObjectId viewId = addBlockReference({1.0, 2.0, 0.0}, kQuarterTurn, 3.0);
    const TyGeVector3d offset(-4.0, 6.0, 2.0);
    TyGeMatrix3d unmoved;
    TyGeMatrix3d moved;
    ASSERT_EQ(TyDbImpViewRep::blockTransformProduct(addBlockReference({}), viewId, unmoved), Tyrn::eOk);
    ASSERT_EQ(TyDbImpViewRep::blockTransformProduct(addBlockReference(offset), viewId, moved), Tyrn::eOk);
    EXPECT_TRUE(isSameMatrix(moved, TyGeMatrix3d::translation(offset) * unmoved));
}

// The left reference is opened before the right one and the first failure ends the call. The rows
// where both fail pair two different statuses to show this: null left with erased right gives
// eNullObjectId, erased left with null right gives eWasErased.
TEST_F(ViewTransformsTest, BlockTransformProductAnswersTheFirstFailingOpen)
{
    const TyDbObjectId good = addBlockReference({1.0, 0.0, 0.0});
    const TyDbObjectId erased = addBlockReference({2.0, 0.0, 0.0});
    erase(erased);
    struct Case {
        const char* what;
        TyDbObjectId left;
        TyDbObjectId right;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"no left reference", TyDbObjectId(), good, Tyrn::eNullObjectId},
        {"erased right reference", good, erased, Tyrn::eWasErased},
        {"both failing", TyDbObjectId(), erased, Tyrn::eNullObjectId},
        {"erased left, no right", erased, TyDbObjectId(), Tyrn::eWasErased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyGeMatrix3d xform = stale();
        EXPECT_EQ(TyDbImpViewRep::blockTransformProduct(c.left, c.right, xform), c.expected);
        EXPECT_TRUE(isSameMatrix(xform, TyGeMatrix3d::kIdentity));
    }
}

// Moving a view to another layer moves its image viewport and view block reference, in that
// order, and stops at the first step that fails.
TEST_F(ViewTransformsTest, SetLayerMovesImageViewportThenViewBlockReference)
{
    addLayer(u"VIEWS");
    // The view does not normally point at "other". One row uses it as an object of the wrong
    // class, and it must stay on layer 0 in every row.
    struct Ids {
        TyDbObjectId imageViewport;
        TyDbObjectId viewBlockReference;
        TyDbObjectId other;
    };
    struct Case {
        const char* what;
        void (*prepare)(ViewTransformsTest&, Ids&);
        const char16_t* layerName;
        Tyrn::ErrorStatus expected;
        const char16_t* imageViewportLayer;
        const char16_t* viewBlockReferenceLayer;
    };
    // A missing image viewport ends the move with eNotApplicable before the view block reference
    // is touched, whereas a missing view block reference is passed over with eOk. In the erased
    // row the viewport has already moved when the reference fails, and it is not moved back, so a
    // failed call can leave a view partly moved.
    const Case cases[] = {
        {"both moved", [](ViewTransformsTest&, Ids&) {}, u"VIEWS", Tyrn::eOk, u"VIEWS", u"VIEWS"},
        {"no image viewport", [](ViewTransformsTest&, Ids& ids) { ids.imageViewport = TyDbObjectId(); },
         u"VIEWS", Tyrn::eNotApplicable, u"0", u"0"},
        {"no view block reference", [](ViewTransformsTest&, Ids& ids) { ids.viewBlockReference = TyDbObjectId(); },
         u"VIEWS", Tyrn::eOk, u"VIEWS", u"0"},
        {"unknown layer", [](ViewTransformsTest&, Ids&) {}, u"NOSUCHLAYER", Tyrn::eKeyNotFound, u"0", u"0"},
        {"image viewport not a viewport", [](ViewTransformsTest&, Ids& ids) { ids.imageViewport = ids.other; },
         u"VIEWS", Tyrn::eNotThatKindOfClass, u"0", u"0"},
        {"erased view block reference", [](ViewTransformsTest& t, Ids& ids) { t.erase(ids.viewBlockReference); },
         u"VIEWS", Tyrn::eWasErased, u"VIEWS", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ids ids{addViewport({}), addBlockReference({}), addBlockReference({})};
        // Kept from before prepare changes the ids, so that the checks look at the entities
        // themselves even where the view no longer refers to them.
        const Ids made = ids;
        c.prepare(*this, ids);
        TyDbImpViewRepTestPeer::setImageViewportId(imp(), ids.imageViewport);
        TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), ids.viewBlockReference);

        EXPECT_EQ(imp().setLayer(c.layerName, true, false), c.expected);
        EXPECT_EQ(layerOf(made.imageViewport), TyString(c.imageViewportLayer));
        if (c.viewBlockReferenceLayer) {
            EXPECT_EQ(layerOf(made.viewBlockReference), TyString(c.viewBlockReferenceLayer));
        }
        EXPECT_EQ(layerOf(made.other), TyString(u"0"));
    }
}

TEST_F(ViewTransformsTest, SetLayerByIdMovesBothEntities)
{
    const TyDbObjectId layerId = addLayer(u"VIEWS");
    const TyDbObjectId imageViewportId = addViewport({});
    const TyDbObjectId referenceId = addBlockReference({});
    TyDbImpViewRepTestPeer::setImageViewportId(imp(), imageViewportId);
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), referenceId);

    EXPECT_EQ(imp().setLayer(layerId, true, false), Tyrn::eOk);
    EXPECT_EQ(layerOf(imageViewportId), TyString(u"VIEWS"));
    EXPECT_EQ(layerOf(referenceId), TyString(u"VIEWS"));

    // Bad ids are refused with statuses of their own: null with eNullObjectId, the id of something
    // other than a layer with eInvalidInput. The viewport stays on VIEWS, where the successful
    // call put it.
    EXPECT_EQ(imp().setLayer(TyDbObjectId(), true, false), Tyrn::eNullObjectId);
    EXPECT_EQ(imp().setLayer(referenceId, true, false), Tyrn::eInvalidInput);
    EXPECT_EQ(layerOf(imageViewportId), TyString(u"VIEWS"));
}

TEST_F(ViewTransformsTest, SetLayerLeavesAnImageViewportThatOthersReadAsItWas)
{
    addLayer(u"VIEWS");
    const TyDbObjectId imageViewportId = addViewport({});
    const TyDbObjectId referenceId = addBlockReference({});
    TyDbImpViewRepTestPeer::setImageViewportId(imp(), imageViewportId);
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp(), referenceId);
    {
        // The open reader makes setLayer fail on the image viewport, and the inner scope closes it
        // before the layers are checked. The view block reference comes second in the move, so it
        // stays on layer 0 too.
        TyDbObjectPointer<TyDbViewport> pReader(imageViewportId, TyDb::kForRead);
        EXPECT_EQ(imp().setLayer(u"VIEWS", true, false), Tyrn::eHadMultipleReaders);
    }
    EXPECT_EQ(layerOf(imageViewportId), TyString(u"0"));
    EXPECT_EQ(layerOf(referenceId), TyString(u"0"));
}
