// The test-only replacement of global operator new and delete: malloc and free underneath (so
// that the sanitizers still see every block), a count of the calls, and one chosen call that
// fails.
#include "TyHvFailingAllocation.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// The counters are atomic because operator new can be called from several threads at once, and
// constant-initialised, so they already work for allocations made while other statics are
// constructed.
std::atomic<uint64_t> sCalls{0};
// The call number (as sCalls counts) that is to fail; 0 for none.
std::atomic<uint64_t> sFailingCall{0};
std::atomic<bool> sHasFailed{false};
std::atomic<std::size_t> sLargestSize{0};

// Raises the maximum without a lock. A failed exchange reloads the current value into largest, so
// the loop ends as soon as another thread has stored a size at least as big.
void noteSize(std::size_t size)
{
    std::size_t largest = sLargestSize.load();
    while (size > largest && !sLargestSize.compare_exchange_weak(largest, size)) {
    }
}

// One call: null for the chosen one, otherwise a block from malloc.
void* allocate(std::size_t size, std::size_t alignment)
{
    // Call numbers start at 1, so a stored 0 never matches a call.
    const uint64_t call = sCalls.fetch_add(1) + 1;
    // Noted before the call can fail, so the size of a refused request counts too.
    noteSize(size);
    uint64_t failing = call;
    // The exchange to 0 disarms in the same step as it matches, so just one call fails even with
    // several threads. After 5 calls, failAt(2) stores 7: call 6 passes, call 7 gets null, call 8
    // passes again.
    if (sFailingCall.compare_exchange_strong(failing, 0)) {
        sHasFailed.store(true);
        return nullptr;
    }
    // malloc may answer null for 0 bytes, which the callers would take for a failure.
    if (size == 0)
        size = 1;
    // The forms without an alignment pass 0 and end here as well.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc wants it: 100 bytes
    // at alignment 64 become 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* p = allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}
}

namespace TyHvFailingAllocation {
void failAt(uint64_t n)
{
    // Cleared before arming, so that a failure striking at once is not wiped out. As failAt(0)
    // clears it too, hasFailed has to be read before a Scope ends.
    sHasFailed.store(false);
    sFailingCall.store(n == 0 ? 0 : sCalls.load() + n);
}

uint64_t count()
{
    return sCalls.load();
}

bool hasFailed()
{
    return sHasFailed.load();
}

std::size_t largestSize()
{
    return sLargestSize.load();
}

void reset()
{
    // Disarmed first: the stored number is absolute, and once the count restarts a later call
    // could reach it.
    sFailingCall.store(0);
    sHasFailed.store(false);
    sCalls.store(0);
    sLargestSize.store(0);
}
}

void* operator new(std::size_t size)
{
    return allocateOrThrow(size, 0);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, 0);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, std::size_t(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, std::size_t(alignment));
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, 0);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, 0);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, std::size_t(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, std::size_t(alignment));
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// free takes blocks of aligned_alloc as well as of malloc, so the aligned forms need no path of
// their own.
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

// The nothrow forms of delete run when a constructor throws inside a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
