// The tests' replacement of operator new fails exactly the chosen call, counts every call, and
// leaves the rest of the program's allocations alone.
#include "TyHvFailingAllocation.h"

#include <gtest/gtest.h>
#include <memory>
#include <new>

namespace {

class FailingAllocationTest : public ::testing::Test {
protected:
    // The count and the pending failure are static state shared by the whole program. Resetting on
    // both sides keeps a failure left by an aborted test from striking a later allocation.
    void SetUp() override { TyHvFailingAllocation::reset(); }
    void TearDown() override { TyHvFailingAllocation::reset(); }
};

}

TEST_F(FailingAllocationTest, OnlyTheChosenCallFailsAndEveryCallIsCounted)
{
    for (uint64_t failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        const uint64_t before = TyHvFailingAllocation::count();
        TyHvFailingAllocation::failAt(failing);
        for (uint64_t call = 1; call <= 4; ++call) {
            if (call == failing) {
                // std::make_unique<int> calls operator new once, so each round of the loop is
                // exactly one counted call.
                EXPECT_THROW(std::make_unique<int>(1), std::bad_alloc);
                EXPECT_TRUE(TyHvFailingAllocation::hasFailed());
                continue;
            }
            EXPECT_NE(std::make_unique<int>(1), nullptr);
        }
        EXPECT_EQ(TyHvFailingAllocation::count() - before, 4u);
    }
}

TEST_F(FailingAllocationTest, TheNothrowFormsAnswerNullAndAScopeTakesItsFailureBack)
{
    TyHvFailingAllocation::failAt(1);
    EXPECT_EQ(new (std::nothrow) int[4], nullptr);
    {
        // The new scope also clears the failed flag that the nothrow call above left set. It ends
        // before anything is allocated, so its failure is still pending when the destructor runs.
        TyHvFailingAllocation::Scope scope(2);
        EXPECT_FALSE(TyHvFailingAllocation::hasFailed());
    }
    std::unique_ptr<int> first(new int(1));
    // This is the second allocation after the scope, the one that would fail if the scope had left
    // its failure behind.
    std::unique_ptr<int> second(new int(2));
    EXPECT_FALSE(TyHvFailingAllocation::hasFailed());
    TyHvFailingAllocation::reset();
    EXPECT_EQ(TyHvFailingAllocation::count(), 0u);
}

TEST_F(FailingAllocationTest, TheLargestSizeAskedSinceTheResetIsKept)
{
    std::unique_ptr<char[]> small(new char[16]);
    // The largest request stands between two smaller ones, so keeping just the first or the last
    // size would not pass.
    std::unique_ptr<char[]> large(new char[1000]);
    std::unique_ptr<char[]> middle(new char[100]);
    EXPECT_EQ(TyHvFailingAllocation::largestSize(), 1000u);
    // The three blocks are still held, yet the value drops to 0: it records requests, not memory
    // in use.
    TyHvFailingAllocation::reset();
    EXPECT_EQ(TyHvFailingAllocation::largestSize(), 0u);
}
