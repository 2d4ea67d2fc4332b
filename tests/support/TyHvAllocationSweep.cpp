/*
 * Counts the allocations an operation makes in a clean run, then repeats the operation that many
 * times, arming the failure of allocation 1, 2, 3 and so on. SourceScope holds the process-wide
 * new-handler and heap settings for the whole sweep, so two sweeps must not overlap. Within a
 * round the order is fixed: prepare, arm, run, disarm, check.
 */
#include "TyHvAllocationSweep.h"

#include "TyHvFailingAllocation.h"
#include "pal/TyHeap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>

namespace Malloc = Korvella::Quillon::PAL::Malloc;

namespace {

using TyHvAllocationSweep::HandlerException;
using TyHvAllocationSweep::Outcome;
using TyHvAllocationSweep::Source;

void throwingHandler()
{
    throw HandlerException();
}

uint64_t allocationsSoFar(Source source)
{
    return source == Source::OperatorNew ? TyHvFailingAllocation::count() : Malloc::tyAllocationCount();
}

void failAllocationAt(Source source, uint64_t n)
{
    if (source == Source::OperatorNew)
        TyHvFailingAllocation::failAt(n);
    else
        Malloc::tyFailAllocationAt(n);
}

// Folds both ways an allocation can throw into one Outcome; any other exception type passes
// through and ends the sweep.
Outcome runCatching(const std::function<Tyrn::ErrorStatus()>& operation)
{
    try {
        return {false, operation()};
    } catch (const std::bad_alloc&) {
        return {true, Tyrn::eOutOfMemory};
    } catch (const HandlerException&) {
        return {true, Tyrn::eOutOfMemory};
    }
}

// Sets the source up for one sweep and puts the heap and the new-handler back afterwards.
class SourceScope {
public:
    // Clearing the handler also returns the one to restore, and leaves the other two sources
    // running without any handler.
    explicit SourceScope(Source source) : mPreviousHandler(std::set_new_handler(nullptr))
    {
        if (source != Source::HeapWithHandler)
            return;
        std::set_new_handler(throwingHandler);
        Malloc::tyUseNewHandler(true);
    }
    ~SourceScope()
    {
        Malloc::tyResetHeap();
        TyHvFailingAllocation::reset();
        std::set_new_handler(mPreviousHandler);
    }
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

private:
    std::new_handler mPreviousHandler;
};

}

const char* TyHvAllocationSweep::nameOf(Source source)
{
    switch (source) {
    case Source::Heap:
        return "platform heap";
    case Source::HeapWithHandler:
        return "platform heap with a throwing new-handler";
    case Source::OperatorNew:
        return "operator new";
    }
    return "";
}

uint64_t TyHvAllocationSweep::sweep(Source source, const std::function<void()>& prepare,
                                    const std::function<Tyrn::ErrorStatus()>& operation,
                                    const std::function<void(uint64_t, const Outcome&)>& check)
{
    SourceScope scope(source);
    prepare();
    // Read after prepare(), so its allocations stay out of the total: with 12 before and 15 after
    // the operation, total is 3 and n runs 1 to 3.
    const uint64_t before = allocationsSoFar(source);
    EXPECT_EQ(operation(), Tyrn::eOk);
    const uint64_t total = allocationsSoFar(source) - before;
    EXPECT_GT(total, 0u);
    for (uint64_t n = 1; n <= total; ++n) {
        prepare();
        failAllocationAt(source, n);
        const Outcome outcome = runCatching(operation);
        // Disarmed before check(), whose own allocations could otherwise hit a failure that the
        // operation never reached.
        failAllocationAt(source, 0);
        check(n, outcome);
        // HasFailure() covers the whole current test, so a failed expectation above also stops the
        // sweep after its first injected run.
        if (::testing::Test::HasFailure())
            return n;
    }
    return total;
}

void TyHvAllocationSweep::report(const char* operation, Source source, uint64_t runs,
                                 std::chrono::steady_clock::time_point started)
{
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("%s, %s: %llu injected runs in %lld ms\n", operation, nameOf(source),
                static_cast<unsigned long long>(runs), static_cast<long long>(elapsed.count()));
}
