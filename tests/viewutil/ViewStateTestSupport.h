#pragma once
// What the tests of the views' ids and state share: the view utilities' fixture, paper layouts,
// views kept in the named-objects dictionary, and a reach into a view's logical tree; and views on
// a layout, each with its main viewport, border and action.
#include "ViewUtilTestSupport.h"

#include "db/TyDbObjectId.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <cstdint>

// Reaches the view implementation's private making of its logical tree and the companions that
// only the view's own generation sets.
class TyDbImpViewRepTestPeer {
public:
    static TyDbViewRepLogical* logical(TyDbImpViewRep& imp) { return imp._logical(); }
    static void setImageViewportId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mImageViewportId = id; }
    static void setViewBorderId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBorderId = id; }
    static void setViewBlockReferenceId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBlockReferenceId = id; }
};

class ViewStateTest : public ViewUtilTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new paper layout of the drawing, with its block.
    TyDbObjectId addLayout(const char16_t* name, TyDbObjectId* pBlockId = nullptr);
    // A new view of that kind in the named-objects dictionary under `key`, closed.
    TyDbObjectId addView(const char16_t* key, TyDbViewRep::ViewType viewType = TyDbViewRep::kBaseView);
    // Gives the view a logical tree holding `bodyCount` bodies.
    void giveLogicalTree(TyDbObjectId viewId, int bodyCount);
};

// Views on a paper layout as the view action sees them: each has a viewport of the layout, a
// view block reference of model space drawn in it (which makes it the view's main viewport), a
// border that keeps the viewport and an action made by the factory; a dependent view's action
// has its parent parameter.
class ViewsOnLayoutTest : public ViewStateTest {
protected:
    void SetUp() override;

    // A view of that kind and index on the layout whose block is `mBlockId`.
    TyDbObjectId addViewOnLayout(TyDbViewRep::ViewType viewType, uint32_t viewIndex = 0,
                                 const TyDbObjectId& parentId = TyDbObjectId());
    // Gives the view an orientation object: it looks from `eye` at the origin with `up` upwards.
    void giveCamera(const TyDbObjectId& viewId, const TyGePoint3d& eye, const TyGeVector3d& up);
    // Gives the view's action the alignment to its parent along `angle`, as made views get it.
    void align(const TyDbObjectId& viewId, double angle);
    // The view's main viewport.
    TyDbObjectId viewportOf(const TyDbObjectId& viewId);

    TyDbObjectId mLayoutId;
    TyDbObjectId mBlockId;
};
