#pragma once
// The in-memory name of a database object: a pointer to the object's stub in its database's
// handle table. The null id is the null pointer; ids stay valid for the database's lifetime,
// also after the object is erased. The four filed kinds say how an id is filed and cloned.
#include "TyHostExport.h"
#include "db/TyDbHandle.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class TyDbDatabase;
class TyDbStub;
class TyRxClass;

class TYHOST_EXPORT TyDbObjectId {
public:
    TyDbObjectId() = default;
    explicit TyDbObjectId(TyDbStub* pStub) : mpStub(pStub) {}

    static const TyDbObjectId kNull;

    bool isNull() const { return mpStub == nullptr; }
    void setNull() { mpStub = nullptr; }
    // Non-null and naming an object the database holds (an id made for a handle whose object
    // was never read is not valid).
    bool isValid() const;
    bool isErased() const;
    // Whether the object is in memory now: false for an id without object and for an object
    // the host paged out, until an opening pages it in again.
    bool isResident() const;
    TyDbDatabase* database() const;
    TyDbHandle handle() const;
    // The class of the object named, found without opening it; null for an invalid id.
    TyRxClass* objectClass() const;

    // The integer form of the id (its stub's address), for callers that keep ids as numbers.
    int64_t asOldId() const { return int64_t(reinterpret_cast<intptr_t>(mpStub)); }
    TyDbObjectId& setFromOldId(int64_t oldId)
    {
        mpStub = reinterpret_cast<TyDbStub*>(intptr_t(oldId));
        return *this;
    }

    TyDbStub* stub() const { return mpStub; }

    bool operator==(const TyDbObjectId& other) const { return mpStub == other.mpStub; }
    bool operator!=(const TyDbObjectId& other) const { return mpStub != other.mpStub; }
    bool operator<(const TyDbObjectId& other) const { return std::less<const TyDbStub*>()(mpStub, other.mpStub); }
    bool operator>(const TyDbObjectId& other) const { return other < *this; }
    bool operator<=(const TyDbObjectId& other) const { return !(other < *this); }
    bool operator>=(const TyDbObjectId& other) const { return !(*this < other); }

private:
    TyDbStub* mpStub = nullptr;
};

// A reference that does not keep its object alive through cloning or purge.
class TyDbSoftPointerId : public TyDbObjectId {
public:
    TyDbSoftPointerId() = default;
    TyDbSoftPointerId(const TyDbObjectId& id) : TyDbObjectId(id) {}
};

// A reference that keeps its object from being purged and brings it along in wblock cloning.
class TyDbHardPointerId : public TyDbObjectId {
public:
    TyDbHardPointerId() = default;
    TyDbHardPointerId(const TyDbObjectId& id) : TyDbObjectId(id) {}
};

// Ownership that does not bring the owned object along in cloning.
class TyDbSoftOwnershipId : public TyDbObjectId {
public:
    TyDbSoftOwnershipId() = default;
    TyDbSoftOwnershipId(const TyDbObjectId& id) : TyDbObjectId(id) {}
};

// Ownership: the owned object is erased and cloned with its owner.
class TyDbHardOwnershipId : public TyDbObjectId {
public:
    TyDbHardOwnershipId() = default;
    TyDbHardOwnershipId(const TyDbObjectId& id) : TyDbObjectId(id) {}
};

using TyDbObjectIdArray = TyArray<TyDbObjectId>;

// Test-only: pages the object out of memory as the host does with objects nothing holds open,
// so that its id is not resident until the next opening. The stand-in keeps the object where it
// is; only residency changes. eNullObjectId, eBrokenHandle for an id without object, eWasOpenForRead
// or eWasOpenForWrite for an object open now.
TYHOST_EXPORT Tyrn::ErrorStatus tydbPageOutForTests(TyDbObjectId id);

template <> struct std::hash<TyDbObjectId> {
    size_t operator()(const TyDbObjectId& id) const noexcept { return std::hash<const TyDbStub*>()(id.stub()); }
};
