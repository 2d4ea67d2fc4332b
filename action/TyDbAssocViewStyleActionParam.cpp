/*
 * Holds the view style that a view action uses, as the target of the base class's object
 * parameter. Filing writes the base part and then the version, and reading stores the base part
 * only when all that follows it was read well. Purge and wblock clone filers get one more item, a
 * hard pointer to the style, which writer and reader must agree on.
 */
#include "action/TyDbAssocViewStyleActionParam.h"

#include "TyHvActionParamSupport.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocViewStyleActionParam, TyDbAssocObjectActionParam, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvActionClassProxyFlags, u"TYDBASSOCVIEWSTYLEACTIONPARAM",
                        kTyHvHalvornClassAppName);

namespace {

// Both dwgOutFields and dwgInFields ask this one test, which keeps the extra id written and read
// under the same condition.
bool carriesStyleAlong(const TyDbDwgFiler* pFiler)
{
    // These two filings are about which objects are still needed: a hard pointer keeps its target
    // from being purged and takes it along in a wblock clone.
    return pFiler->filerType() == TyDb::kPurgeFiler || pFiler->filerType() == TyDb::kWblockCloneFiler;
}

}

TyDbAssocViewStyleActionParam::TyDbAssocViewStyleActionParam() = default;

TyDbAssocViewStyleActionParam::~TyDbAssocViewStyleActionParam() = default;

TyDbObjectId TyDbAssocViewStyleActionParam::viewStyleId() const
{
    TyDbCompoundObjectId target;
    getObject(target);
    return target.leafId();
}

Tyrn::ErrorStatus TyDbAssocViewStyleActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyhvParamDwgOutVersion(pFiler);
    if (carriesStyleAlong(pFiler))
        pFiler->writeHardPointerId(TyDbHardPointerId(viewStyleId()));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewStyleActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // Unlike the parent view's parameter, this class refuses version 0.
    if (const Tyrn::ErrorStatus es = tyhvParamDwgInVersion(pFiler, TyHvParamVersions::kCurrentOnly); es != Tyrn::eOk)
        return es;
    if (carriesStyleAlong(pFiler)) {
        // The id is read only to move the filer past it; the style itself comes from the base
        // part. Without this read the filer would stand one item short for whatever is read next.
        TyDbHardPointerId carried;
        if (const Tyrn::ErrorStatus es = pFiler->readHardPointerId(&carried); es != Tyrn::eOk)
            return es;
    }
    storeParamPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewStyleActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // DXF gets no extra style id, since the hard pointer is written only for two kinds of DWG
    // filer.
    tyhvParamDxfOutVersion(pFiler, className());
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewStyleActionParam::dxfInFields(TyDbDxfFiler* pFiler)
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
