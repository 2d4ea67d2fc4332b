#pragma once
// An application name as extended data stores it: one immutable record per spelling, shared by
// every object of every database in the process that holds a part under that spelling, counted
// and freed with its last holder. Each record knows the record of its spelling in ASCII lower
// case, so two names are the same application ignoring case exactly when their folded records
// are the same one.
#include <cstddef>
#include <cstdint>

class TyDbObject;
class TyDbStub;

class TyDbXDataName {
public:
    TyDbXDataName(const TyDbXDataName&) = delete;
    TyDbXDataName& operator=(const TyDbXDataName&) = delete;

    // The record of that spelling (its units need no closing zero), with a reference taken for
    // the caller; made, with its folded record, when none is held. Null when memory runs out,
    // with nothing held or made.
    static TyDbXDataName* intern(const char16_t* units, uint32_t length);
    // intern for a text that ends in a zero.
    static TyDbXDataName* intern(const char16_t* text);

    void addRef() { ++mRefs; }
    // Drops a reference; the last one frees the record and its reference to the folded record.
    void release();

    // The spelling, with a closing zero, kept right after the record.
    const char16_t* units() const { return reinterpret_cast<const char16_t*>(this + 1); }
    uint32_t length() const { return mLength; }
    const TyDbXDataName* folded() const { return mpFolded; }
    bool sameNoCase(const TyDbXDataName& other) const { return mpFolded == other.mpFolded; }
    // Whether a text that ends in a zero is this spelling, unit for unit.
    bool isSpelt(const char16_t* text) const;
    // Whether a text that ends in a zero is this name ignoring ASCII case.
    bool isSpeltNoCase(const char16_t* text) const;

    // Where the registered-application check last found the name registered: the table, the
    // record's row and object, and the count of symbol-name changes then. It is the check's to
    // keep and to trust only while that count stands.
    struct Registration {
        uint64_t mNameChanges = 0;
        const void* mpTable = nullptr;
        const TyDbStub* mpStub = nullptr;
        const TyDbObject* mpRecord = nullptr;
    };
    Registration& registration() const { return mRegistration; }

private:
    TyDbXDataName() = default;
    ~TyDbXDataName() = default;

    uint32_t mRefs = 1;
    uint32_t mLength = 0;
    uint64_t mHash = 0;
    // Itself for a spelling without upper-case letters; otherwise a referenced record.
    TyDbXDataName* mpFolded = nullptr;
    mutable Registration mRegistration;

    friend class TyDbXDataNameTable;
};
