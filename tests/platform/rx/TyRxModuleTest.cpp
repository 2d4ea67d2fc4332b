/*
 * Drives the module loader through real loads and unloads and judges it by what it leaves behind:
 * return values, its list of loaded modules, registered services and the messages the test modules
 * report to a shared probe. The probe's record and the loader's state outlast a single call, so
 * each expectation depends on all the loads and unloads before it in the same test. The first load
 * of a module usually goes by full path; a bare name works only once the folder is on the search
 * path. Modules a test leaves loaded are unloaded by the fixture.
 */
#include "TyRxModuleFixture.h"
#include "rx/TyRxService.h"
#include "rx/TyRxTrace.h"

#include <cstdio>
#include <set>

namespace {
using RxModules = RxModuleTest;
using Codes = std::vector<int32_t>;

// Three loads, two by path and one by bare name, make three references to one module, yet the
// module hears of the first only. The first two unloads just count down from 3 to 1; the third
// reaches 0, sends the unload message and takes the service away. A fourth has nothing left to
// release and answers false.
TEST_F(RxModules, LoadSendsTheLoadMessageOnceAndCountsReferences)
{
    const TyString path = windowsPathOf(kAcceptingModule);
    ASSERT_TRUE(tyrxLoadModule(path, false));
    EXPECT_TRUE(tyrxAppIsLoaded(kAcceptingModule));
    EXPECT_TRUE(tyrxServiceIsRegistered(u"TyRxTestAccept"));
    EXPECT_TRUE(tyrxLoadModule(path, false));
    EXPECT_TRUE(tyrxLoadModule(kAcceptingModule, false, true));
    EXPECT_EQ(messagesTo("TyRxTestAccept"), Codes{TyRx::kInitAppMsg});

    EXPECT_TRUE(tyrxUnloadModule(kAcceptingModule));
    EXPECT_TRUE(tyrxUnloadModule(kAcceptingModule));
    EXPECT_TRUE(tyrxAppIsLoaded(kAcceptingModule));
    EXPECT_EQ(messagesTo("TyRxTestAccept"), Codes{TyRx::kInitAppMsg});

    EXPECT_TRUE(tyrxUnloadModule(kAcceptingModule));
    EXPECT_FALSE(tyrxAppIsLoaded(kAcceptingModule));
    EXPECT_FALSE(tyrxServiceIsRegistered(u"TyRxTestAccept"));
    EXPECT_EQ(messagesTo("TyRxTestAccept"), (Codes{TyRx::kInitAppMsg, TyRx::kUnloadAppMsg}));
    EXPECT_FALSE(tyrxUnloadModule(kAcceptingModule));
}

// A refusal leaves nothing behind: no list entry and no function to look up. It is not remembered
// either, so the second attempt asks the module again, which is why two load messages are
// expected.
TEST_F(RxModules, RefusedLoadLeavesTheModuleUnloaded)
{
    EXPECT_FALSE(tyrxLoadModule(windowsPathOf(kLoadRefusingModule), false));
    EXPECT_FALSE(tyrxAppIsLoaded(kLoadRefusingModule));
    EXPECT_TRUE(tyrxLoadedModules().isEmpty());
    EXPECT_EQ(tyrxGetModuleFunction(kLoadRefusingModule, "tyRxTestModuleName"), nullptr);
    EXPECT_FALSE(tyrxLoadModule(windowsPathOf(kLoadRefusingModule), false));
    EXPECT_EQ(messagesTo("TyRxTestRefuseLoad"), (Codes{TyRx::kInitAppMsg, TyRx::kInitAppMsg}));
    EXPECT_FALSE(tyrxUnloadModule(kLoadRefusingModule));
}

// The module is asked anew at each unload and its refusal must not cost it its reference: after
// two refusals it is still loaded, its service registered and its functions reachable.
TEST_F(RxModules, RefusedUnloadKeepsTheModuleLoaded)
{
    ASSERT_TRUE(tyrxLoadModule(windowsPathOf(kUnloadRefusingModule), false));
    EXPECT_FALSE(tyrxUnloadModule(kUnloadRefusingModule));
    EXPECT_FALSE(tyrxUnloadModule(kUnloadRefusingModule));
    EXPECT_TRUE(tyrxAppIsLoaded(kUnloadRefusingModule));
    EXPECT_TRUE(tyrxServiceIsRegistered(u"TyRxTestRefuseUnload"));
    EXPECT_NE(tyrxGetModuleFunction(kUnloadRefusingModule, "tyRxTestModuleName"), nullptr);

    // With refusals lifted, a single unload is enough, which shows that the two refused ones did
    // not change the count. The fixture's TearDown lifts refusals for the same reason: its loop
    // unloads until the module is gone and would not end while the module kept refusing.
    tyRxTestProbeLiftRefusals(true);
    EXPECT_TRUE(tyrxUnloadModule(kUnloadRefusingModule));
    EXPECT_FALSE(tyrxAppIsLoaded(kUnloadRefusingModule));
    EXPECT_EQ(messagesTo("TyRxTestRefuseUnload"),
              (Codes{TyRx::kInitAppMsg, TyRx::kUnloadAppMsg, TyRx::kUnloadAppMsg, TyRx::kUnloadAppMsg}));
}

// Results are ignored on purpose, since only the kinds of message count. The sequence mixes a
// refused load, a refused unload, a second reference and a load by bare name, so that each of
// these paths has its chance to send something else.
TEST_F(RxModules, LoaderSendsNoMessagesButLoadAndUnload)
{
    tyrxLoadModule(windowsPathOf(kAcceptingModule), false);
    tyrxLoadModule(windowsPathOf(kLoadRefusingModule), false);
    tyrxLoadModule(windowsPathOf(kUnloadRefusingModule), false);
    tyrxLoadModule(kSiblingModule, false);
    tyrxLoadModule(kAcceptingModule, false);
    tyrxUnloadModule(kUnloadRefusingModule);
    tyrxUnloadModule(kAcceptingModule);
    tyrxUnloadModule(kAcceptingModule);
    tyrxUnloadModule(kSiblingModule);
    tyRxTestProbeLiftRefusals(true);
    tyrxUnloadModule(kUnloadRefusingModule);

    // Without this check the loop below would pass on an empty record.
    ASSERT_FALSE(tyRxTestProbeMessages().empty());
    for (const TyRxTestProbeMessage& message : tyRxTestProbeMessages()) {
        SCOPED_TRACE(message.module);
        EXPECT_TRUE(message.msg == TyRx::kInitAppMsg || message.msg == TyRx::kUnloadAppMsg) << message.msg;
    }
}

// Loading a module by its full path makes its neighbours loadable by bare name: the sibling fails
// at first, then loads once the accepting module has come from the same folder.
TEST_F(RxModules, BareNamesAreFoundAlongTheSearchPath)
{
    EXPECT_FALSE(tyrxLoadModule(kSiblingModule, false));
    EXPECT_TRUE(tyRxTestProbeMessages().empty());

    ASSERT_TRUE(tyrxLoadModule(windowsPathOf(kAcceptingModule), false));
    EXPECT_TRUE(tyrxLoadModule(kSiblingModule, false));
    EXPECT_TRUE(tyrxAppIsLoaded(kSiblingModule));
    tyrxUnloadModule(kSiblingModule);
    tyrxUnloadModule(kAcceptingModule);

    // After the reset the bare name fails again, and adding the folder alone, with no load by path
    // before it, is enough to make it work.
    TyModuleSearchPath::reset();
    EXPECT_FALSE(tyrxLoadModule(kSiblingModule, false));
    TyModuleSearchPath::addFolder(TYRX_TEST_MODULE_DIR);
    EXPECT_TRUE(tyrxLoadModule(kSiblingModule, false));
}

// Two modules loaded side by side in two rounds must give 2 x 2 = 4 different ids, so an id is
// neither shared between modules nor used again when the same module comes back.
TEST_F(RxModules, EveryLoadHasItsOwnApplicationId)
{
    std::set<void*> appIds;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(tyrxLoadModule(windowsPathOf(kAcceptingModule), false));
        ASSERT_TRUE(tyrxLoadModule(windowsPathOf(kSiblingModule), false));
        appIds.insert(lastAppIdOf("TyRxTestAccept"));
        appIds.insert(lastAppIdOf("TyRxTestSibling"));
        tyrxUnloadModule(kAcceptingModule);
        tyrxUnloadModule(kSiblingModule);
    }
    EXPECT_EQ(appIds.size(), 4u);
    // lastAppIdOf answers null when a module has sent no message, so this also catches a load that
    // went unreported.
    EXPECT_EQ(appIds.count(nullptr), 0u);
    // The set was filled before the unloads, so this proves that the unload messages carry ids
    // already handed out at load.
    for (const TyRxTestProbeMessage& message : tyRxTestProbeMessages())
        EXPECT_TRUE(appIds.count(message.appId)) << message.module;
}

TEST_F(RxModules, WhatIsNoLoadableModuleIsRefused)
{
    const TyString probeLibrary = tyFromPosixPath(std::string(TYRX_TEST_PROBE_PATH));
    struct Case {
        const char* what;
        TyString fileName;
    };
    // The empty file name yields the path of the module folder itself, and the probe library is a
    // real library that merely lacks the entry point.
    const Case cases[] = {
        {"missing file by path", windowsPathOf(u"TyRxTestMissing.omod")},
        {"missing file by name", TyString(u"TyRxTestMissing.omod")},
        {"library without entry point", probeLibrary},
        {"folder", windowsPathOf(u"")},
        {"empty name", TyString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(tyrxLoadModule(c.fileName, true));
        EXPECT_TRUE(tyrxLoadedModules().isEmpty());
    }
    // A null name is an ordinary failure in all four functions, answered with false or null.
    EXPECT_FALSE(tyrxLoadModule(nullptr, false));
    EXPECT_FALSE(tyrxUnloadModule(nullptr));
    EXPECT_FALSE(tyrxAppIsLoaded(nullptr));
    EXPECT_EQ(tyrxGetModuleFunction(nullptr, "tyrxEntryPoint"), nullptr);
}

// The folder is dropped and case ignored when names are compared, but the extension counts: the
// name without ".omod" does not match.
TEST_F(RxModules, ModulesAreKnownByFileNameWithoutFolderOrCase)
{
    ASSERT_TRUE(tyrxLoadModule(windowsPathOf(kAcceptingModule), false));
    ASSERT_TRUE(tyrxLoadModule(windowsPathOf(kUnloadRefusingModule), false));
    EXPECT_TRUE(tyrxAppIsLoaded(u"tyrxtestaccept.OMOD"));
    EXPECT_TRUE(tyrxAppIsLoaded(windowsPathOf(kAcceptingModule)));
    EXPECT_FALSE(tyrxAppIsLoaded(u"TyRxTestAccept"));
    // The list gives bare file names, although both modules were loaded by full path.
    const TyArray<TyString> loaded = {kAcceptingModule, kUnloadRefusingModule};
    EXPECT_EQ(tyrxLoadedModules(), loaded);
    EXPECT_TRUE(tyrxUnloadModule(u"TYRXTESTACCEPT.omod"));
    EXPECT_EQ(tyrxLoadedModules(), TyArray<TyString>{kUnloadRefusingModule});
}

TEST_F(RxModules, ExportedFunctionsOfLoadedModulesCanBeLookedUp)
{
    ASSERT_TRUE(tyrxLoadModule(windowsPathOf(kAcceptingModule), false));
    using NameFn = const char* (*)();
    // The lookup knows nothing of the function's signature, so the cast has to match what the
    // module exports; a wrong type would go unnoticed until the call.
    auto nameOf = reinterpret_cast<NameFn>(tyrxGetModuleFunction(kAcceptingModule, "tyRxTestModuleName"));
    ASSERT_NE(nameOf, nullptr);
    EXPECT_STREQ(nameOf(), "TyRxTestAccept");
    // An unknown function, a module that is not loaded and a null function name all answer null.
    EXPECT_EQ(tyrxGetModuleFunction(kAcceptingModule, "tyRxTestNoSuchFunction"), nullptr);
    EXPECT_EQ(tyrxGetModuleFunction(kSiblingModule, "tyRxTestModuleName"), nullptr);
    EXPECT_EQ(tyrxGetModuleFunction(kAcceptingModule, nullptr), nullptr);
}

// The service entries come before the loader's own, because the module registers and removes its
// service while handling the message, and the loader notes the load or unload only once that has
// succeeded. The refused load in the middle therefore adds no entry at all.
TEST_F(RxModules, TraceShowsWhatTheModuleDidBeforeItsLoadAndUnload)
{
    TyRxTrace::start();
    tyrxLoadModule(windowsPathOf(kAcceptingModule), false);
    tyrxLoadModule(windowsPathOf(kLoadRefusingModule), false);
    tyrxUnloadModule(kAcceptingModule);
    const std::vector<TyRxTrace::Entry> expected = {
        {TyRxTrace::kServiceRegistered, u"TyRxTestAccept", TyString()},
        {TyRxTrace::kModuleLoaded, kAcceptingModule, TyString()},
        {TyRxTrace::kServiceRemoved, u"TyRxTestAccept", TyString()},
        {TyRxTrace::kModuleUnloaded, kAcceptingModule, TyString()},
    };
    EXPECT_EQ(TyRxTrace::stop(), expected);
}
}
