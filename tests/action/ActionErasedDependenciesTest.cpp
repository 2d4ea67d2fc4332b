// What evaluation does about a view that lost what it depends on: its parent, its viewport, its
// border, or that was marked to go with an erased cut view.
#include "ActionGraphTest.h"

#include "action/TyDbAssocViewSymbolActionParam.h"
#include "assoc/TyDbAssocManager.h"
#include "db/TyDbLine.h"

#include <algorithm>

namespace {

// What a case takes from the view before evaluation. The parent, viewport and border are really
// erased, while kNeedBeErased just sets a mark on the body and leaves the objects in place.
enum class Loss { kNothing, kParent, kViewport, kBorder, kNeedBeErased };

TEST_F(ActionEvaluation, AViewThatLostWhatItCannotLiveWithoutGoesAndOneThatLostItsParentStaysUnaligned)
{
    struct Case {
        GraphView view;
        Loss loss;
        bool erased;
    };
    // The graph's cut views have no defining symbol here (the symbol tests give them theirs), so a
    // cut view goes at its first evaluation whatever it lost.
    const Case cases[] = {
        {kBase, Loss::kNothing, false},   {kTop, Loss::kNothing, false},
        {kSection, Loss::kNothing, true}, {kDetail, Loss::kNothing, true},
        {kTop, Loss::kParent, false},     {kSection, Loss::kParent, true},
        {kDetail, Loss::kParent, true},   {kBase, Loss::kViewport, true},
        {kTop, Loss::kViewport, true},    {kSection, Loss::kViewport, true},
        {kDetail, Loss::kViewport, true}, {kBase, Loss::kBorder, true},
        {kTop, Loss::kBorder, true},      {kSection, Loss::kBorder, true},
        {kDetail, Loss::kBorder, true},   {kBase, Loss::kNeedBeErased, true},
        {kTop, Loss::kNeedBeErased, true}, {kSection, Loss::kNeedBeErased, true},
        {kDetail, Loss::kNeedBeErased, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << int(c.view) << ", loss " << int(c.loss));
        // A case may erase the view, its parent or their parts, so each one starts from a newly
        // made graph.
        remake();
        // The parent keeps a symbol of its own, which no erased child takes with it.
        const TyDbObjectId symbolTargetId = addToSheet(new TyDbLine);
        {
            TyDbObjectPointer<Body> pBase(mGraph[kBase].bodyId, TyDb::kForWrite);
            TyDbAssocActionParam* pParam = nullptr;
            int index = -1;
            ASSERT_EQ(pBase->addParam(Body::kViewSymbolParamName, TyDbAssocViewSymbolActionParam::desc(), pParam,
                                      index),
                      Tyrn::eOk);
            // The id is kept because the new parameter has to be closed here and opened again by
            // its own type before it can be given its object. pParam may not be used after the
            // close.
            const TyDbObjectId paramId = pParam->objectId();
            pParam->close();
            pBase.close();
            TyDbObjectPointer<TyDbAssocViewSymbolActionParam> pSymbolParam(paramId, TyDb::kForWrite);
            ASSERT_EQ(pSymbolParam->setObject(symbolTargetId), Tyrn::eOk);
        }
        // Taken before the loss is inflicted, so that a view that survives can be compared with
        // its untouched state.
        const uint32_t flagsBefore = flagsOf(c.view);
        switch (c.loss) {
        case Loss::kNothing: break;
        case Loss::kParent: eraseObject(mGraph[kBase].actionId); break;
        case Loss::kViewport: eraseObject(mGraph[c.view].viewportId); break;
        case Loss::kBorder: eraseObject(mGraph[c.view].borderId); break;
        case Loss::kNeedBeErased: {
            TyDbObjectPointer<Body> pBody(mGraph[c.view].bodyId, TyDb::kForWrite);
            pBody->setNeedBeErased(true);
            break;
        }
        }
        // Done in every case, kNothing included, so that the cases differ in the loss and not in
        // whether the view was marked.
        markChanged(c.view);
        // Drops what the preparation recorded, so the count below covers this evaluation alone.
        mTrace.clear();
        const auto pCallback = namingCallback();
        ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get(), pCallback.get()), Tyrn::eOk);

        const std::string erasedLine = "error view" + std::to_string(int(c.view)) + " 20095";
        // The error must be reported exactly once for a view that goes and not at all for one that
        // stays, so a second report for the same view would fail too.
        EXPECT_EQ(std::count(mTrace.begin(), mTrace.end(), erasedLine), c.erased ? 1 : 0);
        EXPECT_EQ(mGraph[c.view].actionId.isErased(), c.erased);
        EXPECT_EQ(mGraph[c.view].viewId.isErased(), c.erased);
        if (c.loss != Loss::kParent && !c.erased) {
            EXPECT_EQ(flagsOf(c.view), flagsBefore);
        } else if (c.loss == Loss::kParent && !c.erased) {
            const uint32_t flags = flagsOf(c.view);
            // Masking both bits checks two things in one comparison: kNoAlignment must be set and
            // kAlignmentBroken must be clear.
            EXPECT_EQ(flags & (Body::kNoAlignment | Body::kAlignmentBroken), Body::kNoAlignment);
            TyDbObjectPointer<Body> pBody(mGraph[c.view].bodyId, TyDb::kForRead);
            EXPECT_TRUE(pBody->paramAtName(Body::kViewRepParamName).isNull());
            EXPECT_FALSE(pBody->isAligned());
        }
        if (c.loss != Loss::kParent) {
            TyDbObjectPointer<Body> pBase(mGraph[kBase].bodyId, TyDb::kForRead);
            // The base view may itself be the one that went, as with kBase and Loss::kViewport.
            // Its body then need not open, and there is no symbol parameter to count.
            if (pBase.openStatus() == Tyrn::eOk) {
                // The symbol parameter added above must still be there, so a child view that goes
                // may not take along a symbol that is not its own.
                EXPECT_EQ(pBase->paramsAtName(Body::kViewSymbolParamName).length(), 1);
            }
        }
    }
}

// A parameter that lost its object goes; a lost label leaves the label hidden for good. The
// parameters that decide the view's fate, and the hatch manager, which mends its own hatches,
// stay.
TEST_F(ActionEvaluation, AParameterThatLostItsObjectGoesAndALostLabelStaysHidden)
{
    struct Case {
        const char16_t* name;
        bool removed;
        bool labelHidden;
    };
    const Case cases[] = {
        {Body::kViewLabelParamName, true, true},
        {u"OtherParamName", true, false},
        {Body::kHatchManagerParamName, false, false},
        {Body::kViewRepParamName, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << TyString(c.name).utf8());
        remake();
        TyDbObjectId paramId;
        {
            TyDbObjectPointer<Body> pBody(mGraph[kTop].bodyId, TyDb::kForRead);
            paramId = pBody->paramAtName(c.name);
        }
        // When the top view has no parameter of this name yet, one is added that refers to a new
        // line, so every row has a parameter to mark.
        if (paramId.isNull()) {
            addReadParam(kTop, c.name, addToSheet(new TyDbLine));
            TyDbObjectPointer<Body> pBody(mGraph[kTop].bodyId, TyDb::kForRead);
            paramId = pBody->paramAtName(c.name);
        }
        {
            TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForWrite);
            // The erased status is set on the parameter directly and nothing is really erased. The
            // scope closes the parameter so that evaluation can open it.
            ASSERT_EQ(pParam->setStatus(kErasedAssocStatus, false), Tyrn::eOk);
        }
        const uint32_t flagsBefore = flagsOf(kTop);
        TyHvRecordingEvaluationCallback callback(mTrace);
        evaluate(kTop, callback);
        EXPECT_FALSE(mGraph[kTop].actionId.isErased());
        // Removal is checked from both ends: the parameter object must be erased, and the body
        // must no longer find anything under its name.
        EXPECT_EQ(paramId.isErased(), c.removed);
        TyDbObjectPointer<Body> pBody(mGraph[kTop].bodyId, TyDb::kForRead);
        EXPECT_EQ(pBody->paramAtName(c.name).isNull(), c.removed);
        EXPECT_EQ(pBody->isShowLabelOverriden(), c.labelHidden);
        // The label override bit is masked out because the line above has already checked it. The
        // other flags must be the same as before in every row.
        EXPECT_EQ(flagsOf(kTop) & ~Body::kShowLabelOverride, flagsBefore & ~Body::kShowLabelOverride);
    }
}

}
