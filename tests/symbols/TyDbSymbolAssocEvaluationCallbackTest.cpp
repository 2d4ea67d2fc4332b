// The symbols' evaluation callback on the section line of the plate's base view: a moved symbol's
// definition brought up to date when the next action evaluates, private copies handed out for a
// drag preview and dropped at the end of the drawing's evaluation, the mode answered on the model
// tab and on a layout, the callback withdrawn by the removal pass, and the constraint-group
// extension of the symbols.
#include "TyHvSketchFixture.h"

#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "assoc/TyDbAssoc2dConstraintGroupPE.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocManager.h"
#include "assoc/TyDbAssocNetwork.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "module/TyDezirOzoObjRegistration.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbSymbolAssocEvaluationCallback.h"
#include "symbols/TyDbSymbolEvaluationRelease.h"
#include "symbols/TyGripViewSymbolAppData.h"
#include "symbols/TyRxImpSketchObject.h"
#include "symbols/TyRxSketchClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// The kind stored in the grip data when a test drags a section point; the index beside it chooses
// the point.
constexpr uint32_t kPointGrip = 0;

// A global callback of the test's own: the drag sample it reports, and the actions whose
// evaluation began.
class DragSampleProbe : public TyDbAssocEvaluationCallback {
public:
    TyDbAssocDraggingState draggingState() const override { return mState; }
    // Ids go into a set, so an action that begins several times in one evaluation still counts
    // once. Tests clear the set before the evaluation they want to observe.
    void beginActionEvaluation(TyDbAssocAction* pAction) override { mBegun.insert(pAction->objectId()); }

    TyDbAssocDraggingState mState = kNotDraggingAssocDraggingState;
    std::set<TyDbObjectId> mBegun;
};

class SymbolEvaluationCallbackTest : public TyHvSketchTest {
protected:
    // The base class comes first because the database it provides is made the working one here.
    // TearDown goes the other way and withdraws the database before the base class cleans up.
    void SetUp() override
    {
        TyHvSketchTest::SetUp();
        tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
    }

    void TearDown() override
    {
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
        TyHvSketchTest::TearDown();
    }

    // A section line (0, 0), (40, 0), (60, 30) with its definition in a new section sketch, put
    // on Layout1 when `resident`.
    TyDbObjectId makeSymbol(bool resident, std::unique_ptr<TyDbSectionSymbol>& pLoose)
    {
        auto pSymbol = std::make_unique<TyDbSectionSymbol>();
        pSymbol->setOwningViewRep(mViewId);
        pSymbol->setSymbolStyleId(mSheet.sectionStyleId);
        pSymbol->setSectionPoints({{0, 0, 0}, {40, 0, 0}, {60, 30, 0}});
        pSymbol->setLabelNameAt(0, u"A");
        TyRxSectionSketch* pSketch = manager().create<TyRxSectionSketch>();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns an id.
        EXPECT_NE(pSketch, nullptr);
        EXPECT_EQ(pSymbol->createDefinition(pSketch), Tyrn::eOk);
        // Each call replaces the remembered definition and sketch, so after a second symbol the
        // helpers refer to that one only.
        mDefinitionId = pSketch->definitionEntityId();
        mpSketch = pSketch;
        // A loose symbol plays the dragged copy: the caller owns it through pLoose and gets a null
        // id. A resident one goes to the layout and leaves pLoose untouched.
        if (!resident) {
            pLoose = std::move(pSymbol);
            return TyDbObjectId();
        }
        return addToLayout(pSymbol.release());
    }

    // The definition is opened and closed within each call, so reading a vertex never blocks an
    // update between two reads.
    TyGePoint3d definitionVertex(unsigned index) const
    {
        TyDbObjectPointer<TyDbPolyline> pDefinition(mDefinitionId, TyDb::kForRead);
        TyGePoint3d vertex;
        pDefinition->getPointAt(index, vertex);
        return vertex;
    }

    // What the host's global callbacks hand out in place of the object.
    static TyDbObject* substituteFor(const TyDbObjectId& id)
    {
        // Stays null when no callback offers a substitute. The question goes through the host's
        // combined callback and not straight to the symbols' own, so it also shows whether that
        // one is registered.
        TyDbObject* pSubstitute = nullptr;
        TyDbAssocManager::globalEvaluationMultiCallback()->beginActionEvaluationUsingObject(nullptr, id, true, true,
                                                                                            pSubstitute);
        return pSubstitute;
    }

    TyDbObjectId mDefinitionId;
    TyRxSectionSketch* mpSketch = nullptr;
};

TEST_F(SymbolEvaluationCallbackTest, AMovedSymbolsDefinitionIsUpdatedWhenTheNextActionEvaluates)
{
    std::unique_ptr<TyDbSectionSymbol> pNone;
    const TyDbObjectId symbolId = makeSymbol(true, pNone);
    const TyGePoint3d before = definitionVertex(1);
    {
        // The block closes the symbol before the action begins, so the callback finds it free to
        // open.
        TyDbObjectPointer<TyDbSectionSymbol> pSymbol(symbolId, TyDb::kForWrite);
        ASSERT_EQ(pSymbol.openStatus(), Tyrn::eOk);
        TyGripViewSymbolAppData grip({40, 0, 0}, kPointGrip, 1);
        ASSERT_EQ(pSymbol->moveGripPointsAt(TyDbVoidPtrArray{&grip}, {0, 5, 0}, 0), Tyrn::eOk);
    }
    EXPECT_EQ(definitionVertex(1), before) << "the definition waits for the next action";
    EXPECT_EQ(substituteFor(mDefinitionId), nullptr) << "a resident symbol's change makes no copy";

    auto* pAction = new TyDbAssocAction;
    TyDbObjectId actionId;
    ASSERT_EQ(mpDatabase->addTyDbObject(actionId, pAction), Tyrn::eOk);
    // The callback is called by hand for a bare action, which tests this one step without
    // evaluating a network.
    symbolEvaluationCallback()->beginActionEvaluation(pAction);
    pAction->close();
    const TyGePoint3d after = definitionVertex(1);
    EXPECT_NEAR(after.distanceTo(before), 5.0, 1e-9) << "the definition follows the moved point";
    // Vertex 0 must stay put, so its distance to the moved vertex becomes √(40² + 5²), about 40.3.
    // Together with the distance of 5 above, this rules out a definition that was shifted as a
    // whole.
    EXPECT_NEAR(definitionVertex(0).distanceTo(after), TyGePoint3d(0, 0, 0).distanceTo({40, 5, 0}), 1e-9);
}

TEST_F(SymbolEvaluationCallbackTest, ADragIsHandedPrivateCopiesThatTheEndOfTheDrawingsEvaluationDrops)
{
    std::unique_ptr<TyDbSectionSymbol> pDragged;
    makeSymbol(false, pDragged);
    const TyGePoint3d before = definitionVertex(1);
    TyGripViewSymbolAppData grip({40, 0, 0}, kPointGrip, 1);
    // Moving a symbol that is not in the database is what creates the private copy. The same move
    // on a resident symbol creates none.
    ASSERT_EQ(pDragged->moveGripPointsAt(TyDbVoidPtrArray{&grip}, {0, 5, 0}, 0), Tyrn::eOk);

    TyDbObject* pCopy = substituteFor(mDefinitionId);
    ASSERT_NE(pCopy, nullptr) << "actions that use the definition during the drag get the copy";
    EXPECT_TRUE(TyDbPolyline::cast(pCopy));
    EXPECT_EQ(pCopy->database(), nullptr);
    // The same pointer must come back, or actions within one drag could work on different versions
    // of the definition.
    EXPECT_EQ(symbolEvaluationCallback()->getDefinitionEntityCopy(mDefinitionId), pCopy) << "one copy per entity";
    EXPECT_EQ(definitionVertex(1), before) << "the resident definition is left alone";

    // The evaluation ends the life of the copy, so pCopy must not be used after this line.
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);
    EXPECT_EQ(substituteFor(mDefinitionId), nullptr) << "the drawing's evaluation dropped the copy";
    EXPECT_EQ(definitionVertex(1), before);
}

TEST_F(SymbolEvaluationCallbackTest, OnlyTheLastSampleOfADragMarksTheSketchNetworkForEvaluation)
{
    std::unique_ptr<TyDbSectionSymbol> pDragged;
    makeSymbol(false, pDragged);
    // The network is created when the sketch block has none, so there is an id to look for in the
    // probe.
    const TyDbObjectId networkId = TyDbAssocNetwork::getInstanceFromObject(sketchBlockId(), true, true);
    ASSERT_FALSE(networkId.isNull());
    DragSampleProbe probe;
    ASSERT_EQ(TyDbAssocManager::addGlobalEvaluationCallback(&probe, 0), Tyrn::eOk);
    // One evaluation runs before the cases to use up what the setup left pending. Otherwise the
    // first case could see the network evaluated for that reason.
    ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);

    struct Case {
        const char* name;
        TyDbAssocDraggingState state;
        bool evaluated;
    };
    const Case cases[] = {
        {"an intermediate sample", kIntermediateSampleAssocDraggingState, false},
        {"the last sample", kLastSampleAssocDraggingState, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyGripViewSymbolAppData grip({40, 0, 0}, kPointGrip, 1);
        // Each case drags again, because the evaluation at the end of the turn before dropped the
        // copy. The check below makes sure there is one to drop.
        ASSERT_EQ(pDragged->moveGripPointsAt(TyDbVoidPtrArray{&grip}, {0, 1, 0}, 0), Tyrn::eOk);
        ASSERT_NE(substituteFor(mDefinitionId), nullptr);
        probe.mState = c.state;
        // Cleared just before the evaluation, so the set holds only actions begun for this sample.
        probe.mBegun.clear();
        ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);
        EXPECT_EQ(probe.mBegun.count(networkId) == 1, c.evaluated);
    }
    // The probe is a local object, so it has to leave the global list before the test returns.
    TyDbAssocManager::removeGlobalEvaluationCallback(&probe);
}

TEST_F(SymbolEvaluationCallbackTest, TheModelTabAndAnEvaluationOutsideTheSketchesAnswerTheObjectsMode)
{
    // TILEMODE 1 is the model tab and 0 a layout; CVPORT 1 is paper space itself and higher values
    // are viewports. All four combinations must give the same answer.
    struct Case {
        const char* name;
        int16_t tileMode;
        int16_t currentViewport;
    };
    const Case cases[] = {
        {"model tab", 1, 2},
        {"model tab with paper space current", 1, 1},
        {"a viewport of the layout", 0, 2},
        {"paper space itself", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyDbStandInSystemVariables& variables = tydbHostApplicationServices()->standInSystemVariables();
        // Both variables are set before the evaluation starts, so it runs entirely under the
        // combination of this case.
        variables.setInteger(u"TILEMODE", c.tileMode);
        variables.setInteger(u"CVPORT", c.currentViewport);
        ASSERT_EQ(TyDbAssocManager::evaluateTopLevelNetwork(mpDatabase.get()), Tyrn::eOk);
        EXPECT_EQ(symbolEvaluationCallback()->evaluationMode(), kModifyObjectsAssocEvaluationMode);
    }
}

TEST_F(SymbolEvaluationCallbackTest, TheRemovalPassWithdrawsTheCallbackFromTheHost)
{
    std::unique_ptr<TyDbSectionSymbol> pDragged;
    makeSymbol(false, pDragged);
    TyDbEntity* pCopy = symbolEvaluationCallback()->getDefinitionEntityCopy(mDefinitionId);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(substituteFor(mDefinitionId), pCopy);
    // The symbol is destroyed while its class is still registered; the next step takes the class
    // away.
    pDragged.reset();
    unregisterDezirOzoObjClasses();
    EXPECT_EQ(substituteFor(mDefinitionId), nullptr) << "the host no longer reaches the callback";
    // Registering again gives the clean-up and later tests their classes back. The callback is
    // then asked for afresh, since a pointer from before the removal would be stale.
    registerDezirOzoObjClasses();
    EXPECT_EQ(symbolEvaluationCallback()->getDefinitionEntityCopy(TyDbObjectId()), nullptr);
    EXPECT_EQ(substituteFor(mDefinitionId), nullptr) << "a new callback starts without copies";
}

TEST_F(SymbolEvaluationCallbackTest, ASymbolIsConstrainedOnlyWhenAConstraintGroupUsesItsDefinition)
{
    // The extension is found through the class description, so one object answers for all section
    // symbols and takes the entity as an argument.
    auto* pExtension = TyDbAssoc2dConstraintGroupPE::cast(
        TyDbSectionSymbol::desc()->queryX(TyDbAssoc2dConstraintGroupPE::desc()));
    ASSERT_NE(pExtension, nullptr);
    std::unique_ptr<TyDbSectionSymbol> pSymbol;
    makeSymbol(false, pSymbol);
    // A loose symbol without a group, a null pointer and an entity of another class all answer
    // false instead of failing.
    EXPECT_FALSE(pExtension->isConstrained(pSymbol.get())) << "no constraint group uses the definition";
    EXPECT_FALSE(pExtension->isConstrained(nullptr));
    TyDbLine line({0, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(pExtension->isConstrained(&line));

    // Once the sketch's constraint group holds an edge of the definition, the symbol is
    // constrained.
    std::unique_ptr<TyDbSectionSymbol> pNone;
    // This second call also replaces mpSketch and mDefinitionId, so the group below gets the
    // definition of the resident symbol and not that of the loose one.
    const TyDbObjectId symbolId = makeSymbol(true, pNone);
    mpSketch->setSymbolObjId(symbolId);
    TyDbObjectPointer<TyDbSectionSymbol> pResident(symbolId, TyDb::kForRead);
    ASSERT_EQ(pResident.openStatus(), Tyrn::eOk);
    // The link between sketch and symbol is not enough: the answer stays false until a group holds
    // part of the definition.
    EXPECT_FALSE(pExtension->isConstrained(pResident.object()));
    TyDbObjectId groupId;
    // The true argument has the group created when the sketch has none, so a null id afterwards is
    // a failure.
    mpSketch->imp()->getConstraintGroup(groupId, true);
    ASSERT_FALSE(groupId.isNull());
    {
        // The block closes the group again, so it is free to be read when the symbol is asked once
        // more.
        TyDbObjectPointer<TyDbAssoc2dConstraintGroup> pGroup(groupId, TyDb::kForWrite);
        ASSERT_EQ(pGroup->addConstrainedGeometry(
                      TyDbFullSubentPath(mDefinitionId, TyDbSubentId(TyDb::kEdgeSubentType, 1))),
                  Tyrn::eOk);
    }
    EXPECT_TRUE(pExtension->isConstrained(pResident.object()));
}

}
