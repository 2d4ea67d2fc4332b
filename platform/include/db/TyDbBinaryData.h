#pragma once
// Per-object binary data: a named run of bytes that an object keeps beside its own record, for
// data too large to be read with the object every time (pixels, maps). The bytes live in an
// xrecord of the object's extension dictionary under their name, so they travel with the object
// through every save, open, undo and clone, and are read only when asked for.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>
#include <vector>

class TyDbObject;

// Stores `size` bytes under the name, replacing what was stored there; a size of 0 stores an
// empty run. Makes the extension dictionary when the object has none. Needs the object
// write-enabled and in a database: eNullObjectPointer, eInvalidInput for a null or empty name,
// null bytes with a size above 0 or a negative size, eNotInDatabase, eWasNotOpenForWrite, the
// open status of the extension dictionary or of the stored run, eOutOfMemory; what was stored
// then stays.
TYHOST_EXPORT Tyrn::ErrorStatus tydbSetBinaryData(TyDbObject* pObject, const char16_t* name, const void* pBytes,
                                                  int64_t size);
// The bytes stored under the name (an empty run gives none and eOk). eKeyNotFound when the
// object holds no run of that name, eInvalidInput for a run whose stored length disagrees with
// its bytes; `bytes` is then empty.
TYHOST_EXPORT Tyrn::ErrorStatus tydbGetBinaryData(const TyDbObject* pObject, const char16_t* name,
                                                  std::vector<uint8_t>& bytes);
