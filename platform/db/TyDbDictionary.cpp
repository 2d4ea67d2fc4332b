/*
 * Implements a dictionary of database objects as a vector of key and id pairs, in order of
 * insertion and searched from the front without regard to case. Filing an object with setAt also
 * adds it to the database when it has no id yet and makes the dictionary its owner; erasing or
 * unerasing the dictionary takes its entries along. Both readers fill a list of their own and swap
 * it in once the whole record has been read, so a failed read keeps the old entries. Iterators
 * walk a copy.
 */
#include "db/TyDbDictionary.h"

#include "TyDbFiledOwnedIds.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <memory>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbDictionary, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"DICTIONARY",
                        u"TyDb");

namespace {

constexpr int kKeyGroup = 3;

struct Entry {
    TyString mKey;
    TyDbObjectId mId;
};

}

// Both searches scan from the front and give the position of the first match, or -1. Callers turn
// that into a vector index, so they test the sign first, and a position is stale once an entry
// before it is erased.
struct TyDbDictionary::Entries {
    std::vector<Entry> mEntries;

    int find(const char16_t* key) const
    {
        const TyString wanted(key);
        for (size_t i = 0; i < mEntries.size(); ++i) {
            // Keys that differ only in case are one key: with "Walls" filed at 0, a search for
            // "WALLS" gives 0.
            if (mEntries[i].mKey.compareNoCase(wanted) == 0)
                return int(i);
        }
        return -1;
    }
    int find(TyDbObjectId id) const
    {
        for (size_t i = 0; i < mEntries.size(); ++i) {
            if (mEntries[i].mId == id)
                return int(i);
        }
        return -1;
    }
};

struct TyDbDictionaryIterator::Imp {
    std::vector<Entry> mEntries;
    size_t mIndex = 0;
};

TyDbDictionary::TyDbDictionary() : mpEntries(new Entries) {}

TyDbDictionary::~TyDbDictionary()
{
    delete mpEntries;
}

// A null key is reported like an unknown one. id is written only on success, so it keeps its value
// when the key is missing.
Tyrn::ErrorStatus TyDbDictionary::getAt(const char16_t* key, TyDbObjectId& id) const
{
    assertReadEnabled();
    const int index = key ? mpEntries->find(key) : -1;
    if (index < 0)
        return Tyrn::eKeyNotFound;
    id = mpEntries->mEntries[size_t(index)].mId;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDictionary::getAt(const char16_t* key, TyDbObject*& pObject, TyDb::OpenMode mode) const
{
    pObject = nullptr;
    TyDbObjectId id;
    if (const Tyrn::ErrorStatus es = getAt(key, id); es != Tyrn::eOk)
        return es;
    return tydbOpenObject(pObject, id, mode);
}

Tyrn::ErrorStatus TyDbDictionary::nameAt(TyDbObjectId id, TyString& key) const
{
    assertReadEnabled();
    const int index = mpEntries->find(id);
    if (index < 0)
        return Tyrn::eKeyNotFound;
    key = mpEntries->mEntries[size_t(index)].mKey;
    return Tyrn::eOk;
}

bool TyDbDictionary::has(const char16_t* key) const
{
    assertReadEnabled();
    return key && mpEntries->find(key) >= 0;
}

bool TyDbDictionary::has(TyDbObjectId id) const
{
    assertReadEnabled();
    return mpEntries->find(id) >= 0;
}

int TyDbDictionary::numEntries() const
{
    assertReadEnabled();
    return int(mpEntries->mEntries.size());
}

Tyrn::ErrorStatus TyDbDictionary::setAt(const char16_t* key, TyDbObject* pObject, TyDbObjectId& id)
{
    if (!key || !key[0])
        return Tyrn::eInvalidInput;
    if (!pObject)
        return Tyrn::eNullObjectPointer;
    if (!database())
        return Tyrn::eNotInDatabase;
    // An object in no database passes and is added further down; one from another database is
    // refused, since the entry's id must belong to this one.
    if (pObject->database() && pObject->database() != database())
        return Tyrn::eWrongDatabase;
    assertWriteEnabled();
    const int index = mpEntries->find(key);
    // Setting the object its key already names must stop here: the replacement below would
    // otherwise erase that same object.
    if (index >= 0 && mpEntries->mEntries[size_t(index)].mId == pObject->objectId()) {
        id = pObject->objectId();
        return Tyrn::eOk;
    }
    if (pObject->objectId().isNull()) {
        if (const Tyrn::ErrorStatus es = database()->addTyDbObject(id, pObject); es != Tyrn::eOk)
            return es;
    }
    id = pObject->objectId();
    pObject->setOwnerId(objectId());
    if (index < 0) {
        mpEntries->mEntries.push_back(Entry{TyString(key), id});
        return Tyrn::eOk;
    }
    const TyDbObjectId replaced = mpEntries->mEntries[size_t(index)].mId;
    mpEntries->mEntries[size_t(index)].mId = id;
    TyDbObjectPointer<TyDbObject> pReplaced(replaced, TyDb::kForWrite);
    if (!pReplaced.object())
        return Tyrn::eOk;
    // The replaced object's erasure is the last step; when it fails, by a status or by an
    // allocation, the key keeps naming it, so that the dictionary stays as it was.
    try {
        if (const Tyrn::ErrorStatus es = pReplaced->erase(); es != Tyrn::eOk) {
            mpEntries->mEntries[size_t(index)].mId = replaced;
            return es;
        }
    } catch (...) {
        mpEntries->mEntries[size_t(index)].mId = replaced;
        throw;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDictionary::remove(const char16_t* key)
{
    TyDbObjectId removedId;
    return remove(key, removedId);
}

// Takes the entry out without erasing its object, which stays in the database. removedId is
// written only when the key is found.
Tyrn::ErrorStatus TyDbDictionary::remove(const char16_t* key, TyDbObjectId& removedId)
{
    const int index = key ? mpEntries->find(key) : -1;
    if (index < 0)
        return Tyrn::eKeyNotFound;
    assertWriteEnabled();
    removedId = mpEntries->mEntries[size_t(index)].mId;
    mpEntries->mEntries.erase(mpEntries->mEntries.begin() + index);
    TyDbObjectPointer<TyDbObject> pRemoved(removedId, TyDb::kForWrite, true);
    // An object that has been given another owner since keeps that one.
    if (pRemoved.object() && pRemoved->ownerId() == objectId())
        pRemoved->setOwnerId(TyDbObjectId::kNull);
    return Tyrn::eOk;
}

// Goes by the first entry that holds the id: an object filed under "A" and then "B" loses "A" and
// needs a second call for "B".
Tyrn::ErrorStatus TyDbDictionary::remove(TyDbObjectId id)
{
    const int index = mpEntries->find(id);
    if (index < 0)
        return Tyrn::eKeyNotFound;
    return remove(mpEntries->mEntries[size_t(index)].mKey.constPtr());
}

Tyrn::ErrorStatus TyDbDictionary::setName(const char16_t* oldKey, const char16_t* newKey)
{
    if (!newKey || !newKey[0])
        return Tyrn::eInvalidInput;
    const int index = oldKey ? mpEntries->find(oldKey) : -1;
    if (index < 0)
        return Tyrn::eKeyNotFound;
    const int taken = mpEntries->find(newKey);
    // The entry's own key does not count as taken, so "walls" can be renamed to "Walls"; the
    // search ignores case and finds the entry itself.
    if (taken >= 0 && taken != index)
        return Tyrn::eDuplicateKey;
    assertWriteEnabled();
    mpEntries->mEntries[size_t(index)].mKey = TyString(newKey);
    return Tyrn::eOk;
}

// The caller owns the iterator. It has its own copy of the entries, so later changes to the
// dictionary neither disturb the walk nor show in it.
TyDbDictionaryIterator* TyDbDictionary::newIterator() const
{
    assertReadEnabled();
    auto pImp = std::make_unique<TyDbDictionaryIterator::Imp>();
    pImp->mEntries = mpEntries->mEntries;
    TyDbDictionaryIterator* pIterator = new TyDbDictionaryIterator(pImp.get());
    // Let go only after the constructor has run: should the allocation throw, pImp still frees the
    // copy.
    pImp.release();
    return pIterator;
}

// The dictionary hard-owns its entries: each goes with it. All are opened first, so that an
// entry that cannot be reached stops the erase before anything changed. An undo puts the
// entries back through records of their own.
Tyrn::ErrorStatus TyDbDictionary::subErase(bool erasing)
{
    if (database() && database()->isCurrentlyUndoing())
        return TyDbObject::subErase(erasing);
    std::vector<std::unique_ptr<TyDbObjectPointer<TyDbObject>>> owned;
    for (const Entry& entry : mpEntries->mEntries) {
        // Entries already in the wanted state stay out of `owned`, so that turning back does not
        // flip an object that was erased before the dictionary was.
        if (entry.mId.isErased() == erasing || !entry.mId.isValid())
            continue;
        auto pEntry = std::make_unique<TyDbObjectPointer<TyDbObject>>(entry.mId, TyDb::kForWrite, true);
        if (pEntry->openStatus() != Tyrn::eOk)
            return pEntry->openStatus();
        owned.push_back(std::move(pEntry));
    }
    // Every entry changes or none: an entry whose change fails, by a status or by an
    // allocation, turns back those changed before it.
    size_t changed = 0;
    // `changed` grows only after an entry succeeded, so the failing one is not turned back: with
    // five owned and a failure at index 2, entries 0 and 1 are.
    const auto turnBack = [&] {
        for (size_t i = 0; i < changed; ++i)
            (*owned[i])->erase(!erasing);
    };
    try {
        for (; changed < owned.size(); ++changed) {
            if (const Tyrn::ErrorStatus es = (*owned[changed])->erase(erasing); es != Tyrn::eOk) {
                turnBack();
                return es;
            }
        }
        // By now `changed` equals the size of `owned`, so a failure here turns back the whole
        // list.
        if (const Tyrn::ErrorStatus es = TyDbObject::subErase(erasing); es != Tyrn::eOk) {
            turnBack();
            return es;
        }
    } catch (...) {
        turnBack();
        throw;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDictionary::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const auto idOf = [](const Entry& entry) { return entry.mId; };
    // The count uses the same filer type as the test in the loop; if the two disagreed, the reader
    // would take the wrong number of pairs and misread what follows.
    pFiler->writeUInt32(tydbFiledOwnedCount(pFiler->filerType(), mpEntries->mEntries, idOf));
    for (const Entry& entry : mpEntries->mEntries) {
        if (!tydbFilesOwnedId(pFiler->filerType(), entry.mId))
            continue;
        pFiler->writeString(entry.mKey);
        pFiler->writeHardOwnershipId(entry.mId);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbDictionary::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    uint32_t count = 0;
    if (pFiler->readUInt32(&count) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (count > pFiler->bytesLeft()) {
        pFiler->setFilerStatus(Tyrn::eEndOfFile);
        return pFiler->filerStatus();
    }
    // An entry that an id translation could not map (one that was not cloned) comes back null
    // and is dropped.
    std::vector<Entry> entries;
    // The reads inside go unchecked because the filer's status is tested at each turn and again
    // after the loop; a half-read entry goes with the discarded list.
    for (uint32_t i = 0; i < count && pFiler->filerStatus() == Tyrn::eOk; ++i) {
        Entry entry;
        TyDbHardOwnershipId id;
        pFiler->readString(entry.mKey);
        pFiler->readHardOwnershipId(&id);
        entry.mId = id;
        if (!id.isNull())
            entries.push_back(entry);
    }
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(hostPart);
    mpEntries->mEntries.swap(entries);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDictionary::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbDictionary");
    for (const Entry& entry : mpEntries->mEntries) {
        if (!tydbFilesOwnedId(pFiler->filerType(), entry.mId))
            continue;
        pFiler->writeString(kKeyGroup, entry.mKey);
        pFiler->writeObjectId(TyDb::kDxfHardOwnershipId, entry.mId);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbDictionary::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbDictionary"))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    std::vector<Entry> entries;
    resbuf item{};
    // No count is filed in this form: the list ends at the first group that is not a key, which is
    // pushed back for the next reader, or at the end of the input.
    while (!pFiler->atEOF()) {
        if (pFiler->readItem(&item) != Tyrn::eOk)
            return pFiler->filerStatus();
        if (item.restype != kKeyGroup) {
            pFiler->pushBackItem();
            break;
        }
        Entry entry;
        entry.mKey = TyString(item.resval.rstring);
        if (pFiler->readItem(&item) != Tyrn::eOk)
            return pFiler->filerStatus();
        // An id must directly follow its key: a key group followed by another key group is
        // refused, and the current entries stay.
        if (item.restype != TyDb::kDxfHardOwnershipId) {
            pFiler->pushBackItem();
            return Tyrn::eBadDxfSequence;
        }
        tydbGetObjectId(entry.mId, item.resval.rlname);
        // Dropped as the binary form drops it, so that both forms read back alike.
        if (!entry.mId.isNull())
            entries.push_back(entry);
    }
    storeHostPart(hostPart);
    mpEntries->mEntries.swap(entries);
    return Tyrn::eOk;
}

// ----- TyDbDictionaryIterator

TyDbDictionaryIterator::TyDbDictionaryIterator(Imp* pImp) : mpImp(pImp) {}

TyDbDictionaryIterator::~TyDbDictionaryIterator()
{
    delete mpImp;
}

bool TyDbDictionaryIterator::done() const
{
    return mpImp->mIndex >= mpImp->mEntries.size();
}

bool TyDbDictionaryIterator::next()
{
    // The index stops at the count, so calling again at the end stays false.
    if (!done())
        ++mpImp->mIndex;
    return !done();
}

const char16_t* TyDbDictionaryIterator::name() const
{
    return done() ? nullptr : mpImp->mEntries[mpImp->mIndex].mKey.constPtr();
}

TyDbObjectId TyDbDictionaryIterator::objectId() const
{
    return done() ? TyDbObjectId() : mpImp->mEntries[mpImp->mIndex].mId;
}

Tyrn::ErrorStatus TyDbDictionaryIterator::getObject(TyDbObject*& pObject, TyDb::OpenMode mode) const
{
    return tydbOpenObject(pObject, objectId(), mode);
}
