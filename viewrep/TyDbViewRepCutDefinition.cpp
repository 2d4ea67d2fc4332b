#include "viewrep/TyDbViewRepCutDefinition.h"

#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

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

Tyrn::ErrorStatus TyDbViewRepCutDefinition::dxfInFields(TyDbDxfFiler* pFiler)
{
    const Tyrn::ErrorStatus es = TyDbObject::dxfInFields(pFiler);
    if (!pFiler->atSubclassData(className()))
        return Tyrn::eMissingDxfField;
    return es;
}
