#pragma once
// What the model-space tests share: a started host with one drawing, views on a paper layout
// (each with its viewport, border, view block reference and action), a model-space source for
// them and their selection sets.
#include "db/TyDbObjectId.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <gtest/gtest.h>

#include <memory>

class TyDbDatabase;
class TyDbEntity;
class TyDbObject;

// Reaches what only the view's own generation and erase do.
class TyDbImpViewRepTestPeer {
public:
    static void setViewBorderId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBorderId = id; }
    static void setViewBlockReferenceId(TyDbImpViewRep& imp, const TyDbObjectId& id)
    {
        imp.mViewBlockReferenceId = id;
    }
    static Tyrn::ErrorStatus eraseSelSet(TyDbImpViewRep& imp) { return imp.eraseSelSet(); }
    static TyDbViewRepLogical* logical(TyDbImpViewRep& imp) { return imp._logical(); }
};

class ModelSpaceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TyDbDatabase* db() { return mpDatabase.get(); }

    // Appends the entity to the block and closes it.
    TyDbObjectId appendToBlock(const TyDbObjectId& blockId, TyDbEntity* pEntity);
    TyDbObjectId appendToModelSpace(TyDbEntity* pEntity);
    // A closed object of the drawing without owner.
    TyDbObjectId addObject(TyDbObject* pObject);
    // A view on the layout whose block is `mBlockId`, of a source of that kind (none for
    // kSourceNotDefined), a child of `parentId` when given.
    TyDbObjectId addView(TyDbViewRep::SourceType sourceType = TyDbViewRep::kModelSpaceSource,
                         const TyDbObjectId& parentId = TyDbObjectId());
    // Gives the view a new selection set holding `ids`; an empty array of ids still makes one.
    TyDbObjectId giveSelSet(const TyDbObjectId& viewId, const TyDbObjectIdArray& ids);
    // Makes the view name a selection set (null for none).
    void setSelSet(const TyDbObjectId& viewId, const TyDbObjectId& selSetId);

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbObjectId mLayoutId;
    TyDbObjectId mBlockId;
    TyDbObjectId mModelSpaceSourceId;
    TyDbObjectId mLumbraSourceId;
};
