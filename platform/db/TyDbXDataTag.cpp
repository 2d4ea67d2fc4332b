#include "db/TyDbXData.h"

#include "TyDbXDataName.h"
#include "pal/TyHeap.h"

#include <memory>
#include <utility>

namespace {

struct ItemsRelease {
    void operator()(resbuf* pItems) const { tyutRelRb(pItems); }
};
struct BlockRelease {
    void operator()(resbuf* pHead) const { tyHeapFree(pHead); }
};

}

TyDbXDataTag::~TyDbXDataTag()
{
    clear();
}

void TyDbXDataTag::clear() noexcept
{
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
    TyDbXDataName* pName = pHead ? TyDbXDataName::intern(appName) : nullptr;
    if (!pName)
        return Tyrn::eOutOfMemory;
    clear();
    *pHead = resbuf{};
    pHead->restype = TyDb::kDxfRegAppName;
    pHead->resval.rstring = const_cast<char16_t*>(pName->units());
    pHead->rbnext = pTaken.release();
    mpHead = pHead.release();
    mpName = pName;
    return Tyrn::eOk;
}

resbuf* TyDbXDataTag::items()
{
    return mpHead ? mpHead->rbnext : nullptr;
}
