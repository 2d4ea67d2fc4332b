#pragma once
// The state every view-core test with a database starts from: the host started with the module's
// registration, a folder of the test's own for drawings, and the helpers that put an object into a
// drawing and find it again after the drawing was reopened.
#include "db/TyDbDatabase.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// Exact comparisons: the filing forms keep every bit of a coordinate.
::testing::AssertionResult isSamePoint(const TyGePoint3d& actual, const TyGePoint3d& expected);
::testing::AssertionResult isSameVector(const TyGeVector3d& actual, const TyGeVector3d& expected);

class ViewRepDbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds the object to the drawing's named-objects dictionary under `key` and closes it.
    TyDbObjectId addToDictionary(TyDbDatabase& database, const char16_t* key, TyDbObject* pObject);
    // Saves the drawing, in the binary form or as text, and opens the file into a new database.
    std::unique_ptr<TyDbDatabase> reopened(TyDbDatabase& database, bool asText);
    // The id under `key` in the drawing's named-objects dictionary; null when there is none.
    TyDbObjectId idAt(TyDbDatabase& database, const char16_t* key);

private:
    std::string mFolder;
};
