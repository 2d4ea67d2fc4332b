#pragma once
// What the tests of the drawing view's state share: a drawing on the host started with the module's
// registration, views put into it, a reach into the implementation's private companions, and a
// curve that counts its live copies.
#include "ViewRepDbSupport.h"

#include "ge/TyGeLinearEnt3d.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <memory>

// A curve of the test's own: it carries a tag and counts how many of its kind are alive, so that
// a test sees which curves a record owns and frees.
class TestCurve : public TyGeLineSeg3d {
public:
    explicit TestCurve(int tag);
    TestCurve(const TestCurve& other);
    ~TestCurve() override;
    TyGeEntity3d* copy() const override;

    int tag() const { return mTag; }
    static int liveCount() { return msLiveCount; }

private:
    int mTag;
    static int msLiveCount;
};

// Reaches the implementation's private operations and members, which its own later operations
// (filing, generation) use.
class TyDbImpViewRepTestPeer {
public:
    static TyDbViewRepLogical* logical(TyDbImpViewRep& imp) { return imp._logical(); }
    static void deleteLogical(TyDbImpViewRep& imp) { imp._deleteLogical(); }
    static TyRxSketchManager* sketchManager(TyDbImpViewRep& imp) { return imp._sketchManager(); }
    static void deleteSketchManager(TyDbImpViewRep& imp) { imp._deleteSketchManager(); }
    // Gives the view a manager of its own, as making its sketch block does.
    static void setSketchManager(TyDbImpViewRep& imp, TyRxSketchManager* pManager)
    {
        imp._deleteSketchManager();
        imp.mpSketchManager = pManager;
    }
    static TyDbViewRepBodyManager* bodyManager(TyDbImpViewRep& imp) { return imp._bodyManager(); }
    static void deleteBodyManager(TyDbImpViewRep& imp, bool clearCutBodies) { imp._deleteBodyManager(clearCutBodies); }
    static TyDbObjectId dashedLinetypeId(const TyDbImpViewRep& imp) { return imp.getDashedLTypeId(); }
    static int reassociateAnnotations(const TyDbImpViewRep& imp, const TyDbObjectIdArray& annotationIds,
                                      const TyDbObjectIdArray& curveIds)
    {
        return imp.reassociateAnnotations(annotationIds, curveIds);
    }
    static void setHiddenLineToggled(TyDbImpViewRep& imp) { imp.setHiddenLineToggled(false); }
    static void setStyleWord(TyDbImpViewRep& imp, uint32_t word) { imp.mStyleWord = word; }
    static uint32_t styleWord(const TyDbImpViewRep& imp) { return imp.mStyleWord; }
    static void setViewBorderId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBorderId = id; }
    static void setViewBlockReferenceId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBlockReferenceId = id; }
    static void setImageEntityId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mImageEntityId = id; }
    static void setImageViewportId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mImageViewportId = id; }
    static void setCutDefinitionIds(TyDbImpViewRep& imp, const TyArray<TyDbObjectId>& ids);
    static TyArray<TyDbObjectId> cutDefinitionIds(const TyDbImpViewRep& imp);
    static void setSelSetObjId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mSelSetObjId = id; }
    // Gives the view a sketch manager of its own keeping that sketch block reference.
    static void setSketchManager(TyDbImpViewRep& imp, const TyDbObjectId& sketchBlockReferenceId);

    // The companions' creators and erasers, which generation and erasure call.
    static Tyrn::ErrorStatus createViewRepSource(TyDbImpViewRep& imp, TyDbViewRepInfo* pInfo)
    {
        return imp.createViewRepSource(pInfo);
    }
    static Tyrn::ErrorStatus createSelSet(TyDbImpViewRep& imp, TyDbViewRepInfo* pInfo) { return imp.createSelSet(pInfo); }
    static Tyrn::ErrorStatus createViewRepOrientation(TyDbImpViewRep& imp, TyDbViewRepInfo* pInfo)
    {
        return imp.createViewRepOrientation(pInfo);
    }
    static Tyrn::ErrorStatus createViewRepOrientationDef(TyDbImpViewRep& imp, TyDbViewRepInfo* pInfo)
    {
        return imp.createViewRepOrientationDef(pInfo);
    }
    static Tyrn::ErrorStatus updateCutDefinition(TyDbImpViewRep& imp, const TyDbViewRepInfo* pInfo)
    {
        return imp.updateCutDefinition(pInfo);
    }
    static Tyrn::ErrorStatus generateHatchManager(TyDbImpViewRep& imp) { return imp.generateHatchManager(nullptr); }
    static Tyrn::ErrorStatus eraseSelSet(TyDbImpViewRep& imp) { return imp.eraseSelSet(); }
    static Tyrn::ErrorStatus eraseViewRepSource(TyDbImpViewRep& imp) { return imp.eraseViewRepSource(); }
    static Tyrn::ErrorStatus eraseViewRepOrientation(TyDbImpViewRep& imp) { return imp.eraseViewRepOrientation(); }
    static Tyrn::ErrorStatus eraseViewRepOrientationDef(TyDbImpViewRep& imp) { return imp.eraseViewRepOrientationDef(); }
    static Tyrn::ErrorStatus eraseViewRepCutDefinitions(TyDbImpViewRep& imp) { return imp.eraseViewRepCutDefinitions(); }
};

class ViewRepStateTest : public ViewRepDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new view added to the drawing and left open for write; the test closes it.
    TyDbViewRep* addView(TyDbDatabase& database, const char16_t* key);
    // The view's implementation with the view opened for write, its modified mark cleared by a
    // close and reopen, so that a test sees what one call marks.
    TyDbImpViewRep& freshlyOpened(TyDbObjectId viewId);
    void closeView();

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbViewRep* mpView = nullptr;
    TyDbObjectId mViewId;
};
