#pragma once
// A dictionary: database objects under names, kept in the order they were entered and looked
// up without regard to ASCII case, as the host compares names. It hard-owns its entries:
// erasing the dictionary erases them.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

class TyDbDictionaryIterator;

class TYHOST_EXPORT TyDbDictionary : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbDictionary);
    TyDbDictionary();
    ~TyDbDictionary() override;

    // eKeyNotFound for an absent key.
    Tyrn::ErrorStatus getAt(const char16_t* key, TyDbObjectId& id) const;
    Tyrn::ErrorStatus getAt(const char16_t* key, TyDbObject*& pObject, TyDb::OpenMode mode) const;
    // The key of an entry; eKeyNotFound when the id is not an entry.
    Tyrn::ErrorStatus nameAt(TyDbObjectId id, TyString& key) const;
    bool has(const char16_t* key) const;
    bool has(TyDbObjectId id) const;
    int numEntries() const;

    // Enters the object under the key, adding it to the dictionary's database when it is not in
    // one and making the dictionary its owner. An entry of that key is replaced and its object
    // erased. Needs write-enabled and the dictionary in a database; eInvalidInput for an empty
    // key, eNullObjectPointer for no object.
    Tyrn::ErrorStatus setAt(const char16_t* key, TyDbObject* pObject, TyDbObjectId& id);
    // Takes the entry out; the object stays, without owner. eKeyNotFound for an absent key.
    Tyrn::ErrorStatus remove(const char16_t* key);
    Tyrn::ErrorStatus remove(const char16_t* key, TyDbObjectId& removedId);
    Tyrn::ErrorStatus remove(TyDbObjectId id);
    // Renames an entry: eKeyNotFound, or eDuplicateKey when the new key is taken.
    Tyrn::ErrorStatus setName(const char16_t* oldKey, const char16_t* newKey);

    // The entries in insertion order; the caller deletes the iterator.
    TyDbDictionaryIterator* newIterator() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Entries;

protected:
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    Entries* mpEntries;
};

// Walks a dictionary's entries in insertion order, over a snapshot taken when it was made.
class TYHOST_EXPORT TyDbDictionaryIterator {
public:
    ~TyDbDictionaryIterator();
    TyDbDictionaryIterator(const TyDbDictionaryIterator&) = delete;
    TyDbDictionaryIterator& operator=(const TyDbDictionaryIterator&) = delete;

    bool done() const;
    bool next();
    const char16_t* name() const;
    TyDbObjectId objectId() const;
    Tyrn::ErrorStatus getObject(TyDbObject*& pObject, TyDb::OpenMode mode) const;

private:
    friend class TyDbDictionary;
    struct Imp;
    explicit TyDbDictionaryIterator(Imp* pImp);
    Imp* mpImp;
};
