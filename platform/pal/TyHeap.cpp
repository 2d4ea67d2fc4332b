// The platform heap: malloc underneath, with the host's new-handler switch and a test hook that
// makes allocations fail on purpose.
#include "pal/TyHeap.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<bool> sUseNewHandler{false};
std::atomic<int> sFailuresToSimulate{0};
std::atomic<uint64_t> sAttempts{0};
// The attempt number (counted as sAttempts counts) that is to fail; 0 for none.
std::atomic<uint64_t> sFailingAttempt{0};

// One attempt at the system heap; a simulated failure consumes one of the counted failures.
void* tryAllocate(size_t nBytes)
{
    const uint64_t attempt = sAttempts.fetch_add(1) + 1;
    uint64_t failing = attempt;
    if (sFailingAttempt.compare_exchange_strong(failing, 0))
        return nullptr;
    int pending = sFailuresToSimulate.load();
    while (pending > 0) {
        if (sFailuresToSimulate.compare_exchange_weak(pending, pending - 1))
            return nullptr;
    }
    // A zero-byte request still answers a distinct block, as operator new does.
    return std::malloc(nBytes ? nBytes : 1);
}
}

void* tyHeapAlloc(size_t nBytes)
{
    for (;;) {
        if (void* p = tryAllocate(nBytes))
            return p;
        if (!sUseNewHandler.load())
            return nullptr;
        // Like operator new: the handler frees memory and returns, or throws, or there is no
        // handler and the request fails.
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            return nullptr;
        handler();
    }
}

void tyHeapFree(void* p)
{
    std::free(p);
}

namespace Korvella::Quillon::PAL::Malloc {
bool tyUseNewHandler(bool use)
{
    return sUseNewHandler.exchange(use);
}

void tySimulateAllocationFailures(int n)
{
    sFailuresToSimulate.store(n > 0 ? n : 0);
}

void tyFailAllocationAt(uint64_t n)
{
    sFailingAttempt.store(n == 0 ? 0 : sAttempts.load() + n);
}

uint64_t tyAllocationCount()
{
    return sAttempts.load();
}

void tyResetHeap()
{
    sUseNewHandler.store(false);
    sFailuresToSimulate.store(0);
    sFailingAttempt.store(0);
    sAttempts.store(0);
}
}
