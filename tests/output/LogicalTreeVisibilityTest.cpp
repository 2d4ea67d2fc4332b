// Showing and hiding the entities drawn for the edges of a view's logical tree.
#include "LogicalTreeTestSupport.h"

#include "TyHvRecordingEventReactor.h"

#include "db/TyDbObjectPointer.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "viewutil/TyDbViewRepUtilEdgeStyle.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace {

constexpr TyDb::Visibility kShown = TyDb::kVisible;
constexpr TyDb::Visibility kHidden = TyDb::kInvisible;

// Installs a recording events interface that names the view-edge layers, for one test.
class LayerNamingEvents {
public:
    LayerNamingEvents()
    {
        mReactor.answers.viewEdgeLayerName = u"TYLOGICALTEST_EDGES";
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mReactor);
    }
    // Clears the interface instead of putting back an earlier one, so a nested instance would
    // leave none installed for the outer one.
    ~LayerNamingEvents() { TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr); }
    // The manager holds the address of this object's own mReactor. A copy would clear the
    // installed interface on its destruction while the original was still in use.
    LayerNamingEvents(const LayerNamingEvents&) = delete;
    LayerNamingEvents& operator=(const LayerNamingEvents&) = delete;

private:
    TyHvRecordingEventReactor mReactor;
};

// Gives a null id when the entity does not open, without recording a failure, so callers must
// compare the result with an id known not to be null.
TyDbObjectId layerOf(const TyDbObjectId& entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    return pEntity ? pEntity->layerId() : TyDbObjectId();
}

}

class EdgeVisibilityTest : public LogicalTreeTest {
protected:
    // One edge of `edgeType` with a visible and a hidden segment, on a body that shows hidden
    // lines or not; both entities start shown or hidden as `start` says.
    void makeEdge(uint32_t edgeType, bool showHidden, TyDb::Visibility start)
    {
        TyDbBodyInstanceRep* pBody = mTree.addBodyInstanceRep(1);
        pBody->setShowHiddenLine(showHidden);
        mpEdge = pBody->addFeatureRep(1)->addEdgeRep(1);
        mpEdge->setEdgeType(edgeType);
        mVisibleId = addEntity();
        mHiddenId = addEntity();
        setVisibility(mVisibleId, start);
        setVisibility(mHiddenId, start);
        mpEdge->addEdgeSegment({mVisibleId, true});
        mpEdge->addEdgeSegment({mHiddenId, false});
    }

    TyDbViewRepLogical mTree;
    // Points into mTree, so it dangles once the body reps are cleared and until makeEdge sets it
    // again.
    TyDbEdgeRep* mpEdge = nullptr;
    TyDbObjectId mVisibleId;
    TyDbObjectId mHiddenId;
};

TEST_F(EdgeVisibilityTest, VisiblePartsFollowTheCallerHiddenPartsTheirBody)
{
    // The filter is passed by pointer because null, meaning no filter, differs from a filter that
    // is false. The table therefore needs variables whose address it can take.
    const bool kTrue = true;
    const bool kFalse = false;
    struct Case {
        const char* what;
        uint32_t edgeType;
        bool showHidden;
        const bool* pFilter;
        bool visible;
        TyDb::Visibility start;
        TyDb::Visibility visiblePart;
        TyDb::Visibility hiddenPart;
    };
    // The second and sixth rows differ only in the edge type. Type 1 keeps its hidden part shown
    // because the body shows hidden lines, while type 64 hides it as the caller asks. In the
    // fourth row the caller also asks to hide, but the false filter leaves the visible part as it
    // started.
    const Case cases[] = {
        {"shown, no filter", 1, false, nullptr, true, kHidden, kShown, kHidden},
        {"hidden, no filter", 1, true, nullptr, false, kShown, kHidden, kShown},
        {"filter true lets visible parts change", 1, false, &kTrue, false, kShown, kHidden, kHidden},
        {"filter false leaves visible parts alone", 1, true, &kFalse, false, kShown, kShown, kShown},
        {"filter false still applies to hidden parts", 1, false, &kFalse, true, kShown, kShown, kHidden},
        {"bend extent of a body showing hidden lines follows the caller", 64, true, nullptr, false, kShown, kHidden,
         kHidden},
        {"bend extent shown with hidden lines", 64, true, nullptr, true, kHidden, kShown, kShown},
        {"bend extent of a body without hidden lines stays hidden", 64, false, nullptr, true, kShown, kShown,
         kHidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // makeEdge adds body 1 anew for each case, so the body of the case before must go first.
        // The earlier entities stay in the drawing, but no edge refers to them any more.
        mTree.clearBodyInstanceReps();
        makeEdge(c.edgeType, c.showHidden, c.start);
        EXPECT_EQ(mpEdge->updateViewEdgeVisibility(c.pFilter, c.visible), Tyrn::eOk);
        EXPECT_EQ(visibilityOf(mVisibleId), c.visiblePart);
        EXPECT_EQ(visibilityOf(mHiddenId), c.hiddenPart);
    }
}

TEST_F(EdgeVisibilityTest, AnswersTheStatusOfTheLastSegmentHandled)
{
    makeEdge(1, true, kShown);
    // An edge without segments, and without a parent, has nothing to update and answers eOk.
    EXPECT_EQ(TyDbEdgeRep(2).updateViewEdgeVisibility(nullptr, false), Tyrn::eOk);

    // Holding the entity open for read makes the update fail to open it for write. Its segment was
    // added last, so its error is the answer, although the visible part before it was still
    // hidden.
    TyDbObjectPointer<TyDbEntity> pOpen(mHiddenId, TyDb::kForRead);
    EXPECT_EQ(mpEdge->updateViewEdgeVisibility(nullptr, false), Tyrn::eWasOpenForRead);
    EXPECT_EQ(visibilityOf(mVisibleId), kHidden);
    // The entity has to be closed before the next update, which would otherwise fail on the hidden
    // part again.
    pOpen.close();

    // A null entity id in the last place does not turn the answer into an error, and the segments
    // before it are still updated.
    mpEdge->addEdgeSegment({TyDbObjectId(), true});
    EXPECT_EQ(mpEdge->updateViewEdgeVisibility(nullptr, true), Tyrn::eOk);
    EXPECT_EQ(visibilityOf(mHiddenId), kShown);
}

TEST_F(EdgeVisibilityTest, FeatureUpdatesTheEdgesOfTheMaskedTypes)
{
    makeEdge(32, true, kShown);
    TyDbFeatureRep* pFeature = mpEdge->parent();
    TyDbEdgeRep* pOther = pFeature->addEdgeRep(2);
    pOther->setEdgeType(64);
    const TyDbObjectId otherId = addEntity();
    pOther->addEdgeSegment({otherId, true});

    // The mask is 48. Type 32 shares a bit with it and is hidden, while type 64 shares none and
    // stays shown until the next call names it.
    EXPECT_EQ(pFeature->updateViewEdgeVisibility(32 | 16, nullptr, false), Tyrn::eOk);
    EXPECT_EQ(visibilityOf(mVisibleId), kHidden);
    EXPECT_EQ(visibilityOf(otherId), kShown);
    EXPECT_EQ(pFeature->updateViewEdgeVisibility(64, nullptr, false), Tyrn::eOk);
    EXPECT_EQ(visibilityOf(otherId), kHidden);
}

TEST_F(EdgeVisibilityTest, ReferenceEdgesAreHiddenOnlyWhenReferenceLinesAreOff)
{
    makeEdge(1, false, kHidden);
    TyDbFeatureRep* pFeature = mpEdge->parent();
    // Without a database both the feature and the edge refuse the call and leave the entities as
    // they were, still hidden from makeEdge.
    EXPECT_EQ(pFeature->updateReferenceEdge(nullptr, TyDbBodyInstanceRep::kReference, TyDbViewProp::kAsParts),
              Tyrn::eInvalidInput);
    EXPECT_EQ(mpEdge->updateReferenceEdge(nullptr, 0, TyDbViewProp::kAsParts), Tyrn::eInvalidInput);
    EXPECT_EQ(visibilityOf(mVisibleId), kHidden);

    // Both parts become visible, the hidden one too, although the body was made not to show hidden
    // lines.
    EXPECT_EQ(pFeature->updateReferenceEdge(db(), TyDbBodyInstanceRep::kReference, TyDbViewProp::kAsReference),
              Tyrn::eOk);
    EXPECT_EQ(visibilityOf(mVisibleId), kShown);
    EXPECT_EQ(visibilityOf(mHiddenId), kShown);
    EXPECT_EQ(mpEdge->updateReferenceEdge(db(), TyDbBodyInstanceRep::kReference, TyDbViewProp::kAsOff), Tyrn::eOk);
    EXPECT_EQ(visibilityOf(mVisibleId), kHidden);
    EXPECT_EQ(visibilityOf(mHiddenId), kHidden);
}

TEST_F(EdgeVisibilityTest, ReferenceEdgesGoOnTheLayerOfTheirKindAndVisibility)
{
    // Has to be in place before the update, and stay until the expected layers are looked up,
    // because it supplies the layer name.
    LayerNamingEvents events;
    makeEdge(8, false, kShown);
    const uint8_t bodyFlags = TyDbBodyInstanceRep::kReference;
    ASSERT_EQ(mpEdge->updateReferenceEdge(db(), bodyFlags, TyDbViewProp::kAsParts), Tyrn::eOk);
    for (const auto& [entityId, visible] : {std::pair{mVisibleId, true}, std::pair{mHiddenId, false}}) {
        SCOPED_TRACE(visible ? "visible part" : "hidden part");
        TyHalvornObj::ViewEdgeLayerStyleType styleType = TyHalvornObj::kNoViewEdgeLayer;
        // The inputs repeat those of the update above, including edge type 8. Only `visible`
        // differs between the two parts, so each is checked against the style for its own
        // visibility.
        TyDbViewRepUtil::getViewEdgeStyleIndex(db(), bodyFlags, 8, TyDbViewProp::kAsParts, visible, styleType);
        TyDbObjectId expected;
        EXPECT_EQ(TyDbHalvornMappingsUtil::getViewEdgeLayerId(db(), styleType, expected, false), Tyrn::eOk);
        // layerOf also returns a null id on failure, so a null expected layer would let the
        // comparison below pass without proving anything.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(layerOf(entityId), expected);
    }
}
