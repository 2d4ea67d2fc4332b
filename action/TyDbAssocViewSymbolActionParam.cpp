/*
 * Holds the section line or detail boundary that belongs to a view action, and takes that symbol
 * along when the parameter is erased. Outside undo, erasing goes one way: the symbol is erased
 * first, then the parameter, and un-erasing is refused. During undo only the parameter itself
 * changes. Filing follows the pattern of base part first, then version.
 */
#include "action/TyDbAssocViewSymbolActionParam.h"

#include "TyHvActionClass.h"
#include "TyHvActionParamSupport.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbViewSymbol.h"
#include "viewutil/TyHvClassRegistration.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocViewSymbolActionParam, TyDbAssocObjectActionParam, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvActionClassProxyFlags, u"TYDBASSOCVIEWSYMBOLACTIONPARAM",
                        kTyHvHalvornClassAppName);

TyDbAssocViewSymbolActionParam::TyDbAssocViewSymbolActionParam() = default;

TyDbAssocViewSymbolActionParam::~TyDbAssocViewSymbolActionParam() = default;

TyDbObjectId TyDbAssocViewSymbolActionParam::viewSymbolId() const
{
    TyDbCompoundObjectId target;
    getObject(target);
    return target.leafId();
}

// True until clearNewStatus is called on a parameter that was marked new. The filing methods of
// this class do not write the flag, so it is not part of the stored data.
bool TyDbAssocViewSymbolActionParam::isNewlyCreated() const
{
    return mNewlyCreated;
}

void TyDbAssocViewSymbolActionParam::clearNewStatus()
{
    mNewlyCreated = false;
}

// A symbol that does not open is simply left; the parameter goes anyway.
Tyrn::ErrorStatus TyDbAssocViewSymbolActionParam::subErase(bool erasing)
{
    // This test must come before the refusal below, because undoing an erase arrives here with
    // erasing false and has to reach the base class. The symbol is left alone, since undo restores
    // it by its own record.
    if (tyhvParamErasesOnlyItself(*this))
        return TyDbAssocObjectActionParam::subErase(erasing);
    // Bringing back the parameter alone would leave it pointing to a symbol that is still erased.
    if (!erasing)
        return kTyHvUneraseRefused;
    // Erased while the parameter is still live, so its target can still be asked for. A null or
    // already erased symbol is passed over.
    tyhvParamEraseTarget<TyDbViewSymbol>(viewSymbolId());
    return TyDbAssocObjectActionParam::subErase(erasing);
}

Tyrn::ErrorStatus TyDbAssocViewSymbolActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyhvParamDwgOutVersion(pFiler);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewSymbolActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // Only version 1 is taken; on any other the part read above is dropped and not stored.
    if (const Tyrn::ErrorStatus es = tyhvParamDwgInVersion(pFiler, TyHvParamVersions::kCurrentOnly); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewSymbolActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyhvParamDxfOutVersion(pFiler, className());
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewSymbolActionParam::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvParamDxfInVersion(pFiler, className(), TyHvParamVersions::kCurrentOnly);
        es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    return Tyrn::eOk;
}
