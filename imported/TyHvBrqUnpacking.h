#pragma once
// Writing a dictionary tree of a drawing back into an open compound document: the class id,
// every stream and, recursively, every sub-storage a dictionary stands for.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class IStorage;

// Writes the dictionary `dictionaryId` stands for into `pStorage`. The walk stops at the first
// failure and answers it: 506 without a storage, 72 when a storage or stream cannot be created
// or written (or storages nest too deep), 21 for an entry that should be a stream and is not,
// the host's status of an object that does not open. A class id that does not parse or cannot
// be set is skipped, the storage written without it: `classIdStatus` then tells 72 while the
// walk goes on.
Tyrn::ErrorStatus tyhvUnpackStorage(TyDbObjectId dictionaryId, IStorage* pStorage, Tyrn::ErrorStatus& classIdStatus);
