#pragma once
// What the association tests share: a body class of their own with a value and parameters by
// name, a drawing with an xrecord to depend on, an action in model space's network made on
// demand, and the round trip of a drawing through a file.
#include "assoc/TyDbAssocParamBasedActionBody.h"
#include "db/TyDbDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// A body holding one value of its own after the base body's data.
class TyAssocTestBody : public TyDbAssocParamBasedActionBody {
public:
    TYRX_DECLARE_MEMBERS(TyAssocTestBody);

    int32_t value() const;
    void setValue(int32_t value);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    int32_t mValue = 0;
};

class AssocTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TyDbDatabase* db() { return mpDatabase.get(); }
    // An action with a test body in model space's network.
    void makeAction(TyDbObjectId& actionId, TyDbObjectId& bodyId);
    // An xrecord in the named-objects dictionary under `key`.
    TyDbObjectId addXrecord(const char16_t* key);
    // Changes the xrecord's data through a write opening.
    void touch(TyDbObjectId xrecordId);
    // Saves the drawing (as text when `asText`) and reads it into a new database.
    std::unique_ptr<TyDbDatabase> reopen(bool asText);

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    std::string mFolder;
};
