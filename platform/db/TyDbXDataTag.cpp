#include "db/TyDbXData.h"

#include "TyDbXData.h"
#include "TyDbXDataName.h"
#include "pal/TyHeap.h"

#include <memory>
#include <new>
#include <utility>

namespace {

struct ItemsRelease {
    void operator()(resbuf* pItems) const { tyutRelRb(pItems); }
};
struct BlockRelease {
    void operator()(resbuf* pHead) const { tyHeapFree(pHead); }
};
struct ImageRelease {
    void operator()(TyDbXData* pImage) const
    {
        if (!pImage)
            return;
        pImage->~TyDbXData();
        tyHeapFree(pImage);
    }
};
using Image = std::unique_ptr<TyDbXData, ImageRelease>;

// How many 1071 integers the items start with.
size_t integersAtStart(const resbuf* pItems)
{
    size_t count = 0;
    for (const resbuf* pNode = pItems; pNode && pNode->restype == TyDb::kDxfXdInteger32; pNode = pNode->rbnext)
        ++count;
    return count;
}

// The entries a store keeps for the chain, into an empty `image`; none, and eOk, for a chain
// that is not one application's part with items that a store accepts. eOutOfMemory when memory
// runs out.
Tyrn::ErrorStatus makeImage(const resbuf* pHead, TyDbXDataName* pName, Image& image)
{
    if (TyDbXData::check(pHead) != Tyrn::eOk || !TyDbXData::isOnePart(pHead))
        return Tyrn::eOk;
    void* pBlock = tyHeapAlloc(sizeof(TyDbXData));
    if (!pBlock)
        return Tyrn::eOutOfMemory;
    Image made(new (pBlock) TyDbXData);
    if (const Tyrn::ErrorStatus es = made->replaceChecked(pHead, pName); es != Tyrn::eOk)
        return es;
    image = std::move(made);
    return Tyrn::eOk;
}

}

TyDbXDataTag::~TyDbXDataTag()
{
    clear();
}

void TyDbXDataTag::clear() noexcept
{
    keep(nullptr);
    if (mpHead) {
        tyutRelRb(mpHead->rbnext);
        tyHeapFree(mpHead);
    }
    if (mpName)
        mpName->release();
    mpHead = nullptr;
    mpName = nullptr;
}

Tyrn::ErrorStatus TyDbXDataTag::set(const char16_t* appName, resbuf* pItems)
{
    // Held until the tag owns them, so that memory running out part way leaks nothing, also when
    // the heap's new-handler throws.
    std::unique_ptr<resbuf, ItemsRelease> pTaken(pItems);
    if (!appName || !appName[0])
        return Tyrn::eInvalidInput;
    // Not made by tyutNewRb: its text is the name's, which freeing the items leaves alone.
    std::unique_ptr<resbuf, BlockRelease> pHead(static_cast<resbuf*>(tyHeapAlloc(sizeof(resbuf))));
    if (!pHead)
        return Tyrn::eOutOfMemory;
    struct NameRelease {
        void operator()(TyDbXDataName* pName) const { pName->release(); }
    };
    std::unique_ptr<TyDbXDataName, NameRelease> pName(TyDbXDataName::intern(appName));
    if (!pName)
        return Tyrn::eOutOfMemory;
    *pHead = resbuf{};
    pHead->restype = TyDb::kDxfRegAppName;
    pHead->resval.rstring = const_cast<char16_t*>(pName->units());
    pHead->rbnext = pTaken.get();
    Image image;
    if (const Tyrn::ErrorStatus es = makeImage(pHead.get(), pName.get(), image); es != Tyrn::eOk)
        return es;
    clear();
    pTaken.release();
    mpHead = pHead.release();
    mpName = pName.release();
    keep(image.release());
    return Tyrn::eOk;
}

resbuf* TyDbXDataTag::items()
{
    mImageStale = mpImage != nullptr;
    return mpHead ? mpHead->rbnext : nullptr;
}

size_t TyDbXDataTag::leadingIntegers() const
{
    if (mpImage && !mImageStale)
        return mImageIntegers;
    return integersAtStart(mpHead ? mpHead->rbnext : nullptr);
}

Tyrn::ErrorStatus TyDbXDataTag::setIntegers32(const int32_t* pValues, size_t count)
{
    if (count > leadingIntegers())
        return Tyrn::eInvalidInput;
    // A tag never made has no chain, and only no integers to give it.
    if (!mpHead)
        return Tyrn::eOk;
    resbuf* pNode = mpHead->rbnext;
    for (size_t i = 0; i < count; ++i, pNode = pNode->rbnext)
        pNode->resval.rlong = pValues[i];
    // A stale image is made again from the chain at its next use.
    if (mpImage && !mImageStale)
        mpImage->setImageIntegers32(pValues, count);
    return Tyrn::eOk;
}

void TyDbXDataTag::keep(TyDbXData* pImage) const noexcept
{
    ImageRelease()(mpImage);
    mpImage = pImage;
    mImageOfNumbers = pImage && pImage->holdsNumbersOnly();
    mImageStale = false;
    mImageIntegers = pImage ? integersAtStart(mpHead->rbnext) : 0;
}

const TyDbXData* TyDbXDataTag::image() const
{
    if (!mImageStale)
        return mpImage;
    Image image;
    if (makeImage(mpHead, mpName, image) != Tyrn::eOk)
        return nullptr;
    keep(image.release());
    return mpImage;
}
