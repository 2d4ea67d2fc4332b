/*
 * Files an orientation definition of the projection kind, told apart from its base by the value
 * type() returns and by an extra DXF subclass marker. DWG filing is the base's alone, with nothing
 * added, so a field added here would need matching changes in the four filing methods.
 */
#include "viewrep/TyDbViewRepProjectionDef.h"

#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepProjectionDef, TyDbViewRepOrientationDef, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvClassProxyFlags, u"TYDBVIEWREPPROJECTIONDEF", kTyHvClassAppName);

TyDbViewRepProjectionDef::TyDbViewRepProjectionDef() = default;

TyDbViewRepProjectionDef::~TyDbViewRepProjectionDef() = default;

TyDbViewRepOrientationDef::OrientationDefType TyDbViewRepProjectionDef::type() const
{
    assertReadEnabled();
    return kProjectionDef;
}

Tyrn::ErrorStatus TyDbViewRepProjectionDef::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    return TyDbViewRepOrientationDef::dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepProjectionDef::dwgInFields(TyDbDwgFiler* pFiler)
{
    return TyDbViewRepOrientationDef::dwgInFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepProjectionDef::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    // The base writes its own marker first, and this class's marker must follow it, since
    // dxfInFields reads them in that order.
    const Tyrn::ErrorStatus es = TyDbViewRepOrientationDef::dxfOutFields(pFiler);
    pFiler->writeSubclassData(className());
    return es;
}

Tyrn::ErrorStatus TyDbViewRepProjectionDef::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    // Reached once both markers have been read, so an error in either returns before the base part
    // is stored.
    storeHostPart(part);
    return Tyrn::eOk;
}
