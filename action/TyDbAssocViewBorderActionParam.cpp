/*
 * Ties an action parameter to a view border, which it finds as the leaf of the compound id kept by
 * the base class; the viewport is then found through the border. Erasing the parameter can take
 * both along, and the viewport has to go before the border that leads to it. Filing adds a version
 * to the base class's fields, and reading holds the base part aside until that version has been
 * accepted.
 */
#include "action/TyDbAssocViewBorderActionParam.h"

#include "TyHvActionClass.h"
#include "TyHvActionParamSupport.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocViewBorderActionParam, TyDbAssocObjectActionParam, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvActionClassProxyFlags, u"TYDBASSOCVIEWBORDERACTIONPARAM",
                        kTyHvHalvornClassAppName);

TyDbAssocViewBorderActionParam::TyDbAssocViewBorderActionParam() = default;

TyDbAssocViewBorderActionParam::~TyDbAssocViewBorderActionParam() = default;

TyDbObjectId TyDbAssocViewBorderActionParam::viewBorderId() const
{
    TyDbCompoundObjectId target;
    getObject(target);
    return target.leafId();
}

// Opens the border for reading on each call; when that fails the answer is a null id and no error
// reaches the caller.
TyDbObjectId TyDbAssocViewBorderActionParam::viewportId() const
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(viewBorderId(), TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    return TyDbImpViewBorder::of(pBorder)->viewportId();
}

Tyrn::ErrorStatus TyDbAssocViewBorderActionParam::subErase(bool erasing)
{
    if (tyhvParamErasesOnlyItself(*this))
        return TyDbAssocObjectActionParam::subErase(erasing);
    // Past the test above, an unerase is refused before anything is touched.
    if (!erasing)
        return kTyHvUneraseRefused;
    const TyDbObjectId borderId = viewBorderId();
    // viewportId() has to open the border, so the viewport is erased while the border can still be
    // asked for it. A failure here leaves both the border and the parameter alone.
    if (const Tyrn::ErrorStatus es = tyhvParamEraseTarget<TyDbEntity>(viewportId()); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvParamEraseTarget<TyDbEntity>(borderId); es != Tyrn::eOk)
        return es;
    return TyDbAssocObjectActionParam::subErase(erasing);
}

Tyrn::ErrorStatus TyDbAssocViewBorderActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyhvParamDwgOutVersion(pFiler);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewBorderActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvParamDwgInVersion(pFiler, TyHvParamVersions::kZeroAndCurrent); es != Tyrn::eOk)
        return es;
    // Stored last, so a bad base part or a refused version returns before the parameter takes over
    // what was read.
    storeParamPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewBorderActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyhvParamDxfOutVersion(pFiler, className());
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewBorderActionParam::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // Takes the same set of versions as dwgInFields; the two readers must be changed together.
    if (const Tyrn::ErrorStatus es = tyhvParamDxfInVersion(pFiler, className(), TyHvParamVersions::kZeroAndCurrent); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    return Tyrn::eOk;
}
