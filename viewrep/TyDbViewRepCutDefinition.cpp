/*
 * Files a cut record that adds no data of its own: DWG filing passes straight through to the base
 * object, and DXF filing adds a subclass marker. DXF reading is split so that a derived class can
 * call dxfInHostPart, read its own fields, and store the base part last.
 */
#include "viewrep/TyDbViewRepCutDefinition.h"

#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepCutDefinition, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREPCUTDEFINITION", kTyHvClassAppName);

TyDbViewRepCutDefinition::TyDbViewRepCutDefinition() = default;

TyDbViewRepCutDefinition::~TyDbViewRepCutDefinition() = default;

Tyrn::ErrorStatus TyDbViewRepCutDefinition::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    return TyDbObject::dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepCutDefinition::dwgInFields(TyDbDwgFiler* pFiler)
{
    return TyDbObject::dwgInFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepCutDefinition::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler);
    pFiler->writeSubclassData(className());
    return es;
}

// With markerNeeded false a missing marker counts as eOk; other marker errors still reach the
// caller.
Tyrn::ErrorStatus TyDbViewRepCutDefinition::dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part, bool markerNeeded)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    const Tyrn::ErrorStatus marker = tyhvReadDxfSubclass(pFiler, className());
    return marker == Tyrn::eMissingDxfField && !markerNeeded ? Tyrn::eOk : marker;
}

Tyrn::ErrorStatus TyDbViewRepCutDefinition::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part, true); es != Tyrn::eOk)
        return es;
    // Stored once the marker has been accepted, so a failed read returns before this step.
    storeHostPart(part);
    return Tyrn::eOk;
}
