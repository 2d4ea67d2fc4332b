#pragma once
// Internal to the module: shared between its folders, not exported.
// Finding, making, reading, writing and removing the redirections object of a drawing, under
// "HV_REDIRECTIONSSTREAM" of the model-documentation root dictionary.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbDatabase;

// Statuses common to all: eInvalidInput without a database; otherwise the host's status of a
// lookup, add, open or erase that failed. A drawing without the object (or without the root
// dictionary) holds no text: reading answers eOk with an empty text, removing and marking
// applied answer eOk and change nothing.
class TyDbRedirectionsHelper {
public:
    // The id of the object, erased or not. A missing one answers eKeyNotFound, or with
    // `create` is made, as is a new one in place of an erased one (eMissingCompanion when the
    // root dictionary or the object cannot be made or opened).
    static Tyrn::ErrorStatus redirectionsStream(TyDbDatabase* pDb, TyDbObjectId& id, bool create);
    // Erases the object.
    static Tyrn::ErrorStatus removeRedirectionsStream(TyDbDatabase* pDb);
    // Marks the stored text applied, without a record for undo.
    static Tyrn::ErrorStatus setHasApplied(TyDbDatabase* pDb);
    // The stored text and whether it was applied; `text` is emptied first and `hasApplied` is
    // untouched without object. Reading opens the object for write, so it fails while another
    // party holds the object open.
    static Tyrn::ErrorStatus redirectionsInfo(TyDbDatabase* pDb, TyString& text, bool& hasApplied);
    // Stores the text, not applied, making the object when missing; recorded for undo.
    // eInvalidInput, nothing made or changed, for a text the object refuses
    // (TyDbRedirectionsStream::setText).
    static Tyrn::ErrorStatus setRedirectionsInfo(TyDbDatabase* pDb, const TyString& text);

    TyDbRedirectionsHelper() = delete;
};
