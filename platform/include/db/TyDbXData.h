#pragma once
// Extended data that many objects are given in turn, as a regenerated view tags each of its
// curves: the application's name is looked up once, when the tag is made, so that storing the
// tag and asking whether an object holds it take the name by reference instead of by its text.
#include "TyHostExport.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"

#include <cstddef>

class TyDbObject;
class TyDbXDataName;

class TYHOST_EXPORT TyDbXDataTag {
public:
    TyDbXDataTag() = default;
    ~TyDbXDataTag();
    TyDbXDataTag(const TyDbXDataTag&) = delete;
    TyDbXDataTag& operator=(const TyDbXDataTag&) = delete;

    // Makes the tag the application's part with the items, which it takes whatever the answer
    // (a chain of the platform heap, as tyutBuildList makes; null for a part that only names the
    // application, which removes it). eInvalidInput for a null or empty name; eOutOfMemory when
    // memory runs out. The tag is as it was then, and the items are freed.
    Tyrn::ErrorStatus set(const char16_t* appName, resbuf* pItems);
    // The items, which the caller may change in place between uses as in any chain; null before
    // set or without items.
    resbuf* items();
    // The whole chain as TyDbObject::setXData takes it, its 1001 head first; null before set.
    const resbuf* chain() const { return mpHead; }

private:
    friend TYHOST_EXPORT Tyrn::ErrorStatus tydbSetXData(TyDbObject* pObject, const TyDbXDataTag& tag);
    friend TYHOST_EXPORT bool tydbHoldsXData(const TyDbObject* pObject, const TyDbXDataTag& tag);
    void clear() noexcept;

    // The application's name, referenced; the head's text is its spelling.
    TyDbXDataName* mpName = nullptr;
    // The 1001 head, lending the name's text, and the items the tag owns after it.
    resbuf* mpHead = nullptr;
};

// TyDbObject::setXData with the tag's chain, with the same answers.
TYHOST_EXPORT Tyrn::ErrorStatus tydbSetXData(TyDbObject* pObject, const TyDbXDataTag& tag);
// TyDbObject::holdsXData with the tag's chain, with the same answer.
TYHOST_EXPORT bool tydbHoldsXData(const TyDbObject* pObject, const TyDbXDataTag& tag);

// Test hook: the application names (each spelling, and each in lower case) that stored
// extended data and tags hold in the process now; one that outlived its holders stays counted.
TYHOST_EXPORT size_t tydbXDataNameCountForTests();
