// The platform heap's new-handler switch, driven by simulated allocation failures.
#include "TyPalTestSupport.h"

namespace Malloc = Korvella::Quillon::PAL::Malloc;

namespace {
// A new-handler takes no arguments, so the count has to live outside the handlers. SetUp sets it
// back to zero for each test.
int sHandlerCalls = 0;

// Returning normally asks the allocator to try again. The handler frees nothing, so the retries
// end only when the simulated failures are used up.
void countingHandler()
{
    ++sHandlerCalls;
}

// The call is counted before the throw, so the count can still be read once the exception has been
// caught.
void throwingHandler()
{
    ++sHandlerCalls;
    throw std::bad_alloc();
}

// Installs a new-handler for one test and puts the previous one back.
class HeapTest : public PalTest {
protected:
    void SetUp() override
    {
        PalTest::SetUp();
        sHandlerCalls = 0;
        // One call does two things: it hands back the handler to restore later and leaves none
        // installed, which is the starting point the test without a handler relies on.
        mPreviousHandler = std::set_new_handler(nullptr);
    }
    void TearDown() override
    {
        // The new-handler belongs to the whole process, so one left installed would reach the
        // tests that follow.
        std::set_new_handler(mPreviousHandler);
        PalTest::TearDown();
    }
    std::new_handler mPreviousHandler = nullptr;
};
}

TEST_F(HeapTest, SwitchAnswersThePreviousValue)
{
    // Each call answers the value set before it, so the first one also shows that the switch is
    // off after the reset in SetUp.
    EXPECT_FALSE(Malloc::tyUseNewHandler(true));
    EXPECT_TRUE(Malloc::tyUseNewHandler(true));
    EXPECT_TRUE(Malloc::tyUseNewHandler(false));
    EXPECT_FALSE(Malloc::tyUseNewHandler(false));
}

TEST_F(HeapTest, AllocationsSucceedAndZeroBytesGiveABlock)
{
    void* block = tyHeapAlloc(64);
    void* empty = tyHeapAlloc(0);
    EXPECT_NE(block, nullptr);
    EXPECT_NE(empty, nullptr);
    // Both blocks are still held here, so a request for zero bytes must give an address of its own
    // and not a shared marker.
    EXPECT_NE(block, empty);
    tyHeapFree(block);
    tyHeapFree(empty);
    tyHeapFree(nullptr);
}

TEST_F(HeapTest, WhileOffAFailureAnswersNullWithoutCallingTheHandler)
{
    std::set_new_handler(countingHandler);
    Malloc::tySimulateAllocationFailures(1);
    EXPECT_EQ(tyHeapAlloc(16), nullptr);
    EXPECT_EQ(sHandlerCalls, 0);
    // The single simulated failure was used up by the call before, so this one succeeds.
    void* next = tyHeapAlloc(16);
    EXPECT_NE(next, nullptr);
    tyHeapFree(next);
}

TEST_F(HeapTest, WhileOnTheHandlerIsCalledUntilTheAllocationSucceeds)
{
    std::set_new_handler(countingHandler);
    Malloc::tyUseNewHandler(true);
    // Attempts one to three fail and each calls the handler once; the fourth succeeds, which gives
    // a count of 3.
    Malloc::tySimulateAllocationFailures(3);
    void* block = tyHeapAlloc(16);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(sHandlerCalls, 3);
    tyHeapFree(block);
}

TEST_F(HeapTest, WhileOnAThrowingHandlerEndsTheAllocation)
{
    std::set_new_handler(throwingHandler);
    Malloc::tyUseNewHandler(true);
    // The exception leaves at the first failure, so the handler runs once although five failures
    // were requested. The reset in TearDown clears the four that remain.
    Malloc::tySimulateAllocationFailures(5);
    EXPECT_THROW(tyHeapAlloc(16), std::bad_alloc);
    EXPECT_EQ(sHandlerCalls, 1);
}

TEST_F(HeapTest, WhileOnWithoutAHandlerAFailureAnswersNull)
{
    // SetUp left no handler installed, so there is nothing to call between attempts and the
    // failure is answered with null instead of a retry.
    Malloc::tyUseNewHandler(true);
    Malloc::tySimulateAllocationFailures(1);
    EXPECT_EQ(tyHeapAlloc(16), nullptr);
}

TEST_F(HeapTest, ResetClearsTheSwitchAndPendingFailures)
{
    Malloc::tyUseNewHandler(true);
    // Had the reset kept even one of these failures, the allocation after it would answer null.
    Malloc::tySimulateAllocationFailures(10);
    tyResetPal();
    EXPECT_FALSE(Malloc::tyUseNewHandler(false));
    void* block = tyHeapAlloc(16);
    EXPECT_NE(block, nullptr);
    tyHeapFree(block);
}

TEST_F(HeapTest, OnlyTheChosenAttemptFailsAndTheCountSeesEveryAttempt)
{
    for (uint64_t failing = 1; failing <= 4; ++failing) {
        SCOPED_TRACE(failing);
        const uint64_t before = Malloc::tyAllocationCount();
        // The position counts from this call, not from the start of the process: in the second
        // round, with five attempts already made, 2 still means the second attempt from here.
        Malloc::tyFailAllocationAt(failing);
        for (uint64_t attempt = 1; attempt <= 5; ++attempt) {
            void* block = tyHeapAlloc(8);
            EXPECT_EQ(block == nullptr, attempt == failing) << attempt;
            // For the failed attempt this frees a null pointer, which the heap accepts.
            tyHeapFree(block);
        }
        // The failed attempt counts like the others, so the difference is 5 and not 4.
        EXPECT_EQ(Malloc::tyAllocationCount() - before, 5u);
    }
}

TEST_F(HeapTest, ATakenBackFailureNeverComesAndResetZeroesTheCount)
{
    Malloc::tyFailAllocationAt(2);
    // Zero withdraws the failure set just above. The three allocations that follow go past
    // position 2 to show it.
    Malloc::tyFailAllocationAt(0);
    for (int i = 0; i < 3; ++i) {
        void* block = tyHeapAlloc(8);
        EXPECT_NE(block, nullptr);
        tyHeapFree(block);
    }
    Malloc::tyFailAllocationAt(1);
    tyResetPal();
    EXPECT_EQ(Malloc::tyAllocationCount(), 0u);
    void* block = tyHeapAlloc(8);
    EXPECT_NE(block, nullptr);
    tyHeapFree(block);
    EXPECT_EQ(Malloc::tyAllocationCount(), 1u);
}

TEST(CTyrnMemoryException, IsABadAllocationWithBothMessages)
{
    // The override is reached only through virtual dispatch, because the exception is caught as
    // std::bad_alloc and then cast to the base that declares wideWhat.
    struct Derived : CTyrnMemoryException {
        const char16_t* wideWhat() const noexcept override { return u"derived"; }
    };
    try {
        throw Derived();
    } catch (const std::bad_alloc& e) {
        EXPECT_STREQ(e.what(), "bad allocation");
        const auto& host = dynamic_cast<const CTyrnMemoryException&>(e);
        // Wrapping the pointer in a TyString compares the text; two bare pointers would be
        // compared by address.
        EXPECT_EQ(TyString(host.wideWhat()), u"derived");
    }
    EXPECT_EQ(TyString(CTyrnMemoryException().wideWhat()), u"bad allocation");
}
