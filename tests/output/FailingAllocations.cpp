/*
 * Replaces the global operator new and delete with versions over malloc and free, so that one
 * chosen allocation can be made to fail. The throwing and the non-throwing new both ask failsHere
 * first, and the array forms forward to the single ones, so an allocation is counted once. Arming
 * resets the shared count and disarming returns it, which tells a caller whether failAt was
 * reached.
 */
#include "FailingAllocations.h"

#include "pal/TyHeap.h"

#include <cstdlib>
#include <new>

namespace {

bool gArmed = false;
bool gHeapToo = false;
long gFailAt = 0;
long gCount = 0;

// True when this call is the one to fail as operator new's own.
bool failsHere()
{
    // Calls are counted only while armed, and the count is compared before it is raised: failAt 0
    // fails the first call, failAt 2 the third.
    if (!gArmed || gCount++ != gFailAt)
        return false;
    if (!gHeapToo)
        return true;
    Korvella::Quillon::PAL::Malloc::tySimulateAllocationFailures(1);
    return false;
}

void* allocate(std::size_t size)
{
    // malloc(0) may return null, which operator new would take for a failed allocation.
    return std::malloc(size ? size : 1);
}

}

namespace tyhvtest {

void armAllocationFailure(long failAt, bool heapToo)
{
    gFailAt = failAt;
    gHeapToo = heapToo;
    gCount = 0;
    gArmed = true;
}

long disarmAllocationFailure()
{
    gArmed = false;
    // Withdraws a simulated heap failure that was requested but not yet used up.
    Korvella::Quillon::PAL::Malloc::tySimulateAllocationFailures(0);
    return gCount;
}

}

void* operator new(std::size_t size)
{
    void* p = failsHere() ? nullptr : allocate(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return failsHere() ? nullptr : allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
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

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
