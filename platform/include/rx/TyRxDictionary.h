#pragma once
// A dictionary of run-time objects by name: the system registry and the class and service
// dictionaries in it are dictionaries of this kind.
#include "TyHostExport.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxObject.h"

#include <utility>

class TYHOST_EXPORT TyRxDictionary : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxDictionary);
    TyRxDictionary();
    // The entries are not owned: destroying the dictionary leaves them alone.
    ~TyRxDictionary() override;
    TyRxDictionary(const TyRxDictionary&) = delete;
    TyRxDictionary& operator=(const TyRxDictionary&) = delete;

    TyRxObject* at(const char16_t* key) const;                 // null when absent
    bool has(const char16_t* key) const;
    int numEntries() const;
    // Enters `pObject` under `key` and answers the object it replaced. A null or empty key or a
    // null object changes nothing and answers null.
    virtual TyRxObject* atPut(const char16_t* key, TyRxObject* pObject);
    // Takes the entry out and answers its object, which the caller then owns; null when absent.
    virtual TyRxObject* remove(const char16_t* key);

    // The entries in key order (16-bit code-unit order).
    TyArray<std::pair<TyString, TyRxObject*>> entries() const;

private:
    struct Imp;
    Imp* mpImp;
};

// Walks a dictionary's entries in key order. It walks the entries the dictionary held when the
// iterator was made, so the dictionary may change under it.
class TYHOST_EXPORT TyRxDictionaryIterator {
public:
    explicit TyRxDictionaryIterator(const TyRxDictionary* pDictionary);

    bool done() const;
    void next();
    const char16_t* key() const;       // null once done
    TyRxObject* object() const;        // null once done

private:
    TyArray<std::pair<TyString, TyRxObject*>> mEntries;
    int mIndex = 0;
};
