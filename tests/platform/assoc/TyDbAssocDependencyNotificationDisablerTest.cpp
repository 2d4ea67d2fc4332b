/*
 * Checks that a disabler sets the program-wide notification switch for its own lifetime and then
 * puts back the state it found.
 */
#include "assoc/TyDbAssocDependencyNotificationDisabler.h"

#include "assoc/TyDbAssocTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The switch outlives any one test, so it is reset on both sides to keep one test's state out of
// the next.
class NotificationDisablerTest : public ::testing::Test {
protected:
    void SetUp() override { tydbResetAssocForTests(); }
    void TearDown() override { tydbResetAssocForTests(); }
};

}

TEST_F(NotificationDisablerTest, NotificationsAreOffOnlyWhileTheDisablerLives)
{
    EXPECT_FALSE(TyDbAssocDependencyNotificationDisabler::isDisabled());
    {
        const TyDbAssocDependencyNotificationDisabler disabler(true);
        EXPECT_TRUE(TyDbAssocDependencyNotificationDisabler::isDisabled());
    }
    EXPECT_FALSE(TyDbAssocDependencyNotificationDisabler::isDisabled());
}

TEST_F(NotificationDisablerTest, NestedScopesRestoreWhatEachFound)
{
    // Held on the heap so that its end can be placed before the last check.
    auto pOuter = std::make_unique<TyDbAssocDependencyNotificationDisabler>(true);
    {
        const TyDbAssocDependencyNotificationDisabler inner(true);
        EXPECT_TRUE(TyDbAssocDependencyNotificationDisabler::isDisabled());
    }
    EXPECT_TRUE(TyDbAssocDependencyNotificationDisabler::isDisabled());
    {
        // Passing false turns notifications on inside a disabled scope; leaving it must disable
        // them again.
        const TyDbAssocDependencyNotificationDisabler enabler(false);
        EXPECT_FALSE(TyDbAssocDependencyNotificationDisabler::isDisabled());
    }
    EXPECT_TRUE(TyDbAssocDependencyNotificationDisabler::isDisabled());
    pOuter.reset();
    EXPECT_FALSE(TyDbAssocDependencyNotificationDisabler::isDisabled());
}

TEST_F(NotificationDisablerTest, ResetTurnsNotificationsBackOn)
{
    // Still alive at the reset, which must win over it.
    const TyDbAssocDependencyNotificationDisabler stillLive(true);
    tydbResetAssocForTests();
    EXPECT_FALSE(TyDbAssocDependencyNotificationDisabler::isDisabled());
}
