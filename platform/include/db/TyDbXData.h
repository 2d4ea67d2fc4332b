#pragma once
// Extended data that many objects are given in turn, as a regenerated view tags each of its
// curves: the application's name is looked up once, when the tag is made, so that storing the
// tag and asking whether an object holds it take the name by reference instead of by its text.
// A tag that is one application's part with items keeps them also as the entries an object
// stores, checked and converted once: storing it into an object without extended data copies
// them, and whether an object holds it compares them.
#include "TyHostExport.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"

#include <cstddef>
#include <cstdint>

class TyDbObject;
class TyDbXData;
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
    // set or without items. The entries kept for them are made again at the next use.
    resbuf* items();
    // Gives the first `count` items the 32-bit integers, in the chain and in the entries kept
    // for it; eInvalidInput, with nothing changed, when there are fewer items or one of them is
    // not a 1071 integer.
    Tyrn::ErrorStatus setIntegers32(const int32_t* pValues, size_t count);
    // The whole chain as TyDbObject::setXData takes it, its 1001 head first; null before set.
    const resbuf* chain() const { return mpHead; }

private:
    friend TYHOST_EXPORT Tyrn::ErrorStatus tydbSetXData(TyDbObject* pObject, const TyDbXDataTag& tag);
    friend TYHOST_EXPORT bool tydbHoldsXData(const TyDbObject* pObject, const TyDbXDataTag& tag);
    void clear() noexcept;
    // The entries kept for the chain, made again when the items were handed out since; null when
    // the chain is not one application's part with items that a store accepts, or when memory
    // ran out making them again (the chain then answers).
    const TyDbXData* image() const;
    // Frees the image kept and keeps this one (may be null), fresh.
    void keep(TyDbXData* pImage) const noexcept;
    // How many 1071 integers the items start with.
    size_t leadingIntegers() const;

    // The application's name, referenced; the head's text is its spelling.
    TyDbXDataName* mpName = nullptr;
    // The 1001 head, lending the name's text, and the items the tag owns after it.
    resbuf* mpHead = nullptr;
    // The chain as an object's extended data stores it, in a block of the platform heap.
    mutable TyDbXData* mpImage = nullptr;
    // Whether the items were handed out since the image was made.
    mutable bool mImageStale = false;
    // Whether the image's items are all numbers, compared as bytes.
    mutable bool mImageOfNumbers = false;
    // How many 1071 integers the items start with, while the image is fresh.
    mutable size_t mImageIntegers = 0;
};

// TyDbObject::setXData with the tag's chain, with the same answers.
TYHOST_EXPORT Tyrn::ErrorStatus tydbSetXData(TyDbObject* pObject, const TyDbXDataTag& tag);
// TyDbObject::holdsXData with the tag's chain, with the same answer.
TYHOST_EXPORT bool tydbHoldsXData(const TyDbObject* pObject, const TyDbXDataTag& tag);

// Test hook: the application names (each spelling, and each in lower case) that stored
// extended data and tags hold in the process now; one that outlived its holders stays counted.
TYHOST_EXPORT size_t tydbXDataNameCountForTests();
