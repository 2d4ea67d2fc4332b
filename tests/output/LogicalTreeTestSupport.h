#pragma once
// What the logical tree's tests share: a plain entity to stand for the curves of a view's
// geometry block, a fixture with the host started and a drawing, a small tree that uses every
// field of every level, and a description of a tree that round trips compare.
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectId.h"
#include "output/TyDbViewRepLogical.h"
#include "win/TyWinTypes.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// An entity with nothing but the common entity properties.
class TyDbLogicalTestEntity : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbLogicalTestEntity);
    TyDbLogicalTestEntity() = default;
};

class LogicalTreeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TyDbDatabase* db() { return mpDatabase.get(); }
    // A new entity in model space, closed.
    TyDbObjectId addEntity();
    TyDb::Visibility visibilityOf(TyDbObjectId entityId);
    void setVisibility(TyDbObjectId entityId, TyDb::Visibility visibility);

    // Two bodies (ids 7 and 2^32 + 5), the second with two features; edges with visible and
    // hidden segments on entities of the drawing, a silhouette, a full curve and thread data,
    // and every body field set.
    void fillSampleTree(TyDbViewRepLogical& tree);

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
};

// A GUID with the top bit set in every field, so that a sign lost anywhere shows.
GUID sampleGuid();

// Every field of every rep of the tree, one line per rep, in the tree's order; entity ids by
// handle. Parents that are not the rep or tree holding a rep show as a line of their own.
std::string describe(const TyDbViewRepLogical& tree);
