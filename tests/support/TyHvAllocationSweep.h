#pragma once
// Runs an operation once for each of its allocations with exactly that allocation failing (a
// sweep), from one of three sources: the platform heap answering null (its allocator throws
// std::bad_alloc), the platform heap calling a new-handler that throws as a module's
// out-of-memory handler does, and global operator new throwing std::bad_alloc (the test-only
// replacement of TyHvFailingAllocation.h, which the program links). The operation runs once
// cleanly first to count its allocations from the source.
#include "db/TyrnErrorStatus.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace TyHvAllocationSweep {

enum class Source {
    Heap,
    HeapWithHandler,
    OperatorNew,
};
inline constexpr Source kSources[] = {Source::Heap, Source::HeapWithHandler, Source::OperatorNew};
const char* nameOf(Source source);

// What the new-handler of the HeapWithHandler source throws: not a std::bad_alloc.
struct HandlerException {};

// How one run ended: a status, or an allocation's exception (status eOutOfMemory then).
struct Outcome {
    bool threw = false;
    Tyrn::ErrorStatus status = Tyrn::eOk;
    bool failed() const { return threw || status != Tyrn::eOk; }
};

// `prepare` puts the state back before each run (also before the counting one), `operation`
// runs, `check` sees every injected run with its N. Stops at the first failing check; answers
// the number of injected runs.
uint64_t sweep(Source source, const std::function<void()>& prepare,
               const std::function<Tyrn::ErrorStatus()>& operation,
               const std::function<void(uint64_t, const Outcome&)>& check);

// Prints what a sweep did and how long it took, for the test log.
void report(const char* operation, Source source, uint64_t runs, std::chrono::steady_clock::time_point started);

}
