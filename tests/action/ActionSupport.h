#pragma once
// What the view action's tests share: a drawing on the host started with the module's registration,
// and drawing views on its paper-space layout, each with a viewport, a view block reference drawn
// in it, a sketch block reference kept by the view's sketch manager, an image viewport, a border
// that keeps the viewport, and an action made by the factory.
#include "action/TyDbAssocViewRepActionBody.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectId.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// Reaches what the view and the body keep privately, to set up and inspect a fixture.
class TyDbImpViewRepTestPeer {
public:
    static void setViewBorderId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBorderId = id; }
    static void setImageViewportId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mImageViewportId = id; }
    static void setViewBlockReferenceId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBlockReferenceId = id; }
    static void addCutDefinitionId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mCutDefinitionIds.append(id); }
    // The view's first sketch manager, as making its sketch block gives it one.
    static void setSketchManager(TyDbImpViewRep& imp, TyRxSketchManager* pManager)
    {
        delete imp.mpSketchManager;
        imp.mpSketchManager = pManager;
    }
};

class TyDbAssocViewRepActionBodyTestPeer {
public:
    static uint32_t flags(const TyDbAssocViewRepActionBody& body) { return body.mFlags; }
    static void setFlags(TyDbAssocViewRepActionBody& body, uint32_t flags) { body.mFlags = flags; }
    static uint32_t dirtyFlags(const TyDbAssocViewRepActionBody& body) { return body.mDirtyFlags; }
    static void setAlignmentAngle(TyDbAssocViewRepActionBody& body, double angle) { body.mAlignmentAngle = angle; }
    // The drag preview's block reference and alignment line, when made.
    static bool hasPreview(const TyDbAssocViewRepActionBody& body) { return body.mpTransientBlockRef != nullptr; }
    static bool hasAlignmentLine(const TyDbAssocViewRepActionBody& body) { return body.mpTransientLine != nullptr; }
    // Re-places the entities from the placement they carry, as evaluation does with the hatches.
    static void transformAssocEntities(TyDbAssocViewRepActionBody& body, TyDbAssocDraggingState state,
                                       const TyDbObjectIdArray& ids)
    {
        body.transformAssocEntities(state, ids);
    }
    static void followParentViewBorder(TyDbAssocViewRepActionBody& body, TyDbAssocDraggingState state)
    {
        body.updateCurrentViewBorderFromParentViewBorder(state);
    }
    // The label update of an evaluation, run with the dirty bits given.
    static void updateViewLabel(TyDbAssocViewRepActionBody& body, uint32_t dirtyFlags, TyDbAssocDraggingState state,
                                bool borderDragged)
    {
        body.mDirtyFlags = dirtyFlags;
        body.updateViewLabel(state, borderDragged);
    }
    // The symbol steps of evaluation, one at a time.
    static void updateViewSymbols(TyDbAssocViewRepActionBody& body, TyDbAssocDraggingState state)
    {
        body.updateViewSymbols(state);
    }
    static void updateParentDetailSymbol(TyDbAssocViewRepActionBody& body) { body.updateParentDetailSymbol(); }
    static void symbolsChangedImmediately(TyDbAssocViewRepActionBody& body) { body.symbolsChangedImmediately(); }
    static bool isSymbolChangedDirectly(TyDbAssocViewRepActionBody& body, const TyDbObjectId& symbolId)
    {
        return body.isSymbolChangedDirectly(symbolId);
    }
};

// The objects of one view of the fixture.
struct TestView {
    TyDbObjectId viewId;
    // The main viewport (the one the view block reference is drawn in, kept by the border) and
    // the viewport of the view's shaded image.
    TyDbObjectId viewportId;
    TyDbObjectId imageViewportId;
    // The model-space reference of the view's sketch block, drawn in the main viewport.
    TyDbObjectId sketchBlockReferenceId;
    TyDbObjectId borderId;
    TyDbObjectId actionId;
    TyDbObjectId bodyId;
};

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TyDbDatabase* db() { return mpDatabase.get(); }

    // A view of that kind on the paper-space layout; with a parent, its action reads the parent's
    // action under the parent parameter's name.
    TestView makeView(TyDbViewRep::ViewType type, const TestView* pParent = nullptr);
    // The same view with its viewports, border, view block reference and sketch manager, before
    // the factory made its action.
    TestView makeViewWithoutAction(TyDbViewRep::ViewType type);
    // A new entity of model space that a parameter can aim at.
    TyDbObjectId addModelSpaceEntity();
    // A new object of the named-objects dictionary under `key`, closed.
    TyDbObjectId addToDictionary(const char16_t* key, TyDbObject* pObject);
    // Adds a parameter aimed at `targetId` to the view's action by hand.
    void addParam(const TestView& view, TyRxClass* pParamClass, const TyString& name, const TyDbObjectId& targetId,
                  bool readDependency, bool writeDependency);
    // Saves the drawing (as text when `asText`) and reads it into a new database.
    std::unique_ptr<TyDbDatabase> reopen(bool asText);

    // The body's flag word, read through a read opening.
    uint32_t flagsOf(const TyDbObjectId& bodyId);
    void setFlagsOf(const TyDbObjectId& bodyId, uint32_t flags);

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    std::string mFolder;
};
