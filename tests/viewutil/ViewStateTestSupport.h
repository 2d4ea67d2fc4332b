#pragma once
// What the tests of the views' ids and state share: the view utilities' fixture with the drawing
// view's classes registered, paper layouts, views kept in the named-objects dictionary, and a
// reach into a view's logical tree.
#include "ViewUtilTestSupport.h"

#include "db/TyDbObjectId.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

// Reaches the view implementation's private making of its logical tree and its image viewport,
// which only the view's own generation sets.
class TyDbImpViewRepTestPeer {
public:
    static TyDbViewRepLogical* logical(TyDbImpViewRep& imp) { return imp._logical(); }
    static void setImageViewportId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mImageViewportId = id; }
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
