#include "TyDbXData.h"

#include "TyDbResbufFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"

#include <algorithm>
#include <cstdint>

TyDbXData::~TyDbXData()
{
    clear();
}

void TyDbXData::clear()
{
    for (App& app : mApps)
        tyutRelRb(app.mpItems);
    mApps.clear();
}

namespace {

char16_t asciiLower(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch;
}

bool sameSpelling(const TyString& stored, const char16_t* name)
{
    const char16_t* pStored = stored.constPtr();
    const int length = stored.length();
    for (int i = 0; i < length; ++i) {
        if (!name[i] || pStored[i] != name[i])
            return false;
    }
    return name[length] == 0;
}

// TyString::compareNoCase's equality, without making a string of the chain's name. An
// application is mostly named as it was stored.
bool sameNameNoCase(const TyString& stored, const char16_t* name)
{
    if (sameSpelling(stored, name))
        return true;
    const char16_t* pStored = stored.constPtr();
    const int length = stored.length();
    for (int i = 0; i < length; ++i) {
        if (!name[i] || asciiLower(pStored[i]) != asciiLower(name[i]))
            return false;
    }
    return name[length] == 0;
}

// A value the node holds in itself: nothing on the heap to copy or free.
bool holdsPlainValue(const resbuf* pNode)
{
    switch (tydbGroupCodeToType(pNode->restype)) {
    case TyDb::kDwgText:
    case TyDb::kDwgHandle:
    case TyDb::kDwgBChunk:
    case TyDb::kDwgNotRecognized:
        return false;
    default:
        return true;
    }
}

}

int TyDbXData::find(const char16_t* name) const
{
    for (size_t i = 0; i < mApps.size(); ++i) {
        if (sameNameNoCase(mApps[i].mName, name))
            return int(i);
    }
    return -1;
}

resbuf* TyDbXData::chain(const char16_t* appName) const
{
    const bool all = !appName || !appName[0];
    resbuf* pHead = nullptr;
    resbuf** ppLink = &pHead;
    for (const App& app : mApps) {
        if (!all && !sameNameNoCase(app.mName, appName))
            continue;
        resbuf* pName = tyutNewRb(TyDb::kDxfRegAppName);
        if (!pName) {
            tyutRelRb(pHead);
            return nullptr;
        }
        pName->resval.rstring = tyutNewString(app.mName.constPtr());
        pName->rbnext = tyutCopyRbChain(app.mpItems);
        *ppLink = pName;
        while (*ppLink)
            ppLink = &(*ppLink)->rbnext;
    }
    return pHead;
}

Tyrn::ErrorStatus TyDbXData::check(const resbuf* pChain)
{
    if (!pChain || pChain->restype != TyDb::kDxfRegAppName)
        return Tyrn::eInvalidInput;
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext) {
        if (!tydbIsXDataGroupCode(pNode->restype))
            return Tyrn::eInvalidInput;
        if (pNode->restype == TyDb::kDxfRegAppName && (!pNode->resval.rstring || !pNode->resval.rstring[0]))
            return Tyrn::eInvalidInput;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbXData::replace(const resbuf* pChain)
{
    if (const Tyrn::ErrorStatus es = check(pChain); es != Tyrn::eOk)
        return es;
    return replaceChecked(pChain);
}

bool TyDbXData::overwriteInPlace(size_t index, const char16_t* name, const resbuf* pFirst, const resbuf* pEnd)
{
    const resbuf* pSource = pFirst;
    resbuf* pTarget = mApps[index].mpItems;
    for (; pSource != pEnd && pTarget; pSource = pSource->rbnext, pTarget = pTarget->rbnext) {
        if (pSource->restype != pTarget->restype || !holdsPlainValue(pSource))
            return false;
    }
    if (pSource != pEnd || pTarget)
        return false;
    for (pSource = pFirst, pTarget = mApps[index].mpItems; pSource != pEnd;
         pSource = pSource->rbnext, pTarget = pTarget->rbnext)
        pTarget->resval = pSource->resval;
    // The stored name takes the chain's spelling, as a new part would.
    if (!sameSpelling(mApps[index].mName, name))
        mApps[index].mName = TyString(name);
    std::rotate(mApps.begin() + std::ptrdiff_t(index), mApps.begin() + std::ptrdiff_t(index) + 1, mApps.end());
    return true;
}

Tyrn::ErrorStatus TyDbXData::replaceChecked(const resbuf* pChain)
{
    for (const resbuf* pName = pChain; pName;) {
        const resbuf* pEnd = pName->rbnext;
        while (pEnd && pEnd->restype != TyDb::kDxfRegAppName)
            pEnd = pEnd->rbnext;
        const char16_t* name = pName->resval.rstring;
        const int index = find(name);
        // Tagging the same application again with values of the same shape is the common
        // case: it rewrites the stored nodes instead of copying a chain and freeing one.
        if (index >= 0 && pName->rbnext != pEnd && overwriteInPlace(size_t(index), name, pName->rbnext, pEnd)) {
            pName = pEnd;
            continue;
        }
        resbuf* pItems = nullptr;
        resbuf** ppLink = &pItems;
        for (const resbuf* pNode = pName->rbnext; pNode != pEnd; pNode = pNode->rbnext) {
            resbuf* pCopy = tyutNewRb(pNode->restype);
            if (!pCopy || !tyutCopyRbValue(pCopy, pNode)) {
                tyutRelRb(pCopy);
                tyutRelRb(pItems);
                return Tyrn::eOutOfMemory;
            }
            *ppLink = pCopy;
            ppLink = &pCopy->rbnext;
        }
        if (index >= 0) {
            tyutRelRb(mApps[size_t(index)].mpItems);
            mApps.erase(mApps.begin() + index);
        }
        if (pItems)
            mApps.push_back(App{TyString(name), pItems});
        pName = pEnd;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbXData::dwgOut(TyDbDwgFiler* pFiler) const
{
    pFiler->writeUInt32(uint32_t(mApps.size()));
    for (const App& app : mApps) {
        pFiler->writeString(app.mName);
        tydbDwgOutChain(pFiler, app.mpItems);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbXData::dwgIn(TyDbDwgFiler* pFiler)
{
    uint32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt32(&count); es != Tyrn::eOk)
        return es;
    if (count > pFiler->bytesLeft()) {
        pFiler->setFilerStatus(Tyrn::eEndOfFile);
        return pFiler->filerStatus();
    }
    std::vector<App> apps;
    for (uint32_t i = 0; i < count && pFiler->filerStatus() == Tyrn::eOk; ++i) {
        App app{TyString(), nullptr};
        if (pFiler->readString(app.mName) != Tyrn::eOk || tydbDwgInChain(pFiler, app.mpItems) != Tyrn::eOk)
            break;
        apps.push_back(app);
    }
    if (pFiler->filerStatus() != Tyrn::eOk) {
        for (App& app : apps)
            tyutRelRb(app.mpItems);
        return pFiler->filerStatus();
    }
    clear();
    mApps.swap(apps);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbXData::dxfOut(TyDbDxfFiler* pFiler) const
{
    for (const App& app : mApps) {
        pFiler->writeString(TyDb::kDxfRegAppName, app.mName);
        tydbDxfOutChain(pFiler, app.mpItems);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbXData::dxfIn(TyDbDxfFiler* pFiler)
{
    resbuf* pChain = nullptr;
    resbuf** ppLink = &pChain;
    while (!pFiler->atEOF()) {
        resbuf* pNode = nullptr;
        if (const Tyrn::ErrorStatus es = tydbDxfInNode(pFiler, pNode); es != Tyrn::eOk) {
            tyutRelRb(pChain);
            return es;
        }
        const bool starts = pNode->restype == TyDb::kDxfRegAppName;
        if (!tydbIsXDataGroupCode(pNode->restype) || (!pChain && !starts)) {
            tyutRelRb(pNode);
            pFiler->pushBackItem();
            break;
        }
        *ppLink = pNode;
        ppLink = &pNode->rbnext;
    }
    TyDbXData read;
    const Tyrn::ErrorStatus es = pChain ? read.replace(pChain) : Tyrn::eOk;
    tyutRelRb(pChain);
    if (es == Tyrn::eOk)
        mApps.swap(read.mApps);
    return es;
}
