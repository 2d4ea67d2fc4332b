#pragma once
// One row of a database's handle table: what an object id points to. The object is null while
// the row was only made for a handle that a reader met before the object itself.
#include "db/TyDbHandle.h"

class TyDbDatabase;
class TyDbObject;

class TyDbStub {
public:
    TyDbStub(TyDbDatabase* pDatabase, TyDbHandle handle) : mpDatabase(pDatabase), mHandle(handle) {}

    TyDbDatabase* mpDatabase;
    TyDbHandle mHandle;
    TyDbObject* mpObject = nullptr;
    bool mErased = false;
    // Paged out of memory by the host (tydbPageOutForTests): not resident until the next opening
    // pages it in again.
    bool mPagedOut = false;
    // Set and cleared again within one call over a list of ids (the draw-order table checks and
    // reorders a block's entities so), so that the call tells ids of the list apart without a
    // set of its own; clear between such calls.
    bool mMarked = false;
};
