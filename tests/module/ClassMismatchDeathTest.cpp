#include "rx/TyRxClass.h"
#include "rx/TyRxObject.h"
#include "rx/TyRxTestSupport.h"

#include <gtest/gtest.h>

// Two different classes that carry the same run-time class name, as a module class and a foreign
// class clashing in the host's class dictionary would.
namespace ModuleSide {
class TyHvClashingClass : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyHvClashingClass);
};
TYRX_NO_CONS_DEFINE_MEMBERS(TyHvClashingClass, TyRxObject)
}

namespace ForeignSide {
class TyHvClashingClass : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyHvClashingClass);
};
TYRX_CONS_DEFINE_MEMBERS(TyHvClashingClass, TyRxObject)
}

namespace {

class ClassRegistration : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { tyrxResetRuntimeForTests(); }
};

TEST_F(ClassRegistration, RegisteringTheSameClassAgainKeepsItsOneDescriptor)
{
    ModuleSide::TyHvClashingClass::rxInit();
    TyRxClass* pFirst = ModuleSide::TyHvClashingClass::desc();
    ModuleSide::TyHvClashingClass::rxInit();
    EXPECT_EQ(ModuleSide::TyHvClashingClass::desc(), pFirst);
    EXPECT_EQ(tyrxFindTyRxClass(u"TyHvClashingClass"), pFirst);
}

TEST_F(ClassRegistration, ADifferentClassUnderATakenNameStopsTheProcess)
{
    ModuleSide::TyHvClashingClass::rxInit();
    EXPECT_DEATH(ForeignSide::TyHvClashingClass::rxInit(), "Class mismatch");
}

}
