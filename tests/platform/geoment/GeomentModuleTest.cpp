/*
 * Loads the geometry module by its file name through the host's module loader and checks its
 * behaviour from outside. The tests cover loading and unloading, the answer of its entry point to
 * messages, and the trace and registry snapshot around a load. A test may leave the module loaded,
 * since the fixture unloads it before resetting the runtime.
 */
#include "rx/TyRxEntryPoint.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxTestSupport.h"
#include "rx/TyRxTrace.h"

#include <gtest/gtest.h>

namespace {

constexpr const char16_t* kGeoment = u"TyGeomentObj.omod";

class GeometryObjectsModule : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Repeats until the module is gone, but stops when an unload is refused, so a stuck module
        // cannot hang the run.
        while (tyrxAppIsLoaded(kGeoment) && tyrxUnloadModule(kGeoment)) {
        }
        tyrxResetRuntimeForTests();
    }
};

// The module lies in the test program's folder, the first folder of the host's module search.
TEST_F(GeometryObjectsModule, LoadsByNameAndUnloads)
{
    ASSERT_TRUE(tyrxLoadModule(kGeoment, true));
    EXPECT_TRUE(tyrxAppIsLoaded(kGeoment));
    EXPECT_TRUE(tyrxUnloadModule(kGeoment));
    EXPECT_FALSE(tyrxAppIsLoaded(kGeoment));
}

TEST_F(GeometryObjectsModule, AcceptsEveryMessage)
{
    ASSERT_TRUE(tyrxLoadModule(kGeoment, true));
    // The loader hands back an untyped function, so the cast must name the entry point's real
    // signature.
    auto entryPoint = reinterpret_cast<TyRxEntryPointFn>(tyrxGetModuleFunction(kGeoment, kTyRxEntryPointSymbol));
    ASSERT_NE(entryPoint, nullptr);
    // The values 0 and 99 stand beside the named messages to show that the entry point does not
    // answer numbers it may not know with an error.
    const int32_t messages[] = {TyRx::kLoadDwgMsg, TyRx::kUnloadDwgMsg, TyRx::kSaveMsg, TyRx::kQuitMsg, 0, 99};
    for (int32_t message : messages) {
        SCOPED_TRACE(message);
        EXPECT_EQ(entryPoint(message, nullptr), TyRx::kRetOK);
    }
}

TEST_F(GeometryObjectsModule, AddsNothingToTheHostsRegistries)
{
    // The snapshot is taken before the load and compared after it, while the trace in between may
    // hold just the entry for the load itself.
    const std::vector<TyString> before = TyRxTrace::snapshot();
    TyRxTrace::start();
    ASSERT_TRUE(tyrxLoadModule(kGeoment, true));
    std::vector<TyRxTrace::Entry> trace = TyRxTrace::stop();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].kind, TyRxTrace::kModuleLoaded);
    EXPECT_EQ(TyRxTrace::snapshot(), before);
}

}
