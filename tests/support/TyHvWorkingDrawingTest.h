#pragma once
// A test on the host as the module's tests start it (TyHvHost::start), with a new drawing of its
// own as the host's working database while the case runs.
#include "db/TyDbDatabase.h"

#include <gtest/gtest.h>

#include <memory>

class TyHvWorkingDrawingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TyDbDatabase* db() const { return mpDatabase.get(); }

    std::unique_ptr<TyDbDatabase> mpDatabase;
};
