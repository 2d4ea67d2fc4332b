/*
 * Maps names to object pointers in a sorted map and offers iteration over a copy of its entries.
 * The dictionary does not own the objects: replacing or removing an entry returns the old pointer
 * to the caller, and destroying the dictionary deletes none of them. Null is never stored, so a
 * null from at means that the key is absent.
 */
#include "rx/TyRxDictionary.h"

#include "rx/TyRxClass.h"

#include <map>
#include <string_view>

TYRX_CONS_DEFINE_MEMBERS(TyRxDictionary, TyRxObject)

namespace {

// Orders names and finds one by the caller's text without making a string of it, so that a
// lookup never allocates (destructors and failure paths look services up).
struct NameOrder {
    using is_transparent = void;
    // The three overloads must order text identically, or a lookup by view would miss keys
    // inserted as strings.
    bool operator()(const TyString& a, const TyString& b) const { return a < b; }
    bool operator()(const TyString& a, std::u16string_view b) const { return a.view() < b; }
    bool operator()(std::u16string_view a, const TyString& b) const { return a < b.view(); }
};

}

struct TyRxDictionary::Imp {
    std::map<TyString, TyRxObject*, NameOrder> mEntries;
};

TyRxDictionary::TyRxDictionary() : mpImp(new Imp) {}

TyRxDictionary::~TyRxDictionary()
{
    delete mpImp;
}

TyRxObject* TyRxDictionary::at(const char16_t* key) const
{
    if (!key)
        return nullptr;
    auto it = mpImp->mEntries.find(std::u16string_view(key));
    return it == mpImp->mEntries.end() ? nullptr : it->second;
}

bool TyRxDictionary::has(const char16_t* key) const
{
    // Sound as a presence test because atPut refuses null objects.
    return at(key) != nullptr;
}

int TyRxDictionary::numEntries() const
{
    return int(mpImp->mEntries.size());
}

// Returns the object that was replaced. Null means either a new key or a refused call: a null or
// empty key, or a null object.
TyRxObject* TyRxDictionary::atPut(const char16_t* key, TyRxObject* pObject)
{
    if (!key || !*key || !pObject)
        return nullptr;
    // A new key starts with a null pointer here, so pReplaced is null for it. The reference lets
    // one search serve both the read and the write.
    TyRxObject*& entry = mpImp->mEntries[TyString(key)];
    TyRxObject* pReplaced = entry;
    entry = pObject;
    return pReplaced;
}

TyRxObject* TyRxDictionary::remove(const char16_t* key)
{
    if (!key)
        return nullptr;
    auto it = mpImp->mEntries.find(TyString(key));
    if (it == mpImp->mEntries.end())
        return nullptr;
    TyRxObject* pRemoved = it->second;
    mpImp->mEntries.erase(it);
    return pRemoved;
}

// The pairs come out in key order, not in order of insertion.
TyArray<std::pair<TyString, TyRxObject*>> TyRxDictionary::entries() const
{
    TyArray<std::pair<TyString, TyRxObject*>> result(int(mpImp->mEntries.size()));
    for (const auto& [key, pObject] : mpImp->mEntries)
        result.append({key, pObject});
    return result;
}

// Works on a copy, so entries may be added or removed during the iteration without disturbing it.
// An object deleted meanwhile still shows up as a pointer. A null dictionary gives an empty
// iteration.
TyRxDictionaryIterator::TyRxDictionaryIterator(const TyRxDictionary* pDictionary)
{
    if (pDictionary)
        mEntries = pDictionary->entries();
}

bool TyRxDictionaryIterator::done() const
{
    return mIndex >= mEntries.length();
}

void TyRxDictionaryIterator::next()
{
    // Stepping past the end has no effect; key and object then return null.
    if (!done())
        ++mIndex;
}

const char16_t* TyRxDictionaryIterator::key() const
{
    return done() ? nullptr : mEntries[mIndex].first.kwszPtr();
}

TyRxObject* TyRxDictionaryIterator::object() const
{
    return done() ? nullptr : mEntries[mIndex].second;
}
