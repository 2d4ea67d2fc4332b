#include "TyDbXData.h"

#include "TyDbResbufFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"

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

int TyDbXData::find(const TyString& name) const
{
    for (size_t i = 0; i < mApps.size(); ++i) {
        if (mApps[i].mName.compareNoCase(name) == 0)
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
        if (!all && app.mName.compareNoCase(TyString(appName)) != 0)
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

Tyrn::ErrorStatus TyDbXData::namesIn(const resbuf* pChain, std::vector<TyString>& names)
{
    names.clear();
    if (!pChain || pChain->restype != TyDb::kDxfRegAppName)
        return Tyrn::eInvalidInput;
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext) {
        if (!tydbIsXDataGroupCode(pNode->restype))
            return Tyrn::eInvalidInput;
        if (pNode->restype != TyDb::kDxfRegAppName)
            continue;
        if (!pNode->resval.rstring || !pNode->resval.rstring[0])
            return Tyrn::eInvalidInput;
        names.push_back(TyString(pNode->resval.rstring));
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbXData::replace(const resbuf* pChain)
{
    std::vector<TyString> names;
    if (const Tyrn::ErrorStatus es = namesIn(pChain, names); es != Tyrn::eOk)
        return es;
    for (const resbuf* pName = pChain; pName;) {
        const resbuf* pEnd = pName->rbnext;
        while (pEnd && pEnd->restype != TyDb::kDxfRegAppName)
            pEnd = pEnd->rbnext;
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
        const TyString name(pName->resval.rstring);
        const int index = find(name);
        if (index >= 0) {
            tyutRelRb(mApps[size_t(index)].mpItems);
            mApps.erase(mApps.begin() + index);
        }
        if (pItems)
            mApps.push_back(App{name, pItems});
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
