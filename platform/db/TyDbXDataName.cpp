#include "TyDbXDataName.h"

#include "db/TyDbXData.h"
#include "pal/TyHeap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

char16_t asciiLower(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch;
}

constexpr uint64_t kHashStart = 14695981039346656037ull;
constexpr uint64_t kHashFactor = 1099511628211ull;

uint64_t hashStep(uint64_t hash, char16_t ch)
{
    return (hash ^ ch) * kHashFactor;
}

uint64_t hashOf(const char16_t* units, uint32_t length)
{
    uint64_t hash = kHashStart;
    for (uint32_t i = 0; i < length; ++i)
        hash = hashStep(hash, units[i]);
    return hash;
}

uint64_t foldedHashOf(const char16_t* units, uint32_t length)
{
    uint64_t hash = kHashStart;
    for (uint32_t i = 0; i < length; ++i)
        hash = hashStep(hash, asciiLower(units[i]));
    return hash;
}

bool hasUpperCase(const char16_t* units, uint32_t length)
{
    return std::any_of(units, units + length, [](char16_t ch) { return ch != asciiLower(ch); });
}

}

// The records held in the process, by spelling: an open-addressed table with linear probing on
// the platform heap, emptied and given back when the last record goes. Plain data with constant
// initial values, so that a record released while the process ends finds it still there.
class TyDbXDataNameTable {
public:
    // The record spelt so (folding the units to lower case first when asked); null when none.
    static TyDbXDataName* find(const char16_t* units, uint32_t length, uint64_t hash, bool fold)
    {
        if (!spSlots)
            return nullptr;
        for (size_t i = hash & (sCapacity - 1);; i = (i + 1) & (sCapacity - 1)) {
            TyDbXDataName* pName = spSlots[i];
            if (!pName)
                return nullptr;
            if (pName->mHash == hash && pName->mLength == length && spells(*pName, units, fold))
                return pName;
        }
    }

    // Makes room for two more records, so that entering a name and its folded record cannot
    // fail once they are made; false, with the table as it was, when memory runs out.
    static bool reserveTwo()
    {
        if ((sCount + 2) * 2 <= sCapacity)
            return true;
        const size_t capacity = std::max<size_t>(16, sCapacity * 2);
        auto** pSlots = static_cast<TyDbXDataName**>(tyHeapAlloc(capacity * sizeof(TyDbXDataName*)));
        if (!pSlots)
            return false;
        std::fill_n(pSlots, capacity, nullptr);
        for (size_t i = 0; i < sCapacity; ++i) {
            if (spSlots[i])
                place(pSlots, capacity, spSlots[i]);
        }
        tyHeapFree(spSlots);
        spSlots = pSlots;
        sCapacity = capacity;
        return true;
    }

    // A new record of that spelling, folded to lower case when asked, entered in the table
    // (which has room made for it); null when memory runs out.
    static TyDbXDataName* make(const char16_t* units, uint32_t length, uint64_t hash, bool fold)
    {
        void* pBlock = tyHeapAlloc(sizeof(TyDbXDataName) + (size_t(length) + 1) * sizeof(char16_t));
        if (!pBlock)
            return nullptr;
        auto* pName = new (pBlock) TyDbXDataName;
        pName->mLength = length;
        pName->mHash = hash;
        pName->mpFolded = pName;
        auto* pUnits = reinterpret_cast<char16_t*>(pName + 1);
        for (uint32_t i = 0; i < length; ++i)
            pUnits[i] = fold ? asciiLower(units[i]) : units[i];
        pUnits[length] = 0;
        place(spSlots, sCapacity, pName);
        ++sCount;
        return pName;
    }

    // Takes a record out, moving back the records after it that probing would no longer find.
    static void remove(const TyDbXDataName* pName)
    {
        size_t hole = pName->mHash & (sCapacity - 1);
        while (spSlots[hole] != pName)
            hole = (hole + 1) & (sCapacity - 1);
        spSlots[hole] = nullptr;
        for (size_t i = (hole + 1) & (sCapacity - 1); spSlots[i]; i = (i + 1) & (sCapacity - 1)) {
            const size_t home = spSlots[i]->mHash & (sCapacity - 1);
            // The record stays when its home lies after the hole, up to its own place.
            const bool stays = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (stays)
                continue;
            spSlots[hole] = spSlots[i];
            spSlots[i] = nullptr;
            hole = i;
        }
        if (--sCount > 0)
            return;
        tyHeapFree(spSlots);
        spSlots = nullptr;
        sCapacity = 0;
    }

    static size_t count() { return sCount; }

private:
    static bool spells(const TyDbXDataName& name, const char16_t* units, bool fold)
    {
        const char16_t* pHeld = name.units();
        if (!fold)
            return std::memcmp(pHeld, units, name.mLength * sizeof(char16_t)) == 0;
        for (uint32_t i = 0; i < name.mLength; ++i) {
            if (pHeld[i] != asciiLower(units[i]))
                return false;
        }
        return true;
    }

    static void place(TyDbXDataName** pSlots, size_t capacity, TyDbXDataName* pName)
    {
        size_t i = pName->mHash & (capacity - 1);
        while (pSlots[i])
            i = (i + 1) & (capacity - 1);
        pSlots[i] = pName;
    }

    static inline TyDbXDataName** spSlots = nullptr;
    static inline size_t sCapacity = 0;
    static inline size_t sCount = 0;
};

TyDbXDataName* TyDbXDataName::intern(const char16_t* units, uint32_t length)
{
    const uint64_t hash = hashOf(units, length);
    if (TyDbXDataName* pHeld = TyDbXDataNameTable::find(units, length, hash, false)) {
        pHeld->addRef();
        return pHeld;
    }
    if (!TyDbXDataNameTable::reserveTwo())
        return nullptr;
    // The folded record's reference, given back on every way out but the last, also when the
    // heap's new-handler throws while the spelt record is made.
    struct Folded {
        TyDbXDataName* mpName = nullptr;
        ~Folded()
        {
            if (mpName)
                mpName->release();
        }
    } folded;
    if (hasUpperCase(units, length)) {
        const uint64_t foldedHash = foldedHashOf(units, length);
        folded.mpName = TyDbXDataNameTable::find(units, length, foldedHash, true);
        if (folded.mpName)
            folded.mpName->addRef();
        else
            folded.mpName = TyDbXDataNameTable::make(units, length, foldedHash, true);
        if (!folded.mpName)
            return nullptr;
    }
    TyDbXDataName* pName = TyDbXDataNameTable::make(units, length, hash, false);
    if (!pName)
        return nullptr;
    if (folded.mpName)
        pName->mpFolded = std::exchange(folded.mpName, nullptr);
    return pName;
}

TyDbXDataName* TyDbXDataName::intern(const char16_t* text)
{
    uint32_t length = 0;
    while (text[length])
        ++length;
    return intern(text, length);
}

void TyDbXDataName::release()
{
    if (--mRefs > 0)
        return;
    TyDbXDataNameTable::remove(this);
    if (mpFolded != this)
        mpFolded->release();
    this->~TyDbXDataName();
    tyHeapFree(this);
}

// A spelling read from a drawing may hold a zero unit: the text ends there, so it is never read
// past its end.
bool TyDbXDataName::isSpelt(const char16_t* text) const
{
    const char16_t* pHeld = units();
    for (uint32_t i = 0; i < mLength; ++i) {
        if (!text[i] || text[i] != pHeld[i])
            return false;
    }
    return text[mLength] == 0;
}

bool TyDbXDataName::isSpeltNoCase(const char16_t* text) const
{
    const char16_t* pFolded = mpFolded->units();
    for (uint32_t i = 0; i < mLength; ++i) {
        if (!text[i] || asciiLower(text[i]) != pFolded[i])
            return false;
    }
    return text[mLength] == 0;
}

size_t tydbXDataNameCountForTests()
{
    return TyDbXDataNameTable::count();
}
