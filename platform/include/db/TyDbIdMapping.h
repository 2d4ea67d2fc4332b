#pragma once
// The id map of one cloning: for every object met, the pair of its id and its clone's (or of the
// existing object that stands for it), with whether a clone was made and whether the clone's
// owner was translated; the kind of cloning (the deep-clone context) and the databases cloned
// from and into.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyDbDatabase;

namespace TyDb {

// What a cloning is done for; the host's numbers, which the modules compare (explode 1, insert 6,
// insert copy 10).
enum DeepCloneType : int {
    kDcCopy = 0,
    kDcExplode = 1,
    kDcBlock = 3,
    kDcXrefBind = 4,
    kDcSymTableMerge = 5,
    kDcInsert = 6,
    kDcWblock = 7,
    kDcObjects = 8,
    kDcXrefInsert = 9,
    kDcInsertCopy = 10,
    kDcWblkObjects = 11,
};

}

class TYHOST_EXPORT TyDbIdPair {
public:
    TyDbIdPair() = default;
    explicit TyDbIdPair(TyDbObjectId key, TyDbObjectId value = TyDbObjectId(), bool isCloned = false,
                        bool isPrimary = false, bool isOwnerXlated = true)
        : mKey(key), mValue(value), mIsCloned(isCloned), mIsPrimary(isPrimary), mIsOwnerXlated(isOwnerXlated)
    {
    }

    TyDbObjectId key() const { return mKey; }
    TyDbObjectId value() const { return mValue; }
    // A clone was made for the key (false: the value is an existing object standing for it).
    bool isCloned() const { return mIsCloned; }
    // The key was cloned on its own account, not along with an owner or a reference.
    bool isPrimary() const { return mIsPrimary; }
    // The clone's owner is set for the destination.
    bool isOwnerXlated() const { return mIsOwnerXlated; }

    void setKey(TyDbObjectId key) { mKey = key; }
    void setValue(TyDbObjectId value) { mValue = value; }
    void setIsCloned(bool isCloned) { mIsCloned = isCloned; }
    void setIsPrimary(bool isPrimary) { mIsPrimary = isPrimary; }
    void setIsOwnerXlated(bool isOwnerXlated) { mIsOwnerXlated = isOwnerXlated; }

private:
    TyDbObjectId mKey;
    TyDbObjectId mValue;
    bool mIsCloned = false;
    bool mIsPrimary = false;
    bool mIsOwnerXlated = true;
};

class TyDbIdMappingIter;

class TYHOST_EXPORT TyDbIdMapping {
public:
    // A map for a copy (kDcCopy) with no databases yet.
    TyDbIdMapping();
    ~TyDbIdMapping();
    TyDbIdMapping(const TyDbIdMapping&) = delete;
    TyDbIdMapping& operator=(const TyDbIdMapping&) = delete;

    // Enters the pair, replacing the pair of the same key. eNullObjectId for a null key.
    Tyrn::ErrorStatus assign(const TyDbIdPair& pair);
    // Fills the pair of the pair's key; false (and the pair as it was) when the key is not
    // mapped.
    bool compute(TyDbIdPair& pair) const;
    // Takes the pair of the key out; eKeyNotFound when there is none.
    Tyrn::ErrorStatus del(TyDbObjectId key);
    int numPairs() const;

    TyDb::DeepCloneType deepCloneContext() const;
    void setDeepCloneContext(TyDb::DeepCloneType context);
    TyDbDatabase* origDb() const;
    void setOrigDb(TyDbDatabase* pDatabase);
    TyDbDatabase* destDb() const;
    void setDestDb(TyDbDatabase* pDatabase);

    // The pairs in the order they were first entered; the caller deletes the iterator.
    TyDbIdMappingIter* newIterator() const;

    // The pairs behind the map, defined inside the database library only.
    struct Imp;
    Imp* imp() const { return mpImp; }

private:
    Imp* mpImp;
};

// Walks a map's pairs in entry order, over a snapshot taken when it was made.
class TYHOST_EXPORT TyDbIdMappingIter {
public:
    ~TyDbIdMappingIter();
    TyDbIdMappingIter(const TyDbIdMappingIter&) = delete;
    TyDbIdMappingIter& operator=(const TyDbIdMappingIter&) = delete;

    void start();
    bool done() const;
    bool next();
    // eInvalidIndex when done.
    Tyrn::ErrorStatus getMap(TyDbIdPair& pair) const;

private:
    friend class TyDbIdMapping;
    struct Imp;
    explicit TyDbIdMappingIter(Imp* pImp);
    Imp* mpImp;
};
