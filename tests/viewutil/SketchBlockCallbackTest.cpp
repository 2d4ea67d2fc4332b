// The callback of a sketch block's evaluation: which symbol sketches the evaluating actions
// modified, and the last error reported about each.
#include "SymbolGeometryTestSupport.h"

#include "symbols/TyDbViewSketchBlockTableRecordEvaluationCallback.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"

#include <gtest/gtest.h>

namespace {

using namespace TyHvViewGraph;
using Callback = TyDbViewSketchBlockTableRecordEvaluationCallback;

// Plays the part of the evaluating actions by hand and checks what the callback notes about the
// sketches of its manager. SetUp puts a section line and a circular detail boundary in the
// drawing, so the manager has two sketches to offer. The helper use() runs one round of begin,
// error and end on an object; the tests chain such rounds and then read the results. The order
// within a round matters, since an error counts only between begin and end, and only when begin
// names a sketch's entity for modification.
class SketchBlockCallback : public SymbolGeometryTest {
protected:
    void SetUp() override
    {
        SymbolGeometryTest::SetUp();
        mSection = addSectionLine({{0, 0, 0}, {40, 0, 0}}, true, viewId(kSection));
        mDetail = addDetailBoundary(TyDbDetailSymbol::kCircular, {120, 60, 0}, 20.0, viewId(kDetail));
    }

    TyDbObjectId definitionOf(const TyDbObjectId& symbolId) const { return sketchOf(symbolId)->definitionEntityId(); }

    // The action opens the object, reports the error (about the object, or about none), and lets
    // go.
    static void use(Callback& callback, const TyDbObjectId& objectId, bool modify,
                    Tyrn::ErrorStatus error = Tyrn::eOk, bool aboutTheObject = true)
    {
        TyDbObject* pSubstitute = nullptr;
        callback.beginActionEvaluationUsingObject(nullptr, objectId, true, modify, pSubstitute);
        // An error about no object goes in as a null id while the object is still in use, so a
        // sketch is current and must still not be blamed.
        callback.setActionEvaluationErrorStatus(nullptr, error, aboutTheObject ? objectId : TyDbObjectId(), nullptr);
        callback.endActionEvaluationUsingObject(nullptr, objectId, nullptr);
    }

    TyDbObjectId mSection;
    TyDbObjectId mDetail;
};

TEST_F(SketchBlockCallback, ASketchWhoseEntityIsModifiedGetsOneResultWithTheLastError)
{
    Callback callback(&parentManager(), TyDbObjectId(), kModifyActionAssocEvaluationMode);
    EXPECT_EQ(callback.evaluationMode(), kModifyActionAssocEvaluationMode);
    ASSERT_EQ(callback.symbolSketches().length(), 2);
    use(callback, definitionOf(mSection), false, Tyrn::eInvalidInput);
    EXPECT_TRUE(callback.getSymbolSketchEvaluationResults().isEmpty()) << "an object only read records nothing";

    // The detail's result goes from eInvalidInput to eNotApplicable and stays there through the
    // next two rounds. The detail is used before the section, the reverse of the order in which
    // SetUp added them, so the results cannot just follow the order of creation.
    use(callback, definitionOf(mDetail), true, Tyrn::eInvalidInput);
    use(callback, definitionOf(mDetail), true, Tyrn::eNotApplicable);
    use(callback, definitionOf(mDetail), true);
    use(callback, definitionOf(mDetail), true, Tyrn::eOutOfMemory, false);
    use(callback, definitionOf(mSection), true);
    const TyArray<Callback::SymbolSketchEvaluationResult*>& results = callback.getSymbolSketchEvaluationResults();
    ASSERT_EQ(results.length(), 2) << "one result per sketch, in the order first modified";
    EXPECT_EQ(results[0]->pSketch, sketchOf(mDetail));
    EXPECT_EQ(results[0]->errorStatus, Tyrn::eNotApplicable)
        << "the later error stays; no error and an error about no object change nothing";
    EXPECT_EQ(results[1]->pSketch, sketchOf(mSection));
    EXPECT_EQ(results[1]->errorStatus, Tyrn::eOk);

    // Between the uses no sketch is current: an error then is nobody's.
    callback.setActionEvaluationErrorStatus(nullptr, Tyrn::eInvalidInput, definitionOf(mSection), nullptr);
    EXPECT_EQ(results[1]->errorStatus, Tyrn::eOk);
    // An object of no sketch makes no sketch current either.
    use(callback, viewId(kBase), true, Tyrn::eInvalidInput);
    EXPECT_EQ(callback.getSymbolSketchEvaluationResults().length(), 2);
}

TEST_F(SketchBlockCallback, WithoutAManagerNoResultIsEverNoted)
{
    Callback callback(nullptr, viewId(kBase), kModifyObjectsAssocEvaluationMode);
    EXPECT_EQ(callback.viewSketchBlockTableRecordId(), viewId(kBase));
    EXPECT_TRUE(callback.symbolSketches().isEmpty());
    // The same round gives a result when there is a manager; here there is no sketch that the
    // entity could be matched to.
    use(callback, definitionOf(mSection), true, Tyrn::eInvalidInput);
    EXPECT_TRUE(callback.getSymbolSketchEvaluationResults().isEmpty());
}

}
