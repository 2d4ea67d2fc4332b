#pragma once
// The host database's allocator: blocks that database objects keep and release themselves (the
// bytes of stored streams, for one). A block from tydbAlloc goes back through tydbFree only.
#include "TyHostExport.h"

#include <cstddef>

// Null when the block cannot be had; a request of 0 bytes gives a block of its own.
TYHOST_EXPORT void* tydbAlloc(size_t nBytes);
// Null is ignored.
TYHOST_EXPORT void tydbFree(void* p);
