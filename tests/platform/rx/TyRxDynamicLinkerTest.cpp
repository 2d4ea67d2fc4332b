/*
 * Checks what the dynamic linker remembers about applications and modules. The first test drives
 * the lock and MDI flags directly with made-up ids, and the second loads a real test module that
 * sets its own flags while it is loading.
 */
#include "TyRxModuleFixture.h"
#include "rx/TyRxDynamicLinker.h"

namespace {
using RxDynamicLinker = RxModuleTest;

// Each n from 0 to 3 gives a distinct address that stays the same for the whole run. The id serves
// as a key and nothing is read through it.
void* fakeAppId(int n)
{
    static char msIds[4];
    return &msIds[n];
}

TEST_F(RxDynamicLinker, RecordsWhatEachApplicationSaysAboutItself)
{
    TyRxDynamicLinker* pLinker = tyrxDynamicLinker();
    ASSERT_NE(pLinker, nullptr);
    void* pOne = fakeAppId(0);
    void* pTwo = fakeAppId(1);
    // An id the linker has never heard of counts as locked and not MDI aware.
    EXPECT_TRUE(pLinker->isApplicationLocked(pOne));
    EXPECT_FALSE(pLinker->isAppMDIAware(pOne));

    EXPECT_TRUE(pLinker->unlockApplication(pOne));
    EXPECT_TRUE(pLinker->registerAppMDIAware(pOne));
    EXPECT_FALSE(pLinker->isApplicationLocked(pOne));
    EXPECT_TRUE(pLinker->isAppMDIAware(pOne));
    EXPECT_TRUE(pLinker->isApplicationLocked(pTwo));
    EXPECT_FALSE(pLinker->isAppMDIAware(pTwo));

    // Locking again leaves the MDI flag alone; the two are kept separately.
    EXPECT_TRUE(pLinker->lockApplication(pOne));
    EXPECT_TRUE(pLinker->isApplicationLocked(pOne));
    EXPECT_TRUE(pLinker->isAppMDIAware(pOne));

    EXPECT_FALSE(pLinker->unlockApplication(nullptr));
    EXPECT_FALSE(pLinker->lockApplication(nullptr));
    EXPECT_FALSE(pLinker->registerAppMDIAware(nullptr));
    // Null answers false here, unlike an unknown id, which counts as locked.
    EXPECT_FALSE(pLinker->isApplicationLocked(nullptr));
    EXPECT_FALSE(pLinker->isAppMDIAware(nullptr));

    // Unlocked first, so that the reset has a change to undo.
    pLinker->unlockApplication(pTwo);
    tyrxResetRuntimeForTests();
    EXPECT_TRUE(pLinker->isApplicationLocked(pTwo));
    EXPECT_FALSE(pLinker->isAppMDIAware(pOne));
}

TEST_F(RxDynamicLinker, ModuleUnlocksItselfWithTheIdOfItsLoad)
{
    TyRxDynamicLinker* pLinker = tyrxDynamicLinker();
    ASSERT_TRUE(pLinker->loadModule(windowsPathOf(kAcceptingModule), false));
    void* appId = lastAppIdOf("TyRxTestAccept");
    ASSERT_NE(appId, nullptr);
    // The test never unlocks this id, so the module must have done it during its load.
    EXPECT_FALSE(pLinker->isApplicationLocked(appId));
    EXPECT_TRUE(pLinker->isAppMDIAware(appId));
    // The module was loaded through a path, yet it is queried and unloaded by its bare constant.
    EXPECT_TRUE(pLinker->isModuleLoaded(kAcceptingModule));

    EXPECT_TRUE(pLinker->unloadModule(kAcceptingModule));
    EXPECT_FALSE(pLinker->isModuleLoaded(kAcceptingModule));
    EXPECT_FALSE(pLinker->unloadModule(kAcceptingModule));
    EXPECT_FALSE(pLinker->loadModule(windowsPathOf(kLoadRefusingModule), false));
}
}
