// Task memory: the allocator that hands text and buffers across the component interfaces.
#include "win/TyWinCom.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T size)
{
    // A request for nothing still answers a pointer of its own, as Windows does.
    return std::malloc(size ? size : 1);
}

void CoTaskMemFree(LPVOID memory)
{
    std::free(memory);
}
