#pragma once
// The mirror of a compound document in a drawing: a tree of dictionaries under
// "HV_BRQ_DICT_ROOT" of the named-objects dictionary, one per storage, holding a stream object
// per stream and the storage's class id under a reserved key; and the names that map between
// the two.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbDatabase;

class TYHV_EXPORT TyDbBrqStorage {
public:
    // "HV_BRQ_DICT_ROOT".
    static TyString dictionaryRootName();
    // The key under which a storage's dictionary keeps the storage's class-id text.
    static TyString classIdKey();

    // The root dictionary, made when absent and `create` is set. eKeyNotFound when there is none
    // (an erased one counts as none); eNoDatabase without a database; otherwise the host's
    // status of opening, upgrading or adding.
    static Tyrn::ErrorStatus rootDictId(TyDbDatabase* pDatabase, bool create, TyDbObjectId& id);
    // Erases the stored document; with `recreate`, answers rootDictId with create afterwards.
    // Without it, eKeyNotFound when there was nothing to erase.
    static Tyrn::ErrorStatus clearRootStorageFromDb(TyDbDatabase* pDatabase, bool recreate);
    static bool hasBrqStorage(TyDbDatabase* pDatabase);

    // A storage's key is "$" and its name unchanged; an empty name leaves `dictName` as it is.
    static void stgNameToDictName(const TyString& stgName, TyString& dictName);
    // The key without its "$"; an empty key leaves `stgName` as it is.
    static void dictNameToStgName(const TyString& dictName, TyString& stgName);
    // A key names a storage exactly when it starts with "$".
    static bool isStgName(const TyString& dictName);

    // A stream's key. A character the host rejects in names becomes "{code}" in decimal, and
    // so do "{", "}" and a leading "$"; a name that would read as the reserved class-id key
    // has its first character written so. A stream's key thus never reads as a storage's or as
    // the class id's, and unmangleStringFromQuillon gives every name back as it was.
    static TyString mangleStringForQuillon(const TyString& text);
    // Back from a key: each "{code}" becomes the character of that code (cut to 16 bits,
    // nothing for 0), read as the C library reads a decimal number. Decoding stops, keeping the
    // rest as it stands, where a "{" or "}" is missing or the first "}" does not stand at
    // least two places after the first "{"; keys written before the escapes of "{", "}" and
    // "$" read as they always did.
    static TyString unmangleStringFromQuillon(const TyString& text);

    TyDbBrqStorage() = delete;
};
