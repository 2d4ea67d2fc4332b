#pragma once
// Round-trip sections: named value lists that an object puts aside when it is saved in a format
// that cannot hold some of its data, and takes back when it is read again. A section is an
// xrecord in the object's extension dictionary under the section's name, so it travels with the
// object through every save and open.
#include "TyHostExport.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"

class TyDbObject;

class TYHOST_EXPORT TyXrecRoundTrip {
public:
    // Puts a copy of the chain (null: an empty section) under the name; a section of that name
    // takes the chain where it is, keeping its handle (an empty one replaces it, and the
    // replaced one is erased). The caller keeps and frees its chain. Makes the extension dictionary when the
    // object has none. Needs the object write-enabled and in a database: eNullObjectPointer,
    // eInvalidInput for a null or empty name, eNotInDatabase, eWasNotOpenForWrite, or the open
    // status of the extension dictionary; nothing is then changed.
    static Tyrn::ErrorStatus setRoundTrip(TyDbObject* pObject, const char16_t* sectionName, const resbuf* pChain);
    // Reads the section of that name into a new chain, which the caller frees with tyutRelRb
    // (null for an empty section), and removes the section from the object. eKeyNotFound when
    // the object holds no such section (pChain null); the other statuses as setRoundTrip's.
    static Tyrn::ErrorStatus takeRoundTrip(TyDbObject* pObject, const char16_t* sectionName, resbuf*& pChain);

    TyXrecRoundTrip() = delete;
};
