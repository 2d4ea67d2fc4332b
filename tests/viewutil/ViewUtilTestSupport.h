#pragma once
// What the view utilities' tests share: a plain entity, a reactor that counts how often an
// object is about to change, and a fixture with the host started, a drawing, and every
// process-wide switch of the view utilities and the association framework reset.
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectReactor.h"
#include "win/TyWinTypes.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// An entity with nothing but the common entity properties.
class TyDbViewUtilTestEntity : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewUtilTestEntity);
    TyDbViewUtilTestEntity() = default;
};

class TyDbModifyCounter : public TyDbObjectReactor {
public:
    TYRX_DECLARE_MEMBERS(TyDbModifyCounter);
    void openedForModify(const TyDbObject* pObject) override;
    int mOpenedForModify = 0;
};

class ViewUtilTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TyDbDatabase* db() { return mpDatabase.get(); }
    // A new entity in model space, closed, with a counter of its own.
    TyDbObjectId addEntity();
    TyDb::Visibility visibilityOf(TyDbObjectId entityId);
    // How often the entity was opened to be changed since it was added.
    int modificationsOf(TyDbObjectId entityId) const;

private:
    // Outlive the drawing, which tells them goodbye when it deletes its objects.
    std::vector<std::unique_ptr<TyDbModifyCounter>> mCounters;
    std::vector<TyDbObjectId> mCountedIds;
    std::unique_ptr<TyDbDatabase> mpDatabase;
};

bool operator==(const GUID& a, const GUID& b);
void PrintTo(const GUID& guid, std::ostream* pOut);

// A GUID with the top bit set in every field, so that a sign lost anywhere shows.
GUID testGuid();
