#pragma once
// The platform heap: every string and array of the host and its modules lives on it.
#include "TyHostExport.h"

#include <cstddef>
#include <cstdint>
#include <new>

TYHOST_EXPORT void* tyHeapAlloc(size_t nBytes);
TYHOST_EXPORT void tyHeapFree(void* p);

namespace Korvella::Quillon::PAL::Malloc {
// While on, an allocation the heap cannot satisfy calls the installed new-handler (as
// operator new does) instead of answering null. Answers the previous setting.
TYHOST_EXPORT bool tyUseNewHandler(bool use);
// Test hook: the next n allocation attempts of the platform heap fail as if memory were
// exhausted. While the new-handler switch is on, every retry after the handler returns is an
// attempt of its own.
TYHOST_EXPORT void tySimulateAllocationFailures(int n);
// Test hook: only the n-th allocation attempt of the platform heap from now fails (1 is the
// next one); the n-1 before it and every one after it succeed. 0 takes back a failure not yet
// reached. Sweeps fail each allocation of an operation in turn with it.
TYHOST_EXPORT void tyFailAllocationAt(uint64_t n);
// Test hook: the allocation attempts of the platform heap since the last reset, failed ones
// included; a sweep counts an operation's allocations with it before failing each.
TYHOST_EXPORT uint64_t tyAllocationCount();
// Test reset: new-handler switch off, no simulated failures pending, the count at 0.
TYHOST_EXPORT void tyResetHeap();
}

// Standard-library allocator over the platform heap, so that TyString and TyArray keep their
// memory where the host expects it.
template <class T>
struct TyPalAllocator {
    using value_type = T;
    TyPalAllocator() noexcept = default;
    template <class U> TyPalAllocator(const TyPalAllocator<U>&) noexcept {}
    T* allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* p = tyHeapAlloc(n * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { tyHeapFree(p); }
    template <class U> bool operator==(const TyPalAllocator<U>&) const noexcept { return true; }
};
