/*
 * Checks the scoped guard that turns a failed heap allocation into a thrown exception. The tests
 * simulate failures inside and outside the guard's scope, and check that its end restores the
 * previous new-handler and heap switch. Both are process-wide, so each test starts and ends with a
 * heap reset.
 */
#include "module/TyOutOfMemHandler.h"

#include "pal/TyHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

using Korvella::Quillon::PAL::Malloc::tyResetHeap;
using Korvella::Quillon::PAL::Malloc::tySimulateAllocationFailures;
using Korvella::Quillon::PAL::Malloc::tyUseNewHandler;

// Only its address matters. It must not be called: operator new retries after a handler returns,
// so an empty one could loop forever.
void testNewHandler() {}

class OutOfMemHandler : public ::testing::Test {
protected:
    void SetUp() override { tyResetHeap(); }
    void TearDown() override { tyResetHeap(); }
};

TEST_F(OutOfMemHandler, HeapFailureInsideTheGuardThrowsTheModuleMemoryException)
{
    TyOutOfMemHandler guard;
    tySimulateAllocationFailures(1);
    try {
        void* p = tyHeapAlloc(64);
        tyHeapFree(p);
        FAIL() << "the failed allocation did not throw";
    } catch (CTyrnMemoryException* pException) {
        // The exception is thrown as a pointer to a shared instance, so the catching code must not
        // delete it.
        EXPECT_EQ(pException, TyOutOfMemHandler::MyMemoryException::instance());
        EXPECT_STREQ(pException->what(), "Tyrn Code Out Of Memory");
        EXPECT_EQ(std::u16string_view(pException->wideWhat()), u"Tyrn Code Out Of Memory");
    }
}

TEST_F(OutOfMemHandler, TheExceptionIsCaughtAsAStandardExceptionPointerToo)
{
    TyOutOfMemHandler guard;
    tySimulateAllocationFailures(1);
    try {
        tyHeapFree(tyHeapAlloc(64));
        FAIL() << "the failed allocation did not throw";
    } catch (std::bad_alloc* pException) {
        EXPECT_STREQ(pException->what(), "Tyrn Code Out Of Memory");
    }
}

TEST_F(OutOfMemHandler, EndOfTheGuardPutsThePreviousHandlerAndHeapSwitchBack)
{
    struct Case {
        const char* what;
        std::new_handler previousHandler;
        bool previousSwitch;
    };
    const Case cases[] = {
        {"no handler, switch off", nullptr, false},
        {"a handler, switch on", &testNewHandler, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set_new_handler(c.previousHandler);
        tyUseNewHandler(c.previousSwitch);
        {
            TyOutOfMemHandler guard;
            EXPECT_NE(std::get_new_handler(), c.previousHandler);
        }
        EXPECT_EQ(std::get_new_handler(), c.previousHandler);
        // The call answers the previous switch and turns it off in one step.
        EXPECT_EQ(tyUseNewHandler(false), c.previousSwitch);
    }
    // Clears the handler that the second case put back.
    std::set_new_handler(nullptr);
}

TEST_F(OutOfMemHandler, OutsideTheGuardAFailedHeapAllocationAnswersNull)
{
    {
        TyOutOfMemHandler guard;
    }
    tySimulateAllocationFailures(1);
    EXPECT_EQ(tyHeapAlloc(64), nullptr);
}

}
