/*
 * Stores an object whose own data is one owned result-buffer chain, null when the record is empty.
 * Chains pass through the interface as copies in both directions, so caller and record never share
 * nodes. Both readers collect the host part and a new chain in locals and store them only after
 * every read succeeded.
 */
#include "db/TyDbXrecord.h"

#include "TyDbResbufFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbXrecord, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"XRECORD", u"TyDb");

TyDbXrecord::TyDbXrecord() = default;

TyDbXrecord::~TyDbXrecord()
{
    tyutRelRb(mpChain);
}

Tyrn::ErrorStatus TyDbXrecord::rbChain(resbuf** ppChain, TyDbDatabase*) const
{
    if (!ppChain)
        return Tyrn::eInvalidInput;
    assertReadEnabled();
    *ppChain = tyutCopyRbChain(mpChain);
    // A null copy is a failure only if there was something to copy; an empty record returns eOk
    // with a null chain.
    return (*ppChain || !mpChain) ? Tyrn::eOk : Tyrn::eOutOfMemory;
}

Tyrn::ErrorStatus TyDbXrecord::setFromRbChain(const resbuf& chain, TyDbDatabase*)
{
    // Every code is checked before anything is copied, because the table's kind decides how a
    // node's value is copied and freed.
    for (const resbuf* pNode = &chain; pNode; pNode = pNode->rbnext) {
        if (tydbGroupCodeToType(pNode->restype) == TyDb::kDwgNotRecognized)
            return Tyrn::eInvalidInput;
    }
    resbuf* pCopy = tyutCopyRbChain(&chain);
    if (!pCopy)
        return Tyrn::eOutOfMemory;
    assertWriteEnabled();
    // The old chain goes only after the copy exists, so running out of memory leaves the record as
    // it was.
    tyutRelRb(mpChain);
    mpChain = pCopy;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbXrecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tydbDwgOutChain(pFiler, mpChain);
}

Tyrn::ErrorStatus TyDbXrecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    resbuf* pChain = nullptr;
    if (const Tyrn::ErrorStatus es = tydbDwgInChain(pFiler, pChain); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    tyutRelRb(mpChain);
    mpChain = pChain;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbXrecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // dxfInFields demands this marker and takes all groups after it as the chain, so it has to
    // precede the first chain group.
    pFiler->writeSubclassData(u"TyDbXrecord");
    return tydbDxfOutChain(pFiler, mpChain);
}

// The chain is every group after the subclass marker, to the end of the object's groups.
Tyrn::ErrorStatus TyDbXrecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    // An error of the filer's own is reported ahead of the missing marker.
    if (!pFiler->atSubclassData(u"TyDbXrecord"))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    TyDbOwnedChain chain;
    if (const Tyrn::ErrorStatus es = tydbDxfInRemainingItems(pFiler, chain); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    tyutRelRb(mpChain);
    mpChain = chain.release();
    return Tyrn::eOk;
}
