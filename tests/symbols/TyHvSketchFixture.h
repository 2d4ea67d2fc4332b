#pragma once
// A drawing with the plate's base view made as the user-interface side makes it, so that
// sketches live in a real view's sketch block, beside the view's block reference, and reach the
// view's viewport and action; with helpers that put curves into the sketch block.
#include "TyHvPlateSheet.h"
#include "TyHvRecordingEventReactor.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGePoint2d.h"
#include "symbols/TyRxSketchManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TyDbEntity;

class TyHvSketchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The base view's manager; the view is closed again.
    TyRxSketchManager& manager() const;
    TyDbObjectId sketchBlockId() const;
    // Appends the entity to the view's sketch block (or to Layout1's block) and closes it.
    TyDbObjectId addToSketchBlock(TyDbEntity* pEntity) const;
    TyDbObjectId addToLayout(TyDbEntity* pEntity) const;
    // A polyline in the sketch block, in the xy plane, through the points with the bulges of
    // the segments starting at them (0 where none is given).
    TyDbObjectId addPolyline(const std::vector<TyGePoint2d>& points, bool closed,
                             const std::vector<double>& bulges = {}) const;
    // The entity's sketch mark: its tag, or -1 without one.
    int markOf(const TyDbObjectId& entityId) const;

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyHvPlateSheet::Sheet mSheet;
    TyHvRecordingEventReactor mEvents;
    TyDbObjectId mViewId;
};
