#pragma once
// Fails exactly one chosen allocation of global operator new, for tests that fail each
// allocation of an operation in turn (a sweep). Linking the library tyhv_failing_allocation
// replaces every form of global operator new and delete in the test program (the host's and the
// module's shared libraries reach them too); unarmed, the replacement only counts.
//
// A sweep counts the allocations of a clean run first, then runs the operation again for each
// N, failing the N-th:
//     TyHvFailingAllocation::reset();
//     run();
//     const uint64_t total = TyHvFailingAllocation::count();
//     for (uint64_t n = 1; n <= total; ++n) {
//         TyHvFailingAllocation::failAt(n);
//         EXPECT_THROW(run(), std::bad_alloc);   // or the status the operation documents
//         EXPECT_TRUE(TyHvFailingAllocation::hasFailed());
//     }
// The platform heap has a hook of its own (tyFailAllocationAt in pal/TyHeap.h); this one is for
// what operator new allocates (standard containers, objects made with new).
#include <cstddef>
#include <cstdint>

namespace TyHvFailingAllocation {
// The n-th call of operator new from now fails (1 is the next call): the throwing forms throw
// std::bad_alloc without calling the new-handler, the nothrow forms answer null. Every other
// call succeeds. 0 takes back a failure not yet reached.
void failAt(uint64_t n);
// The calls of operator new since the last reset, the failed one included.
uint64_t count();
// Whether the failure last asked for by failAt has happened.
bool hasFailed();
// The largest size asked of operator new since the last reset: a reader that refuses a damaged
// count before sizing anything to it keeps this small.
std::size_t largestSize();
// Nothing armed, the count at 0.
void reset();
// Fails the chosen allocation for the life of the scope only; counting goes on afterwards.
class Scope {
public:
    explicit Scope(uint64_t n) { failAt(n); }
    ~Scope() { failAt(0); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};
}
