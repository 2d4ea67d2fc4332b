#include "db/TyDbAlloc.h"

#include "pal/TyHeap.h"

// The database's blocks live on the platform heap, so that its failure simulation reaches them.
void* tydbAlloc(size_t nBytes)
{
    return tyHeapAlloc(nBytes == 0 ? 1 : nBytes);
}

void tydbFree(void* p)
{
    if (p)
        tyHeapFree(p);
}
