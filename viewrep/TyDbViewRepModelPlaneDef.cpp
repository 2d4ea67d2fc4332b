/*
 * Files an orientation definition of the model-plane kind, which adds no data fields to those of
 * its base. The DWG methods pass straight to the base, while the DXF methods add this class's own
 * subclass marker after what the base files, so reading has to take the two parts in that same
 * order.
 */
#include "viewrep/TyDbViewRepModelPlaneDef.h"

#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepModelPlaneDef, TyDbViewRepOrientationDef, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvClassProxyFlags, u"TYDBVIEWREPMODELPLANEDEF", kTyHvClassAppName);

TyDbViewRepModelPlaneDef::TyDbViewRepModelPlaneDef() = default;

TyDbViewRepModelPlaneDef::~TyDbViewRepModelPlaneDef() = default;

TyDbViewRepOrientationDef::OrientationDefType TyDbViewRepModelPlaneDef::type() const
{
    // The kind is fixed by the class, so it is answered in any open state.
    return kModelPlaneDef;
}

Tyrn::ErrorStatus TyDbViewRepModelPlaneDef::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    return TyDbViewRepOrientationDef::dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepModelPlaneDef::dwgInFields(TyDbDwgFiler* pFiler)
{
    return TyDbViewRepOrientationDef::dwgInFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepModelPlaneDef::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    const Tyrn::ErrorStatus es = TyDbViewRepOrientationDef::dxfOutFields(pFiler);
    pFiler->writeSubclassData(className());
    return es;
}

Tyrn::ErrorStatus TyDbViewRepModelPlaneDef::dxfInFields(TyDbDxfFiler* pFiler)
{
    // The base part waits in a local until this class's marker has been read. Calling the base's
    // dxfInFields instead would store that part first, before a bad marker could stop the read.
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}
