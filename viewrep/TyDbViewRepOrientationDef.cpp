/*
 * Serves as the base of the orientation definition kinds and files no data fields of its own. DWG
 * filing is handed to TyDbObject unchanged, while DXF filing adds a subclass marker. Reading DXF
 * is split in two, so that derived classes can read this level without storing it.
 */
#include "viewrep/TyDbViewRepOrientationDef.h"

#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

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

// Reads the TyDbObject part into the caller's variable and then this class's marker, but stores
// nothing. A derived dxfInFields calls this, reads its own marker and then calls storeHostPart
// itself.
Tyrn::ErrorStatus TyDbViewRepOrientationDef::dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    return tyhvReadDxfSubclass(pFiler, className());
}

Tyrn::ErrorStatus TyDbViewRepOrientationDef::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}
