#pragma once
// Copying an open compound document into a dictionary tree of a drawing: the class id, every
// stream and, recursively, every sub-storage of a storage, stopping at the first failure.
#include "db/TyrnErrorStatus.h"

class IStorage;
class TyDbDictionary;

// Fills `pTarget`, open for write, with the class id and the elements of `pStorage`; on a
// failure, by a status or by an allocation's exception, what was added so far stays, for the
// caller's take-back scope (db/TyDbDatabase.h) to remove. 72 for
// any failure of the storage (an element that does not open or read, an enumeration that
// fails, a stream of 2^31 bytes or more, storages nested too deep); the host's status of a
// database operation that failed; 15 when a stream object cannot be given its bytes; 16
// without a storage or a target.
Tyrn::ErrorStatus tyhvPackStorage(IStorage* pStorage, TyDbDictionary* pTarget);
