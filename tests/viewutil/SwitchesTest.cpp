/*
 * Checks the switches that hold for a scope or until they are set again: hidden entities,
 * dependency notifications, the view dirty check, the current entity and the drawing of view
 * borders. The scoped ones are read inside the block that holds the helper and again after it,
 * since their destructors put back the state they found. Visibility alone cannot show a needless
 * write, so the tests of hiding also compare how often an entity was modified.
 */
#include "viewutil/TyDbViewRepUtilSwitches.h"

#include "ViewUtilTestSupport.h"

#include "assoc/TyDbCompoundObjectId.h"
#include "db/TyDbObjectPointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using namespace TyDbViewRepUtil;

// A copy would run the restoring destructor a second time, possibly while the original is still in
// force. These are compile-time checks, so making a class copyable breaks the build instead of
// failing a test.
TEST(ScopedSwitches, CopyCannotRestoreStateWhileTheOriginalScopeLives)
{
    static_assert(!std::is_copy_constructible_v<MakeInvisibleHelper>);
    static_assert(!std::is_copy_assignable_v<MakeInvisibleHelper>);
    static_assert(!std::is_copy_constructible_v<ViewDirtyCheckDisabler>);
    static_assert(!std::is_copy_assignable_v<ViewDirtyCheckDisabler>);
    static_assert(!std::is_copy_constructible_v<TyDbAssocDependencyNotificationDisabler>);
    static_assert(!std::is_copy_assignable_v<TyDbAssocDependencyNotificationDisabler>);
}

class MakeInvisible : public ViewUtilTest {};

TEST_F(MakeInvisible, EntitiesAreHiddenWhileTheHelperLives)
{
    const TyDbObjectId first = addEntity();
    const TyDbObjectId second = addEntity();
    const TyDbObjectId untouched = addEntity();
    {
        // The helper needs a name: a temporary would be destroyed at the end of this statement and
        // show the entities again before the checks.
        const MakeInvisibleHelper helper(TyDbObjectIdArray{first, second});
        EXPECT_EQ(visibilityOf(first), TyDb::kInvisible);
        EXPECT_EQ(visibilityOf(second), TyDb::kInvisible);
        EXPECT_EQ(visibilityOf(untouched), TyDb::kVisible);
        EXPECT_TRUE(TyDbAssocDependencyNotificationDisabler::isDisabled());
    }
    EXPECT_EQ(visibilityOf(first), TyDb::kVisible);
    EXPECT_EQ(visibilityOf(second), TyDb::kVisible);
    // Zero, and not merely visible, proves that an entity outside the list was never written.
    EXPECT_EQ(modificationsOf(untouched), 0);
    EXPECT_FALSE(TyDbAssocDependencyNotificationDisabler::isDisabled());
}

// Four compound ids lead to two leaves, `shared` three times and `other` once. Each leaf is
// written once to hide it and once to show it, so the count ends at 2, where handling every id
// separately could give 6 for `shared`.
TEST_F(MakeInvisible, RepeatedLeavesAreNotShownTwice)
{
    const TyDbObjectId shared = addEntity();
    const TyDbObjectId other = addEntity();
    const TyDbObjectId outerReference = addEntity();
    TyDbCompoundObjectId throughReference;
    // `outerReference` is just a step on the way to the leaf `shared`; the checks at the end
    // require that it is neither hidden nor modified.
    ASSERT_EQ(throughReference.set(TyDbObjectIdArray{outerReference}, shared), Tyrn::eOk);
    const TyArray<TyDbCompoundObjectId> compoundIds = {
        TyDbCompoundObjectId(shared), throughReference, TyDbCompoundObjectId(other), TyDbCompoundObjectId(shared),
    };
    {
        const MakeInvisibleHelper helper(compoundIds);
        EXPECT_EQ(visibilityOf(shared), TyDb::kInvisible);
        EXPECT_EQ(visibilityOf(other), TyDb::kInvisible);
        EXPECT_EQ(modificationsOf(shared), 1);
    }
    EXPECT_EQ(visibilityOf(shared), TyDb::kVisible);
    EXPECT_EQ(modificationsOf(shared), 2);
    EXPECT_EQ(modificationsOf(other), 2);
    EXPECT_EQ(visibilityOf(outerReference), TyDb::kVisible);
    EXPECT_EQ(modificationsOf(outerReference), 0);
}

TEST_F(MakeInvisible, EntitiesThatCannotBeOpenedArePassedOver)
{
    const TyDbObjectId erased = addEntity();
    const TyDbObjectId heldOpen = addEntity();
    const TyDbObjectId plain = addEntity();
    {
        TyDbObjectPointer<TyDbEntity> pErased(erased, TyDb::kForWrite);
        ASSERT_EQ(pErased->erase(), Tyrn::eOk);
    }
    TyDbObjectId unread;
    // This gives a valid id for a handle under which the test has stored no object.
    ASSERT_EQ(db()->getTyDbObjectId(unread, true, TyDbHandle(uint64_t(0xFFFF0))), Tyrn::eOk);
    // Kept on the heap so that the entity can be closed at a chosen moment, after the helper's
    // scope has ended.
    auto pHeldOpen = std::make_unique<TyDbObjectPointer<TyDbEntity>>(heldOpen, TyDb::kForWrite);
    ASSERT_EQ(pHeldOpen->openStatus(), Tyrn::eOk);
    // Erasing may itself count as a modification, so the later check compares with this number and
    // not with 0.
    const int erasedModifications = modificationsOf(erased);
    {
        // `plain` stands last, so hiding it proves that the helper goes on after the four ids it
        // cannot open.
        const MakeInvisibleHelper helper(TyDbObjectIdArray{TyDbObjectId::kNull, erased, unread, heldOpen, plain});
        EXPECT_EQ(visibilityOf(plain), TyDb::kInvisible);
        EXPECT_EQ((*pHeldOpen)->visibility(), TyDb::kVisible);
    }
    // Closing it this late means that the entity was held during both the hiding and the
    // restoring, which is why its count stays 0.
    pHeldOpen.reset();
    EXPECT_EQ(visibilityOf(plain), TyDb::kVisible);
    EXPECT_EQ(modificationsOf(plain), 2);
    EXPECT_EQ(modificationsOf(heldOpen), 0);
    EXPECT_EQ(modificationsOf(erased), erasedModifications);
}

TEST_F(MakeInvisible, NotificationsStayOffWhenTheyWereOffBefore)
{
    const TyDbObjectId entity = addEntity();
    // With notifications already off, the helper must leave them off. Simply switching them on in
    // its destructor would pass the first test of this group but fail here.
    const TyDbAssocDependencyNotificationDisabler outer(true);
    {
        const MakeInvisibleHelper helper(TyDbObjectIdArray{entity});
    }
    EXPECT_TRUE(TyDbAssocDependencyNotificationDisabler::isDisabled());
}

TEST_F(MakeInvisible, SetVisibilityReachesEveryListedEntity)
{
    const TyDbObjectId first = addEntity();
    const TyDbObjectId second = addEntity();
    MakeInvisibleHelper helper(TyDbObjectIdArray{first, second});
    // The entities can be shown and hidden again during the helper's life, without ending it.
    helper.setVisibility(TyDb::kVisible);
    EXPECT_EQ(visibilityOf(first), TyDb::kVisible);
    EXPECT_EQ(visibilityOf(second), TyDb::kVisible);
    helper.setVisibility(TyDb::kInvisible);
    EXPECT_EQ(visibilityOf(first), TyDb::kInvisible);
    EXPECT_EQ(visibilityOf(second), TyDb::kInvisible);
}

class ProcessSwitches : public ViewUtilTest {};

TEST_F(ProcessSwitches, DirtyCheckDisablersRestoreWhatEachFound)
{
    EXPECT_FALSE(ViewDirtyCheckDisabler::disableViewDirtyCheck());
    {
        const ViewDirtyCheckDisabler outer;
        {
            const ViewDirtyCheckDisabler inner;
            EXPECT_TRUE(ViewDirtyCheckDisabler::disableViewDirtyCheck());
        }
        // An inner destructor that merely cleared the flag would make this false while `outer` is
        // still alive; it must put back the true it found.
        EXPECT_TRUE(ViewDirtyCheckDisabler::disableViewDirtyCheck());
    }
    EXPECT_FALSE(ViewDirtyCheckDisabler::disableViewDirtyCheck());

    // Here the flag is set by hand with no disabler alive, so the same rule is tested against a
    // value that did not come from another scope.
    ViewDirtyCheckDisabler::s_bDisableViewDirtyCheck = true;
    {
        const ViewDirtyCheckDisabler disabler;
    }
    EXPECT_TRUE(ViewDirtyCheckDisabler::s_bDisableViewDirtyCheck);
}

TEST_F(ProcessSwitches, CurrentEntityAnswersThePreviousOne)
{
    const TyDbObjectId first = addEntity();
    const TyDbObjectId second = addEntity();
    EXPECT_TRUE(getCurrentEntity().isNull());
    // The setter returns what it replaces, so the calls form a chain: null, then `first`, then
    // `second`. A caller can keep the result and set it back later.
    EXPECT_TRUE(setCurrentEntity(first).isNull());
    EXPECT_EQ(setCurrentEntity(second), first);
    EXPECT_EQ(getCurrentEntity(), second);
    EXPECT_EQ(setCurrentEntity(TyDbObjectId::kNull), second);
    EXPECT_TRUE(getCurrentEntity().isNull());
}

TEST_F(ProcessSwitches, DoNotDrawBorderKeepsItsValueUntilChanged)
{
    EXPECT_FALSE(isDoNotDrawViewBorder());
    setDoNotDrawViewBorder(true);
    EXPECT_TRUE(isDoNotDrawViewBorder());
    // No scope object restores this setting, so the test puts it back itself.
    setDoNotDrawViewBorder(false);
    EXPECT_FALSE(isDoNotDrawViewBorder());
}
