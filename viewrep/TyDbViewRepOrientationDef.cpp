#include "viewrep/TyDbViewRepOrientationDef.h"

#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepOrientationDef, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREPORIENTATIONDEF", kTyHvClassAppName);

TyDbViewRepOrientationDef::TyDbViewRepOrientationDef() = default;

TyDbViewRepOrientationDef::~TyDbViewRepOrientationDef() = default;

TyDbViewRepOrientationDef::OrientationDefType TyDbViewRepOrientationDef::type() const
{
    assertReadEnabled();
    return kOrientationDef;
}

Tyrn::ErrorStatus TyDbViewRepOrientationDef::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    return TyDbObject::dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepOrientationDef::dwgInFields(TyDbDwgFiler* pFiler)
{
    return TyDbObject::dwgInFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepOrientationDef::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler);
    pFiler->writeSubclassData(className());
    return es;
}

Tyrn::ErrorStatus TyDbViewRepOrientationDef::dxfInFields(TyDbDxfFiler* pFiler)
{
    const Tyrn::ErrorStatus es = TyDbObject::dxfInFields(pFiler);
    if (!pFiler->atSubclassData(className()))
        return Tyrn::eMissingDxfField;
    return es;
}
